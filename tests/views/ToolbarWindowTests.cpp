// The floating toolbar window and its toolbar: the items the factory makes by identifier,
// the default set, the web address items (dropped, saved, opened only as web addresses),
// what the container items do, their buttons' clicks, the glyph button, and the window's
// docking and commands.
#include "views/IconView.h"
#include "views/toolbar/ToolbarItems.h"
#include "views/toolbar/ToolbarPopupViews.h"
#include "views/toolbar/ToolbarWindow.h"
#include "views/toolbar/Toolbars.h"

#include "foundation/ToolSelection.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/window/FontPanel.h"
#include "shell/events/MainEventLoop.h"
#include "shell/startup/SystemSurvey.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives an empty string for null and does not release its argument, so the caller keeps whatever
// ownership it had.
std::string text(CFStringRef s) { return s ? lv::cfstring_utf8(s) : std::string(); }

std::vector<std::string> g_opened;
// Takes the place of the real opener: it notes the address and reports success, so the tests see
// what would be opened without opening it.
OSStatus record_opening(CFURLRef url)
{
    g_opened.push_back(text(CFURLGetString(url)));
    return noErr;
}

// One entry for each toggle action, in order: 'o' for the object list, 'p' for the opacity popup,
// with the button bounds that were passed.
std::vector<std::pair<char, HIRect>> g_toggles;

// Gives each test the same screen, renderer count and recording actions, and offers helpers to
// find toolbar items and where they are on the screen. Tests create the toolbar window themselves,
// since some of them change the settings first.
class ToolbarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        // One screen 1400 wide and 900 high, whose usable area starts 25 points down. The 25 and
        // 1400 in the docking tests come from here.
        lv::set_screens({ Rect { 0, 0, 900, 1400 } }, { Rect { 25, 0, 900, 1400 } });
        // Any count but zero puts the visualizer in the default set.
        gRendererCount = 1;
        // Both lists are globals, so what an earlier test recorded has to be cleared here.
        g_opened.clear();
        g_toggles.clear();
        lv::set_toolbar_address_opener(record_opening);
        ToolbarClientActions actions;
        // The rectangle is copied, as the pointer is good for the call alone as far as this action
        // knows.
        actions.toggleObjectList = [](const HIRect* r) { g_toggles.push_back({ 'o', *r }); };
        actions.toggleOpacityPopup = [](const HIRect* r) { g_toggles.push_back({ 'p', *r }); };
        SetToolbarClientActions(actions);
    }
    void TearDown() override
    {
        // Done before the script ends, so that leftover events do not run into the next test.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
        lv::set_screens({}, {});
        lv::set_bundle_directory("");
        gRendererCount = 0;
    }
    // Lists the items' identifiers in toolbar order, duplicates included. The copy call hands over
    // a reference, which is released once its text is taken.
    static std::vector<std::string> identifiers(HIToolbarRef toolbar)
    {
        std::vector<std::string> out;
        for (CFIndex i = 0; i < HIToolbarGetItemCount(toolbar); ++i) {
            CFStringRef id = nullptr;
            HIToolbarItemCopyIdentifier(HIToolbarGetItemAtIndex(toolbar, i), &id);
            out.push_back(text(id));
            CFRelease(id);
        }
        return out;
    }
    // Finds the first item with this identifier, or null. Names such as the separator's occur more
    // than once, so it suits items that appear singly. The result is borrowed from the toolbar and
    // must not be released.
    static HIToolbarItemRef item_named(HIToolbarRef toolbar, const std::string& name)
    {
        for (CFIndex i = 0; i < HIToolbarGetItemCount(toolbar); ++i) {
            CFStringRef id = nullptr;
            HIToolbarItemCopyIdentifier(HIToolbarGetItemAtIndex(toolbar, i), &id);
            const bool same = text(id) == name;
            CFRelease(id);
            if (same)
                return HIToolbarGetItemAtIndex(toolbar, i);
        }
        return nullptr;
    }
    static HIToolbarRef toolbar_of(WindowRef w)
    {
        HIToolbarRef toolbar = nullptr;
        GetWindowToolbar(w, &toolbar);
        return toolbar;
    }
    // Works from the bottom left corner, so half the height is taken away because v grows
    // downward: with the corner at v 80 and a height of 40 the centre is at 60.
    static Point centre_on_screen(HIViewRef view)
    {
        HIRect r;
        HIViewGetBounds(view, &r);
        const Point below = ViewBottomLeftOnScreen(view);
        return Point { SInt16(below.v - r.size.height / 2), SInt16(below.h + r.size.width / 2) };
    }
};

