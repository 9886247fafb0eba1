// The style workshop window: its layouts, its page selector, showing and hiding, and the
// pages as the user sees them.
#include "palettes/workshop/StyleWorkshopWindow.h"

#include "cocoa/ColorPanelBridge.h"
#include "model/Undo.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/PaletteTestMenus.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/ShownToolPalette.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopOpacityButtons.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/OpacityPopup.h"
#include "platform/toolbox/ColorPanel.h"
#include "views/CastShadowDrawer.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/ShellUtilities.h"
#include "model/WindowRefresh.h"
#include "support/ImagePredicate.h"
#include "support/SliderThumb.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

#include "palettes/StyleWorkshopWindowFixture.h"
#include "palettes/WindowSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The stored bytes of an item list: rectangles, each item without data unless given.
std::vector<UInt8> item_list(const std::vector<Rect>& rects, int dataLengthOfItem = -1)
{
    // The list is a two-byte header followed by 14 bytes for each item: four zero bytes, four
    // two-byte coordinates, a type byte and a length byte. Three rectangles therefore make 2 + 3 ×
    // 14 = 44 bytes.
    std::vector<UInt8> out;
    // Writes the high byte first, whatever the byte order of the machine. Negative coordinates
    // come out in two's complement: -5 becomes FF FB.
    auto be16 = [&](int v) {
        out.push_back(UInt8((v >> 8) & 0xFF));
        out.push_back(UInt8(v & 0xFF));
    };
    // The header holds the number of items less one, so three rectangles are announced as 2.
    be16(int(rects.size()) - 1);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        out.insert(out.end(), 4, 0);
        be16(rects[i].top);
        be16(rects[i].left);
        be16(rects[i].bottom);
        be16(rects[i].right);
        out.push_back(0);
        // The chosen item only claims two bytes of data; none are added after it, so a reader has
        // to refuse it on the length byte. The default of -1 matches no index and gives every item
        // a length of 0.
        out.push_back(int(i) == dataLengthOfItem ? 2 : 0);
    }
    return out;
}

bool same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(WorkshopLayouts, ItemListsAreReadOnlyAsFarAsTheyGo)
{
    // The third rectangle has negative edges, so comparing it also checks that coordinates are
    // read back with their sign.
    const std::vector<Rect> rects = { { 1, 2, 3, 4 }, { 10, 20, 30, 40 }, { -5, -6, 7, 8 } };
    std::vector<UInt8> data = item_list(rects);
    Rect out[8] {};
    EXPECT_EQ(ReadItemListRects(data.data(), Size(data.size()), out, 8), 3);
    EXPECT_TRUE(same(out[2], rects[2]));
    // A list cut short in its last item, or one that claims more items than it holds,
    // gives only the whole items.
    EXPECT_EQ(ReadItemListRects(data.data(), Size(data.size() - 3), out, 8), 2);
    // This is the low byte of the header's count: 40 now announces 41 items, although the 44 bytes
    // still hold three. The reader has to stop at the end of the data, not at the count.
    data[1] = 40;
    EXPECT_EQ(ReadItemListRects(data.data(), Size(data.size()), out, 8), 3);
    // The table's capacity is a limit of its own: with room for two rectangles, two are read and
    // the third is left out.
    EXPECT_EQ(ReadItemListRects(data.data(), Size(data.size()), out, 2), 2);
    // Too short for a header, or an item with data of its own: not a layout.
    EXPECT_EQ(ReadItemListRects(data.data(), 1, out, 8), -1);
    // One item with data spoils the whole list: the answer is -1, not the single good rectangle
    // that comes before it.
    std::vector<UInt8> withData = item_list(rects, 1);
    EXPECT_EQ(ReadItemListRects(withData.data(), Size(withData.size()), out, 8), -1);
}

TEST(WorkshopLayouts, TheProgramsListsFillEveryTable)
{
    // This is a plain TEST without a fixture, so it resets the program state itself, at the start
    // and again at the end.
    lv::test::reset_program_state();
    LoadWorkshopLayouts();
    // The window: container, selector and content.
    EXPECT_GT(gWorkshopPageRects[2].right, gWorkshopPageRects[0].right);
    // This is the width that the page selector shares out among its three segments; the segment
    // widths tested further down, 66, 68 and 66, add up to it.
    EXPECT_EQ(gWorkshopPageRects[1].right - gWorkshopPageRects[1].left, 200);
    // Rule A: entry 0 is the tabs frame, the rest relative to the tabs.
    EXPECT_TRUE(same(gMainFillPaneRects[0], Rect { 70, 4, 390, 294 }));
    EXPECT_TRUE(same(gMainFillPaneRects[26], Rect { 32, 10, 50, 92 }));
    // The main and shadow fill tables agree at entry 26, which catches one of them being loaded
    // from the wrong list.
    EXPECT_TRUE(same(gShadowFillPaneRects[26], gMainFillPaneRects[26]));
    EXPECT_TRUE(same(gMainPinStripePaneRects[23], Rect { 190, 60, 208, 142 }));
    // Rule B: entry k - 1 is item k.
    EXPECT_TRUE(same(gEffectsPageRects[0], Rect { 6, 4, 390, 294 }));
    EXPECT_TRUE(same(gGlossPaneRects[5], Rect { 142, 16, 226, 100 }));
    EXPECT_TRUE(same(gGlossPaneRects[15], Rect { 336, 212, 352, 276 }));
    // The map button takes a place ahead of the entries the two tables share, so entry 12 of the
    // one is entry 13 of the other.
    EXPECT_TRUE(same(gBumpPaneRects[13], gEffectsPageRects[12])) << "the bump pane's map button comes first";
    // Rule C: entry 0 at the origin.
    EXPECT_TRUE(same(gCastShadowWindowRects[0], Rect { 0, 0, 260, 300 }));
    EXPECT_TRUE(same(gCastShadowWindowRects[1], Rect { 10, 10, 26, 290 }));
    // The reset empties the tables again, so code that reads them must have loaded them since the
    // last reset.
    lv::test::reset_program_state();
    EXPECT_TRUE(same(gMainFillPaneRects[0], Rect { 0, 0, 0, 0 }));
}

TEST(WorkshopLayouts, AMissingListLeavesItsTableZero)
{
    // Filled with ones beforehand, so the zeros found afterwards must have been written by the
    // loader and are not left from the initialisation.
    Rect table[4] = { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } };
    EXPECT_EQ(LoadWorkshopLayout(30999, table, 4, kLayoutRuleA), 0);
    for (const Rect& r : table)
        EXPECT_TRUE(same(r, Rect { 0, 0, 0, 0 }));
}

