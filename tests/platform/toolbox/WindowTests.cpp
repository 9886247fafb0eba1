#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/Toolbox_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Windows : ::testing::Test {
    std::vector<WindowRef> made;
    void SetUp() override { lv::input::begin_script(); }
    void TearDown() override
    {
        for (auto w : made)
            DisposeWindow(w);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
    WindowRef make(WindowClass cls, Rect r, WindowAttributes attrs = kWindowStandardHandlerAttribute)
    {
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(cls, attrs, &r, &w), noErr);
        made.push_back(w);
        return w;
    }
};

struct ActivationLog {
    std::vector<std::pair<WindowRef, UInt32>> events;
};

OSStatus log_activation(EventHandlerCallRef, EventRef e, void* data)
{
    WindowRef w = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeWindowRef, nullptr, sizeof w, nullptr, &w);
    static_cast<ActivationLog*>(data)->events.push_back({ w, GetEventKind(e) });
    return eventNotHandledErr;
}

TEST_F(Windows, LayersOrderAndActivation)
{
    WindowRef doc1 = make(kDocumentWindowClass, { 50, 50, 250, 350 });
    WindowRef doc2 = make(kDocumentWindowClass, { 80, 80, 280, 380 });
    WindowRef palette = make(kFloatingWindowClass, { 60, 400, 200, 500 });
    ActivationLog log;
    const EventTypeSpec activationEvents[] = { { kEventClassWindow, kEventWindowActivated }, { kEventClassWindow, kEventWindowDeactivated } };
    std::vector<EventHandlerRef> hs(3);
    InstallWindowEventHandler(doc1, log_activation, 2, activationEvents, &log, &hs[0]);
    InstallWindowEventHandler(doc2, log_activation, 2, activationEvents, &log, &hs[1]);
    InstallWindowEventHandler(palette, log_activation, 2, activationEvents, &log, &hs[2]);

    ShowWindow(palette);
    ShowWindow(doc1);
    ShowWindow(doc2);
    EXPECT_EQ(FrontWindow(), palette);  // floating windows stay above documents
    EXPECT_EQ(FrontNonFloatingWindow(), doc2);
    EXPECT_EQ(ActiveNonFloatingWindow(), doc2);
    EXPECT_FALSE(IsWindowActive(palette));

    log.events.clear();
    SelectWindow(doc1);
    EXPECT_EQ(ActiveNonFloatingWindow(), doc1);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0], std::make_pair(doc2, UInt32(kEventWindowDeactivated)));
    EXPECT_EQ(log.events[1], std::make_pair(doc1, UInt32(kEventWindowActivated)));
    EXPECT_EQ(GetNextWindow(palette), doc1);

    HideWindow(doc1);
    EXPECT_EQ(ActiveNonFloatingWindow(), doc2);

    // A click in the back document selects it.
    SelectWindow(doc1);
    ShowWindow(doc1);
    lv::input::mouse_down({ 270, 300 });  // inside doc2 only
    lv::input::mouse_up({ 270, 300 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(ActiveNonFloatingWindow(), doc2);
    WindowRef under = nullptr;
    EXPECT_EQ(FindWindow({ 70, 420 }, &under), inContent);
    EXPECT_EQ(under, palette);
    EXPECT_EQ(FindWindow({ 70, 100 }, &under), inDrag);  // doc2's title bar lies above its content
    EXPECT_EQ(under, doc2);
}

struct FocusLog {
    std::vector<WindowRef> acquired;
};

OSStatus log_focus(EventHandlerCallRef, EventRef e, void* data)
{
    WindowRef w = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeWindowRef, nullptr, sizeof w, nullptr, &w);
    static_cast<FocusLog*>(data)->acquired.push_back(w);
    return eventNotHandledErr;
}

