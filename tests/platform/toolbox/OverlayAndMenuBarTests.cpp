// The overlay layer of a window (live tracking feedback) and the on-screen menu bar.
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"

#include "platform/core/PascalStrings.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

struct PStr {
    Str255 s;
    explicit PStr(const std::string& text) { lv::set_pstring(s, text); }
    const UInt8* data() const { return s; }
};

int g_draws = 0;

// Content: the whole pane green, drawn with Quartz; counts its draws.
OSStatus draw_green(EventHandlerCallRef, EventRef e, void*)
{
    CGContextRef context = nullptr;
    GetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
    ControlRef c = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof c, nullptr, &c);
    HIRect bounds;
    HIViewGetBounds(c, &bounds);
    CGContextSetRGBFillColor(context, 0, 1, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    ++g_draws;
    return noErr;
}

struct Overlay : ::testing::Test {
    WindowRef w = nullptr;
    void SetUp() override
    {
        lv::input::begin_script();
        if (!lv::host_available())
            GTEST_SKIP() << "no Qt application";
        Rect r { 100, 100, 160, 200 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &w), noErr);
        ControlRef pane = nullptr;
        Rect pr { 0, 0, 60, 100 };
        CreateUserPaneControl(w, &pr, 0, &pane);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_green, 1, &draw, nullptr, nullptr);
        ShowWindow(w);
    }
    void TearDown() override
    {
        if (w)
            DisposeWindow(w);
        lv::input::end_script();
    }
};

