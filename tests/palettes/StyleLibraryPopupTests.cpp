// The style library popup as the user meets it: opening and closing it, pressing in its
// grid and letting go over a style (applied to the selection, or loaded into the
// workshop), letting go elsewhere, and the grid scrolling while the pointer is held
// below it.
#include "palettes/popups/StyleLibraryPopup.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/ShownToolPalette.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/StyleLibraryFixture.h"
#include "palettes/WindowSnapshot.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/InputScript.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/WindowCommands.h"
#include "views/IconView.h"
#include "styles/CurrentStyleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kEntries = 20;

struct StyleLibraryPopupTest : lv::test::StyleLibraryDocumentTest {
    void SetUp() override
    {
        StyleLibraryDocumentTest::SetUp();
        // Entry n fills with pattern n + 2, n + 1 points thick.
        std::vector<StyleRecord> entries;
        for (int i = 0; i < kEntries; ++i)
            entries.push_back(lv::test::library_style(SInt16(i + 2), SInt16(i + 1)));
        load_library(entries, 30);
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_styles_popup();
        StyleLibraryDocumentTest::TearDown();
    }
    // The popup shown, its grid laid out by a drawing.
    static WindowRef show()
    {
        WindowRef window = CreateStylesPopupWindow();
        EXPECT_TRUE(window);
        ToggleStylesPopup(HIRectMake(300, 40, 40, 30));
        EXPECT_TRUE(StylesPopupVisible());
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        return window;
    }
    // The grid's frame, global.
    static Rect grid_rect()
    {
        HIRect r {};
        HIViewGetBounds(gStyleListView, &r);
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(popup()), kHIViewWindowContentID, &content);
        HIViewConvertRect(&r, gStyleListView, content);
        Rect c {};
        GetWindowBounds(popup(), kWindowContentRgn, &c);
        return { SInt16(c.top + r.origin.y), SInt16(c.left + r.origin.x), SInt16(c.top + r.origin.y + r.size.height),
            SInt16(c.left + r.origin.x + r.size.width) };
    }
    static WindowRef popup() { return gStylesPopupWindow->GetWindowRef(); }
    // The centre of the cell of entry n (the grid not scrolled), global.
    static Point cell(int n)
    {
        const Rect g = grid_rect();
        const int columns = int(gStyleListData->columnCount);
        return { SInt16(g.top + (n / columns) * 80 + 40), SInt16(g.left + (n % columns) * 82 + 41) };
    }
    static void pump()
    {
        for (int i = 0; i < 40 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // Presses at `from`, moves through `path` and lets go at its end, through the event loop.
    static void press_and_release(Point from, std::initializer_list<Point> path)
    {
        lv::input::mouse_down(from);
        Point last = from;
        for (Point p : path) {
            lv::input::pause(0.02);
            lv::input::mouse_move(p);
            last = p;
        }
        lv::input::pause(0.02);
        lv::input::mouse_up(last);
        pump();
    }
};

TEST_F(StyleLibraryPopupTest, TheWindowIsBuiltOnceHiddenOpensBelowTheButtonAndClosingOnlyHidesIt)
{
    WindowRef window = CreateStylesPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(CreateStylesPopupWindow(), window) << "one window per run";
    EXPECT_EQ(gPopupWindows.floatingPalettes[4], window) << "the other popups' hiding reaches it";
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString(window, &title);
    ASSERT_TRUE(title);
    EXPECT_EQ(CFStringCompare(title, CFSTR("Style Library"), 0), kCFCompareEqualTo);
    CFRelease(title);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(content.right - content.left, 310) << "item 2 of list 695 sizes the window";
    EXPECT_EQ(content.bottom - content.top, 418);

    const HIRect button = HIRectMake(300, 40, 40, 30);
    ToggleStylesPopup(button);
    ASSERT_TRUE(StylesPopupVisible());
    Rect frame {};
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_EQ(frame.top, 70) << "it hangs from the button's bottom";
    EXPECT_EQ((frame.left + frame.right) / 2, 320) << "centred under the button";
    ASSERT_TRUE(gStyleListData);
    EXPECT_EQ(gStyleListData->itemCount, UInt32(kEntries));

    // The close box only hides it: the same window opens again.
    EventRef close = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, 0, 0, &close), noErr);
    SetEventParameter(close, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
    EXPECT_EQ(SendEventToEventTarget(close, GetWindowEventTarget(window)), noErr);
    ReleaseEvent(close);
    EXPECT_FALSE(StylesPopupVisible());
    EXPECT_EQ(gStylesPopupWindow->GetWindowRef(), window);
    ToggleStylesPopup(button);
    EXPECT_TRUE(StylesPopupVisible());
    ToggleStylesPopup(button);
    EXPECT_FALSE(StylesPopupVisible()) << "the button toggles it";
}