// A window the window system made active (a taskbar click, its frame clicked) comes to
// the front of the window list before the program's next event, as the program's own
// selection brings it, and the application hears that it took the focus; a window behind
// a modal dialog, a floating window, or one disposed meanwhile changes nothing.
TEST_F(Windows, TheWindowSystemsActivationReordersTheListBeforeTheNextEvent)
{
    enum Activated { kBackDocument, kBackDocumentBehindDialog, kPalette, kDisposedDocument };
    struct Case {
        const char* what;
        Activated activated;
        bool follows;
    };
    const Case cases[] = {
        { "the back document", kBackDocument, true },
        { "the back document while a modal dialog is up", kBackDocumentBehindDialog, false },
        { "a floating palette", kPalette, false },
        { "a document disposed before the next event", kDisposedDocument, false },
    };
    for (const Case& c : cases) {
        WindowRef back = make(kDocumentWindowClass, { 50, 50, 250, 350 });
        WindowRef front = make(kDocumentWindowClass, { 80, 80, 280, 380 });
        WindowRef palette = make(kFloatingWindowClass, { 60, 400, 200, 500 });
        WindowRef dialog = c.activated == kBackDocumentBehindDialog
            ? make(kMovableModalWindowClass, { 100, 100, 200, 300 })
            : nullptr;
        for (WindowRef w : { back, front, palette, dialog })
            if (w)
                ShowWindow(w);
        const WindowRef activeBefore = ActiveNonFloatingWindow();
        FocusLog log;
        const EventTypeSpec focus { kEventClassWindow, kEventWindowFocusAcquired };
        EventHandlerRef handler = nullptr;
        InstallApplicationEventHandler(log_focus, 1, &focus, &log, &handler);

        lv::window_system_activated(c.activated == kPalette ? palette : back);
        if (c.activated == kDisposedDocument) {
            DisposeWindow(back);
            made.erase(std::find(made.begin(), made.end(), back));
        }
        EXPECT_EQ(FrontNonFloatingWindow(), dialog ? dialog : front) << c.what << ": unchanged until the next event";
        EventRecord event {};
        (void)GetNextEvent(everyEvent, &event);
        if (c.follows) {
            EXPECT_EQ(FrontNonFloatingWindow(), back) << c.what;
            EXPECT_EQ(ActiveNonFloatingWindow(), back) << c.what;
            EXPECT_EQ(log.acquired, std::vector<WindowRef> { back }) << c.what << ": the application hears of it";
        } else {
            EXPECT_EQ(ActiveNonFloatingWindow(), activeBefore) << c.what;
            EXPECT_TRUE(log.acquired.empty()) << c.what;
        }
        if (c.activated == kBackDocumentBehindDialog) {
            EXPECT_EQ(GetNextWindowOfClass(dialog, kDocumentWindowClass, true), front)
                << c.what << ": the documents keep their order behind it";
        }
        RemoveEventHandler(handler);
        for (WindowRef w : made)
            DisposeWindow(w);
        made.clear();
    }
}

struct BoundsLog {
    std::vector<UInt32> attributes;
};

OSStatus log_bounds(EventHandlerCallRef, EventRef e, void* data)
{
    UInt32 attrs = 0;
    GetEventParameter(e, kEventParamAttributes, typeUInt32, nullptr, sizeof attrs, nullptr, &attrs);
    static_cast<BoundsLog*>(data)->attributes.push_back(attrs);
    return eventNotHandledErr;
}

TEST_F(Windows, BoundsChangesReportWhatChanged)
{
    WindowRef w = make(kDocumentWindowClass, { 50, 50, 250, 350 });
    BoundsLog log;
    const EventTypeSpec typeSpec { kEventClassWindow, kEventWindowBoundsChanged };
    EventHandlerRef h;
    InstallWindowEventHandler(w, log_bounds, 1, &typeSpec, &log, &h);
    MoveWindow(w, 60, 70, false);
    SizeWindow(w, 100, 100, true);
    Rect both { 10, 10, 60, 60 };
    SetWindowBounds(w, kWindowContentRgn, &both);
    EXPECT_EQ(log.attributes, (std::vector<UInt32> { kWindowBoundsChangeOriginChanged, kWindowBoundsChangeSizeChanged,
                                  kWindowBoundsChangeOriginChanged | kWindowBoundsChangeSizeChanged }));
    Rect s;
    GetWindowBounds(w, kWindowStructureRgn, &s);
    EXPECT_EQ(s.top, 10 - 22);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(w), kHIViewWindowContentID, &content);
    HIRect f;
    HIViewGetFrame(content, &f);
    EXPECT_FLOAT_EQ(f.size.width, 50);
}

