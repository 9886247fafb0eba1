// The palettes' window widgets: where the dots sit and how they follow a resize, a click
// on a menu dot popping its menu and running the chosen command, and the close dot
// hiding its palette (or closing its drawer) and letting the palette button go.
#include "palettes/WindowBarWidgets.h"
#include "palettes/WindowCloseWidget.h"

#include "palettes/ColorPaletteWindows.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/PaletteTestMenus.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/WindowSnapshot.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/WindowHost.h"
#include "render/RenderLevel.h"
#include "model/WindowControlBlock.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ui/LineJoinDialog.h"
#include "model/WindowTable.h"
#include "support/ImagePredicate.h"
#include "views/lists/ObjectListRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr Rect kContent { 100, 100, 300, 400 };  // 300 wide

struct WindowWidgets : lv::test::PaletteDocumentTest {
    WindowRef window = nullptr;
    std::vector<MenuRef> menus;

    void SetUp() override
    {
        lv::test::PaletteDocumentTest::SetUp();
        lv::input::begin_script();
        lv::reset_beep_count();
    }
    void TearDown() override
    {
        if (window)
            DisposeWindow(window);
        for (MenuRef m : menus)
            DisposeMenu(m);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::PaletteDocumentTest::TearDown();
    }
    WindowRef make_window(WindowAttributes attributes = kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
        WindowClass windowClass = kFloatingWindowClass)
    {
        EXPECT_EQ(CreateNewWindow(windowClass, attributes, &kContent, &window), noErr);
        ShowWindow(window);
        return window;
    }
    MenuRef make_menu(MenuID id, int items)
    {
        MenuRef m = lv::test::make_plain_menu(id, items);
        menus.push_back(m);
        return m;
    }
    // The global point of a point of the window's content.
    static Point at(float x, float y) { return { SInt16(kContent.top + y), SInt16(kContent.left + x) }; }
    static void click(Point where)
    {
        lv::input::mouse_down(where);
        lv::input::mouse_up(where);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    static HIRect frame_of(HIViewRef view)
    {
        HIRect r {};
        HIViewGetFrame(view, &r);
        return r;
    }
};

TEST_F(WindowWidgets, TheDotsSitInTheirCornersAndFollowAResizeButNotAMove)
{
    make_window();
    HIViewRef menuDot = CreateWindowBarMenuWidget(window, make_menu(kWorkshopWidgetMenuID, 10));
    HIViewRef miniDot = CreateWindowBarMiniMenuWidget(window, make_menu(kObjectPaletteMenuID, 52));
    HIViewRef closeDot = CreateCustomWindowWidget(window);
    ASSERT_TRUE(menuDot && miniDot && closeDot);
    struct Case {
        HIViewRef view;
        SInt32 id;
        float fromRight, top, side;
    };
    const Case cases[] = {
        { menuDot, kWindowBarMenuWidgetID, 22, 4, 18 },
        { miniDot, kWindowBarMiniMenuWidgetID, 15, 1, 14 },
    };
    for (SInt16 width : { SInt16(300), SInt16(360) }) {
        SizeWindow(window, width, 200, false);
        MoveWindow(window, SInt16(kContent.left + 7), kContent.top, false);
        for (const Case& c : cases) {
            const HIRect r = frame_of(c.view);
            EXPECT_FLOAT_EQ(r.origin.x, width - c.fromRight) << c.id;
            EXPECT_FLOAT_EQ(r.origin.y, c.top);
            EXPECT_FLOAT_EQ(r.size.width, c.side);
            EXPECT_FLOAT_EQ(r.size.height, c.side);
            ControlRef found = nullptr;
            const ControlID id { kWindowWidgetSignature, c.id };
            EXPECT_EQ(GetControlByID(window, &id, &found), noErr);
            EXPECT_EQ(found, c.view);
        }
        // The palettes show no title text of their own: the close dot keeps its corner.
        const HIRect r = frame_of(closeDot);
        EXPECT_FLOAT_EQ(r.origin.x, 4);
        EXPECT_FLOAT_EQ(r.origin.y, 4);
        EXPECT_FLOAT_EQ(r.size.width, 18);
        MoveWindow(window, kContent.left, kContent.top, false);
    }
    // A window too narrow for a dot beside its title has no rectangle for it.
    SizeWindow(window, 20, 200, false);
    Rect none {};
    EXPECT_FALSE(GetWindowWidgetRect(window, &none));
}

TEST_F(WindowWidgets, AClickOnTheWorkshopDotPopsItsMenuAndRunsTheChosenRenderLevel)
{
    make_window();
    MenuRef menu = make_menu(kWorkshopWidgetMenuID, 10);
    CreateWindowBarMenuWidget(window, menu);
    ObjectRecHandle panel = make(kPanelObject);
    SetObjectRenderLevel(panel, 2);
    lv::input::menu_choice(kWorkshopWidgetMenuID, 4);
    click(at(300 - 22 + 9, 4 + 9));
    EXPECT_EQ((*panel)->overSampleRate(), 4u);
    EXPECT_EQ(lv::input::last_popup_item(), 1) << "the menu opens at its first item";
    EXPECT_EQ(gPopupMenuOwnerWindow, window);
    CharParameter mark = 0;
    GetItemMark(menu, 2, &mark);
    EXPECT_NE(mark, 0) << "the level before the choice was checked";

    // A click just outside the dot is not the dot's: no menu, no level.
    for (Point outside : { at(300 - 23, 10), at(300 - 10, 22), at(300 - 10, 3) }) {
        lv::input::menu_choice(kWorkshopWidgetMenuID, 1);
        click(outside);
        EXPECT_EQ((*panel)->overSampleRate(), 4u) << outside.h << "," << outside.v;
    }
}

TEST_F(WindowWidgets, WorkshopAndColourMenuCommandsByTable)
{
    ObjectRecHandle panel = make(kPanelObject);
    SetObjectRenderLevel(panel, 1);
    MenuRef workshop = make_menu(kWorkshopWidgetMenuID, 10);
    MenuRef colours = make_menu(kColorPopupWidgetMenuID, 8);
    MenuRef other = make_menu(140, 10);
    struct Case {
        MenuRef menu;
        MenuItemIndex item;
        int beeps;
        unsigned level;
    };
    const Case cases[] = {
        { workshop, 3, 0, 3 }, { workshop, 5, 0, 3 }, { workshop, 7, 1, 3 }, { workshop, 10, 1, 3 },
        { workshop, 8, 0, 3 }, { workshop, 1, 0, 1 }, { colours, 1, 1, 1 }, { colours, 2, 0, 1 },
        { colours, 7, 1, 1 }, { colours, 8, 1, 1 }, { colours, 9, 0, 1 }, { other, 3, 0, 1 },
    };
    for (const Case& c : cases) {
        lv::reset_beep_count();
        HandleWindowBarMenuChoice(c.menu, c.item, nullptr);
        EXPECT_EQ(lv::beep_count(), c.beeps) << GetMenuID(c.menu) << " item " << c.item;
        EXPECT_EQ((*panel)->overSampleRate(), c.level) << GetMenuID(c.menu) << " item " << c.item;
    }
    // Without an active object the render levels do nothing.
    gCurObjectHandle = nullptr;
    HandleWindowBarMenuChoice(workshop, 2, nullptr);
    EXPECT_EQ((*panel)->overSampleRate(), 1u);
}

// Item 6 of the workshop's menu runs the line join dialog (279) on the current settings:
// OK keeps what the dialog set; Cancel puts back every setting, the miter limit that the
// dial writes at once included.
// The dialog keeps its dial's cursor for the run: it is loaded before the handles are
// counted.
struct WorkshopLineItem : WindowWidgets {
    void SetUp() override
    {
        lv::input::begin_script();
        lv::input::key_down(kVK_Return, 13);
        (void)RunLineJoinDialog(); // only loads what the dialog keeps
        lv::input::end_script();
        WindowWidgets::SetUp();
    }
};

TEST_F(WorkshopLineItem, TheWorkshopsLineItemRunsTheLineJoinDialogAndCancelRestoresTheSettings)
{
    MenuRef workshop = make_menu(kWorkshopWidgetMenuID, 10);
    static DialogItemIndex s_items;
    s_items = 0;
    lv::g_dialog_shown = [](DialogRef dialog) { s_items = CountDITL(dialog); };
    struct Unhook {
        ~Unhook() { lv::g_dialog_shown = nullptr; }
    } unhook;
    // The item count of layout 279: its first word is the count less one.
    Handle layout = GetResource(FOUR_CHAR_CODE("DITL"), kLineJoinDialogID);
    ASSERT_TRUE(layout && GetHandleSize(layout) >= 2);
    const DialogItemIndex items = DialogItemIndex((UInt8((*layout)[0]) << 8 | UInt8((*layout)[1])) + 1);
    ReleaseResource(layout);

    // The dialog's top-left lies at (100, 100) on the screen.
    auto click_at = [](SInt16 h, SInt16 v) {
        lv::input::mouse_down({ SInt16(v + 100), SInt16(h + 100) });
        lv::input::mouse_up({ SInt16(v + 100), SInt16(h + 100) });
    };
    CurrentStyleSettings& s = gCurrentStyleSettings;
    struct Case {
        const char* what;
        bool ok;
        SInt16 join, limit;
        UInt8 scaleLines;
    };
    const Case cases[] = { { "OK", true, 2, 2865, 1 }, { "Cancel", false, 1, 1000, 0 } };
    for (const Case& c : cases) {
        s.lineJoinType = 1;
        s.miterLimit = 1000;
        s.scaleLinesWithObject = 0;
        s_items = 0;
        click_at(60, 65);  // "Scale with object" for line widths
        click_at(25, 199); // bevel
        lv::input::mouse_down({ 300, 365 }); // the dial, dragged straight below its centre
        lv::input::mouse_move({ 315, 365 });
        lv::input::mouse_up({ 315, 365 });
        click_at(c.ok ? 300 : 200, 270);
        HandleWindowBarMenuChoice(workshop, 6, nullptr);
        EXPECT_EQ(s_items, items) << c.what << ": dialog 279 ran";
        EXPECT_EQ(lv::input::pending(), 0u) << c.what;
        EXPECT_EQ(s.lineJoinType, c.join) << c.what;
        EXPECT_EQ(s.miterLimit, c.limit) << c.what;
        EXPECT_EQ(s.scaleLinesWithObject, c.scaleLines) << c.what;
    }
}

TEST_F(WindowWidgets, TheMiniDotRunsTheObjectMenu)
{
    make_window();
    CreateWindowBarMiniMenuWidget(window, make_menu(kObjectPaletteMenuID, 52));
    ObjectRecHandle panel = make(kPanelObject);
    SetObjectRenderLevel(panel, 1);
    lv::input::menu_choice(kObjectPaletteMenuID, 5);
    click(at(300 - 15 + 7, 1 + 7));
    EXPECT_EQ((*panel)->overSampleRate(), 4u) << "item 5 is render level 4";
    EXPECT_EQ(lv::input::last_popup_item(), 0) << "the mini menu opens with no item chosen";
}

TEST_F(WindowWidgets, TheCloseDotHidesThePaletteAndLetsThePaletteButtonGo)
{
    for (WindowAttributes attributes : { kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
             WindowAttributes(kWindowCompositingAttribute) }) {
        SCOPED_TRACE(attributes);
        make_window(attributes);
        CreateCustomWindowWidget(window);
        gStarPaletteWindow = window;
        Rect buttonBounds { 0, 0, 20, 20 };
        ControlRef button = nullptr;
        WindowRef toolbar = nullptr;
        const Rect toolbarContent { 500, 500, 540, 600 };
        ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute, &toolbarContent, &toolbar),
            noErr);
        ASSERT_EQ(CreatePushButtonControl(toolbar, &buttonBounds, CFSTR(""), &button), noErr);
        SetControl32BitMaximum(button, 1);
        SetControl32BitValue(button, 1);
        gToolbarPopupButton = button;