TEST_F(StyleWorkshopWindowTest, TheSelectorSplitsItsWidthInThree)
{
    ASSERT_TRUE(open());
    // 200 / 3 is 66 in whole numbers, and the middle segment takes what is left: 200 - 2 × 66 =
    // 68.
    EXPECT_EQ(gPageSegmentWidth, 66);
    EXPECT_EQ(gPageSegmentRects[0].right - gPageSegmentRects[0].left, 66);
    EXPECT_EQ(gPageSegmentRects[1].right - gPageSegmentRects[1].left, 68);
    EXPECT_EQ(gPageSegmentRects[2].right - gPageSegmentRects[2].left, 66);
    // Points are given as v, then h, from the selector's own corner. The right edge does not
    // belong to the selector: 199 is still in the last segment, 200 is in none, and neither is a
    // point above the top.
    EXPECT_EQ(PageSegmentAt({ 5, 10 }), 0);
    EXPECT_EQ(PageSegmentAt({ 5, 100 }), 1);
    EXPECT_EQ(PageSegmentAt({ 5, 199 }), 2);
    EXPECT_EQ(PageSegmentAt({ 5, 200 }), -1);
    EXPECT_EQ(PageSegmentAt({ -1, 10 }), -1);
}

TEST_F(StyleWorkshopWindowTest, TogglingShowsHidesAndShowOnlyKeepsItVisible)
{
    // The fixture's open() toggles with false, which creates the window and shows it the first
    // time.
    WindowRef window = open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    // True means show only: a visible window stays visible, and a hidden one is brought back.
    // False turns visibility over, so the same call can show or hide.
    ToggleStyleWorkshopWindow(true);
    EXPECT_TRUE(IsWindowVisible(window));
    ToggleStyleWorkshopWindow(false);
    EXPECT_FALSE(IsWindowVisible(window));
    ToggleStyleWorkshopWindow(true);
    EXPECT_TRUE(IsWindowVisible(window));
    // Creating again hands back the existing window, so references held elsewhere stay good.
    EXPECT_EQ(CreateStyleWorkshopWindow(), window) << "one window per run";
    // The close box only hides it.
    gStyleWorkshopWindow->Close();
    EXPECT_FALSE(IsWindowVisible(window));
    // The window reference outlives the close; closing must not dispose of the window.
    EXPECT_EQ(GetStyleWorkshopWindowRef(), window);
}

// The workshop opens at its place below the toolbar, but beside the tool palette
// rather than over it; with the palette hidden it keeps its place.
TEST_F(StyleWorkshopWindowTest, TheWorkshopOpensBesideTheToolPaletteNotOverIt)
{
    // The tool palette has to be showing before the workshop opens, because the workshop's place
    // is chosen when it is shown.
    const lv::test::ShownToolPalette shown;
    WindowRef palette = shown.window;
    ASSERT_TRUE(palette);
    WindowRef window = open();
    ASSERT_TRUE(window);
    Rect workshop {}, tools {}, content {};
    // Overlap is judged on the structure regions, which include the window frames, while the
    // expected opening place is given for the content region.
    GetWindowBounds(window, kWindowStructureRgn, &workshop);
    GetWindowBounds(palette, kWindowStructureRgn, &tools);
    GetWindowBounds(window, kWindowContentRgn, &content);
    Rect common {};
    // SectRect answers whether the rectangles meet; the common part it also writes is not used.
    EXPECT_FALSE(SectRect(&workshop, &tools, &common)) << "the workshop covers the tool palette";
    EXPECT_GE(workshop.left, tools.right);
    EXPECT_EQ(content.top, 142) << "the height the workshop opens at is kept";

    // Hide, then show again with the palette gone. The left edge must come back to 100, which
    // shows that the shift beside the palette was not kept as the window's own place.
    ToggleStyleWorkshopWindow(false);
    HideWindow(palette);
    ToggleStyleWorkshopWindow(false);
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(content.left, 100);
    EXPECT_EQ(content.top, 142);
}

TEST_F(StyleWorkshopWindowTest, TheStylesMenuTogglesTheWorkshop)
{
    // A menu command packs the menu's ID in the high 16 bits and the item number in the low 16, so
    // this is item 1 of the styles menu. The window does not exist yet; the command has to make
    // it.
    HandleMenuCommand((SInt32(kStyleLibraryMenuID) << 16) | 1);
    ASSERT_TRUE(gStyleWorkshopWindow);
    EXPECT_TRUE(IsWindowVisible(gStyleWorkshopWindow->GetWindowRef()));
    HandleMenuCommand((SInt32(kStyleLibraryMenuID) << 16) | 1);
    EXPECT_FALSE(IsWindowVisible(gStyleWorkshopWindow->GetWindowRef()));
}

TEST_F(StyleWorkshopWindowTest, TheSelectorSwitchesPagesThroughTheEventLoop)
{
    WindowRef window = open();
    ASSERT_TRUE(window);
    // The selector's rectangle is in the window's content coordinates and the segments are
    // relative to the selector, so the two lefts are added to get a point to click.
    const Rect selector = gWorkshopPageRects[1];
    // Starting with page 1 and ending with page 0 makes each click ask for a different page from
    // the click before, and leaves the main page showing for the count of its panes.
    for (SInt16 page : { 1, 2, 0 }) {
        click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[page].left + 20) });
        EXPECT_EQ(gWorkshopPage, UInt32(page));
        // The three checks together mean that exactly one page pane is visible after each click.
        EXPECT_EQ(IsControlVisible(gMainPagePane), page == 0);
        EXPECT_EQ(IsControlVisible(gShadowPagePane), page == 1);
        EXPECT_EQ(IsControlVisible(gEffectsPagePane), page == 2);
    }
    // Each page shows the pane of one element only.
    int shown = 0;
    // Counting finds two faults with one check: no pane shown gives 0, and a pane left over from
    // another element gives 2.
    for (ControlRef pane : { gFillPane, gInlinePane, gOutlinePane })
        shown += IsControlVisible(pane) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    shown = 0;
    for (ControlRef pane : { gShadowFillPane, gShadowInlinePane, gShadowOutlinePane })
        shown += IsControlVisible(pane) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[0].left + 20) });
    // A click on the border keeps the page.
    click(window, { SInt16(selector.top + 10), SInt16(selector.right + 3) });
    // The click fell 3 points right of the selector, where no segment lies, so page 0 from the
    // click before must remain.
    EXPECT_EQ(gWorkshopPage, 0u);
}

TEST_F(StyleWorkshopWindowTest, EditsOnTheMainPageReachTheSelectedObjectAndUndo)
{
    ObjectRecHandle panel = make(9);
    SetActiveObject(panel);
    StyleRecord& style = lv::styled_prefix(panel)->style;
    // The outline starts switched off, so the click on its check box switches it on, and the undo
    // at the end has a definite value, 0, to return to.
    style.mainOutline = 0;
    style.mainOutlineThickness = 3;
    WindowRef window = open();
    ASSERT_TRUE(window);
    snapshot(window, "workshop_main_fill");
    // The outline tab, then its check box.
    const Rect tabs = WorkshopViewRectInWindow(gElementTabs);
    // The three tabs share the width left after 4 points on either side. With tabs 290 wide, each
    // is (290 - 8) / 3 = 94 wide, so the third starts at 4 + 2 × 94 = 192 and the click lands 20
    // points into it, at 212.
    click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + 2 * ((tabs.right - tabs.left - 8) / 3) + 20) });
    ASSERT_EQ(gWorkshopElement, 2u);
    ASSERT_TRUE(IsControlVisible(gOutlinePane));
    click(window, centre(gOutlineCheck));
    EXPECT_EQ(GetControl32BitValue(gOutlineCheck), 1);
    // The style is reached afresh through gTopObjectHandle. The reference taken at the start
    // points into a handle's block and would not follow that block if it moved.
    EXPECT_GT(lv::styled_prefix(gTopObjectHandle)->style.mainOutline, 0);
    // The outline drawn centred on the edge: the outline becomes a stroke.
    click(window, centre(gOutlineCenterRadio));
    EXPECT_EQ(gCurrentStyleSettings.outlineIsStroke, 1);
    snapshot(window, "workshop_main_outline");
    // Two edits were made, the check box and the stroke choice, yet one undo has to bring back the
    // outline's 0 from before the first of them.
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    EXPECT_EQ(lv::styled_prefix(gTopObjectHandle)->style.mainOutline, 0) << "the run of edits undoes at once";
}