TEST_F(ToolbarWindow, TheFactoryMakesEachItemOfTheTable)
{
    struct Case {
        const char* identifier;
        const char* label;
        UInt32 command;
        // Says when the button sends its command: 1 on release, 0 at once on the press. The object
        // list and opacity clicks further down show the two kinds.
        UInt8 tracks;
        // True expects an image and no icon, false the reverse. Paths is the one row with an icon.
        bool picture;
    } cases[] = {
        { "OpacityPopupItemIdentifier", "Opacity", FOUR_CHAR_CODE("Sopa"), 0, true },
        { "StyleListPopupItemIdentifier", "Styles", FOUR_CHAR_CODE("Styp"), 1, true },
        { "DistortionsMenuItemIdentifier", "Shapes", FOUR_CHAR_CODE("Dist"), 0, true },
        { "ContainersMenuItemIdentifier", "Containers", FOUR_CHAR_CODE("Cont"), 0, true },
        { "TextAttributesToolbarItemIdentifier", "Spacing", FOUR_CHAR_CODE("TxAt"), 1, true },
        { "PathsPopupItemIdentifier", "Paths", FOUR_CHAR_CODE("Spat"), 1, false },
        { "ObjectListToolbarItemIdentifier", "Objects", FOUR_CHAR_CODE("Obls"), 1, true },
        { "VisualizerToolbarItemIdentifier", "Visualizer", FOUR_CHAR_CODE("Insp"), 1, true },
        { "StyleWorkshopPopupItemIdentifier", "Workshop", FOUR_CHAR_CODE("Swks"), 1, true },
        { "LibraryBrowserToolbarItemIdentifier", "Media", FOUR_CHAR_CODE("Lbbr"), 1, true },
        { "CharacterPaletteToolbarItemIdentifier", "Characters", FOUR_CHAR_CODE("Chbr"), 1, true },
        { "ColorPaletteToolbarItemIdentifier", "Colors", FOUR_CHAR_CODE("Cobr"), 1, true },
    };
    for (const Case& c : cases) {
        CFStringRef id = CFStringCreateWithCString(nullptr, c.identifier, kCFStringEncodingUTF8);
        HIToolbarItemRef item = CreateToolbarItem(id, nullptr);
        CFRelease(id);
        ASSERT_NE(item, nullptr) << c.identifier;
        // The cast returns the setup that is part of the item object itself, so it is not released
        // separately and is valid as long as the item.
        auto* setup = static_cast<IconViewSetup*>(
            HIObjectDynamicCast(item, CFSTR("com.brellansoftware.HIViewContainerToolbarItem")));
        ASSERT_NE(setup, nullptr) << c.identifier;
        EXPECT_EQ(setup->command, c.command) << c.identifier;
        EXPECT_EQ(setup->tracksUntilRelease, c.tracks) << c.identifier;
        EXPECT_EQ(setup->image != nullptr, c.picture) << c.identifier;
        EXPECT_EQ(setup->icon != nullptr, !c.picture) << c.identifier;
        // The button sends its command back to its own item, which is how a click reaches the
        // item's action.
        EXPECT_EQ(setup->target, item);
        CFStringRef label = nullptr;
        HIToolbarItemCopyLabel(item, &label);
        EXPECT_EQ(text(label), c.label) << c.identifier;
        // CFRelease must not be given null, and a missing label has already been reported by the
        // check above.
        if (label)
            CFRelease(label);
        OptionBits attrs = 0;
        HIToolbarItemGetAttributes(item, &attrs);
        EXPECT_EQ(attrs, kHIToolbarItemAllowDuplicates | kHIToolbarItemAnchoredLeft);
        CFRelease(item);
    }
    // An identifier outside the table gives null, not a blank item.
    EXPECT_EQ(CreateToolbarItem(CFSTR("NoSuchItemIdentifier"), nullptr), nullptr);
    // A standard toolbox item is made through the same factory, but carries a command ID that the
    // window handles instead of a button of its own.
    HIToolbarItemRef fonts = CreateToolbarItem(CFSTR("com.apple.hitoolbox.toolbar.fonts"), nullptr);
    ASSERT_NE(fonts, nullptr);
    MenuCommand command = 0;
    HIToolbarItemGetCommandID(fonts, &command);
    EXPECT_EQ(command, FOUR_CHAR_CODE("fnts"));
    CFRelease(fonts);
}