TEST_F(Windows, UpdatesGroupsAndScreenUpdateNesting)
{
    WindowRef w = make(kDocumentWindowClass, { 50, 50, 250, 350 });
    Rect all { 0, 0, 200, 300 };
    ValidWindowRect(w, &all);
    Rect a { 10, 10, 20, 20 }, outside { -50, -50, -10, -10 };
    InvalWindowRect(w, &outside);
    EXPECT_FALSE(IsWindowUpdatePending(w));  // clipped away
    InvalWindowRect(w, &a);
    EXPECT_TRUE(IsWindowUpdatePending(w));
    ValidWindowRect(w, &all);
    EXPECT_FALSE(IsWindowUpdatePending(w));

    // Regions: an L-shaped valid area covers both invalid pieces only rectangle by rectangle.
    Rect p1 { 0, 0, 10, 10 }, p2 { 10, 0, 20, 20 };
    InvalWindowRect(w, &p1);
    InvalWindowRect(w, &p2);
    RgnHandle l = NewRgn(), piece = NewRgn();
    RectRgn(l, &p1);
    RectRgn(piece, &p2);
    UnionRgn(l, piece, l);
    ValidWindowRgn(w, l);
    EXPECT_FALSE(IsWindowUpdatePending(w));
    InvalWindowRgn(w, l);
    EXPECT_EQ(lv::invalid_bounds(w).bottom, 20);
    GetWindowRegion(w, kWindowContentRgn, piece);
    Rect cb;
    GetRegionBounds(piece, &cb);
    EXPECT_EQ(cb.top, 50);
    // The update region: the pending invalid area in global coordinates.
    Rect far { 100, 200, 110, 220 };
    InvalWindowRect(w, &far);
    ASSERT_EQ(GetWindowRegion(w, kWindowUpdateRgn, piece), noErr);
    GetRegionBounds(piece, &cb);
    Rect expected { 50, 50, 160, 270 };
    EXPECT_TRUE(EqualRect(&cb, &expected)) << cb.top << "," << cb.left << "," << cb.bottom << "," << cb.right;
    Rect inside { 60, 60, 65, 65 }, gap { 135, 135, 140, 140 };
    EXPECT_TRUE(PtInRgn({ inside.top, inside.left }, piece));
    EXPECT_FALSE(PtInRgn({ gap.top, gap.left }, piece)) << "the pieces, not their bounds";
    DisposeRgn(l);
    DisposeRgn(piece);
    ValidWindowRect(w, &all);

    DisableScreenUpdates();
    DisableScreenUpdates();
    EXPECT_EQ(lv::screen_update_disable_count(), 2);
    EnableScreenUpdates();
    EnableScreenUpdates();
    EnableScreenUpdates();  // an extra enable does not go negative
    EXPECT_EQ(lv::screen_update_disable_count(), 0);

    WindowGroupRef popups = nullptr;
    ASSERT_EQ(CreateWindowGroup(0, &popups), noErr);
    WindowRef popup = make(kHelpWindowClass, { 10, 10, 50, 50 });
    WindowRef palette = make(kFloatingWindowClass, { 10, 10, 50, 50 });
    SetWindowGroup(popup, popups);
    ChangeWindowGroupAttributes(popups, kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether, 0);
    WindowGroupAttributes attrs = 0;
    GetWindowGroupAttributes(popups, &attrs);
    EXPECT_EQ(attrs, UInt32(kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether));
    EXPECT_EQ(GetWindowGroup(popup), popups);
    EXPECT_EQ(CountWindowGroupContents(popups, 0), 1u);
    ShowWindow(palette);
    ShowWindow(popup);
    BringToFront(palette);
    EXPECT_EQ(FrontWindow(), popup);  // the popup group lies above the floating layer
    EXPECT_EQ(GetWindowGroupOfClass(kFloatingWindowClass), GetWindowGroup(palette));
    ReleaseWindowGroup(popups);
}