// An undo or redo gives the selected object another state: every open palette that shows
// the object follows it, as after a change of the selection, and the workshop stays on
// the element being edited, so that the colour panel goes on showing that element's
// colour.
TEST_F(StyleWorkshopWindowTest, OpenPalettesShowWhatUndoAndRedoGiveTheObject)
{
    ObjectRecHandle panel = make(9);
    SetActiveObject(panel);
    // With the outline off, the first case's click turns it on, so the reading before the edit and
    // the one after it differ.
    lv::styled_prefix(panel)->style.mainOutline = 0;
    WindowRef window = open();
    ASSERT_TRUE(window);
    // The outline tab.
    const Rect tabs = WorkshopViewRectInWindow(gElementTabs);
    click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + 2 * ((tabs.right - tabs.left - 8) / 3) + 20) });
    ASSERT_EQ(gWorkshopElement, 2u);
    // The opacity popup and the colour panel are opened only after the outline tab was chosen, so
    // both start on the outline's values.
    ToggleOpacityPopup(HIRectMake(400, 40, 40, 30));
    WindowRef opacity = GetOpacityPopupWindow();
    ASSERT_TRUE(opacity && IsWindowVisible(opacity));
    ShowColorPanelForWorkshop();
    NSColorPanel& colours = NSColorPanel::sharedColorPanel();
    // Kept from before any edit; the last two checks compare the panel with it after everything
    // has been undone.
    const RGBColor outline = colours.color();

    // Entry 1 of the popup's layout is the slider's track; the second case clicks at three tenths
    // of its length.
    const Rect track = gOpacityPopupLayout[1];
    // Each case pairs an edit made in one palette with a way to read what that palette shows, so a
    // single loop can put all three through the same edit, undo and redo.
    const struct Case {
        const char* palette;
        std::function<void()> edit;
        // The colour panel's reading packs blue into the upper 16 bits and red into the lower, so
        // one number covers both channels. The blue of 0x7F7F that the case picks leaves the sign
        // bit clear.
        std::function<SInt32()> shown;
    } cases[] = {
        { "the workshop's outline box", [&] { click(window, centre(gOutlineCheck)); },
            [] { return GetControl32BitValue(gOutlineCheck); } },
        { "the opacity slider",
            [&] { click(opacity, { SInt16(track.top + 4), SInt16(track.left + (track.right - track.left) * 3 / 10) }); },
            [] { return SInt32(gOpacitySliderValue); } },
        { "the colour panel", [&] { colours.userChoseColor(RGBColor { 0, 0, 0x7F7F }); },
            [&] { return SInt32(colours.color().blue) << 16 | colours.color().red; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        const SInt32 before = c.shown();
        c.edit();
        const SInt32 after = c.shown();
        // This has to stop the test: if the edit did not show, the reading after the undo would
        // equal the one before without proving anything.
        ASSERT_NE(after, before) << "the edit shows";
        PerformUndo();
        EXPECT_EQ(c.shown(), before) << "undone";
        EXPECT_EQ(gWorkshopElement, 2u) << "the workshop stays on the outline";
        // Undo keeps a single step, so performing it a second time takes back the undo and brings
        // the edit in again. Each case thus ends with its edit in place, and the next one starts
        // from there.
        PerformUndo();
        EXPECT_EQ(c.shown(), after) << "redone";
    }
    // The last case ended redone, with the blue still in place; this undo returns the panel to the
    // colour recorded before the loop.
    PerformUndo();
    EXPECT_EQ(colours.color().red, outline.red) << "the outline's own colour, not the fill's";
    EXPECT_EQ(colours.color().green, outline.green);
    // This test opened the opacity popup itself, so it also takes it down.
    lv::reset_opacity_popup();
}

// The main page's inline and outline panes show where the stroke lies beside their
// position radio buttons, clear of every button.
TEST_F(StyleWorkshopWindowTest, TheMainLinePanesDrawWhereTheStrokeLies)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    const Rect tabs = WorkshopViewRectInWindow(gElementTabs);
    // Element 1 is the inline pane and element 2 the outline pane; each is reached by its tab,
    // with the same arithmetic as in the other tests.
    for (SInt32 element : { 1, 2 }) {
        SCOPED_TRACE(element);
        click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + element * ((tabs.right - tabs.left - 8) / 3) + 20) });
        ASSERT_EQ(gWorkshopElement, UInt32(element));
        snapshot(window, element == 1 ? "workshop_main_inline_pane" : "workshop_main_outline_pane");
        ControlRef pane = element == 1 ? gInlinePane : gOutlinePane;
        const Rect at = WorkshopViewRectInWindow(pane);
        // Both tables keep the picture's place at entry 20. An empty rectangle there would make
        // the ink count and the overlap checks meaningless, so it is ruled out first.
        const Rect r = (element == 1 ? gMainPinStripePaneRects : gMainOutlinePaneRects)[20];
        ASSERT_FALSE(EmptyRect(&r)) << "the pane's layout has a place for the picture";
        // The entry is relative to its pane, while the rendered pixels and the radio buttons are
        // in window coordinates, so the pane's corner is added.
        const Rect diagram { SInt16(at.top + r.top), SInt16(at.left + r.left), SInt16(at.top + r.bottom),
            SInt16(at.left + r.right) };
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        int ink = 0;
        // The limits are clipped to the image on all sides, which keeps the index inside the pixel
        // buffer even if the picture's place sticks out of the window.
        for (int y = std::max<int>(diagram.top, 0); y < std::min<int>(diagram.bottom, height); ++y)
            for (int x = std::max<int>(diagram.left, 0); x < std::min<int>(diagram.right, width); ++x) {
                const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                // A pixel counts as ink when red, green and blue all lie below 0x90, so light
                // backgrounds and strongly coloured pixels are left out.
                ink += ((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90;
            }
        EXPECT_GT(ink, 20) << "the picture is drawn";
        // The inline stroke has three positions and the outline only two; the third place is then
        // null and skipped in the loop.
        const ControlRef radios[3] = { element == 1 ? gInlineCenterRadio : gOutlineCenterRadio,
            element == 1 ? gInlineInnerRadio : gOutlineOuterRadio, element == 1 ? gInlineOuterRadio : nullptr };
        for (ControlRef radio : radios) {
            if (!radio)
                continue;
            const Rect b = WorkshopViewRectInWindow(radio);
            Rect overlap {};
            EXPECT_FALSE(SectRect(&b, &diagram, &overlap)) << "a radio button lies over the picture";
        }
    }
}