        // Pressed on the dot and released away from it, nothing closes.
        lv::input::mouse_down(at(13, 13));
        lv::input::mouse_move(at(60, 60));
        lv::input::mouse_up(at(60, 60));
        RunCurrentEventLoop(kEventDurationNoWait);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetControl32BitValue(button), 1);

        click(at(13, 13));
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(GetControl32BitValue(button), 0);

        gToolbarPopupButton = nullptr;
        gStarPaletteWindow = nullptr;
        DisposeWindow(toolbar);
        DisposeWindow(window);
        window = nullptr;
    }
}

// In the running program a palette's clicks come through the event loop's content-click
// dispatcher: what the palette's own click handling leaves reaches its views, the dot too.
TEST_F(WindowWidgets, AShapePalettesDotTakesAClickFromTheEventLoop)
{
    make_window();
    CreateCustomWindowWidget(window);
    WindowControlBlock* block = AllocateWindowControlBlock();
    ASSERT_TRUE(block);
    block->wWindowKind = kStarPaletteWindowKind;
    block->wWindow = { lv::window_reference(window) };
    lv::input::mouse_down(at(13, 13));
    lv::input::mouse_up(at(13, 13));
    EventRecord event {};
    ASSERT_TRUE(WaitNextEvent(mDownMask, &event, 0, nullptr));
    HandleWindowContentClick(window, &event);
    EXPECT_FALSE(IsWindowVisible(window));
    std::memset(static_cast<void*>(block), 0, sizeof *block);
}

