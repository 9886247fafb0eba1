#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tracking : ::testing::Test {
    WindowRef window = nullptr;
    void SetUp() override
    {
        lv::input::begin_script();
        Rect r { 100, 200, 300, 500 };
        CreateNewWindow(kDocumentWindowClass, 0, &r, &window);
        ShowWindow(window);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        lv::input::end_script();
    }
};

TEST_F(Tracking, LoopSeesMovesTimeOutAndRelease)
{
    lv::input::mouse_down({ 150, 250 });
    lv::input::mouse_move({ 160, 260 });
    lv::input::pause(0.5);
    lv::input::mouse_move({ 170, 280 });
    lv::input::mouse_up({ 171, 281 });
    // The mouse-down itself is taken by the code that starts the loop.
    EventRecord down;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &down, 0, nullptr));
    EXPECT_EQ(down.what, mouseDown);

    struct Step {
        MouseTrackingResult result;
        Point local;
    };
    std::vector<Step> steps;
    double start = lv::input::now();
    for (;;) {
        Point pt;
        MouseTrackingResult result;
        UInt32 mods = 0;
        ASSERT_EQ(TrackMouseLocationWithOptions(GetWindowPort(window), 0, 0.2, &pt, &mods, &result), noErr);
        steps.push_back({ result, pt });
        if (result == kMouseTrackingMouseUp)
            break;
    }
    // Window-local points: the content's top-left is (v 100, h 200).
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].result, kMouseTrackingMouseDragged);
    EXPECT_EQ(steps[0].local.h, 60);
    EXPECT_EQ(steps[0].local.v, 60);
    EXPECT_EQ(steps[1].result, kMouseTrackingTimedOut);
    EXPECT_EQ(steps[2].result, kMouseTrackingTimedOut);
    EXPECT_EQ(steps[3].result, kMouseTrackingMouseDragged);
    EXPECT_EQ(steps[4].result, kMouseTrackingMouseUp);
    EXPECT_EQ(steps[4].local.h, 81);
    EXPECT_EQ(steps[4].local.v, 71);
    EXPECT_NEAR(lv::input::now() - start, 0.5, 1e-9);
}

TEST_F(Tracking, EscapeCancelsAndScriptEndReleases)
{
    lv::input::mouse_down({ 150, 250 });
    lv::input::key_down(kVK_Escape, 27);
    EventRecord e;
    WaitNextEvent(mDownMask, &e, 0, nullptr);
    Point pt;
    MouseTrackingResult result;
    TrackMouseLocation(nullptr, &pt, &result);
    EXPECT_EQ(result, kMouseTrackingUserCancelled);
    EXPECT_TRUE(StillDown() == false);  // the script has run out
    TrackMouseLocation(nullptr, &pt, &result);
    EXPECT_EQ(result, kMouseTrackingMouseUp);
    EXPECT_EQ(pt.h, 250);  // global without a port
}

TEST_F(Tracking, StillDownButtonAndWaitMouseMoved)
{
    lv::input::mouse_down({ 10, 10 });
    lv::input::mouse_move({ 11, 11 });
    lv::input::mouse_move({ 14, 10 });
    lv::input::mouse_up({ 14, 10 });
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    EXPECT_TRUE(Button());
    EXPECT_TRUE(StillDown());
    EXPECT_TRUE(WaitMouseMoved({ 10, 10 }));  // (14, 10) is more than 2 pixels away
    EXPECT_FALSE(StillDown());                // the release is waiting
    EXPECT_TRUE(Button());
    EXPECT_FALSE(WaitMouseUp());
    EXPECT_FALSE(Button());

    lv::input::mouse_down({ 20, 20 });
    lv::input::mouse_move({ 21, 22 });
    lv::input::mouse_up({ 21, 22 });
    WaitNextEvent(mDownMask, &e, 0, nullptr);
    EXPECT_FALSE(WaitMouseMoved({ 20, 20 }));  // released within 2 pixels
}

TEST_F(Tracking, KeyMapAndModifiers)
{
    lv::input::key_down(kVK_RightShift);
    lv::input::key_down(kVK_Command);
    lv::input::key_down(kVK_ANSI_H, 'h');
    EventRecord e;
    int keys = 0;
    while (WaitNextEvent(keyDownMask, &e, 0, nullptr))
        ++keys;
    EXPECT_EQ(keys, 3);
    KeyMap map;
    GetKeys(map);
    auto* bytes = reinterpret_cast<const UInt8*>(map);
    auto down = [&](int k) { return (bytes[k >> 3] >> (k & 7)) & 1; };
    EXPECT_TRUE(down(kVK_Shift));  // either shift key reports code 56
    EXPECT_TRUE(down(kVK_Command));
    EXPECT_TRUE(down(kVK_ANSI_H));
    EXPECT_FALSE(down(kVK_Option));
    EXPECT_EQ(GetCurrentKeyModifiers(), UInt32(shiftKey | cmdKey));
    lv::input::key_up(kVK_RightShift);
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) { }
    GetKeys(map);
    EXPECT_FALSE(down(kVK_Shift));
    EXPECT_EQ(GetCurrentKeyModifiers(), UInt32(cmdKey));
}