TEST_F(StyleWorkshopWindowTest, ShadowAndEffectPagesEditTheirSettings)
{
    ObjectRecHandle panel = make(9);
    SetActiveObject(panel);
    WindowRef window = open();
    ASSERT_TRUE(window);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    // The kind arrays start at 0, so radio 2 is the third kind, which is stored as shadow fill
    // type 5. Choosing it also switches the shadow on.
    click(window, centre(gShadowKindRadios[2]));
    EXPECT_EQ(gCurrentStyleSettings.shadowFillType, 5);
    EXPECT_EQ(gCurrentStyleSettings.shadowOn, 1);
    EXPECT_EQ(lv::styled_prefix(gTopObjectHandle)->style.ShadowFillType(), 5);
    snapshot(window, "workshop_shadow");
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[2].left + 20) });
    // Check box 1 stands for effect kind 2, the bevel: places in these arrays are the kind less
    // one. The click both switches the effect on and makes it the one being edited, so its pane
    // comes forward.
    click(window, centre(gEffectChecks[1]));
    EXPECT_EQ(gCurrentStyleSettings.doBevel, 1);
    EXPECT_EQ(gWorkshopEffectKind, 2u);
    EXPECT_TRUE(IsControlVisible(gEffectPanes[1]));
    snapshot(window, "workshop_effects");
}

// Another style loaded while the shadow page shows reloads every control of the page:
// the kind, the switch, the fill type and its sub-kind, the zoom sliders, the parts'
// check boxes and sources, the stroke choice and its width.
TEST_F(StyleWorkshopWindowTest, LoadingAStyleReloadsEveryShadowControl)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    ASSERT_EQ(gWorkshopPage, 1u);
    // A copy, not a reference: the selected object keeps its own style, and whatever the controls
    // show below comes from the record handed to the refresh.
    StyleRecord zoom = lv::styled_prefix(gTopObjectHandle)->style;
    zoom.set_shadowOnOffSwitch(1);
    zoom.ShadowFill = 1;
    zoom.ShadowPinStripe = 0;
    // A value of 300 has two meanings for the controls: the outline is on, so its check box reads
    // 1, and it draws an image, so the image radio button is set. The fill's plain 1 sets the
    // colour radio button instead.
    zoom.ShadowOutline = 300;
    // Type 7 is the zoom kind. It brings up the sub-kind popup, which shows the 2 set as
    // shadowInOut below, and the scale and density sliders.
    zoom.set_ShadowFillType(7);
    zoom.auxInfo.set_threeDKind(5);
    zoom.set_shadowInOut(2);
    zoom.ShadowScale = 150;
    zoom.ShadowDensity = 60;
    // The two stroke switches are set opposite ways, so a control that read the wrong one would
    // show it.
    zoom.extraStyleInfo.set_shadowFillIsStroke(0);
    zoom.extraStyleInfo.set_shadowOutlineIsStroke(1);
    RefreshWorkshopFromStyle(&zoom);
    EXPECT_EQ(GetControl32BitValue(gShadowKindRadios[3]), 1) << "the zoom kind";
    EXPECT_EQ(GetControl32BitValue(gShadowKindRadios[0]), 0);
    EXPECT_EQ(GetControl32BitValue(gShadowOnOffCheck), 1);
    // The popup's value is the stored fill type itself, 7, whereas the kind radio buttons above
    // are numbered by kind.
    EXPECT_EQ(GetControl32BitValue(gShadowFillTypePopup), 7);
    EXPECT_TRUE(IsControlVisible(gShadowSubKindPopup));
    EXPECT_EQ(GetControl32BitValue(gShadowSubKindPopup), 2);
    EXPECT_FALSE(IsControlVisible(gShadowInOutPopup));
    EXPECT_TRUE(IsControlVisible(gShadowScaleSlider));
    EXPECT_EQ(GetControl32BitValue(gShadowScaleSlider), 150);
    EXPECT_EQ(GetControl32BitValue(gShadowDensitySlider), 60);
    EXPECT_FALSE(IsControlVisible(gShadowWidthSliders[0])) << "a filled shadow has no width";
    EXPECT_EQ(GetControl32BitValue(gShadowElementChecks[0]), 1);
    EXPECT_EQ(GetControl32BitValue(gShadowElementChecks[1]), 0);
    EXPECT_EQ(GetControl32BitValue(gShadowElementChecks[2]), 1);
    EXPECT_EQ(GetControl32BitValue(gShadowImageRadios[2]), 1) << "the outline draws an image";
    EXPECT_EQ(GetControl32BitValue(gShadowColorRadios[0]), 1);
    EXPECT_EQ(GetControl32BitValue(gShadowOutlineRadios[1]), 1) << "centred on the edge";
    snapshot(window, "shadow_zoom_fill_pane");

    // The second style starts as a copy of the first and differs in the fields set here, so each
    // control that must change now has a stale value from the zoom style that a missed reload
    // would leave standing.
    StyleRecord drop = zoom;
    drop.set_ShadowFillType(1);
    drop.set_castShadow(0);
    // Takes the outline from 300 to 0, so its check box has to go from 1 back to 0.
    drop.ShadowOutline = 0;
    drop.extraStyleInfo.set_shadowFillIsStroke(1);
    drop.shadowFillThickness = 6;
    RefreshWorkshopFromStyle(&drop);
    EXPECT_EQ(GetControl32BitValue(gShadowKindRadios[0]), 1) << "the drop kind";
    EXPECT_EQ(GetControl32BitValue(gShadowKindRadios[3]), 0);
    // Controls that belong to the zoom kind must be hidden again, not merely left with old values.
    EXPECT_FALSE(IsControlVisible(gShadowScaleSlider));
    EXPECT_FALSE(IsControlVisible(gShadowSubKindPopup));
    EXPECT_EQ(GetControl32BitValue(gShadowFillStrokeRadio), 1);
    EXPECT_EQ(GetControl32BitValue(gShadowFillFillRadio), 0);
    // The width slider is hidden for a filled shadow and returns now that the fill is a stroke,
    // showing the new thickness of 6.
    EXPECT_TRUE(IsControlVisible(gShadowWidthSliders[0]));
    EXPECT_EQ(GetControl32BitValue(gShadowWidthSliders[0]), 6);
    EXPECT_EQ(GetControl32BitValue(gShadowElementChecks[2]), 0);
    snapshot(window, "shadow_stroke_fill_pane");
    // The inline and outline panes, through their tabs.
    const Rect tabs = WorkshopViewRectInWindow(gShadowElementTabs);
    // The shadow page has its own tab strip but keeps the same gWorkshopElement numbers, 1 for
    // inline and 2 for outline.
    for (SInt32 element : { 1, 2 }) {
        click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + element * ((tabs.right - tabs.left - 8) / 3) + 20) });
        ASSERT_EQ(gWorkshopElement, UInt32(element));
        snapshot(window, element == 1 ? "shadow_inline_pane" : "shadow_outline_pane");
    }
}