TEST_F(ToolbarWindow, TheDefaultSetHasTheVisualizerOnlyWhereItCanRun)
{
    // Before the renderers are surveyed the visualizer is offered (its first click settles
    // it), and building the toolbar does not survey them.
    for (SInt32 renderers : { 1, 0, kRenderersNotSurveyed }) {
        // A count not yet surveyed is treated like a working renderer; a surveyed zero is what
        // leaves the visualizer out.
        const bool capable = renderers != 0;
        gRendererCount = renderers;
        WindowRef window = CreateToolbarWindow();
        ASSERT_NE(window, nullptr);
        const std::vector<std::string> ids = identifiers(toolbar_of(window));
        const std::string sep = "com.apple.hitoolbox.toolbar.separator";
        // The expected end of the set. The visualizer brings its own separator, so the two go in
        // or stay out together, which is the difference between 22 and 20 items.
        std::vector<std::string> tail = { "PanelPaletteItemIdentifier", sep };
        if (capable)
            tail.insert(tail.end(), { "VisualizerToolbarItemIdentifier", sep });
        tail.insert(tail.end(), { "CustomURLItemIdentifier", "com.apple.hitoolbox.toolbar.flexiblespace",
                                    "com.apple.hitoolbox.toolbar.space" });
        ASSERT_GE(ids.size(), tail.size());
        // Compares as many identifiers from the end as the tail holds; the size check above keeps
        // the start of that range inside the list.
        EXPECT_EQ(std::vector<std::string>(ids.end() - std::ptrdiff_t(tail.size()), ids.end()), tail);
        EXPECT_EQ(ids.size(), capable ? 22u : 20u);
        EXPECT_EQ(ids.front(), "LibraryBrowserToolbarItemIdentifier");
        EXPECT_EQ(ids.back(), "com.apple.hitoolbox.toolbar.space");
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "VisualizerToolbarItemIdentifier"), capable ? 1 : 0);
        CFArrayRef allowed = lv::toolbar_copy_allowed_identifiers(toolbar_of(window));
        ASSERT_EQ(CFArrayGetCount(allowed), 1);
        CFRelease(allowed);
        EXPECT_EQ(gRendererCount, renderers) << "the toolbar asks no survey";
        // Takes the toolbar down so that the next pass builds a new one under its own renderer
        // count.
        lv::reset_toolbars();
    }
}

TEST_F(ToolbarWindow, AWebAddressDroppedOnTheToolbarBecomesAnItemThatKeepsAndOpensIt)
{
    WindowRef window = CreateToolbarWindow();
    HIToolbarRef toolbar = toolbar_of(window);
    const CFIndex before = HIToolbarGetItemCount(toolbar);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The toolbar lies above the content, so a point 10 above the content's top edge falls in the
    // strip.
    const Point strip { SInt16(content.top - 10), SInt16(content.left + 600) };
    struct Case {
        const char* dropped;
        bool accepted;
    } cases[] = {
        { "https://example.org/fonts", true },
        { "HTTP://example.org/", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "", false },
    };
    for (const Case& c : cases) {
        lv::DropItem item;
        item.flavors.push_back({ FOUR_CHAR_CODE("TEXT"), c.dropped });
        EXPECT_EQ(lv::deliver_drop(window, strip, { item }, 0) == noErr, c.accepted) << c.dropped;
    }
    ASSERT_EQ(HIToolbarGetItemCount(toolbar), before + 2);
    // Dropped items go to the end in the order they came, so the old count is the index of the
    // first one.
    HIToolbarItemRef dropped = HIToolbarGetItemAtIndex(toolbar, before);
    CFStringRef label = nullptr;
    HIToolbarItemCopyLabel(dropped, &label);
    EXPECT_EQ(text(label), "Help");
    CFRelease(label);
    // The test owns this copy and releases it as soon as the second item is made from it, so that
    // item cannot lean on the test's reference.
    CFTypeRef saved = HIToolbarItemCopyPersistentData(dropped);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(text(static_cast<CFStringRef>(saved)), "https://example.org/fonts");
    // The saved address makes the same item again.
    HIToolbarItemRef reloaded = CreateToolbarItem(CFSTR("CustomURLItemIdentifier"), saved);
    CFRelease(saved);
    // Performs the action by sending the event directly to the item, which works although the item
    // belongs to no toolbar.
    EventRef perform = nullptr;
    CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, 0, 0, &perform);
    SendEventToEventTarget(perform, HIObjectGetEventTarget(reloaded));
    ReleaseEvent(perform);
    CFRelease(reloaded);
    EXPECT_EQ(g_opened, (std::vector<std::string> { "https://example.org/fonts" }));
}