TEST_F(Windows, CloseEventDisposesThroughTheStandardHandler)
{
    WindowRef w = nullptr;
    Rect r { 50, 50, 250, 350 };
    CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute, &r, &w);
    ShowWindow(w);
    HICommand close {};
    close.commandID = kHICommandClose;
    EXPECT_EQ(ProcessHICommand(&close), noErr);
    EXPECT_FALSE(IsValidWindowPtr(w));
}

// The keyboard given to a window goes back to the active window when that window is
// disposed, even when a later window is made at the same address (a text editor closed in
// one command and a document opened in the next took the keys of every dialog after it).
TEST_F(Windows, KeyboardFocusDoesNotPassToAWindowMadeWhereADisposedOneWas)
{
    WindowRef front = make(kDocumentWindowClass, { 50, 50, 250, 350 });
    ShowWindow(front);
    for (int round = 0; round < 4; ++round) {
        WindowRef editor = nullptr;
        Rect r { 80, 80, 200, 300 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &editor), noErr);
        ShowWindow(editor);
        ASSERT_EQ(SetUserFocusWindow(editor), noErr);
        EXPECT_EQ(GetUserFocusWindow(), editor);
        DisposeWindow(editor);
        WindowRef later = make(kDocumentWindowClass, r);
        ShowWindow(later);
        SelectWindow(front);
        EXPECT_EQ(GetUserFocusWindow(), front) << "round " << round << (later == editor ? " (same address)" : "");
    }
}

// A window shortened after part of it was made invalid is drawn once and is then up to
// date: the part that now lies outside it must not keep an update pending (the event loop
// handed out the same update on every pass, and scripted pauses never ended).
TEST_F(Windows, AnUpdateEndsForAWindowShortenedAfterItWasInvalidated)
{
    WindowRef w = make(kDocumentWindowClass, { 50, 50, 650, 450 });
    ShowWindow(w);
    Rect all { 0, 0, 600, 400 };
    InvalWindowRect(w, &all);
    SizeWindow(w, 400, 300, true);
    ASSERT_TRUE(IsWindowUpdatePending(w));
    BeginUpdate(w);
    EndUpdate(w);
    EXPECT_FALSE(IsWindowUpdatePending(w));
}

OSStatus count_command(EventHandlerCallRef, EventRef, void* data)
{
    ++*static_cast<int*>(data);
    return noErr;
}

// The Qt widget of a window turns window-system input into the toolbox's input.
TEST_F(Windows, QtWidgetInputReachesTheButton)
{
    ASSERT_TRUE(lv::host_available());  // ctest runs with QT_QPA_PLATFORM=offscreen
    lv::input::end_script();            // real input from the widget
    WindowRef w = make(kDocumentWindowClass, { 100, 100, 200, 300 });
    ShowWindow(w);
    EXPECT_TRUE(lv::host_widget_visible(w));
    ControlRef button = nullptr;
    Rect r { 10, 10, 40, 110 };
    CreatePushButtonControl(w, &r, CFSTR("Go"), &button);
    SetControlCommandID(button, FOUR_CHAR_CODE("go  "));
    int commands = 0;
    const EventTypeSpec typeSpec { kEventClassCommand, kEventCommandProcess };
    EventHandlerRef h;
    InstallWindowEventHandler(w, count_command, 1, &typeSpec, &commands, &h);
    ASSERT_TRUE(lv::host_send_mouse(w, lv::HostMouse::Press, { 20, 50 }));
    ASSERT_TRUE(lv::host_send_mouse(w, lv::HostMouse::Release, { 20, 50 }));
    RunCurrentEventLoop(0.05);
    EXPECT_EQ(commands, 1);

    // Key presses arrive with Mac virtual key codes in the key map.
    ASSERT_TRUE(lv::host_send_key(w, true, kVK_Shift, 0));
    RunCurrentEventLoop(0.01);
    KeyMap keys;
    GetKeys(keys);
    auto* bytes = reinterpret_cast<UInt8*>(keys);
    EXPECT_TRUE(bytes[kVK_Shift >> 3] & (1 << (kVK_Shift & 7)));
    lv::host_send_key(w, false, kVK_Shift, 0);
    RunCurrentEventLoop(0.01);
    GetKeys(keys);
    EXPECT_FALSE(bytes[kVK_Shift >> 3] & (1 << (kVK_Shift & 7)));
    lv::input::begin_script();
}