// The kind strip's pictures choose their kind as their radio buttons do, and the object
// takes the kind at once.
TEST_F(StyleWorkshopWindowTest, AClickOnAShadowKindsPictureChoosesThatKind)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    // No kind is asked for twice running, and the drop kind comes last, so the checks after the
    // loop find the object as that kind leaves it.
    for (SInt32 kind : { 4, 2, 3, 1 }) {
        const Rect picture = WorkshopViewRectInWindow(gShadowKindImageViews[kind - 1]);
        // The click goes to the middle of the picture, well away from the radio button that goes
        // with it.
        click(window, { SInt16((picture.top + picture.bottom) / 2), SInt16((picture.left + picture.right) / 2) });
        EXPECT_EQ(GetCurrentShadowKind(), kind);
        // All four buttons are read, because the picture has to clear the old choice as well as
        // set the new one.
        for (SInt32 k = 1; k <= 4; ++k)
            EXPECT_EQ(GetControl32BitValue(gShadowKindRadios[k - 1]), k == kind ? 1 : 0) << kind;
    }
    EXPECT_EQ(lv::styled_prefix(gTopObjectHandle)->style.ShadowFillType(), 1u) << "the drop shadow reached the object";
    // Kind 2 set the cast flag earlier in the loop; the drop kind has to clear it again, or the
    // stored style would still count as a cast shadow.
    EXPECT_EQ(lv::styled_prefix(gTopObjectHandle)->style.castShadow(), 0u);
    // Each kind's offset reaches the object too, as the angle and distance it keeps: the
    // zoom shadow's far copy up and to the right, the block's.
    const struct {
        // The expected values are polar. At 45 degrees the distance is the square root of 2 times
        // either offset, so 169.7 stands for 120 each way (120 × 1.414) and 33.9 for 24 each way.
        SInt32 kind;
        float angle, distance;
    } offsets[] = { { 4, 45, 169.7f }, { 3, 45, 33.9f } };
    for (const auto& o : offsets) {
        const Rect picture = WorkshopViewRectInWindow(gShadowKindImageViews[o.kind - 1]);
        click(window, { SInt16((picture.top + picture.bottom) / 2), SInt16((picture.left + picture.right) / 2) });
        const StyleRecord& stored = lv::styled_prefix(gTopObjectHandle)->style;
        // Both values come out of floating-point conversions, so half a unit of difference is
        // allowed.
        EXPECT_NEAR(stored.shadowOffsetAngle, o.angle, 0.5) << o.kind;
        EXPECT_NEAR(stored.shadowOffsetDistance, o.distance, 0.5) << o.kind;
    }
}

// "Shadow Position..." opens the cast shadow drawer and closes it again; while the fill
// type drawer is open, it only closes that.
TEST_F(StyleWorkshopWindowTest, ShadowPositionOpensAndClosesTheCastShadowDrawer)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    ASSERT_TRUE(gShadowPositionButton && IsControlVisible(gShadowPositionButton));
    // The drawer's window is looked at only after this first press, which is what is expected to
    // have it made and shown.
    click(window, centre(gShadowPositionButton));
    ASSERT_TRUE(gCastShadowWindow);
    EXPECT_TRUE(IsWindowVisible(gCastShadowWindow));
    click(window, centre(gShadowPositionButton));
    EXPECT_FALSE(IsWindowVisible(gCastShadowWindow));
    // The fill type drawer is shown directly, without its button, to set up the state in which a
    // press on the position button has a different effect.
    WindowRef fillTypes = GetFillTypePopupWindow();
    ASSERT_TRUE(fillTypes);
    ShowWindow(fillTypes);
    click(window, centre(gShadowPositionButton));
    EXPECT_FALSE(IsWindowVisible(fillTypes));
    // The cast shadow drawer was already hidden by the second press, so this shows that the third
    // press did not open it as well.
    EXPECT_FALSE(IsWindowVisible(gCastShadowWindow)) << "the press only closed the fill types";
}

TEST_F(StyleWorkshopWindowTest, TheFillPanesMaskAndSliderButtonsEditTheSelectedObject)
{
    // The popups have to exist before a button can open them; the fixture's helper creates them
    // along with the selected panel.
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    // Row 0 is the main fill's set of buttons. All five are checked first because a null one would
    // be pressed below.
    const ElementOpacityButtons& row = gElementOpacityRows[0];
    ASSERT_TRUE(row.mask && row.start && row.end && row.fuzziness && row.noise);
    // Returns a copy of the style taken at the moment of the call, so each check sees the object
    // as it is after the latest edit.
    auto style = [] { return lv::styled_prefix(gTopObjectHandle)->style; };

    // Each slider button opens the popup beside it; a value the pointer reaches lands in
    // the fill's settings and in the selected object's style.
    struct Case {
        HIViewRef button;
        SInt32 value;
    };
    // The three values are well apart, so a value that lands in the wrong field is outside the
    // tolerance of 3 there.
    for (const Case& c : { Case { row.start, 30 }, Case { row.fuzziness, 60 }, Case { row.noise, 20 } }) {
        press(c.button);
        ASSERT_TRUE(IsWindowVisible(gPrimarySliderPopupWindow));
        EXPECT_EQ(gCurrentPopupButton, c.button);
        const Rect popup = window_content(gPrimarySliderPopupWindow);
        EXPECT_EQ(popup.left, bottom_right(c.button).h) << "the popup stands at the button's right";
        // No mouse is held here, so the tracking flag is set by hand before the value is applied
        // from a point, as it would be during a drag.
        gSliderPopupTracking = 1;
        // The value goes through pixels: the thumb's centre for 30 is turned back into a value
        // near 30. This is why the checks below allow a difference of 3.
        ApplySliderPopupValue(thumb_centre(c.value), GetSliderPopupButtonData(c.button));
        // Hidden again, so that the next round's visibility check proves that its own button
        // opened the popup.
        HidePrimarySliderPopupWindow();
    }
    const CurrentStylePart& fill = gCurrentStyleSettings.parts[kPartMainFill];
    EXPECT_NEAR(fill.opacity.startValue(), 30, 3);
    EXPECT_EQ(fill.opacity.endValue(), fill.opacity.startValue()) << "without a mask start and end are one value";
    // Comparing the raw bytes covers every field of the opacity record, not only the start and end
    // values.
    EXPECT_EQ(std::memcmp(&gOpacityBeingEdited, &fill.opacity, sizeof fill.opacity), 0)
        << "the pick went through the element's opacity editing copy";
    EXPECT_NEAR(fill.fuzziness, 60, 3);
    EXPECT_NEAR(fill.noise.noiseValue(), 20, 3);
    // The same numbers are looked for in the object's own style, since the settings could be right
    // without the edit having reached the object.
    EXPECT_EQ(style().mainFillOpacityInfo.startValue(), fill.opacity.startValue());
    EXPECT_EQ(style().mainFillOpacityInfo.endValue(), fill.opacity.startValue());
    EXPECT_EQ(style().mainFillFuzziness, fill.fuzziness);
    EXPECT_EQ(style().mainFillNoiseInfo.noiseValue(), fill.noise.noiseValue());

    // The mask button's grid opens beside it; dragging to cell 12 chooses that mask, which
    // ramps the opacity from opaque to clear.
    press(row.mask);
    ASSERT_TRUE(IsWindowVisible(gOpacityMaskPopupWindow));
    const Rect grid = window_content(gOpacityMaskPopupWindow);
    // The grid's top stands 30 points above the button's bottom edge, and its left edge meets the
    // button's right.
    EXPECT_EQ(grid.top, bottom_right(row.mask).v - 30);
    EXPECT_EQ(grid.left, bottom_right(row.mask).h);
    // The press starts in the top-left cell and is let go 80 down and 80 across, so the mask
    // follows the release point and not the press.
    pick_in_grid(gOpacityMaskPopupWindow, TrackOpacityMaskPopup, { 80, 80 });
    EXPECT_EQ(fill.opacity.maskIndex(), 12u);
    EXPECT_EQ(style().mainFillOpacityInfo.maskIndex(), 12u);
    // Choosing a mask also replaces the earlier opacity of about 30 with a full ramp, start 100
    // and end 0.
    EXPECT_EQ(style().mainFillOpacityInfo.startValue(), 100u);
    EXPECT_EQ(style().mainFillOpacityInfo.endValue(), 0u);
    snapshot(gOpacityMaskPopupWindow, "workshop_mask_popup");
    HideWindow(gOpacityMaskPopupWindow);

    // With a mask the end button moves the end value alone.
    press(row.end);
    ASSERT_TRUE(IsWindowVisible(gPrimarySliderPopupWindow));
    // Without a mask the two opacity buttons act as one; now no linked button may be set, or the
    // drag would carry the start value along.
    EXPECT_EQ(gLinkedSliderButton, nullptr);
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(thumb_centre(50), GetSliderPopupButtonData(row.end));
    EXPECT_NEAR(style().mainFillOpacityInfo.endValue(), 50, 3);
    // The start must still hold the 100 the mask gave it, while the end has moved from 0 to about
    // 50.
    EXPECT_EQ(style().mainFillOpacityInfo.startValue(), 100u);
    HidePrimarySliderPopupWindow();
    snapshot(window, "workshop_fill_opacity_row");
}