// Opened from a toolbar button above the tool palette, the popup keeps its height below
// the button but moves right of the palette instead of covering it; with the palette
// hidden it hangs centred below the button again.
TEST_F(StyleLibraryPopupTest, ThePopupOpensBelowItsButtonButBesideTheToolPaletteNotOverIt)
{
    const lv::test::ShownToolPalette shown;
    WindowRef palette = shown.window;
    ASSERT_TRUE(palette);
    ASSERT_EQ(MoveWindowStructure(palette, 100, 120), noErr);
    Rect tools {};
    GetWindowBounds(palette, kWindowStructureRgn, &tools);
    // The button's rectangle is given in the document window's coordinates.
    Rect doc {};
    if (gCurDocControlBlock)
        GetWindowBounds(WindowOfBlock(gCurDocControlBlock), kWindowStructureRgn, &doc);
    const HIRect button = HIRectMake((tools.left + tools.right) / 2 - 20 - doc.left, 60 - doc.top, 40, 30);

    WindowRef window = CreateStylesPopupWindow();
    ASSERT_TRUE(window);
    ToggleStylesPopup(button);
    ASSERT_TRUE(StylesPopupVisible());
    Rect frame {}, common {};
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_FALSE(SectRect(&frame, &tools, &common)) << "the popup covers the tool palette";
    EXPECT_GE(frame.left, tools.right);
    EXPECT_EQ(frame.top, 90) << "it still hangs from the button's bottom";
    lv::test::snapshot_window(window, "style_library_popup_beside_palette");

    ToggleStylesPopup(button);
    HideWindow(palette);
    ToggleStylesPopup(button);
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_EQ((frame.left + frame.right) / 2, std::max<int>((tools.left + tools.right) / 2, (frame.right - frame.left) / 2))
        << "centred below the button, kept on the screen";
    EXPECT_EQ(frame.top, 90);
}

TEST_F(StyleLibraryPopupTest, LettingGoOverAStyleAppliesItToTheSelectionAsOneStepOfUndo)
{
    ObjectRecHandle panel = make(9);
    ObjectRecHandle other = make(9, { 100, 100, 150, 150 }, false);
    style(panel).mainFill = 1;
    style(other).mainFill = 1;
    show();
    lv::test::snapshot_window(popup(), "style_library_popup");

    // Pressed on one style, let go over another: the one let go over counts.
    press_and_release(cell(2), { cell(4), cell(5) });
    EXPECT_EQ(style(panel).mainFill, 7);
    EXPECT_EQ(style(panel).mainFillThickness, 6);
    EXPECT_EQ(lv::styled_prefix(panel)->styleIndex, 5);
    EXPECT_EQ(style(other).mainFill, 1) << "an unselected object keeps its style";
    EXPECT_EQ(gCurStyleIndex, 5);
    EXPECT_EQ(gStyleListHoverIndex, 5);
    EXPECT_EQ(gFileIsDirty, 1);

    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        EXPECT_EQ(style(h).mainFill, 1) << "undo puts the old style back";
}

// The object just drawn is the active one, as in the program: its own style index is
// what making it active again loads, and the style let go over must still win.
TEST_F(StyleLibraryPopupTest, TheActiveObjectTakesTheStyleLetGoOverThroughTheToolbarButton)
{
    ObjectRecHandle panel = make(9);
    style(panel).mainFill = 1;
    lv::styled_prefix(panel)->styleIndex = 0;
    SetActiveObject(panel);
    ASSERT_TRUE(CreateStylesPopupWindow());
    const ToolbarClientActions& actions = GetToolbarClientActions();
    ASSERT_TRUE(actions.toggleStylesPopup) << "the toolbar's style button opens the popup";
    const HIRect button = HIRectMake(300, 40, 40, 30);
    actions.toggleStylesPopup(&button);
    ASSERT_TRUE(StylesPopupVisible());
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(popup(), pixels, width, height));

    press_and_release(cell(6), {});
    EXPECT_EQ(lv::styled_prefix(panel)->styleIndex, 6);
    EXPECT_EQ(style(panel).mainFill, 8) << "entry 6, not the object's own entry 0";
    EXPECT_EQ(style(panel).mainFillThickness, 7);
    EXPECT_EQ(gCurStyleIndex, 6);
    EXPECT_TRUE((*panel)->needsCacheReMade()) << "the object is rendered again with the new look";
}