// Control stands for Command: the window system's control character for Control-A must
// reach the event loop as Command-A with its letter, or no menu key equivalent matches.
TEST_F(Windows, ControlLetterArrivesAsCommandKeyWithItsLetter)
{
    ASSERT_TRUE(lv::host_available());
    lv::input::end_script();
    WindowRef w = make(kDocumentWindowClass, { 100, 100, 200, 300 });
    ShowWindow(w);
    struct Case { UInt16 key; char text; UInt16 mods; char expected; };
    const Case cases[] = {
        { kVK_ANSI_A, '\x01', cmdKey, 'a' },
        { kVK_ANSI_S, '\x13', UInt16(cmdKey | shiftKey), 'S' },
        { kVK_ANSI_A, 'a', 0, 'a' },             // plain typing is untouched
        { kVK_ANSI_Period, '.', cmdKey, '.' },
        // The arrows type nothing in the window system; the program reads the Mac's
        // characters for them (a nudge of the selection, Command-arrow the states).
        { kVK_LeftArrow, 0, 0, '\x1c' },
        { kVK_RightArrow, 0, shiftKey, '\x1d' },
        { kVK_UpArrow, 0, 0, '\x1e' },
        { kVK_DownArrow, 0, cmdKey, '\x1f' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.expected));
        // The modifier keys go down first, as on a keyboard.
        if (c.mods & cmdKey)
            lv::host_send_key(w, true, kVK_Command, 0, cmdKey);
        if (c.mods & shiftKey)
            lv::host_send_key(w, true, kVK_Shift, 0, c.mods);
        ASSERT_TRUE(lv::host_send_key(w, true, c.key, c.text, c.mods));
        lv::host_send_key(w, false, c.key, c.text, c.mods);
        EventRecord e {};
        bool got = false;
        for (int i = 0; i < 40 && !got; ++i)
            got = GetNextEvent(keyDownMask, &e) && UInt16((e.message & keyCodeMask) >> 8) == c.key;
        if (c.mods & shiftKey)
            lv::host_send_key(w, false, kVK_Shift, 0, cmdKey);
        if (c.mods & cmdKey)
            lv::host_send_key(w, false, kVK_Command, 0, 0);
        ASSERT_TRUE(got);
        EXPECT_EQ(char(e.message & charCodeMask), c.expected);
        EXPECT_EQ(UInt16((e.message & keyCodeMask) >> 8), c.key);
        EXPECT_EQ(e.modifiers & (cmdKey | shiftKey), c.mods);
        FlushEvents(everyEvent, 0);
    }
    lv::input::begin_script();
}

TEST_F(Windows, StandardControlFacesRenderThroughTheFixedStyle)
{
    ASSERT_TRUE(lv::host_available());
    WindowRef w = make(kDocumentWindowClass, { 100, 100, 160, 220 });
    ControlRef button = nullptr;
    Rect r { 10, 10, 40, 110 };
    CreatePushButtonControl(w, &r, CFSTR("Go"), &button);
    std::vector<UInt32> up, down;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(w, up, width, height));
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(up[0], 0xFFECECECu);  // the window background, as a native ARGB word
    EXPECT_NE(up[std::size_t(25 * width + 60)], 0xFFECECECu);  // inside the button face
    HiliteControl(button, kControlButtonPart);
    ASSERT_TRUE(lv::render_window_pixels(w, down, width, height));
    EXPECT_NE(up, down);  // the pressed face differs
    HideControl(button);
    ASSERT_TRUE(lv::render_window_pixels(w, down, width, height));
    EXPECT_EQ(down[std::size_t(25 * width + 60)], 0xFFECECECu);
}

}