TEST_F(Overlay, ComposesOverTheContentAndClearsWithoutRedrawingIt)
{
    std::vector<UInt32> content, shown;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(w, content, width, height));
    ASSERT_EQ(content[std::size_t(30 * width + 50)], 0xFF00FF00u);

    // Feedback: an opaque QuickDraw rectangle and a half-transparent Quartz one.
    CGrafPtr overlay = lv::window_overlay_port(w);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(lv::window_overlay_port(w), overlay);  // one per window
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(overlay, nullptr);
    RGBColor blue { 0, 0, 0xFFFF };
    Rect r { 10, 10, 20, 20 };
    RGBForeColor(&blue);
    PaintRect(&r);
    SetGWorld(savedPort, savedDevice);
    CGContextRef context = nullptr;
    ASSERT_EQ(CreateCGContextForPort(overlay, &context), noErr);
    CGContextSetRGBFillColor(context, 1, 0, 0, 0.5);
    CGContextFillRect(context, CGRectMake(60, 60 - 50, 20, 20));  // y-up: rows 30..49
    CGContextRelease(context);
    lv::window_overlay_changed(w);

    const int drawsBefore = g_draws;
    ASSERT_TRUE(lv::composed_window_pixels(w, shown, width, height));
    EXPECT_EQ(g_draws, drawsBefore);  // composing draws no view
    EXPECT_EQ(shown[std::size_t(15 * width + 15)], 0xFF0000FFu);
    const UInt32 blended = shown[std::size_t(40 * width + 70)];
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 128, 2);  // half red over green
    EXPECT_NEAR(int((blended >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(shown[std::size_t(5 * width + 5)], 0xFF00FF00u);  // content where nothing was drawn
    // The content itself is untouched.
    UInt32* base = nullptr;
    long rowBytes = 0;
    int pw = 0, ph = 0;
    ASSERT_TRUE(lv::window_port_pixels(w, &base, &rowBytes, &pw, &ph));
    EXPECT_EQ(base[15 * (rowBytes / 4) + 15], 0xFF00FF00u);
    // A full render also shows the feedback over freshly drawn content.
    ASSERT_TRUE(lv::render_window_pixels(w, shown, width, height));
    EXPECT_EQ(shown[std::size_t(15 * width + 15)], 0xFF0000FFu);

    // The shown window: once painted, a changed overlay repaints it without drawing views.
    std::vector<UInt32> grabbed;
    if (lv::grab_window_pixels(w, grabbed, width, height)) {
        lv::clear_window_overlay(w);
        const int drawsBeforeRepaint = g_draws;
        ASSERT_TRUE(lv::grab_window_pixels(w, grabbed, width, height));
        EXPECT_EQ(g_draws, drawsBeforeRepaint);
        EXPECT_EQ(grabbed[std::size_t(15 * width + 15)], 0xFF00FF00u);
    }

    const int drawsAfterRender = g_draws;
    lv::clear_window_overlay(w);
    ASSERT_TRUE(lv::composed_window_pixels(w, shown, width, height));
    EXPECT_EQ(g_draws, drawsAfterRender);
    EXPECT_EQ(shown, content);
}

// Feedback drawn past the overlay's area (handles of an object under a scroll bar) is
// not shown there; the whole overlay shows again once the area is taken away.
TEST_F(Overlay, ShowsOnlyInsideItsArea)
{
    std::vector<UInt32> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(w, shown, width, height));  // the green content
    CGrafPtr overlay = lv::window_overlay_port(w);
    ASSERT_TRUE(overlay);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(overlay, nullptr);
    RGBColor blue { 0, 0, 0xFFFF };
    Rect all { 0, 0, 60, 100 };
    RGBForeColor(&blue);
    PaintRect(&all);
    SetGWorld(savedPort, savedDevice);
    const Rect area { 10, 20, 45, 85 };
    lv::set_window_overlay_area(w, &area);
    EXPECT_EQ(lv::window_overlay_area(w).bottom, 45);
    ASSERT_TRUE(lv::composed_window_pixels(w, shown, width, height));
    const struct {
        int x, y;
        UInt32 pixel;
    } cases[] = {
        { 20, 10, 0xFF0000FFu }, { 84, 44, 0xFF0000FFu }, { 50, 30, 0xFF0000FFu },  // inside
        { 19, 30, 0xFF00FF00u }, { 85, 30, 0xFF00FF00u }, { 50, 9, 0xFF00FF00u }, { 50, 45, 0xFF00FF00u },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown[std::size_t(c.y * width + c.x)], c.pixel) << "at " << c.x << ", " << c.y;
    lv::set_window_overlay_area(w, nullptr);
    ASSERT_TRUE(lv::composed_window_pixels(w, shown, width, height));
    EXPECT_EQ(shown[std::size_t(50 * width + 90)], 0xFF0000FFu);
}

TEST_F(Overlay, AFlushDrawsTheWindowOnceThenShowsItsPortWithoutDrawingViews)
{
    const int before = g_draws;
    if (HIWindowFlush(w) != noErr)
        GTEST_SKIP() << "no display paints the window";
    EXPECT_EQ(g_draws, before + 1) << "never painted: drawn whole";
    // Pixels copied into the port (an animation's frame) go to the screen as they are.
    EXPECT_EQ(HIWindowFlush(w), noErr);
    EXPECT_EQ(g_draws, before + 1);
    // Content made invalid is drawn again first.
    Rect all {};
    InvalWindowRect(w, GetPortBounds(GetWindowPort(w), &all));
    EXPECT_EQ(HIWindowFlush(w), noErr);
    EXPECT_EQ(g_draws, before + 2);
    HideWindow(w);
    EXPECT_NE(HIWindowFlush(w), noErr) << "a hidden window shows nothing";
    EXPECT_EQ(HIWindowFlush(nullptr), errInvalidWindowRef);
}

// QDFlushPortBuffer on a window's port puts the port on the screen, as the program's
// status lines and progress bars expect, once the window has been painted at all.
TEST_F(Overlay, AFlushOfTheWindowsPortShowsItOnceTheWindowWasPainted)
{
    const int before = g_draws;
    QDFlushPortBuffer(GetWindowPort(w), nullptr);
    EXPECT_EQ(g_draws, before) << "a window never painted waits for the window system";
    if (HIWindowFlush(w) != noErr)
        GTEST_SKIP() << "no display paints the window";
    Rect all {};
    InvalWindowRect(w, GetPortBounds(GetWindowPort(w), &all));
    QDFlushPortBuffer(GetWindowPort(w), nullptr);
    EXPECT_EQ(g_draws, before + 2) << "the flush painted, drawing the content made invalid first";
    QDFlushPortBuffer(nullptr, nullptr);
}

TEST_F(Overlay, FollowsTheWindowSize)
{
    CGrafPtr overlay = lv::window_overlay_port(w);
    ASSERT_TRUE(overlay);
    SizeWindow(w, 140, 80, true);
    std::vector<UInt32> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::composed_window_pixels(w, shown, width, height));
    EXPECT_EQ(width, 140);
    EXPECT_EQ(height, 80);
    Rect b;
    GetPortBounds(lv::window_overlay_port(w), &b);
    EXPECT_EQ(b.right - b.left, 140);
    EXPECT_EQ(b.bottom - b.top, 80);
}