TEST_F(WindowWidgets, TheCloseDotOfADrawerClosesTheDrawer)
{
    const Rect parentContent { 100, 500, 400, 800 };
    WindowRef parent = nullptr;
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute, &parentContent, &parent), noErr);
    ShowWindow(parent);
    make_window(kWindowStandardHandlerAttribute | kWindowCompositingAttribute, kDrawerWindowClass);
    SetDrawerParent(window, parent);
    ASSERT_EQ(OpenDrawer(window, 0, false), noErr);
    ASSERT_EQ(GetDrawerState(window), kWindowDrawerOpen);
    CreateCustomWindowWidget(window);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    click({ SInt16(content.top + 13), SInt16(content.left + 13) });
    EXPECT_EQ(GetDrawerState(window), kWindowDrawerClosed);
    EXPECT_TRUE(IsWindowVisible(parent));
    DisposeWindow(window);
    window = nullptr;
    DisposeWindow(parent);
}

// The dots as the user sees them: grey at the right, blue at the left, darker while pressed.
TEST_F(WindowWidgets, TheDotsDrawTheirPicturesAndDarkenWhenHilited)
{
    ASSERT_TRUE(lv::host_available());
    make_window();
    HIViewRef menuDot = CreateWindowBarMenuWidget(window, make_menu(kWorkshopWidgetMenuID, 10));
    HIViewRef closeDot = CreateCustomWindowWidget(window);
    auto pixel_at = [&](int x, int y) {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        return pixels[std::size_t(y * width + x)];
    };
    auto brightness = [](UInt32 p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    // Just below the centres, out of the light spot.
    const UInt32 grey = pixel_at(300 - 22 + 9, 4 + 12), blue = pixel_at(4 + 9, 4 + 12);
    EXPECT_LT(std::abs(int((grey >> 16) & 0xFF) - int(grey & 0xFF)), 16) << std::hex << grey;
    EXPECT_GT(int(blue & 0xFF), int((blue >> 16) & 0xFF) + 80) << std::hex << blue;
    HiliteControl(menuDot, 1);
    HiliteControl(closeDot, kWindowWidgetPart);
    EXPECT_LT(brightness(pixel_at(300 - 22 + 9, 4 + 12)), brightness(grey) - 60);
    EXPECT_LT(brightness(pixel_at(4 + 9, 4 + 12)), brightness(blue) - 60);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/window_widgets_hilited.png",
        lv::test::ImageView { pixels.data(), width, height, width });
}