namespace {

struct ConstrainCase {
    const char* name;
    Rect content;     // the window's content before
    UInt32 options;
    HISize minimum;   // its resize limit
    Rect expected;    // the content after
};

}

// The room is (100, 0)-(500, 800); a document window has a 22-point title bar.
TEST_F(Windows, ConstrainWindowToScreenMovesAndWithMayResizeShortens)
{
    const Rect room { 100, 0, 500, 800 };
    const ConstrainCase cases[] = {
        { "fits, moved down below the top", { 50, 10, 250, 310 }, 0, { 0, 0 }, { 122, 10, 322, 310 } },
        { "fits, moved up off the bottom", { 460, 10, 540, 310 }, 0, { 0, 0 }, { 420, 10, 500, 310 } },
        { "too tall, left alone", { 150, 10, 650, 310 }, 0, { 0, 0 }, { 150, 10, 650, 310 } },
        { "too tall, moved to the top", { 150, 10, 650, 310 }, kWindowConstrainMoveRegardlessOfFit, { 0, 0 },
            { 122, 10, 622, 310 } },
        { "too tall, shortened to the room", { 150, 10, 650, 310 },
            kWindowConstrainMayResize | kWindowConstrainMoveRegardlessOfFit, { 0, 0 }, { 122, 10, 500, 310 } },
        { "too wide and tall, both shrink", { 150, -50, 650, 900 },
            kWindowConstrainMayResize | kWindowConstrainMoveRegardlessOfFit, { 0, 0 }, { 122, 0, 500, 800 } },
        { "never below the resize limit", { 150, 10, 650, 310 },
            kWindowConstrainMayResize | kWindowConstrainMoveRegardlessOfFit, { 100, 420 }, { 122, 10, 542, 310 } },
    };
    for (const ConstrainCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRef w = make(kDocumentWindowClass, c.content);
        SetWindowResizeLimits(w, &c.minimum, nullptr);
        Rect structure {};
        ASSERT_EQ(ConstrainWindowToScreen(w, kWindowContentRgn, c.options, &room, &structure), noErr);
        Rect content {};
        GetWindowBounds(w, kWindowContentRgn, &content);
        EXPECT_EQ(content.top, c.expected.top);
        EXPECT_EQ(content.left, c.expected.left);
        EXPECT_EQ(content.bottom, c.expected.bottom);
        EXPECT_EQ(content.right, c.expected.right);
        EXPECT_EQ(structure.top, content.top - 22);
        EXPECT_EQ(structure.bottom, content.bottom);
    }
}

TEST_F(Windows, ConstrainWindowToScreenCalcOnlyChangesNothing)
{
    const Rect room { 100, 0, 500, 800 };
    WindowRef w = make(kDocumentWindowClass, { 150, 10, 650, 310 });
    Rect structure {};
    ASSERT_EQ(ConstrainWindowToScreen(w, kWindowStructureRgn,
                  kWindowConstrainMayResize | kWindowConstrainMoveRegardlessOfFit | kWindowConstrainCalcOnly, &room,
                  &structure),
        noErr);
    EXPECT_EQ(structure.top, 100);
    EXPECT_EQ(structure.bottom, 500);
    Rect content {};
    GetWindowBounds(w, kWindowContentRgn, &content);
    EXPECT_EQ(content.top, 150);
    EXPECT_EQ(content.bottom, 650);
}