// ---- The menu bar ----------------------------------------------------------------------

struct MenuBar : ::testing::Test {
    MenuRef file = nullptr, edit = nullptr;
    void SetUp() override
    {
        lv::input::begin_script();
        if (!lv::host_available())
            GTEST_SKIP() << "no Qt application";
        file = NewMenu(130, PStr("File").data());
        AppendMenu(file, PStr("New/N;Open\xC9/O;-;(Close").data());
        SetMenuItemCommandID(file, 1, FOUR_CHAR_CODE("new "));
        SetMenuItemCommandID(file, 2, FOUR_CHAR_CODE("open"));
        edit = NewMenu(131, PStr("Edit").data());
        AppendMenu(edit, PStr("Undo;Redo").data());
        InsertMenu(file, 0);
        InsertMenu(edit, 0);
        DrawMenuBar();
    }
    void TearDown() override
    {
        ClearMenuBar();
        if (file)
            DisposeMenu(file);
        if (edit)
            DisposeMenu(edit);
        lv::input::end_script();
    }
};

MenuCommand g_command = 0;
MenuItemIndex g_commandItem = 0;
OSStatus record_command(EventHandlerCallRef, EventRef e, void*)
{
    HICommand command {};
    GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    g_command = command.commandID;
    g_commandItem = command.menu.menuItemIndex;
    return noErr;
}

TEST_F(MenuBar, ShowsTheMenusWithTheirStateAndSendsCommands)
{
    std::vector<lv::ShownMenu> bar;
    ASSERT_TRUE(lv::host_menu_bar(bar));
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].title, "File");
    EXPECT_EQ(bar[1].title, "Edit");
    ASSERT_EQ(bar[0].items.size(), 4u);
    EXPECT_EQ(bar[0].items[0].text, "New");
    EXPECT_EQ(bar[0].items[0].shortcut, "Ctrl+N");
    EXPECT_EQ(bar[0].items[1].text, "Open\u2026");  // Mac Roman ellipsis shown in UTF-8
    EXPECT_TRUE(bar[0].items[2].separator);
    EXPECT_FALSE(bar[0].items[3].enabled);

    // Item changes show when the menu opens; whole-menu state when the bar is drawn.
    CheckMenuItem(file, 1, true);
    SetMenuItemText(file, 2, PStr("Open Recent").data());
    EnableMenuItem(file, 4);
    DisableMenuItem(edit, 0);
    DrawMenuBar();
    ASSERT_TRUE(lv::host_menu_bar(bar));
    EXPECT_TRUE(bar[0].items[0].checked);
    EXPECT_EQ(bar[0].items[1].text, "Open Recent");
    EXPECT_TRUE(bar[0].items[3].enabled);
    EXPECT_FALSE(bar[1].enabled);

    // Choosing on the bar sends the item's command, once the menu's own handling of the
    // choice is over (a command may close the window or rebuild the bar it came from).
    EventHandlerRef handler = nullptr;
    const EventTypeSpec typeSpec { kEventClassCommand, kEventCommandProcess };
    InstallApplicationEventHandler(record_command, 1, &typeSpec, nullptr, &handler);
    g_command = 0;
    EXPECT_TRUE(lv::host_menu_bar_trigger(0, 2));
    EXPECT_EQ(g_command, 0u) << "not from inside the menu's handler";
    lv::host_process_events(0);
    EXPECT_EQ(g_command, FOUR_CHAR_CODE("open"));
    EXPECT_EQ(g_commandItem, 2);
    g_command = 0;
    EXPECT_FALSE(lv::host_menu_bar_trigger(1, 1));  // the Edit menu is disabled
    lv::host_process_events(0);
    EXPECT_EQ(g_command, 0u);
    RemoveEventHandler(handler);

    // MenuSelect at a title tracks that menu (the script chooses in it).
    lv::input::menu_choice(130, 1);
    EXPECT_EQ(MenuSelect(bar[0].titleCentre), (130L << 16) | 1);

    DeleteMenu(131);
    ASSERT_TRUE(lv::host_menu_bar(bar));
    EXPECT_EQ(bar.size(), 1u);
    ClearMenuBar();
    EXPECT_FALSE(lv::host_menu_bar(bar));
}