// The popup's mini dot pops up its menu (164): "Apply to Selection" gives the selection
// the style last chosen, "Show in Style Workshop" makes it the workshop's style and
// shows the workshop. Without a styled selection "apply" is disabled and does nothing.
TEST_F(StyleLibraryPopupTest, TheMiniDotsMenuAppliesOrShowsTheChosenStyle)
{
    Str255 text {};
    CopyCStringToPascal("Style Library", text);
    MenuRef menu = NewMenu(kStylesPopupMenuID, text);
    for (const char* item : { "Apply to Selection", "Show in Style Workshop" }) {
        CopyCStringToPascal(item, text);
        AppendMenu(menu, text);
    }
    gPopupMenus[kStylesPopupMenuSlot] = menu;
    ObjectRecHandle panel = make(9, { 10, 20, 60, 120 }, false);
    style(panel).mainFill = 1;
    WindowRef window = show();
    ControlRef dot = nullptr;
    const ControlID id { kWindowWidgetSignature, kWindowBarMiniMenuWidgetID };
    ASSERT_EQ(GetControlByID(window, &id, &dot), noErr);
    // The dot lies in the grid's pane, which fills the content.
    HIRect frame {};
    HIViewGetFrame(dot, &frame);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Point at { SInt16(content.top + frame.origin.y + 7), SInt16(content.left + frame.origin.x + 7) };
    auto choose = [&](MenuItemIndex item) {
        lv::input::menu_choice(kStylesPopupMenuID, item);
        lv::input::mouse_down(at);
        lv::input::mouse_up(at);
        pump();
    };

    gCurStyleIndex = 3;
    choose(kApplyLibraryStyleItem);
    EXPECT_EQ(gPopupMenuOwnerWindow, window) << "the menu popped up from the popup's dot";
    EXPECT_FALSE(IsMenuItemEnabled(menu, kApplyLibraryStyleItem)) << "nothing styled is selected";
    EXPECT_EQ(style(panel).mainFill, 1);

    (*panel)->set_active(1);
    choose(kApplyLibraryStyleItem);
    EXPECT_TRUE(IsMenuItemEnabled(menu, kApplyLibraryStyleItem));
    EXPECT_EQ(style(panel).mainFill, 5) << "entry 3 applied";
    EXPECT_EQ(lv::styled_prefix(panel)->styleIndex, 3);

    (*panel)->set_active(0);
    gCurStyleIndex = 7;
    choose(kShowLibraryStyleItem);
    ASSERT_TRUE(gStyleWorkshopWindow);
    EXPECT_TRUE(IsWindowVisible(gStyleWorkshopWindow->GetWindowRef()));
    EXPECT_EQ(gCurrentStyleSettings.parts[0].partValue, 9) << "entry 7 is the workshop's style";
    EXPECT_EQ(style(panel).mainFill, 5) << "showing changes no object";
    lv::reset_style_workshop_window();
}

