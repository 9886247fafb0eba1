/*
 * Exercises the Carbon event layer and the classic Event Manager calls together, driven by
 * scripted input and a scripted clock instead of a real user. The early tests build events by hand
 * and check parameters, handler chains, propagation, the main queue, loop timers and commands; the
 * later ones script keys and clicks and check what WaitNextEvent, ReceiveNextEvent and the
 * installed handlers then see. Handlers report through the data pointer given at installation,
 * usually a log that is a local of the test, so a handler must not be reached after its test has
 * returned. Script calls have to come between begin_script and end_script, which the shared
 * fixture provides.
 */
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Base of nearly every test here; the aliases further down only give the tests other suite names.
struct Scripted : ::testing::Test {
    void SetUp() override { lv::input::begin_script(); }
    void TearDown() override
    {
        // Some tests leave events queued on purpose, such as the kind 1 event in the queue test.
        // The main queue is shared by the tests, so it is emptied here before the script ends.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
};

using EventParameters = Scripted;

// Checks that a parameter comes back with its own type and size, and which type requests are
// converted or refused.
TEST_F(EventParameters, TypedRoundTripAndSizes)
{
    EventRef e = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e), noErr);
    HICommand cmd {};
    cmd.commandID = FOUR_CHAR_CODE("abcd");
    cmd.menu.menuItemIndex = 3;
    ASSERT_EQ(SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd), noErr);
    UInt32 size = 0;
    EventParamType type = 0;
    // With the wildcard type, no buffer and a size of 0, the call only reports the stored type and
    // size; a caller can use this to size a buffer first.
    ASSERT_EQ(GetEventParameter(e, kEventParamDirectObject, typeWildCard, &type, 0, &size, nullptr), noErr);
    // The stored size is the sizeof passed when setting, so HICommand itself must be 14 bytes.
    // That is not a multiple of four, so padding the struct to a four-byte boundary would break
    // this.
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(type, typeHICommand);
    HICommand back {};
    ASSERT_EQ(GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof back, nullptr, &back), noErr);
    EXPECT_EQ(back.commandID, cmd.commandID);
    EXPECT_EQ(back.menu.menuItemIndex, 3);

    // An absent parameter answers the error and leaves the caller's default alone.
    Boolean flag = true;
    // The flag starts as true so that a call which cleared the output on failure would show up in
    // the check after it.
    EXPECT_EQ(GetEventParameter(e, FOUR_CHAR_CODE("cfev"), typeBoolean, nullptr, 1, nullptr, &flag), eventParameterNotFoundErr);
    EXPECT_TRUE(flag);
    // Another type of another size is not coerced.
    EXPECT_EQ(GetEventParameter(e, kEventParamDirectObject, typeHIRect, nullptr, 16, nullptr, nullptr), errAECoercionFail);

    // Asking for a float point as a QuickDraw point is a conversion that does work, and it rounds
    // down: 10.7 becomes 10 and -3.2 becomes -4. Cutting off the fraction would give -3, which is
    // why one coordinate is negative.
    HIPoint hp { 10.7f, -3.2f };
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof hp, &hp);
    Point qp {};
    ASSERT_EQ(GetEventParameter(e, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof qp, nullptr, &qp), noErr);
    EXPECT_EQ(qp.h, 10);
    EXPECT_EQ(qp.v, -4);
    ReleaseEvent(e);
}

// Order of handler calls, shared by the handlers below through their data pointer.
struct Trace {
    std::vector<std::string> calls;
};

OSStatus first(EventHandlerCallRef call, EventRef e, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("first");
    return eventNotHandledErr;
}

// Wraps the rest of the chain: the two entries it logs bracket whatever the later handlers log, so
// the trace shows that they ran inside this call and not after it.
OSStatus second(EventHandlerCallRef call, EventRef e, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("second>");
    OSStatus r = CallNextEventHandler(call, e);
    static_cast<Trace*>(data)->calls.push_back("second<");
    // An answer of noErr from the rest of the chain is turned into not handled, so the sender
    // hears not handled although a later handler took the event. Other results go through
    // unchanged.
    return r == noErr ? eventNotHandledErr : r;  // passes on after the next one ran
}