TEST_F(StyleWorkshopWindowTest, TheOtherPanesMaskButtonsAndTheBumpButtonEditTheirOwnValues)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    auto style = [] { return lv::styled_prefix(gTopObjectHandle)->style; };
    // The outline pane's mask button edits the outline, not the fill.
    const Rect tabs = WorkshopViewRectInWindow(gElementTabs);
    click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + 2 * ((tabs.right - tabs.left - 8) / 3) + 20) });
    ASSERT_EQ(gWorkshopElement, 2u);
    // Rows follow the elements of the main page, so row 2 belongs to the outline.
    press(gElementOpacityRows[2].mask);
    ASSERT_TRUE(IsWindowVisible(gOpacityMaskPopupWindow));
    // A point 40 down and 75 across gives mask 7, where the fill's test got 12 from 80 and 80.
    pick_in_grid(gOpacityMaskPopupWindow, TrackOpacityMaskPopup, { 40, 75 });
    EXPECT_EQ(style().mainOutlineOpacityInfo.maskIndex(), 7u);
    // The fill keeps mask 0, which shows that the popup followed the button's element and not the
    // first row.
    EXPECT_EQ(style().mainFillOpacityInfo.maskIndex(), 0u);
    HideWindow(gOpacityMaskPopupWindow);

    // Every shadow pane and the bump pane have their buttons.
    for (int r = 3; r < 6; ++r)
        EXPECT_TRUE(gElementOpacityRows[r].mask && gElementOpacityRows[r].noise) << r;
    ASSERT_TRUE(gBumpMapButton);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[2].left + 20) });
    // Effect kind 3 is the bump effect. Its check box is used here, not its tab, because it
    // switches the effect on as well as showing the pane with the map button.
    click(window, centre(gEffectChecks[2]));
    ASSERT_EQ(gWorkshopEffectKind, 3u);
    press(gBumpMapButton);
    ASSERT_TRUE(IsWindowVisible(gBumpMapPopupWindow));
    // This grid stands 27 points above its button's bottom edge, not 30 as the mask grid does.
    EXPECT_EQ(window_content(gBumpMapPopupWindow).top, bottom_right(gBumpMapButton).v - 27);
    pick_in_grid(gBumpMapPopupWindow, TrackBumpMapPopup, { 40, 80 });
    // The cast makes a plain value of the field before EXPECT_EQ takes it by reference. The same
    // image number is expected in the settings and in the object.
    EXPECT_EQ(SInt32(gCurrentStyleSettings.extraStyleInfo.textureRecord.bumpTexture.imageID), 7);
    EXPECT_EQ(SInt32(style().extraStyleInfo.textureRecord.bumpTexture.imageID), 7);
    EXPECT_EQ(style().extraStyleInfo.doTexture(), 1u);
}


TEST_F(StyleWorkshopWindowTest, TheEffectPanesSaturationButtonsEditTheirOwnEffect)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    auto style = [] { return lv::styled_prefix(gTopObjectHandle)->style; };
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[2].left + 20) });
    // The tab is clicked on its name, which chooses the effect without switching it on; the
    // assertion after next depends on this, since the popup is what should turn the bevel on.
    click_effect_tab(window, 2);
    ASSERT_EQ(gWorkshopEffectKind, 2u);
    ASSERT_EQ(gCurrentStyleSettings.doBevel, 0);

    // The bevel pane's highlight button opens the popup beside it; a value there switches
    // the bevel on and lands in its record and in the selected object at once.
    HIViewRef hi = gEffectSaturationButtons[1][0];
    // The button array goes by kind less one, then 0 for the highlight and 1 for the shade, so
    // this is the bevel's highlight.
    ASSERT_TRUE(hi && IsControlVisible(hi));
    press(hi);
    ASSERT_TRUE(IsWindowVisible(gPrimarySliderPopupWindow));
    EXPECT_EQ(gCurrentPopupButton, hi);
    EXPECT_EQ(gLinkedSliderButton, nullptr) << "the two saturations move apart";
    EXPECT_EQ(window_content(gPrimarySliderPopupWindow).left, bottom_right(hi).h);
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(thumb_centre(40), GetSliderPopupButtonData(hi));
    HidePrimarySliderPopupWindow();
    const LightingRec& bevel = gCurrentStyleSettings.extraStyleInfo.bevelRecord;
    EXPECT_NEAR(bevel.hiLightSaturation, 40, 3);
    // The bevel was off when its pane opened, so this 1 comes from the value picked in the popup.
    EXPECT_EQ(gCurrentStyleSettings.doBevel, 1);
    EXPECT_EQ(SInt32(style().extraStyleInfo.bevelRecord.hiLightSaturation), SInt32(bevel.hiLightSaturation));
    EXPECT_EQ(style().extraStyleInfo.doBevel(), 1u);
    snapshot(window, "workshop_bevel_saturation");

    // Every pane's pair edits its own record's highlight and shade, nothing else's.
    ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
    // Each effect kind is paired with the record it should edit, so the loop can tell a mix-up
    // between the panes from a value that never arrived.
    const struct {
        UInt32 kind;
        LightingRec* record;
    } cases[] = { { 1, &x.embossRecord }, { 2, &x.bevelRecord }, { 3, &x.textureRecord }, { 4, &x.glossRecord } };
    for (const auto& c : cases) {
        click_effect_tab(window, SInt32(c.kind));
        ASSERT_EQ(gWorkshopEffectKind, c.kind);
        // All eight saturations start at 80, far from the 10 and 60 picked below, so any that
        // moves is noticed.
        for (LightingRec* r : { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord })
            r->hiLightSaturation = r->loLightSaturation = 80;
        for (SInt32 shade = 0; shade < 2; ++shade) {
            HIViewRef button = gEffectSaturationButtons[c.kind - 1][shade];
            ASSERT_TRUE(button && IsControlVisible(button)) << c.kind;
            press(button);
            ASSERT_EQ(gCurrentPopupButton, button) << c.kind;
            gSliderPopupTracking = 1;
            // The shade index makes the two values differ: 10 + 50 × 0 = 10 for the highlight and
            // 10 + 50 × 1 = 60 for the shade. Swapped buttons would therefore fail both checks.
            ApplySliderPopupValue(thumb_centre(10 + 50 * shade), GetSliderPopupButtonData(button));
            HidePrimarySliderPopupWindow();
        }
        if (c.kind == 3)
            snapshot(window, "workshop_bump_saturation");
        EXPECT_NEAR(c.record->hiLightSaturation, 10, 3) << c.kind;
        EXPECT_NEAR(c.record->loLightSaturation, 60, 3) << c.kind;
        // Of the four records only the edited one may have moved. A record counts when both its
        // values are still 80, so the sum must be 3; a stray write makes it 2 or less.
        SInt32 untouched = 0;
        for (const LightingRec* r : { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord })
            untouched += r->hiLightSaturation == 80 && r->loLightSaturation == 80;
        EXPECT_EQ(untouched, 3) << c.kind;
    }
}