TEST_F(ToolbarWindow, TheHelpItemOpensTheHelpPageAndOnlyWebAddressesOpen)
{
    // Without saved data the item falls back to the help page address.
    HIToolbarItemRef help = CreateCustomURLToolbarItem(CFSTR("CustomURLItemIdentifier"), nullptr);
    EventRef perform = nullptr;
    CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, 0, 0, &perform);
    EXPECT_EQ(SendEventToEventTarget(perform, HIObjectGetEventTarget(help)), noErr);
    EXPECT_EQ(g_opened, (std::vector<std::string> { kHelpPageAddress }));
    EXPECT_NE(std::string(kHelpPageAddress).find("/pages/help.html"), std::string::npos);
    CFRelease(help);
    CFURLRef script = CFURLCreateWithString(nullptr, CFSTR("file:///bin/sh"), nullptr);
    EXPECT_FALSE(lv::toolbar_address_allowed(script));
    CFRelease(script);
    // A saved configuration that is not a web address still opens nothing.
    lv::set_toolbar_address_opener(nullptr);
    HIToolbarItemRef saved = CreateCustomURLToolbarItem(CFSTR("CustomURLItemIdentifier"), CFSTR("file:///bin/sh"));
    // The item can be made from such an address; it is performing the action that answers
    // paramErr. The event from the first half of the test is used again, which is why it was not
    // released earlier.
    EXPECT_EQ(SendEventToEventTarget(perform, HIObjectGetEventTarget(saved)), paramErr);
    ReleaseEvent(perform);
    CFRelease(saved);
}

TEST_F(ToolbarWindow, ContainerItemsActOnTheirCodeWithTheButtonsBounds)
{
    WindowRef window = CreateToolbarWindow();
    HIToolbarRef toolbar = toolbar_of(window);
    HIViewRef objects = HIToolbarItemGetView(item_named(toolbar, "ObjectListToolbarItemIdentifier"));
    HIViewRef opacity = HIToolbarItemGetView(item_named(toolbar, "OpacityPopupItemIdentifier"));
    ASSERT_NE(objects, nullptr);
    ASSERT_NE(opacity, nullptr);
    HIRect objectsBounds, opacityBounds;
    // Taken before any click, in the view's own coordinates, and then converted to the window's so
    // that it can be compared with what the actions receive.
    HIViewGetBounds(objects, &objectsBounds);
    HIViewConvertRect(&objectsBounds, objects, nullptr);
    HIViewGetBounds(opacity, &opacityBounds);
    HIViewConvertRect(&opacityBounds, opacity, nullptr);
    // The object list button sends its command when the button comes up, even elsewhere.
    const Point press = centre_on_screen(objects);
    lv::input::mouse_down(press);
    // Comes up 200 points down and 300 to the right of the press, well off the button, and the
    // command must still be sent.
    lv::input::mouse_up(Point { SInt16(press.v + 200), SInt16(press.h + 300) });
    RunCurrentEventLoop(kEventDurationNoWait);
    // The opacity button sends it at once, on the press.
    lv::input::mouse_down(centre_on_screen(opacity));
    lv::input::mouse_up(centre_on_screen(opacity));
    RunCurrentEventLoop(kEventDurationNoWait);
    // Two clicks, two actions, in the order of the clicks; the second has to be there without any
    // tracking.
    ASSERT_EQ(g_toggles.size(), 2u);
    EXPECT_EQ(g_toggles[0].first, 'o');
    // The object list gets its button's bounds moved 60 points right and 60 down, whereas the
    // opacity popup gets its origin unshifted.
    EXPECT_FLOAT_EQ(g_toggles[0].second.origin.x, objectsBounds.origin.x + 60);
    EXPECT_FLOAT_EQ(g_toggles[0].second.origin.y, objectsBounds.origin.y + 60);
    EXPECT_EQ(g_toggles[1].first, 'p');
    EXPECT_FLOAT_EQ(g_toggles[1].second.origin.x, opacityBounds.origin.x);
    // A code outside the table does nothing and leaves the action to the toolbox.
    HIToolbarItemRef odd = CreateHIViewContainerToolbarItem(CFSTR("Odd"), nullptr, nullptr, nullptr, MenuRef(),
        FOUR_CHAR_CODE("Zzzz"), 0);
    EventRef perform = nullptr;
    CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, 0, 0, &perform);
    // Not handled is the answer that lets the toolbox carry on with its own action, and neither
    // toggle runs.
    EXPECT_EQ(SendEventToEventTarget(perform, HIObjectGetEventTarget(odd)), eventNotHandledErr);
    ReleaseEvent(perform);
    CFRelease(odd);
    EXPECT_EQ(g_toggles.size(), 2u);
}