OSStatus third(EventHandlerCallRef call, EventRef e, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("third");
    return eventNotHandledErr;
}

OSStatus handled(EventHandlerCallRef, EventRef, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("handled");
    return noErr;
}

// Installs four handlers on one target and reads the order of the calls from the trace, first with
// the whole chain and then with one handler removed.
TEST_F(EventParameters, HandlerChainOrderAndPassingOn)
{
    Trace t;
    WindowRef w = nullptr;
    Rect r { 50, 50, 150, 250 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &w), noErr);
    // An event class of the test's own, so the window's standard handler, which is installed too,
    // has no part in the result.
    const EventTypeSpec typeSpec { FOUR_CHAR_CODE("test"), 1 };
    EventHandlerRef h1, h2, h3, h4;
    InstallEventHandler(GetWindowEventTarget(w), handled, 1, &typeSpec, &t, &h1);
    InstallEventHandler(GetWindowEventTarget(w), first, 1, &typeSpec, &t, &h2);
    InstallEventHandler(GetWindowEventTarget(w), second, 1, &typeSpec, &t, &h3);
    InstallEventHandler(GetWindowEventTarget(w), third, 1, &typeSpec, &t, &h4);
    EventRef e = nullptr;
    CreateEvent(nullptr, typeSpec.eventClass, typeSpec.eventKind, 0, 0, &e);
    // Newest first; 'third' passes on by answering not handled; 'second' calls next itself,
    // so nothing after it runs twice even though it answers not handled.
    EXPECT_EQ(SendEventToEventTarget(e, GetWindowEventTarget(w)), eventNotHandledErr);
    EXPECT_EQ(t.calls, (std::vector<std::string> { "third", "second>", "first", "handled", "second<" }));

    // Removing a handler takes it out of the chain.
    t.calls.clear();
    // Without the wrapper nothing hides the answer of the last handler, so the same event, sent
    // again, now returns noErr.
    RemoveEventHandler(h3);
    EXPECT_EQ(SendEventToEventTarget(e, GetWindowEventTarget(w)), noErr);
    EXPECT_EQ(t.calls, (std::vector<std::string> { "third", "first", "handled" }));
    ReleaseEvent(e);
    DisposeWindow(w);
}

// Puts one handler at each level. The view's and the window's both decline, so the event climbs
// until the application's handler takes it.
TEST_F(EventParameters, UnhandledEventsPropagateFromViewToWindowToApplication)
{
    Trace t;
    WindowRef w = nullptr;
    Rect r { 50, 50, 150, 250 };
    CreateNewWindow(kDocumentWindowClass, 0, &r, &w);
    ControlRef pane = nullptr;
    Rect pr { 10, 10, 40, 40 };
    CreateUserPaneControl(w, &pr, 0, &pane);
    const EventTypeSpec typeSpec { FOUR_CHAR_CODE("test"), 2 };
    EventHandlerRef hv, hw, ha;
    InstallControlEventHandler(pane, third, 1, &typeSpec, &t, &hv);
    InstallWindowEventHandler(w, first, 1, &typeSpec, &t, &hw);
    InstallApplicationEventHandler(handled, 1, &typeSpec, &t, &ha);
    EventRef e = nullptr;
    CreateEvent(nullptr, typeSpec.eventClass, typeSpec.eventKind, 0, 0, &e);
    EXPECT_EQ(SendEventToEventTarget(e, GetControlEventTarget(pane)), noErr);
    EXPECT_EQ(t.calls, (std::vector<std::string> { "third", "first", "handled" }));
    t.calls.clear();
    // The option stops the climb at the first target: only the view's handler runs, and its not
    // handled answer goes straight back to the sender.
    EXPECT_EQ(SendEventToEventTargetWithOptions(e, GetControlEventTarget(pane), kEventTargetDontPropagate), eventNotHandledErr);
    EXPECT_EQ(t.calls, (std::vector<std::string> { "third" }));
    // The application target outlives this test, while the handler's data points to the local
    // trace. Left installed, it would write to a dead stack frame at the next matching event.
    RemoveEventHandler(ha);
    ReleaseEvent(e);
    DisposeWindow(w);
}