// Each palette's dot keeps clear of the palette's own controls: the opacity popup's
// close dot of its slider, the object palette's mini dot of the list's scroll bar and the
// style library popup's mini dot of the grid with its scroll bar.
TEST_F(WindowWidgets, NoDotCoversAControlOfItsPalette)
{
    auto bounds_of = [](WindowRef w, OSType signature, SInt32 id) {
        ControlRef control = nullptr;
        const ControlID controlID { signature, id };
        EXPECT_EQ(GetControlByID(w, &controlID, &control), noErr) << id;
        Rect r {};
        if (control)
            GetControlBounds(control, &r);
        return r;
    };
    WindowRef opacity = GetOpacityPopupWindow();
    WindowRef objects = CreateObjectPaletteWindow();
    WindowRef styles = CreateStylesPopupWindow();
    ASSERT_TRUE(opacity && objects && styles);
    ASSERT_TRUE(gObjectListScrollBar && gStyleListPane && HIViewGetFirstSubview(gStyleListPane));
    Rect bar {}, grid {};
    GetControlBounds(gObjectListScrollBar, &bar);
    GetControlBounds(HIViewGetFirstSubview(gStyleListPane), &grid);
    struct Case {
        const char* name;
        WindowRef window;
        Rect dot;
        Rect control;
    };
    const Case cases[] = {
        { "opacity_popup", opacity, bounds_of(opacity, kWindowWidgetSignature, kWindowCloseWidgetID),
            bounds_of(opacity, FOUR_CHAR_CODE("slid"), 5) },
        { "opacity_track", opacity, bounds_of(opacity, kWindowWidgetSignature, kWindowCloseWidgetID),
            gOpacityPopupLayout[1] },
        { "object_palette", objects, bounds_of(objects, kWindowWidgetSignature, kWindowBarMiniMenuWidgetID), bar },
        { "style_library_popup", styles, bounds_of(styles, kWindowWidgetSignature, kWindowBarMiniMenuWidgetID), grid },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(EmptyRect(&c.dot));
        EXPECT_FALSE(EmptyRect(&c.control));
        Rect common {};
        EXPECT_FALSE(SectRect(&c.dot, &c.control, &common))
            << "dot " << c.dot.left << "," << c.dot.top << "-" << c.dot.right << "," << c.dot.bottom << " control "
            << c.control.left << "," << c.control.top << "-" << c.control.right << "," << c.control.bottom;
        ShowWindow(c.window);
        lv::test::snapshot_window(c.window, (std::string("dot_clear_") + c.name).c_str());
    }
    // A resize keeps the scroll bar below the object palette's dot.
    SizeWindow(objects, 300, 300, true);
    GetControlBounds(gObjectListScrollBar, &bar);
    const Rect dot = bounds_of(objects, kWindowWidgetSignature, kWindowBarMiniMenuWidgetID);
    Rect common {};
    EXPECT_FALSE(SectRect(&dot, &bar, &common));
    lv::reset_object_palette_window();
    lv::reset_styles_popup();
    lv::reset_opacity_popup();
}

}