// Presses from the windows come to the program through the main event loop's
// WaitNextEvent, not through a Carbon dispatch: a press on a button presses the button,
// and only the strip's empty part (or the title bar) moves the window.
TEST_F(ToolbarWindow, RealPressesInTheStripPressTheButtonsAndItsEmptyPartMovesTheWindow)
{
    WindowRef window = CreateToolbarWindow();
    HIToolbarRef toolbar = toolbar_of(window);
    HIViewRef objects = HIToolbarItemGetView(item_named(toolbar, "ObjectListToolbarItemIdentifier"));
    ASSERT_NE(objects, nullptr);
    // Feeds the scripted input through the main loop's own passes. The limit of 20 stops a script
    // that never empties from hanging the test; the checks after it then fail instead.
    auto drain = [] {
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunEventLoopPass(0);
    };
    Rect before {}, after {};
    GetWindowBounds(window, kWindowStructureRgn, &before);
    // The strip counts as window structure, the same answer as for its empty part, so the window
    // part alone cannot tell a button from a place to drag.
    EXPECT_EQ(FindWindow(centre_on_screen(objects), nullptr), inStructure);
    // A press on the button, dragged away as a user's shaking hand would: the button's
    // command, and the window stays.
    const Point press = centre_on_screen(objects);
    lv::input::mouse_down(press);
    lv::input::mouse_move(Point { SInt16(press.v + 40), SInt16(press.h + 60) });
    lv::input::mouse_up(Point { SInt16(press.v + 40), SInt16(press.h + 60) });
    drain();
    ASSERT_EQ(g_toggles.size(), 1u);
    EXPECT_EQ(g_toggles[0].first, 'o');
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the window moved with the button's press";
    // The fonts item, drawn by the strip itself, takes its press too.
    HIToolbarItemRef fonts = item_named(toolbar, "com.apple.hitoolbox.toolbar.fonts");
    HIRect cell {};
    // This item has no button view to ask, so its place comes from the strip. The cell is measured
    // from the content's top left corner.
    ASSERT_TRUE(lv::toolbar_item_cell(fonts, &cell));
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The counter is not cleared here, so the test looks at the rise and not at the total.
    const int fontRequests = lv::font_panel_requests();
    const Point fontsAt { SInt16(content.top + cell.origin.y + 20),
        SInt16(content.left + cell.origin.x + cell.size.width / 2) };
    lv::input::mouse_down(fontsAt);
    lv::input::mouse_up(fontsAt);
    drain();
    EXPECT_EQ(lv::font_panel_requests(), fontRequests + 1);
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    // The empty part at the strip's right end drags the window; let go far below the top,
    // it stays there, undocked and 1000 wide.
    const Point empty { SInt16(content.top - 10), SInt16(content.right - 20) };
    ASSERT_EQ(FindWindow(empty, nullptr), inStructure);
    lv::input::mouse_down(empty);
    // Two moves that end 200 down and 300 to the left, so the top edge must follow by exactly 200.
    lv::input::mouse_move(Point { SInt16(empty.v + 100), SInt16(empty.h - 300) });
    lv::input::mouse_move(Point { SInt16(empty.v + 200), SInt16(empty.h - 300) });
    lv::input::mouse_up(Point { SInt16(empty.v + 200), SInt16(empty.h - 300) });
    drain();
    EXPECT_EQ(g_toggles.size(), 1u) << "no button was pressed";
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_EQ(after.top, before.top + 200);
    EXPECT_EQ(after.right - after.left, 1000) << "the drag's end re-fits the window";
    // Dragged back to within the magnet band of the top, it docks and spans the screen.
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Point again { SInt16(content.top - 10), SInt16(content.right - 20) };
    lv::input::mouse_down(again);
    // Goes up 190 of the 200 points it came down, which leaves the window 10 short of the top.
    // That is inside the 15-point band, so it must snap the rest of the way.
    lv::input::mouse_move(Point { SInt16(again.v - 190), again.h });
    lv::input::mouse_up(Point { SInt16(again.v - 190), again.h });
    drain();
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.right, 1400);
}