// Follows the reference counts of two events through posting, releasing and receiving, then waits
// for a type that is no longer queued.
TEST_F(EventParameters, QueueRetainsPostedEventsAndReceiveFilters)
{
    EventRef a = nullptr, b = nullptr;
    CreateEvent(nullptr, FOUR_CHAR_CODE("test"), 1, 0, 0, &a);
    CreateEvent(nullptr, FOUR_CHAR_CODE("test"), 2, 0, 0, &b);
    ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), a, kEventPriorityStandard), noErr);
    // An event can be in the queue only once, so the second post is refused, and it must not add a
    // reference either: the count checked below is still 2.
    EXPECT_EQ(PostEventToQueue(GetMainEventQueue(), a, kEventPriorityStandard), eventAlreadyPostedErr);
    ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), b, kEventPriorityStandard), noErr);
    // One reference belongs to the creator and one to the queue. The two releases that follow give
    // up the creator's, and the queue alone keeps the events alive.
    EXPECT_EQ(GetEventRetainCount(a), 2u);
    ReleaseEvent(a);
    ReleaseEvent(b);

    const EventTypeSpec want { FOUR_CHAR_CODE("test"), 2 };
    EventRef got = nullptr;
    // The filter passes over the kind 1 event, which was posted first. Passing true takes the
    // match off the queue, and its reference moves to the caller, who has to release it.
    ASSERT_EQ(ReceiveNextEvent(1, &want, kEventDurationNoWait, true, &got), noErr);
    EXPECT_EQ(got, b);
    EXPECT_EQ(GetEventKind(got), 2u);
    ReleaseEvent(got);
    EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 1u);

    // Nothing of that type: the wait runs out on the event clock.
    double before = GetCurrentEventTime();
    EXPECT_EQ(ReceiveNextEvent(1, &want, 0.5, true, &got), eventLoopTimedOutErr);
    // The tolerance is far finer than a real sleep could meet: the wait has to move the event
    // clock by exactly the timeout.
    EXPECT_NEAR(GetCurrentEventTime() - before, 0.5, 1e-9);
}

// State of one timer: the times at which it fired, its reference, and the number of firings after
// which it removes itself, where 0 means that it goes on.
struct TimerLog {
    std::vector<double> fired;
    EventLoopTimerRef self = nullptr;
    int stopAfter = 0;
};

// Logs the firing first and compares after, so stopAfter counts the current call: with 3, the
// third call removes the timer from inside its own callback.
void on_timer(EventLoopTimerRef t, void* data)
{
    auto* log = static_cast<TimerLog*>(data);
    log->fired.push_back(GetCurrentEventTime());
    if (log->stopAfter && int(log->fired.size()) == log->stopAfter)
        RemoveEventLoopTimer(t);
}

TEST_F(EventParameters, LoopTimersFireOnTheEventClock)
{
    TimerLog log;
    log.stopAfter = 3;
    double start = GetCurrentEventTime();
    // First delay 0.25, then an interval of 0.1, so the timer fires at 0.25, 0.35 and 0.45
    // seconds. The loop runs for a full second, long enough for further firings if the removal in
    // the callback had no effect.
    ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0.25, 0.1, on_timer, &log, &log.self), noErr);
    EXPECT_EQ(RunCurrentEventLoop(1.0), eventLoopTimedOutErr);
    ASSERT_EQ(log.fired.size(), 3u);
    EXPECT_NEAR(log.fired[0] - start, 0.25, 1e-9);
    EXPECT_NEAR(log.fired[2] - start, 0.45, 1e-9);
    EXPECT_EQ(RemoveEventLoopTimer(log.self), paramErr);  // already gone
}

// Notes the command's ID and declines the event, so that the standard application handler still
// gets it. The command starts zeroed, so a missing parameter would be noted as 0.
OSStatus quit_on_command(EventHandlerCallRef, EventRef e, void* data)
{
    HICommand cmd {};
    GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
    *static_cast<UInt32*>(data) = cmd.commandID;
    return eventNotHandledErr;
}