TEST_F(StyleWorkshopWindowTest, TheShadowPanesCarryTheirCaptions)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[1].left + 20) });
    // The captions are looked for in rendered pixels, so the pane has to be showing before the
    // window is drawn.
    ASSERT_TRUE(IsControlVisible(gShadowFillPane));
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    // Dark text pixels in a box of the window's content.
    auto ink = [&](const Rect& box) {
        // Counts pixels whose three channels are all below 0x70. The box is clipped to the image
        // first, so a caption box that reaches past the window cannot index outside the buffer.
        int n = 0;
        for (int y = std::max<int>(box.top, 0); y < std::min<int>(box.bottom, height); ++y)
            for (int x = std::max<int>(box.left, 0); x < std::min<int>(box.right, width); ++x) {
                const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                n += ((p >> 16) & 0xFF) < 0x70 && ((p >> 8) & 0xFF) < 0x70 && (p & 0xFF) < 0x70;
            }
        return n;
    };
    const Rect pane = WorkshopViewRectInWindow(gShadowFillPane);
    // Entry 1 of the pane's table is the colour group and entry 14 the start button; the three
    // boxes are measured from these two and moved by the pane's corner.
    const Rect colours = gShadowFillPaneRects[1];
    const Rect start = gShadowFillPaneRects[14];
    // A strip 16 high and 60 wide that ends at the button's top edge, so the button's own pixels
    // are not counted as caption.
    const Rect above = { SInt16(pane.top + start.top - 16), SInt16(pane.left + start.left), SInt16(pane.top + start.top),
        SInt16(pane.left + start.left + 60) };
    // Starts 2 points to the right of the button and is 24 wide, which again keeps the button's
    // edge out of the count.
    const Rect beside = { SInt16(pane.top + start.top), SInt16(pane.left + start.right + 2), SInt16(pane.top + start.bottom),
        SInt16(pane.left + start.right + 26) };
    const Rect title = { SInt16(pane.top + colours.top), SInt16(pane.left + colours.left + 2), SInt16(pane.top + colours.top + 14),
        SInt16(pane.left + colours.left + 60) };
    EXPECT_GT(ink(title), 10) << "the colour group's title";
    EXPECT_GT(ink(above), 10) << "Opacity over the slider buttons";
    EXPECT_GT(ink(beside), 10) << "the start button's name";
}

}

namespace {

// The fill type menu as a user sees it: it opens with the fill's current type checked,
// and a type chosen there is the one checked next time.
TEST_F(StyleWorkshopWindowTest, TheFillTypeMenuOpensWithTheCurrentTypeChecked)
{
    // The program's popup menus are listed, as start-up lists them, before the popup that
    // shows this one is made.
    MenuRef menu = GetMenu(193);
    ASSERT_TRUE(menu);
    InsertMenu(menu, kInsertHierarchicalMenu);
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window && gFillTypeMenuPopup);
    // Switches the fill on first, so that there is a fill whose type the menu can set.
    click(window, centre(gFillCheck));
    auto checked = [menu](MenuItemIndex item) { return lv::test::item_checked(menu, item); };
    struct Case {
        MenuItemIndex choice;
        SInt16 type;
    };
    // Each choice differs from the one before, so a check mark that was left behind would show up
    // as a second checked item.
    for (const Case c : { Case { 2, 2 }, Case { 1, 1 }, Case { 3, 3 } }) {
        // The choice is scripted before the click because the popup takes it while it handles that
        // click.
        lv::input::menu_choice(193, c.choice);
        click(window, centre(gFillTypeMenuPopup));
        EXPECT_EQ(gCurrentStyleSettings.mainFillType, c.type);
        // Item 0 means that the menu is closed without a choice: it opens, sets its check marks
        // for the current type and leaves the type alone.
        lv::input::menu_choice(193, 0);
        click(window, centre(gFillTypeMenuPopup));
        // All five items are read, so the check mark has to be on the chosen item and gone from
        // the others.
        for (MenuItemIndex item = 1; item <= 5; ++item)
            EXPECT_EQ(checked(item), item == c.choice) << "type " << c.type << ", item " << item;
    }
    // The menu comes out of the menu list before it is disposed of; otherwise the list would go on
    // referring to a disposed menu.
    DeleteMenu(193);
    DisposeMenu(menu);
}