TEST_F(ToolbarWindow, TheGlyphButtonChoosesTheGlyphVariantAndSharesItsFrameImage)
{
    WindowRef window = CreateToolbarWindow();
    ASSERT_NE(gGlyphPopupView, nullptr);
    ASSERT_NE(gPanelPaletteView, nullptr);
    // The count and the frame image are shared by all glyph views: creating one loads the image,
    // and destroying the last one lets it go.
    EXPECT_EQ(GlyphPopupView::sViewCount, 1);
    EXPECT_NE(GlyphPopupView::sFrameImage, nullptr);
    auto* glyph = static_cast<TToolbarPopupView*>(
        HIObjectDynamicCast(gGlyphPopupView, CFSTR("com.brellansoftware.lettrovane.GlyphPopupView")));
    ASSERT_NE(glyph, nullptr);
    struct Case {
        ControlPartCode part;
        // Parts 1 to 8 select variants 0 to 7, so part 3 gives 2. Part 0 and parts above 8 all
        // give variant 8.
        SInt32 variant;
    } cases[] = { { 3, 2 }, { 8, 7 }, { 1, 0 }, { 0, 8 }, { 9, 8 }, { 10, 8 } };
    for (const Case& c : cases) {
        glyph->ControlHit(c.part, 0);
        EXPECT_EQ(gCurrentShapeVariant, c.variant) << c.part;
        // The value follows the part and not the variant: parts 9 and 10 turn the button on
        // although they choose the fallback, and part 0 turns it off.
        EXPECT_EQ(GetControl32BitValue(gGlyphPopupView), c.part > 0 ? 1 : 0) << c.part;
    }
    PopupViewImages wrong { 0, nullptr };
    // A size other than that of the structure is refused. The right size with a null pointer is
    // accepted, and the image count stays at 1.
    EXPECT_EQ(SetControlData(gGlyphPopupView, 0, FOUR_CHAR_CODE("svic"), 6, &wrong), errDataSizeMismatch);
    EXPECT_EQ(SetControlData(gGlyphPopupView, 0, FOUR_CHAR_CODE("svic"), sizeof wrong, nullptr), noErr);
    EXPECT_EQ(glyph->imageCount, 1) << "the frame stays";
    // A click on the button goes to the glyph item's action on release.
    gCurrentShapeVariant = 0;
    lv::input::mouse_down(centre_on_screen(gGlyphPopupView));
    lv::input::mouse_up(centre_on_screen(gGlyphPopupView));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(gCurrentShapeVariant, 8);
    EXPECT_EQ(GetControl32BitValue(gGlyphPopupView), 1);
    // Destroys the toolbar's views, after which the glyph view pointers must not be used.
    lv::reset_toolbars();
    EXPECT_EQ(GlyphPopupView::sViewCount, 0);
    EXPECT_EQ(GlyphPopupView::sFrameImage, nullptr) << "the last view lets the image go";
    (void)window;
}