// Follows a quit command from the handler to the Apple event queue and on to the program's event
// loop.
TEST_F(EventParameters, ProcessHICommandReachesTheApplicationAndQuitBecomesAQuitAppleEvent)
{
    // Apple events are kept outside the fixture's event queue, so this test empties them itself,
    // before it starts and again at its end.
    lv::reset_apple_events();
    UInt32 seen = 0;
    const EventTypeSpec typeSpec { kEventClassCommand, kEventCommandProcess };
    EventHandlerRef h;
    InstallApplicationEventHandler(quit_on_command, 1, &typeSpec, &seen, &h);
    HICommand cmd {};
    cmd.commandID = kHICommandQuit;
    EXPECT_EQ(ProcessHICommand(&cmd), noErr);  // the standard application handler takes it
    EXPECT_EQ(seen, kHICommandQuit);
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    // This only looks at the front Apple event; the WaitNextEvent call below still has to find it
    // and report it.
    ASSERT_TRUE(lv::front_apple_event(&eventClass, &eventID)) << "the quit handler decides";
    EXPECT_EQ(eventClass, kCoreEventClass);
    EXPECT_EQ(eventID, kAEQuitApplication);
    EventRecord record {};
    EXPECT_TRUE(WaitNextEvent(everyEvent, &record, 0, nullptr));
    EXPECT_EQ(record.what, kHighLevelEvent) << "the event loop sees it";
    // A packed field may be misaligned, and EXPECT_EQ takes its arguments by reference, which
    // cannot bind to such a field.
    const UInt32 message = record.message; // the record is packed: compare a copy
    EXPECT_EQ(message, kCoreEventClass);
    EXPECT_EQ(RunCurrentEventLoop(0.05), eventLoopTimedOutErr) << "a later modal loop still runs";
    RemoveEventHandler(h);
    lv::reset_apple_events();
}

}

namespace {

// The data pointer is the window itself, so the handler disposes of the very target whose chain is
// running.
OSStatus dispose_and_pass(EventHandlerCallRef, EventRef, void* window)
{
    DisposeWindow(static_cast<WindowRef>(window));
    return eventNotHandledErr;  // nothing of the disposed window may run after this
}

// Uses a plain TEST, so it begins and ends its own script. The event is sent directly and not
// posted, which leaves nothing in the queue to flush.
TEST(EventDispatch, HandlerDisposingItsTargetEndsTheChain)
{
    lv::input::begin_script();
    WindowRef w = nullptr;
    Rect r { 50, 50, 150, 250 };
    CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &w);
    const EventTypeSpec typeSpec { kEventClassWindow, kEventWindowClose };
    InstallWindowEventHandler(w, dispose_and_pass, 1, &typeSpec, w, nullptr);
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, 0, 0, &e);
    // The close event names its window in the direct object, where a handler looks for the window
    // to close.
    SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof w, &w);
    // The standard handler would dispose of the window a second time.
    EXPECT_EQ(SendEventToEventTarget(e, GetWindowEventTarget(w)), noErr);
    // The variable still holds the old pointer; the call has to recognise that it no longer names
    // a window.
    EXPECT_FALSE(IsValidWindowPtr(w));
    ReleaseEvent(e);
    lv::input::end_script();
}

}

namespace {

using UserCancel = Scripted;

// The check has to look at input without consuming it, and must count only input that is due by
// now on the script's clock.
TEST_F(UserCancel, CancelKeysInPendingInputAreSeenAndLeftInPlace)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*script)();
        bool cancel;
    };
    const Case cases[] = {
        { "nothing pending", [] {}, false },
        { "Escape", [] { lv::input::key_down(kVK_Escape, 0x1B); }, true },
        { "a period alone", [] { lv::input::key_down(kVK_ANSI_Period, '.'); }, false },
        { "Command-period", [] {
             lv::input::key_down(kVK_Command);
             lv::input::key_down(kVK_ANSI_Period, '.');
         }, true },
        { "Command released before the period", [] {
             lv::input::key_down(kVK_Command);
             lv::input::key_up(kVK_Command);
             lv::input::key_down(kVK_ANSI_Period, '.');
         }, false },
        { "Escape after a pause has not happened yet", [] {
             // The pause places the key one second ahead on the script's clock. It is already
             // pending, but not yet due, so it must not cancel.
             lv::input::pause(1);
             lv::input::key_down(kVK_Escape, 0x1B);
         }, false },
    };
    for (const Case& c : cases) {
        // Input stays pending after a check, so each case needs a fresh script: an Escape left
        // from one case would turn the period alone into a cancel.
        lv::input::begin_script();
        c.script();
        std::size_t pending = lv::input::pending();
        EXPECT_EQ(bool(CheckEventQueueForUserCancel()), c.cancel) << c.what;
        // The second call must give the same answer, which it could not if the first had removed
        // the key.
        EXPECT_EQ(bool(CheckEventQueueForUserCancel()), c.cancel) << c.what << ", asked again";
        EXPECT_EQ(lv::input::pending(), pending) << c.what;
    }
}