// With no document window the main bar's own window has the keyboard: a menu key typed
// there reaches the event loop as Command with its letter, or File > Open and New could be
// chosen only with the mouse once the last document was closed.
TEST_F(MenuBar, KeysTypedInTheMainBarsWindowReachTheEventLoop)
{
    std::vector<lv::ShownMenu> bar;
    ASSERT_TRUE(lv::host_menu_bar(bar));
    lv::input::end_script();
    if (!lv::host_send_key(nullptr, true, kVK_Command, 0, cmdKey)) {
        lv::input::begin_script();
        GTEST_SKIP() << "the desktop shows the bar in a global menu";
    }
    ASSERT_TRUE(lv::host_send_key(nullptr, true, kVK_ANSI_O, '\x0f', cmdKey));
    lv::host_send_key(nullptr, false, kVK_ANSI_O, '\x0f', cmdKey);
    lv::host_send_key(nullptr, false, kVK_Command, 0, 0);
    EventRecord e {};
    bool got = false;
    for (int i = 0; i < 40 && !got; ++i)
        got = GetNextEvent(keyDownMask, &e) && UInt16((e.message & keyCodeMask) >> 8) == kVK_ANSI_O;
    FlushEvents(everyEvent, 0);
    lv::input::begin_script();
    ASSERT_TRUE(got);
    EXPECT_EQ(char(e.message & charCodeMask), 'o');
    EXPECT_TRUE(e.modifiers & cmdKey);
    EXPECT_EQ(MenuKey('o') >> 16, 130) << "the File menu's Open answers it";
}

TEST_F(MenuBar, ItemsShowTheirSubmenus)
{
    MenuRef recent = NewMenu(132, PStr("Recent").data());
    AppendMenu(recent, PStr("One;Two").data());
    InsertMenu(recent, kInsertHierarchicalMenu);
    ASSERT_EQ(SetMenuItemHierarchicalID(file, 2, 132), noErr);
    DrawMenuBar();
    std::vector<lv::ShownMenu> bar;
    ASSERT_TRUE(lv::host_menu_bar(bar));
    ASSERT_EQ(bar[0].items.size(), 4u);
    EXPECT_EQ(bar[0].items[1].text, "Open\u2026");
    EXPECT_EQ(bar[0].items[1].submenu, (std::vector<std::string> { "One", "Two" }));
    EXPECT_TRUE(bar[0].items[0].submenu.empty());
    // Items of the submenu change when it opens again.
    SetMenuItemText(recent, 2, PStr("Three").data());
    ASSERT_TRUE(lv::host_menu_bar(bar));
    EXPECT_EQ(bar[0].items[1].submenu, (std::vector<std::string> { "One", "Three" }));
    DisposeMenu(recent);
}

// The menu tracking events of an open menu of the bar, in order: kind, menu id, item.
std::vector<std::tuple<UInt32, MenuID, MenuItemIndex>> g_menuEvents;
OSStatus record_menu_event(EventHandlerCallRef, EventRef e, void*)
{
    MenuRef m = nullptr;
    MenuItemIndex item = 0;
    GetEventParameter(e, kEventParamDirectObject, typeMenuRef, nullptr, sizeof m, nullptr, &m);
    GetEventParameter(e, kEventParamMenuItemIndex, typeMenuItemIndex, nullptr, sizeof item, nullptr, &item);
    g_menuEvents.emplace_back(GetEventKind(e), GetMenuID(m), item);
    return eventNotHandledErr;
}