TEST_F(ToolbarWindow, DraggedNearTheTopTheWindowSnapsAndDockedItSpansTheScreen)
{
    struct Case {
        // A top above the limit is pushed down to it, and one up to 15 points below is pulled up:
        // with a limit of 40, 55 becomes 40 but 56 is left alone.
        SInt16 proposed, limit, expected;
    } cases[] = { { 50, 40, 40 }, { 60, 40, 60 }, { 30, 40, 40 }, { 55, 40, 40 }, { 56, 40, 56 } };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToolbarWindowTop(c.proposed, c.limit), c.expected) << c.proposed;
    WindowRef window = CreateToolbarWindow();
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(content.bottom, content.top) << "no content below the toolbar";
    // A new window starts docked at the top and spans the screen; moved down, it is
    // undocked and keeps its own width.
    Rect fit {};
    // The result says whether the window is docked. The bounds are filled in for both answers,
    // 1400 wide when docked and 1000 when not.
    EXPECT_TRUE(GetToolbarWindowFitBounds(&fit));
    EXPECT_EQ(fit.left, 0);
    EXPECT_EQ(fit.right, 1400);
    Rect lowered {};
    GetWindowBounds(window, kWindowStructureRgn, &lowered);
    OffsetRect(&lowered, 30, 200);
    SetWindowBounds(window, kWindowStructureRgn, &lowered);
    EXPECT_FALSE(GetToolbarWindowFitBounds(&fit));
    EXPECT_EQ(fit.right - fit.left, 1000);
    GetWindowBounds(window, kWindowContentRgn, &content);
    // A drag that brings the window near the top of the usable area snaps it there.
    Rect structure {};
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    // The height of title bar and toolbar together. Dragging works with content bounds, so the
    // highest content top is 25 plus this amount.
    const SInt16 frame = SInt16(content.top - structure.top);
    // Nine points below that limit, inside the 15-point band. Top and bottom are equal as the
    // window has no content, and 30 to 1030 is the undocked width.
    Rect proposed { SInt16(25 + frame + 9), 30, SInt16(25 + frame + 9), 1030 };
    EventRef changing = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanging, 0, 0, &changing);
    // Marks the change as the user dragging the window, not resizing it.
    const UInt32 attributes = kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged;
    SetEventParameter(changing, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
    SetEventParameter(changing, kEventParamCurrentBounds, typeQDRectangle, sizeof proposed, &proposed);
    EXPECT_EQ(SendEventToEventTarget(changing, GetWindowEventTarget(window)), noErr);
    // The handler answers by rewriting the proposed bounds inside the event, so they are read back
    // from the same parameter.
    GetEventParameter(changing, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof proposed, nullptr, &proposed);
    ReleaseEvent(changing);
    EXPECT_EQ(proposed.top, 25 + frame);
    // The event just adjusts a proposal; the test has to apply the result itself before the window
    // counts as docked again.
    SetWindowBounds(window, kWindowContentRgn, &proposed);
    EXPECT_TRUE(GetToolbarWindowFitBounds(&fit));
    EXPECT_EQ(fit.left, 0);
    EXPECT_EQ(fit.right, 1400);
}