TEST_F(StyleLibraryPopupTest, LettingGoOutsideTheGridOrOnAnEmptyCellChoosesNothing)
{
    ObjectRecHandle panel = make(9);
    style(panel).mainFill = 1;
    show();
    const Rect grid = grid_rect();
    gCurStyleIndex = 0;
    const SInt32 changes = gCurDocControlBlock->wChangeCount;

    // Out to the right of the grid, over the popup's margin, and let go there.
    press_and_release(cell(1), { cell(2), { SInt16(grid.top + 40), SInt16(grid.right + 8) } });
    EXPECT_EQ(style(panel).mainFill, 1);
    EXPECT_EQ(gCurStyleIndex, 0);
    // Far outside the window.
    press_and_release(cell(1), { { 5, 5 } });
    EXPECT_EQ(style(panel).mainFill, 1);
    // The cells after the last style are empty: never the first style in their place.
    const int columns = int(gStyleListData->columnCount);
    ASSERT_NE(kEntries % columns, 0) << "the last row has an empty cell";
    const float end = float(gStyleListData->rowCount) * 80 - float(grid.bottom - grid.top);
    const CGPoint origin { 0, CGFloat(end) };
    SendScrollEventToView(&origin, gStyleListView);
    gStyleListData->originY = end;
    const Point empty { SInt16(grid.top + (kEntries / columns) * 80 - SInt16(end) + 40),
        SInt16(grid.left + (kEntries % columns) * 82 + 41) };
    press_and_release(empty, {});
    EXPECT_EQ(gStyleListHoverIndex, kEntries) << "the hit test found the empty cell";
    EXPECT_EQ(style(panel).mainFill, 1);
    EXPECT_EQ(gCurStyleIndex, 0);
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << "nothing chosen, nothing changed";

    // A press whose button is already up when the tracking starts answers the start.
    EXPECT_EQ(TrackStyleLibraryClick(gStyleListData, nullptr, 3, false), 3);
    EXPECT_EQ(style(panel).mainFill, 1);
}

TEST_F(StyleLibraryPopupTest, WithNothingStyledSelectedTheStyleGoesToTheWorkshop)
{
    ObjectRecHandle panel = make(9, { 10, 20, 60, 120 }, false);
    style(panel).mainFill = 1;
    show();
    press_and_release(cell(3), {});
    EXPECT_EQ(gCurStyleIndex, 3);
    EXPECT_EQ(gCurrentStyleSettings.parts[0].partValue, 5) << "entry 3 is the workshop's style";
    EXPECT_EQ(gCurrentStyleSettings.parts[0].thickness, 4);
    EXPECT_EQ(style(panel).mainFill, 1) << "no object changes";
}

// A press on the toolbar's style button dragged below the grid: nothing scrolls until the
// pointer has been in the grid; after that, held below it, the grid scrolls a row a tick
// to its end, and letting go there chooses nothing.
TEST_F(StyleLibraryPopupTest, HeldBelowTheGridAfterEnteringItTheGridScrollsToItsEnd)
{
    ObjectRecHandle panel = make(9);
    style(panel).mainFill = 1;
    show();
    const Rect grid = grid_rect();
    const Point below { SInt16(grid.bottom + 6), SInt16(grid.left + 40) };
    const float rows = float(gStyleListData->rowCount);
    const float visible = float(grid.bottom - grid.top);
    ASSERT_GT(rows * 80, visible);
    const float end = float(SInt32(rows * 80 - visible));

    // The press begins on the button, outside every window.
    lv::input::mouse_down({ 5, 5 });
    RunCurrentEventLoop(kEventDurationNoWait);
    lv::input::mouse_move(below);
    lv::input::pause(1.0);
    lv::input::mouse_move({ SInt16(below.v + 1), below.h });
    lv::input::pause(0.05);
    lv::input::mouse_up({ SInt16(below.v + 1), below.h });
    TrackStyleLibraryClick(gStyleListData, nullptr, -1, true);
    EXPECT_EQ(gStyleListData->originY, 0) << "not entered yet: no scrolling";
    EXPECT_EQ(gStyleListScrollTimer, nullptr);

    lv::input::mouse_down({ 5, 5 });
    RunCurrentEventLoop(kEventDurationNoWait);
    lv::input::mouse_move(cell(1));
    lv::input::pause(0.05);
    lv::input::mouse_move(below);
    lv::input::pause(0.3);
    lv::input::mouse_move({ SInt16(below.v + 1), below.h });
    lv::input::pause(3.0);
    lv::input::mouse_up({ SInt16(below.v + 1), below.h });
    const SInt16 last = TrackStyleLibraryClick(gStyleListData, nullptr, -1, true);
    EXPECT_EQ(gStyleListData->originY, end) << "scrolled to the last full view of rows";
    EXPECT_GT(last, 1) << "the hover entry moved along with the scrolling";
    EXPECT_EQ(gStyleListScrollTimer, nullptr) << "the timer lives only while the press does";
    EXPECT_EQ(style(panel).mainFill, 1) << "let go below the grid: nothing chosen";
}

}