// A sheet's frame, its title bar included, starts below its parent's bars, centred across
// the parent: it never covers the parent's title or menu bar.
TEST_F(Windows, ASheetOpensCentredBelowItsParentsBars)
{
    WindowRef parent = make(kDocumentWindowClass, Rect { 100, 50, 700, 850 });
    WindowRef sheet = make(kMovableModalWindowClass, Rect { 0, 0, 200, 400 });
    ASSERT_EQ(ShowSheetWindow(sheet, parent), noErr);
    Rect parentContent {}, parentTitle {}, sheetFrame {}, sheetContent {};
    GetWindowBounds(parent, kWindowContentRgn, &parentContent);
    GetWindowBounds(parent, kWindowTitleBarRgn, &parentTitle);
    GetWindowBounds(sheet, kWindowStructureRgn, &sheetFrame);
    GetWindowBounds(sheet, kWindowContentRgn, &sheetContent);
    EXPECT_EQ(sheetFrame.top, parentContent.top);
    EXPECT_GE(sheetFrame.top, parentTitle.bottom);
    EXPECT_GT(sheetContent.top, sheetFrame.top) << "the sheet's own title bar";
    EXPECT_EQ(sheetContent.right - sheetContent.left, 400);
    EXPECT_EQ(sheetContent.bottom - sheetContent.top, 200);
    EXPECT_EQ((sheetContent.left - parentContent.left) - (parentContent.right - sheetContent.right), 0) << "centred";
    WindowRef parentOf = nullptr;
    GetSheetWindowParent(sheet, &parentOf);
    EXPECT_EQ(parentOf, parent);
    HideSheetWindow(sheet);
}

namespace {

OSStatus record_text_input(EventHandlerCallRef, EventRef e, void* data)
{
    UInt32 size = 0;
    if (GetEventParameter(e, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr) != noErr)
        return eventNotHandledErr;
    std::u16string text(size / sizeof(UniChar), u'\0');
    GetEventParameter(e, kEventParamTextInputSendText, typeUnicodeText, nullptr, size, nullptr, text.data());
    static_cast<std::vector<std::u16string>*>(data)->push_back(text);
    return noErr;
}

}

// Whatever the keyboard layout or an input method types reaches the window's text input
// whole: characters beyond Latin-1 and Mac Roman, a Latin-1 letter as itself, and a
// commit of several characters. The classic character code is the Mac Roman one, or 0.
TEST_F(Windows, TypedTextOfAnyCharacterReachesTheTextInput)
{
    ASSERT_TRUE(lv::host_available());
    lv::input::end_script();
    WindowRef w = make(kDocumentWindowClass, { 100, 100, 200, 300 });
    ShowWindow(w);
    SelectWindow(w);
    std::vector<std::u16string> got;
    const EventTypeSpec typeSpec { kEventClassTextInput, kEventTextInputUnicodeForKeyEvent };
    EventHandlerRef h;
    InstallWindowEventHandler(w, record_text_input, 1, &typeSpec, &got, &h);
    struct Case {
        const char* what;
        std::u16string text;
        bool inputMethod;
        UInt8 charCode;
    };
    const Case cases[] = {
        { "plain letter", u"a", false, 'a' },
        { "e acute (Latin-1 0xE9, Mac Roman 0x8E)", u"\u00E9", false, 0x8E },
        { "euro (Mac Roman only)", u"\u20AC", false, 0xDB },
        { "g with breve", u"\u011F", false, 0 },
        { "an input method's commit", u"\u6F22\u5B57", true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        if (c.inputMethod) {
            ASSERT_TRUE(lv::host_send_input_method_commit(w, c.text));
        } else {
            ASSERT_TRUE(lv::host_send_key_text(w, true, kVK_ANSI_A, c.text));
            lv::host_send_key_text(w, false, kVK_ANSI_A, c.text);
        }
        EventRecord e {};
        ASSERT_TRUE(EventAvail(keyDownMask, &e));
        EXPECT_EQ(UInt8(e.message & charCodeMask), c.charCode);
        RunCurrentEventLoop(0.05);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0] == c.text);
        FlushEvents(everyEvent, 0);
    }
    RemoveEventHandler(h);

    // A text field with the keyboard takes the whole commit, and Delete takes back one
    // character.
    ControlRef field = nullptr;
    const Rect fieldBounds { 10, 10, 30, 150 };
    ASSERT_EQ(CreateEditUnicodeTextControl(w, &fieldBounds, CFSTR("ab"), false, nullptr, &field), noErr);
    SetKeyboardFocus(w, field, kControlFocusNextPart);
    // Not drawn: the window system's font machinery is not this test's (drawing text here
    // leaves Qt holding fontconfig's caches when the fonts layer finishes them at exit).
    HIViewSetVisible(field, false);
    ASSERT_TRUE(lv::host_send_input_method_commit(w, u"\u6F22\u5B57"));
    RunCurrentEventLoop(0.05);
    ASSERT_TRUE(lv::host_send_key_text(w, true, kVK_ANSI_A, u"\u011F"));
    lv::host_send_key_text(w, false, kVK_ANSI_A, u"\u011F");
    RunCurrentEventLoop(0.05);
    CFStringRef typed = nullptr;
    ASSERT_EQ(GetControlData(field, 0, FOUR_CHAR_CODE("cfst"), sizeof typed, &typed, nullptr), noErr);
    EXPECT_TRUE(lv::cfstring_utf16(typed) == u"ab\u6F22\u5B57\u011F");
    CFRelease(typed);
    lv::input::begin_script();
}