// The window system gave the Control key's release to a file dialog: the program saw
// Command go down and never come up. The keys held are what its next events say, or
// every letter typed after the dialog would be taken as a command.
TEST_F(Tracking, AModifierReleasedInAnotherWindowIsNotHeldAfterwards)
{
    KeyMap map;
    auto* bytes = reinterpret_cast<const UInt8*>(map);
    auto down = [&](int k) { return (bytes[k >> 3] >> (k & 7)) & 1; };
    EventRecord e;
    lv::input::push_key(true, kVK_Command, 0, cmdKey);
    lv::input::push_key(true, kVK_ANSI_S, 's', cmdKey);
    ASSERT_TRUE(WaitNextEvent(keyDownMask, &e, 0, nullptr));
    ASSERT_TRUE(WaitNextEvent(keyDownMask, &e, 0, nullptr));
    EXPECT_TRUE(e.modifiers & cmdKey) << "Command-S is a command";
    FlushEvents(everyEvent, 0);
    // A full stop typed after the dialog is no Command-period.
    lv::input::push_key(true, kVK_ANSI_Period, '.', 0);
    EXPECT_FALSE(CheckEventQueueForUserCancel());
    ASSERT_TRUE(WaitNextEvent(keyDownMask, &e, 0, nullptr));
    EXPECT_EQ(char(e.message & charCodeMask), '.');
    EXPECT_FALSE(e.modifiers & cmdKey);
    EXPECT_EQ(GetCurrentKeyModifiers(), 0u);
    GetKeys(map);
    EXPECT_FALSE(down(kVK_Command));
    // Held again, as a click with Shift says.
    lv::input::push_mouse_down({ 20, 20 }, shiftKey);
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    EXPECT_TRUE(e.modifiers & shiftKey);
    EXPECT_EQ(GetCurrentKeyModifiers(), UInt32(shiftKey));
    GetKeys(map);
    EXPECT_TRUE(down(kVK_Shift));
    lv::input::push_mouse_up({ 20, 20 }, 0);
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) { }
    EXPECT_EQ(GetCurrentKeyModifiers(), 0u);
}

TEST_F(Tracking, EventRecordsAndUpdates)
{
    // The fixture's window was activated when shown; a second window takes over.
    EventRecord a;
    while (WaitNextEvent(activMask, &a, 0, nullptr)) { }
    WindowRef other = nullptr;
    Rect ro { 300, 300, 400, 400 };
    CreateNewWindow(kDocumentWindowClass, 0, &ro, &other);
    ShowWindow(other);
    ASSERT_TRUE(EventAvail(activMask, &a));
    ASSERT_TRUE(WaitNextEvent(everyEvent, &a, 0, nullptr));
    EXPECT_EQ(a.what, activateEvt);
    EXPECT_EQ(lv::window_from_event_message(a.message), window);
    EXPECT_FALSE(a.modifiers & activeFlag);
    ASSERT_TRUE(WaitNextEvent(everyEvent, &a, 0, nullptr));
    EXPECT_EQ(lv::window_from_event_message(a.message), other);
    EXPECT_TRUE(a.modifiers & activeFlag);
    DisposeWindow(other);
    while (WaitNextEvent(activMask, &a, 0, nullptr)) { }

    Rect all { 0, 0, 200, 300 };
    ValidWindowRect(window, &all);
    lv::input::key_down(kVK_ANSI_A, 'a');
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(e.what, keyDown);
    EXPECT_EQ(e.message & charCodeMask, UInt32('a'));
    EXPECT_EQ((e.message & keyCodeMask) >> 8, UInt32(kVK_ANSI_A));
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 30, nullptr));
    EXPECT_EQ(e.what, nullEvent);
    Rect r { 0, 0, 10, 10 };
    InvalWindowRect(window, &r);
    ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(e.what, updateEvt);
    EXPECT_EQ(lv::window_from_event_message(e.message), window);
}

}

namespace {

// A release flushed from the queue has still happened: the button is up, and a tracking
// loop started after the flush ends at once instead of dragging on with the next moves.
TEST_F(Tracking, AFlushedReleaseStillLetsGoOfTheButton)
{
    lv::input::mouse_down({ 150, 250 });
    lv::input::mouse_up({ 150, 250 });
    lv::input::key_down(kVK_Shift);
    lv::input::mouse_move({ 170, 290 });
    lv::input::pause(0.5);
    lv::input::mouse_up({ 180, 300 }); // after the pause: not happened yet, so it stays
    EventRecord down;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &down, 0, nullptr));
    ASSERT_TRUE(Button());
    FlushEvents(mUpMask | keyDownMask, 0);
    EXPECT_FALSE(Button());
    EXPECT_FALSE(StillDown());
    EXPECT_TRUE(GetCurrentKeyModifiers() & shiftKey) << "a flushed key press still holds the key";
    Point at {};
    MouseTrackingResult result = kMouseTrackingTimedOut;
    ASSERT_EQ(TrackMouseLocationWithOptions(GetWindowPort(window), 0, 0.001, &at, nullptr, &result), noErr);
    EXPECT_EQ(result, kMouseTrackingMouseMoved) << "a move without the button, not a drag";
    EXPECT_EQ(lv::input::pending(), 2u) << "the pause and the release after it";
}

}