TEST_F(UserCancel, SetMouseMovesTheMouseWithoutAnEvent)
{
    // Point lists the vertical coordinate first, so this is v 40 and h 30. The two differ so that
    // a swap would be noticed.
    lv::input::set_mouse(Point { 40, 30 });
    Point p {};
    GetGlobalMouse(&p);
    EXPECT_EQ(p.v, 40);
    EXPECT_EQ(p.h, 30);
    EXPECT_EQ(lv::input::pending(), 0u);
}

}

namespace {

using ClickCounts = Scripted;

// Presses count as one click while each follows the release before it within the
// double-click time and close to where the click began; the count comes with the mouse
// records (in their message) and with the Carbon mouse events alike.
TEST_F(ClickCounts, PressesWithinTimeAndDistanceCountUp)
{
    // GetDblTime answers in ticks of a sixtieth of a second, while the script's pauses are in
    // seconds.
    const double dbl = GetDblTime() / 60.0;
    // One press and its release. The pause is in seconds and counts from the release before it;
    // the expected click count applies to both the press and the release.
    struct Press {
        double pauseBefore;
        Point at;
        UInt32 expected;
        // Left empty, the button comes up where it went down. The drag case goes down at h 50 and
        // comes up at h 90, and the quick press that follows at h 50 must start again from 1.
        std::optional<Point> releasedAt = std::nullopt;  // where a drag ends
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        { "one click", { { 0, { 50, 50 }, 1 } } },
        { "a double-click", { { 0, { 50, 50 }, 1 }, { dbl / 2, { 50, 50 }, 2 } } },
        { "a triple-click", { { 0, { 50, 50 }, 1 }, { 0.05, { 51, 49 }, 2 }, { 0.05, { 52, 50 }, 3 } } },
        { "too slow", { { 0, { 50, 50 }, 1 }, { dbl + 0.1, { 50, 50 }, 1 } } },
        { "too far", { { 0, { 50, 50 }, 1 }, { 0.05, { 50, 60 }, 1 } } },
        { "after a drag", { { 0, { 50, 50 }, 1, Point { 50, 90 } }, { 0.05, { 50, 50 }, 1 } } },
        { "a new click after a double", { { 0, { 50, 50 }, 1 }, { 0.05, { 50, 50 }, 2 }, { dbl + 0.1, { 50, 50 }, 1 },
                                            { 0.05, { 50, 50 }, 2 } } },
    };
    for (const Case& c : cases) {
        // Every case is played twice from a new script, read once as classic event records and
        // once as Carbon events, and both must report the same counts.
        for (bool carbon : { false, true }) {
            lv::input::begin_script();
            for (const Press& p : c.presses) {
                if (p.pauseBefore > 0)
                    lv::input::pause(p.pauseBefore);
                lv::input::mouse_down(p.at);
                lv::input::mouse_up(p.releasedAt.value_or(p.at));
            }
            for (std::size_t i = 0; i < c.presses.size(); ++i) {
                // Counts start at 0, which no case expects, so a count that was never delivered
                // fails the comparison.
                UInt32 down = 0, up = 0;
                if (carbon) {
                    // The script produced a press and then a release, so the two events are read
                    // in that order, one into each variable.
                    for (UInt32* count : { &down, &up }) {
                        EventRef e = nullptr;
                        // No type list means that events of every type are accepted. The
                        // one-second wait, like the 60 ticks in the other branch, has to outlast
                        // the longest scripted pause, dbl + 0.1.
                        ASSERT_EQ(ReceiveNextEvent(0, nullptr, 1, true, &e), noErr) << c.what;
                        EXPECT_EQ(GetEventClass(e), kEventClassMouse);
                        GetEventParameter(e, kEventParamClickCount, typeUInt32, nullptr, sizeof *count, nullptr, count);
                        ReleaseEvent(e);
                    }
                } else {
                    EventRecord r {};
                    ASSERT_TRUE(WaitNextEvent(mDownMask | mUpMask, &r, 60, nullptr)) << c.what;
                    EXPECT_EQ(r.what, mouseDown);
                    down = r.message;
                    ASSERT_TRUE(WaitNextEvent(mDownMask | mUpMask, &r, 60, nullptr)) << c.what;
                    EXPECT_EQ(r.what, mouseUp);
                    up = r.message;
                }
                EXPECT_EQ(down, c.presses[i].expected) << c.what << ", press " << i << (carbon ? " (Carbon)" : "");
                EXPECT_EQ(up, c.presses[i].expected) << c.what << ", release " << i << (carbon ? " (Carbon)" : "");
            }
        }
    }
}

}