// Docked, the window keeps its band along the top: the positioning bounds start below
// it, and once the desktop's work area leaves the band out the window still counts as
// docked (it measures against the area with its band). Undocked or hidden, it has none.
TEST_F(ToolbarWindow, DockedTheWindowKeepsItsBandAndUndockedGivesItBack)
{
    WindowRef window = CreateToolbarWindow();
    Rect docked {};
    GetWindowBounds(window, kWindowStructureRgn, &docked);
    ASSERT_EQ(docked.top, 25);
    struct Case {
        const char* what;
        SInt16 down;        // the window moved this far below the docked place
        bool shown;
        SInt16 desktopTop;  // the work area's top as the desktop reports it
        bool atTop;
        SInt16 positioningTop;
    };
    // The height is expected to stay the same in all rows, so the bar's bottom can be worked out
    // from where the window was placed.
    const SInt16 height = SInt16(docked.bottom - docked.top);
    // The rows run in order on one window. The second is the delicate one: the work area already
    // starts below the band, and the window must neither stop counting as docked nor have its
    // height taken off twice.
    const Case cases[] = {
        { "docked", 0, true, 25, true, docked.bottom },
        { "docked, the desktop leaves the band out", 0, true, docked.bottom, true, docked.bottom },
        { "undocked", 200, true, 25, false, 25 },
        { "docked again", 0, true, 25, true, docked.bottom },
        { "hidden", 0, false, 25, false, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.shown ? ShowWindow(window) : HideWindow(window);
        // Starts from the docked place each time, so the shifts do not add up from row to row.
        Rect placed = docked;
        OffsetRect(&placed, 0, c.down);
        SetWindowBounds(window, kWindowStructureRgn, &placed);
        // Fits the window while the work area of the row before is still in force; the row's own
        // area is set just after, as when the desktop reports it later.
        ConstrainToolbarWindowToScreen();
        lv::set_screens({ Rect { 0, 0, 900, 1400 } }, { Rect { c.desktopTop, 0, 900, 1400 } });
        Rect bar {};
        EXPECT_EQ(IsToolbarAtScreenTop(&bar), c.atTop);
        // The bar's rectangle is filled in even when the answer is false, so top and bottom are
        // checked for undocked and hidden windows too.
        EXPECT_EQ(bar.top, placed.top);
        EXPECT_EQ(bar.bottom, SInt16(placed.top + height));
        if (c.atTop) {
            EXPECT_EQ(bar.left, 0);
            EXPECT_EQ(bar.right, 1400);
        }
        Rect area {};
        // The area offered to other windows: it starts at the bar's bottom edge while the bar is
        // docked and shown, and at 25 otherwise.
        GetAvailableWindowPositioningBounds(GetMainDevice(), &area);
        EXPECT_EQ(area.top, c.positioningTop);
    }
}

TEST_F(ToolbarWindow, TheFontsItemOpensTheFontPanelAndOtherCommandsAreConsumed)
{
    WindowRef window = CreateToolbarWindow();
    HIToolbarItemRef fonts = item_named(toolbar_of(window), "com.apple.hitoolbox.toolbar.fonts");
    ASSERT_NE(fonts, nullptr);
    HIRect cell {};
    ASSERT_TRUE(lv::toolbar_item_cell(fonts, &cell));
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // Only the rise in this counter is checked, so earlier requests do not matter.
    const int before = lv::font_panel_requests();
    // Halfway across the cell and 20 points below its top, turned from content-relative into
    // screen coordinates.
    const Point at { SInt16(content.top + cell.origin.y + 20), SInt16(content.left + cell.origin.x + cell.size.width / 2) };
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(lv::font_panel_requests(), before + 1);
    HICommand other {};
    other.commandID = FOUR_CHAR_CODE("Zzzz");
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof other, &other);
    // An unknown command still answers noErr, so it goes no further than this window; the
    // unchanged count shows it was not taken for the fonts command.
    EXPECT_EQ(SendEventToEventTarget(e, GetWindowEventTarget(window)), noErr);
    ReleaseEvent(e);
    EXPECT_EQ(lv::font_panel_requests(), before + 1);
}

TEST_F(ToolbarWindow, TheStripShowsTheItemsPicturesAndLabels)
{
    WindowRef window = CreateToolbarWindow();
    Rect fit {};
    // Fixes the strip's width before rendering. The height is 0 because the window has nothing
    // below its toolbar.
    SizeWindow(window, 1100, 0, false);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_toolbar_pixels(window, pixels, width, height));
    const lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/toolbar-strip.png", shot);
    // The colour palette's picture: its three discs are saturated; the strip is grey.
    HIViewRef colors = HIToolbarItemGetView(item_named(toolbar_of(window), "ColorPaletteToolbarItemIdentifier"));
    HIRect r;
    // The button's frame is used directly as pixel positions in the rendered strip.
    HIViewGetFrame(colors, &r);
    int coloured = 0;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
            const UInt32 p = pixels[std::size_t(y * width + x)];
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            // Adds 1 when the strongest and weakest channels differ by more than 80. A grey pixel
            // has no difference at all, while 200, 60, 60 differs by 140 and counts.
            coloured += std::max({ red, green, blue }) - std::min({ red, green, blue }) > 80;
        }
    // Asks for a good number of coloured pixels and not an exact figure, so small changes in
    // scaling or smoothing do not break the test.
    EXPECT_GT(coloured, 200);
    (void)fit;
}

}