// The pane's pictures of a red-on-blue fill: the element tab's swatch and the colour
// buttons show the colours whatever the fill type; the fill's source box previews only a
// fill that is more than a plain colour, here a blend from red to blue.
TEST_F(StyleWorkshopWindowTest, ThePreviewBoxesShowTheFillsColours)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    click(window, centre(gFillCheck));
    CurrentStylePart& fill = gCurrentStyleSettings.parts[kPartMainFill];
    // The value 1 is a plain colour, which the first half of the test needs for the source box to
    // stay empty.
    ASSERT_EQ(fill.partValue, 1);
    // The colours are written straight into the settings, in pure red and pure blue, so that the
    // pixels can be compared exactly.
    fill.fore.rgb = { 0xFFFF, 0, 0 };
    fill.back.rgb = { 0, 0, 0xFFFF };
    lv::input::menu_choice(193, 1);
    click(window, centre(gFillTypeMenuPopup));
    ASSERT_EQ(gCurrentStyleSettings.mainFillType, 1);
    // A changed tile scale in this copy would be enough to turn the source preview on, even for a
    // plain colour, and the count of 0 below would then not hold.
    gTileEditingCopy = TileEditingCopy {}; // the untouched tiling of a plain colour

    // Renders the whole window, writes the picture out under the given name and returns only the
    // pixels inside the view. Calls that share a name write to the same file, so one picture
    // remains for all the flat fill checks.
    auto pixels_of = [window](HIViewRef view, const char* name) {
        std::vector<UInt32> all;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, all, width, height));
        lv::test::write_png(lv::test::test_output_dir() + "/" + name + ".png",
            lv::test::ImageView { all.data(), width, height, width });
        const Rect r = WorkshopViewRectInWindow(view);
        std::vector<UInt32> inside;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x)
                inside.push_back(all[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        return inside;
    };
    auto count = [](const std::vector<UInt32>& pixels, UInt32 rgb) {
        // The mask drops the top byte, so only red, green and blue are compared, and the match has
        // to be exact.
        return std::count_if(pixels.begin(), pixels.end(), [rgb](UInt32 p) { return (p & 0xFFFFFF) == rgb; });
    };
    EXPECT_GT(count(pixels_of(gElementTabs, "flat_fill"), 0xFF0000), 50) << "the Fill tab's swatch is red";
    EXPECT_GT(count(pixels_of(gElementForeButtons[0], "flat_fill"), 0xFF0000), 100) << "the fore colour button is red";
    EXPECT_GT(count(pixels_of(gElementBackButtons[0], "flat_fill"), 0x0000FF), 100) << "the back colour button is blue";
    EXPECT_EQ(count(pixels_of(gElementKindButtons[0], "flat_fill"), 0xFF0000), 0)
        << "a plain colour has no source to preview";

    lv::input::menu_choice(193, 2);
    click(window, centre(gFillTypeMenuPopup));
    ASSERT_EQ(gCurrentStyleSettings.mainFillType, 2);
    const std::vector<UInt32> blend = pixels_of(gElementKindButtons[0], "linear_blend");
    // A blend holds few pixels of the pure end colours, so closeness is counted: one channel above
    // 0xC0 with the other below 0x40. The purple in the middle counts for neither end.
    const auto reddish = std::count_if(blend.begin(), blend.end(),
        [](UInt32 p) { return ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x40; });
    const auto bluish = std::count_if(blend.begin(), blend.end(),
        [](UInt32 p) { return (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40; });
    EXPECT_GT(reddish, 20) << "the blend starts red";
    EXPECT_GT(bluish, 20) << "and ends blue";
}

}

// The readout beside a width slider draws its cross at the width the slider holds and
// names the width beneath, on the main page's inline pane and on the shadow page's.
TEST_F(StyleWorkshopWindowTest, TheWidthReadoutDrawsItsCrossAtTheSlidersWidth)
{
    WindowRef window = open_over_selected_panel();
    ASSERT_TRUE(window);
    // Drags the slider through the event loop, with at most 20 rounds while scripted input is
    // pending, so input that nobody takes cannot hang the test.
    auto slide = [&](ControlRef slider, SInt32 value) {
        lv::test::script_slider_drag(slider, value);
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    };
    auto text_of = [](ControlRef text) {
        // The buffer starts as zeros and one byte less than its size is offered, while the string
        // is built from the length reported by the control.
        char bytes[64] = {};
        Size length = 0;
        GetControlData(text, 0, kControlStaticTextTextTag, sizeof bytes - 1, bytes, &length);
        return std::string(bytes, std::size_t(length));
    };
    // The ink of the cross's horizontal bar, in points: the darkness summed down one
    // column of the well, left of the vertical bar.
    auto bar_width = [&](ControlRef pane) {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        const Rect r = WorkshopViewRectInWindow(pane);
        double ink = 0;
        // Two rows at the top and bottom are skipped, and the column stands 8 points in from the
        // left, so that neither the well's edges nor the vertical bar count towards the width.
        for (int y = r.top + 2; y < r.bottom - 2; ++y) {
            const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(r.left + 8)];
            // The green channel is scaled so that white, 255, adds nothing and the bar's full
            // dark, 51, adds one point. A softened edge row at 153 adds (255 - 153) / 204 = 0.5,
            // so fractions of a point are measured too.
            ink += (255.0 - double((p >> 8) & 0xFF)) / (255.0 - 51.0);
        }
        return ink;
    };
    const struct {
        // The table holds the addresses of the control globals, so each use reads the control that
        // the global refers to at that time.
        SInt32 page;
        ControlRef* tabs;
        ControlRef* slider;
        ControlRef* pane;
        ControlRef* text;
    } pages[] = {
        { 0, &gElementTabs, &gElementWidthSliders[1], &gElementWidthPanes[1], &gElementWidthTexts[1] },
        { 1, &gShadowElementTabs, &gShadowWidthSliders[1], &gShadowWidthPanes[1], &gShadowWidthTexts[1] },
    };
    // The loop overwrites the cached depth, so it is kept here and put back at the end.
    const SInt16 depth = gScreenDepthCache;
    for (const auto& page : pages) {
        const Rect selector = gWorkshopPageRects[1];
        click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[page.page].left + 20) });
        ASSERT_EQ(gWorkshopPage, UInt32(page.page));
        const Rect tabs = WorkshopViewRectInWindow(*page.tabs);
        // The second of the three tabs is the inline one, so only one tab width is added to the 4
        // point margin.
        click(window, { SInt16(tabs.top + 12), SInt16(tabs.left + 4 + (tabs.right - tabs.left - 8) / 3 + 20) });
        ASSERT_EQ(gWorkshopElement, 1u) << "the inline pane shows";
        ASSERT_TRUE(*page.pane && IsControlVisible(*page.pane));
        // Set to 0 so that a refresh can be seen: on the shadow page, the drags below must replace
        // it with the main screen's depth.
        gScreenDepthCache = 0;
        for (SInt32 value : { 1, 4, 9 }) {
            slide(*page.slider, value);
            ASSERT_EQ(GetControl32BitValue(*page.slider), value);
            // The tolerance of 0.75 allows for softened edges but still tells a width from its
            // neighbours a whole point away.
            EXPECT_NEAR(bar_width(*page.pane), value, 0.75) << "page " << page.page << ", width " << value;
            EXPECT_EQ(text_of(*page.text), std::to_string(value) + " pt");
        }
        slide(*page.slider, 0);
        if (page.page == 1) {
            EXPECT_EQ(gScreenDepthCache, GetMainScreenDepth()) << "the shadow's sliders refresh the cached screen depth";
        }
        // A width of 0 still draws a line, so the text names it as a hairline where other widths
        // get a number and pt.
        EXPECT_EQ(text_of(*page.text), " - hairline - ");
        // Half a point of ink is about 0.5, under the limit of 0.75; a bar of one full point would
        // exceed it.
        EXPECT_LT(bar_width(*page.pane), 0.75) << "the hairline is drawn half a point wide";
        snapshot(window, page.page == 0 ? "width_readout_main" : "width_readout_shadow");
    }
    gScreenDepthCache = depth;
}