namespace {

using FloatingKeys = Scripted;

// A floating window the program gave the keyboard (a browser clicked in) answers its own
// keys before the program's event loop sees them: the arrow it takes never becomes a
// record (it would move the document's selected objects), a key it leaves and every
// command key still do, and without the focus nothing is offered to it.
TEST_F(FloatingKeys, AFloatingWindowGivenTheKeyboardAnswersItsKeysFirst)
{
    const Rect bounds { 100, 100, 200, 300 };
    WindowRef floating = nullptr;
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowCloseBoxAttribute, &bounds, &floating), noErr);
    ShowWindow(floating);
    std::vector<UInt32> seen;
    const EventTypeSpec keys { kEventClassKeyboard, kEventRawKeyDown };
    // Logs each key code it is offered and takes only the right arrow, so one handler serves both
    // the taken and the declined case.
    const EventHandlerUPP handler = [](EventHandlerCallRef, EventRef e, void* data) -> OSStatus {
        UInt32 code = 0;
        GetEventParameter(e, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code);
        static_cast<std::vector<UInt32>*>(data)->push_back(code);
        return code == kVK_RightArrow ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    };
    ASSERT_EQ(InstallWindowEventHandler(floating, handler, 1, &keys, &seen, nullptr), noErr);
    // The two results are checked separately: offered means that the window's handler heard the
    // key, record that the key also came out of WaitNextEvent. The command key and no focus rows
    // reuse the arrow of the first row, so only the modifier or the focus can explain a different
    // outcome.
    struct Case {
        const char* what;
        bool focused;
        UInt16 code;
        UInt8 ch;
        UInt16 modifiers;
        bool offered;
        bool record;
    };
    const Case cases[] = {
        { "the arrow it takes", true, kVK_RightArrow, 29, 0, true, false },
        { "a letter it leaves", true, kVK_ANSI_A, 'a', 0, true, true },
        { "a command key", true, kVK_RightArrow, 29, cmdKey, false, true },
        { "no focus", false, kVK_RightArrow, 29, 0, false, true },
    };
    for (const Case& c : cases) {
        lv::input::begin_script();
        ASSERT_EQ(SetUserFocusWindow(c.focused ? floating : nullptr), noErr);
        seen.clear();
        lv::input::push_key(true, c.code, c.ch, c.modifiers);
        EventRecord record {};
        // The key is dispatched during this call, so the log can be read only after it.
        const bool got = WaitNextEvent(keyDownMask, &record, 0, nullptr);
        EXPECT_EQ(!seen.empty(), c.offered) << c.what;
        EXPECT_EQ(got, c.record) << c.what;
    }
    // The focus is cleared before the window goes, so that it does not stay on a disposed window,
    // whichever case ran last.
    ASSERT_EQ(SetUserFocusWindow(nullptr), noErr);
    DisposeWindow(floating);
}

}