// Opening a menu of the bar, resting on its items and closing it tell the application,
// so that items can show previews beside the menu.
TEST_F(MenuBar, AnOpenMenuReportsOpeningTargetedItemsAndClosing)
{
    const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
        { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
        { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem } };
    EventHandlerRef handler = nullptr;
    InstallApplicationEventHandler(record_menu_event, 5, kinds, nullptr, &handler);
    g_menuEvents.clear();
    Rect bounds {};
    EXPECT_FALSE(lv::menu_screen_bounds(file, &bounds)) << "not shown yet";
    ASSERT_TRUE(lv::host_menu_bar_hover(0, 2));
    ASSERT_TRUE(lv::host_menu_bar_hover(0, 1));
    lv::host_menu_bar_close(0);
    RemoveEventHandler(handler);
    using E = std::tuple<UInt32, MenuID, MenuItemIndex>;
    const std::vector<E> expected { E { kEventMenuBeginTracking, 130, 0 }, E { kEventMenuOpening, 130, 0 },
        E { kEventMenuTargetItem, 130, 2 }, E { kEventMenuTargetItem, 130, 1 }, E { kEventMenuClosed, 130, 0 },
        E { kEventMenuEndTracking, 130, 0 } };
    EXPECT_EQ(g_menuEvents, expected);
    ASSERT_TRUE(lv::menu_screen_bounds(file, &bounds));
    EXPECT_GT(bounds.right - bounds.left, 0) << "where the menu showed";
    EXPECT_GT(bounds.bottom - bounds.top, 0);
}

TEST(Beep, CountedForTests)
{
    lv::reset_beep_count();
    SysBeep(1);
    SysBeep(30);
    EXPECT_EQ(lv::beep_count(), 2);
}

}

namespace {

// A rectangle painted opaque into a port with QuickDraw.
void paint_into(CGrafPtr port, Rect r, RGBColor colour)
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(port, nullptr);
    RGBForeColor(&colour);
    PaintRect(&r);
    SetGWorld(savedPort, savedDevice);
}

void clear_overlay_rect(CGrafPtr overlay, Rect r)
{
    UInt32* base = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetPortPixMap(overlay)));
    const long row = GetPixRowBytes(GetPortPixMap(overlay)) / 4;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            base[y * row + x] = 0;
}

Rect united(Rect a, Rect b)
{
    UnionRect(&a, &b, &a);
    return a;
}

}

// A paint composes again only what changed: the invalid rectangles, the part of the overlay
// its owner says it changed, or everything after drawing outside a paint. Whatever the
// steps, the window must show what composing its port and overlay from nothing shows.
TEST_F(Overlay, APaintOfWhatChangedShowsAsACompositionFromNothing)
{
    std::vector<UInt32> shown, fresh;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_update_pixels(w, shown, width, height));
    CGrafPtr overlay = lv::window_overlay_port(w);
    ASSERT_TRUE(overlay);
    const Rect a { 5, 5, 15, 25 }, b { 30, 50, 45, 70 }, c { 20, 70, 28, 90 };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "feedback drawn where its owner says",
            [&] {
                paint_into(overlay, a, { 0xFFFF, 0, 0 });
                lv::window_overlay_changed_in(w, a, a);
            } },
        { "feedback moved: the old place cleared, the new one drawn",
            [&] {
                clear_overlay_rect(overlay, a);
                paint_into(overlay, b, { 0, 0, 0xFFFF });
                lv::window_overlay_changed_in(w, united(a, b), b);
            } },
        { "the ink the overlay's owner found by reading it",
            [&] {
                paint_into(overlay, c, { 0xFFFF, 0xFFFF, 0 });
                const Rect ink = lv::scan_overlay_ink(w);
                const Rect both = united(b, c);
                EXPECT_TRUE(EqualRect(&ink, &both));
                lv::window_overlay_changed_in(w, c, ink);
            } },
        { "feedback drawn without saying where",
            [&] {
                paint_into(overlay, a, { 0, 0xFFFF, 0xFFFF });
                lv::window_overlay_changed(w);
            } },
        { "the content drawn into outside a paint and flushed",
            [&] {
                paint_into(GetWindowPort(w), Rect { 40, 10, 55, 30 }, { 0x8000, 0, 0x8000 });
                QDFlushPortBuffer(GetWindowPort(w), nullptr);
            } },
        { "part of an opaque view made invalid",
            [&] {
                ASSERT_FALSE(w->contentView->children.empty());
                lv::set_view_opaque(w->contentView->children.front(), true); // the green pane
                const Rect part { 10, 40, 30, 60 };
                InvalWindowRect(w, &part);
            } },
        { "the whole window made invalid", [&] { lv::host_window_invalidated(w); } },
        { "the overlay cleared", [&] { lv::clear_window_overlay(w); } },
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        step.change();
        ASSERT_TRUE(lv::render_window_update_pixels(w, shown, width, height));
        ASSERT_TRUE(lv::composed_window_pixels(w, fresh, width, height));
        EXPECT_TRUE(shown == fresh);
    }
}