// A window docked along the top reserves its band: the positioning bounds start below it
// whether or not the desktop's work area already leaves the band out, and the usable area
// the docked window itself measures against still holds the band.
TEST_F(Windows, AReservedTopBandKeepsThePositioningBoundsBelowIt)
{
    const Rect screen { 0, 0, 800, 1280 };
    WindowRef band = make(kFloatingWindowClass, { 40, 0, 97, 1280 }, kWindowNoAttributes);
    Rect s { 0, 0, 57, 1280 };  // docked at the top of the screen
    SetWindowBounds(band, kWindowStructureRgn, &s);
    GetWindowBounds(band, kWindowStructureRgn, &s);
    ASSERT_EQ(s.top, 0);
    struct Case {
        const char* what;
        bool reserved, shown;
        SInt16 down;        // the band's window moved this far below the top
        SInt16 desktopTop;  // the work area's top as the desktop reports it
        SInt16 usableTop, positioningTop;
    };
    const Case cases[] = {
        { "no band", false, true, 0, 0, 0, 0 },
        { "reserved, before the desktop answers", true, true, 0, 0, 0, s.bottom },
        { "reserved, the desktop leaves the band out", true, true, 0, s.bottom, s.top, s.bottom },
        { "reserved, moved away from the top", true, true, 300, 0, 0, 0 },
        { "reserved under a taller panel", true, true, 0, SInt16(s.bottom + 30), SInt16(s.bottom + 30),
            SInt16(s.bottom + 30) },
        { "reserved but hidden", true, false, 0, 0, 0, 0 },
        { "given back", false, true, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::set_screens({ screen }, { Rect { c.desktopTop, 0, 800, 1280 } });
        c.shown ? ShowWindow(band) : HideWindow(band);
        Rect placed = s;
        OffsetRect(&placed, 0, c.down);
        SetWindowBounds(band, kWindowStructureRgn, &placed);
        lv::reserve_top_band(band, c.reserved);
        EXPECT_EQ(lv::screen_work_rects().front().top, c.usableTop);
        Rect area {};
        ASSERT_EQ(GetAvailableWindowPositioningBounds(GetMainDevice(), &area), noErr);
        EXPECT_EQ(area.top, c.positioningTop);
        EXPECT_EQ(area.bottom, 800);
        // A window maximised (zoomed out) fills the bounds, below the band.
        WindowRef doc = make(kDocumentWindowClass, { 300, 100, 400, 400 });
        ShowWindow(doc);
        ZoomWindow(doc, inZoomOut, false);
        Rect zoomed {};
        GetWindowBounds(doc, kWindowStructureRgn, &zoomed);
        EXPECT_EQ(zoomed.top, c.positioningTop);
        HideWindow(doc);
    }
    lv::reserve_top_band(band, false);
    lv::set_screens({}, {});
}