namespace {

using KeyboardWindow = Scripted;

// Which window a typed key reaches, as the windows were shown, selected and given the
// keyboard: a document window brought to the front takes the keys back from a floating
// browser that had them, while a browser shown or clicked in after it keeps them.
TEST_F(KeyboardWindow, TheWindowInFrontOrTheOneGivenTheKeyboardGetsTheKeys)
{
    const Rect bounds{ 100, 100, 200, 300 };
    WindowRef document = nullptr, viewer = nullptr, browser = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &document), noErr);
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &viewer), noErr);
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowCloseBoxAttribute, &bounds, &browser), noErr);
    std::vector<WindowRef> seen;
    const EventTypeSpec keys{ kEventClassKeyboard, kEventRawKeyDown };
    // Handler data for one window: the log shared by the three windows and the window to enter in
    // it.
    struct Target {
        std::vector<WindowRef>* seen;
        WindowRef window;
    };
    Target targets[] = { { &seen, document }, { &seen, viewer }, { &seen, browser } };
    const EventHandlerUPP handler = [](EventHandlerCallRef, EventRef, void* data) -> OSStatus {
        auto* t = static_cast<Target*>(data);
        t->seen->push_back(t->window);
        // Every handler takes the key, so it stops at the first window it reaches and the log gets
        // a single entry.
        return noErr;
    };
    // Iterates by reference because the address of each element is kept as handler data; a copy
    // would be gone after its turn of the loop.
    for (Target& t : targets) {
        ASSERT_EQ(InstallWindowEventHandler(t.window, handler, 1, &keys, &t, nullptr), noErr);
        ShowWindow(t.window);
    }
    // Every window focuses a view, so that a key it gets is taken there.
    for (WindowRef w : { document, viewer }) {
        // The pane only has to exist to hold the focus, so one pixel is enough.
        const Rect corner{ 0, 0, 1, 1 };
        ControlRef pane = nullptr;
        ASSERT_EQ(CreateUserPaneControl(w, &corner, 0, &pane), noErr);
        SetKeyboardFocus(w, pane, kControlFocusNextPart);
    }
    // The actions a case is made of, run in the order listed, since the outcome depends on which
    // came last.
    enum Step { kSelectDocument, kSelectViewer, kFocusBrowser, kSelectBrowser, kHideBrowser };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        WindowRef expected;
    };
    const Case cases[] = {
        { "the front document", { kSelectDocument }, document },
        { "a browser given the keyboard", { kSelectDocument, kFocusBrowser }, browser },
        { "a document window opened after the browser took the keyboard", { kFocusBrowser, kSelectViewer }, viewer },
        { "the browser given it again after that", { kFocusBrowser, kSelectViewer, kFocusBrowser }, browser },
        { "a browser brought forward keeps it", { kFocusBrowser, kSelectBrowser }, browser },
        { "a hidden browser gives it back", { kSelectViewer, kFocusBrowser, kHideBrowser }, viewer },
    };
    // The windows and their order carry over from case to case; only the focus and the browser's
    // visibility are reset. A case that expects a document window therefore selects that window
    // itself.
    for (const Case& c : cases) {
        lv::input::begin_script();
        ASSERT_EQ(SetUserFocusWindow(nullptr), noErr);
        // The hide step leaves the browser hidden, and any case placed after it would start that
        // way without this.
        ShowWindow(browser);
        for (Step step : c.steps) {
            switch (step) {
            case kSelectDocument:
                SelectWindow(document);
                break;
            case kSelectViewer:
                SelectWindow(viewer);
                break;
            case kFocusBrowser:
                ASSERT_EQ(SetUserFocusWindow(browser), noErr);
                break;
            case kSelectBrowser:
                SelectWindow(browser);
                break;
            case kHideBrowser:
                HideWindow(browser);
                break;
            }
        }
        seen.clear();
        lv::input::push_key(true, kVK_ANSI_A, 'a', 0);
        EventRecord record{};
        // The record is of no interest; the call is made so that the key is delivered to a window.
        WaitNextEvent(keyDownMask, &record, 0, nullptr);
        // Stops the test if no window or more than one got the key; front() on an empty log would
        // be undefined.
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen.front(), c.expected) << c.what;
    }
    ASSERT_EQ(SetUserFocusWindow(nullptr), noErr);
    for (WindowRef w : { document, viewer, browser })
        DisposeWindow(w);
}

}
