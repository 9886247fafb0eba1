/*
 * Drives controls in a shown window with scripted mouse and keyboard input and checks the values,
 * commands and notifications that result. Input is first queued by the script and takes effect
 * when the event loop runs, so a test posts its gestures, calls run, and then looks at what its
 * handlers recorded. One fixture supplies the window, the handler list and the conversion from
 * window to screen coordinates, and its aliases only name the test groups. Later tests set state
 * directly, read rendered pixels, or examine the view tree.
 */
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/quickdraw/Quickdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A document window at (100, 100) with content 300 x 200, shown, and a scripted input.
struct WindowFixture : ::testing::Test {
    WindowRef window = nullptr;
    // Kept so that TearDown can remove them before the window goes.
    std::vector<EventHandlerRef> handlers;

    void SetUp() override
    {
        lv::input::begin_script();
        // A Rect is top, left, bottom, right, so this is 200 high and 300 wide.
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute, &r, &window), noErr);
        ShowWindow(window);
    }
    // The handlers go first: their data points to variables of the test body, which no longer
    // exist, and disposing of the window could still send events to them. Leftover events are
    // flushed before the script ends so that the next test starts with an empty queue.
    void TearDown() override
    {
        for (auto h : handlers)
            RemoveEventHandler(h);
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
    // Window-local to global.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    // Only posts the press and the release. Nothing reacts until run is called.
    void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    // Handles what is already queued and returns without waiting for more.
    void run() { RunCurrentEventLoop(kEventDurationNoWait); }
    // The data is handed to the handler as a bare pointer, so it must stay alive for as long as
    // events can arrive during the test.
    void on(EventTargetRef target, UInt32 cls, UInt32 kind, EventHandlerUPP proc, void* data)
    {
        EventTypeSpec typeSpec { cls, kind };
        EventHandlerRef h;
        InstallEventHandler(target, proc, 1, &typeSpec, data, &h);
        handlers.push_back(h);
    }
};

// The two vectors run in parallel: a command and the control it came from share an index.
struct Commands {
    std::vector<UInt32> ids;
    std::vector<ControlRef> sources;
};

OSStatus record_command(EventHandlerCallRef, EventRef e, void* data)
{
    HICommand cmd {};
    GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
    // Stays null when the command carries no control, so a source is recorded for each command and
    // the vectors keep step.
    ControlRef source = nullptr;
    GetEventParameter(e, kEventParamControlRef, typeControlRef, nullptr, sizeof source, nullptr, &source);
    static_cast<Commands*>(data)->ids.push_back(cmd.commandID);
    static_cast<Commands*>(data)->sources.push_back(source);
    // Claims the command, which ends its way along the chain of targets.
    return noErr;
}

using PushButton = WindowFixture;

TEST_F(PushButton, ClickReachesTheWindowsCommandHandlerThroughTheChain)
{
    ControlRef button = nullptr;
    Rect r { 20, 20, 40, 100 };
    ASSERT_EQ(CreatePushButtonControl(window, &r, CFSTR("OK"), &button), noErr);
    SetControlCommandID(button, FOUR_CHAR_CODE("doit"));
    Commands commands;
    on(GetWindowEventTarget(window), kEventClassCommand, kEventCommandProcess, record_command, &commands);

    // Inside the button, which spans 20 to 100 across and 20 to 40 down.
    click(50, 30);
    run();
    ASSERT_EQ(commands.ids.size(), 1u);
    EXPECT_EQ(commands.ids[0], FOUR_CHAR_CODE("doit"));
    EXPECT_EQ(commands.sources[0], button);
    // The highlight shown while the button was pressed is gone after the release.
    EXPECT_EQ(GetControlHilite(button), 0);

    // Released outside the button: no command.
    lv::input::mouse_down(at(50, 30));
    lv::input::mouse_move(at(150, 150));
    lv::input::mouse_up(at(150, 150));
    run();
    EXPECT_EQ(commands.ids.size(), 1u);

    // Dragged out and back in: the command is sent.
    lv::input::mouse_down(at(50, 30));
    lv::input::mouse_move(at(150, 150));
    // Back inside at another spot: what counts is where the mouse is let go, not where it was
    // pressed.
    lv::input::mouse_move(at(60, 25));
    lv::input::mouse_up(at(60, 25));
    run();
    EXPECT_EQ(commands.ids.size(), 2u);

    // Highlighted as inactive (255) or disabled (254), it ignores the click as well.
    for (ControlPartCode off : { kControlInactivePart, kControlDisabledPart }) {
        HiliteControl(button, off);
        click(50, 30);
        run();
        EXPECT_EQ(commands.ids.size(), 2u) << off;
        // Points are vertical first, so this is the spot that was just clicked.
        EXPECT_EQ(TestControl(button, Point { 30, 50 }), kControlNoPart) << off;
    }
    // Clearing the highlight makes the button live again, which shows that the two part codes
    // alone had blocked it.
    HiliteControl(button, 0);
    click(50, 30);
    run();
    EXPECT_EQ(commands.ids.size(), 3u);

    // A disabled button ignores the click.
    DisableControl(button);
    click(50, 30);
    run();
    EXPECT_EQ(commands.ids.size(), 3u);
}

// The answer can be changed between clicks, so one installed handler covers both the declining and
// the claiming case.
struct HitLog {
    OSStatus answer = eventNotHandledErr;
    std::vector<ControlPartCode> parts;
};

OSStatus on_hit(EventHandlerCallRef, EventRef e, void* data)
{
    auto* log = static_cast<HitLog*>(data);
    ControlPartCode part = 0;
    GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    log->parts.push_back(part);
    return log->answer;
}

TEST_F(PushButton, HitHandlerAnsweringNotHandledLetsTheStandardHandlerSendTheCommand)
{
    ControlRef button = nullptr;
    Rect r { 20, 20, 40, 100 };
    CreatePushButtonControl(window, &r, nullptr, &button);
    SetControlCommandID(button, FOUR_CHAR_CODE("doit"));
    Commands commands;
    // Installed on the application, not the window, so a recorded command has travelled the whole
    // chain.
    on(GetApplicationEventTarget(), kEventClassCommand, kEventCommandProcess, record_command, &commands);
    HitLog hits;
    on(GetControlEventTarget(button), kEventClassControl, kEventControlHit, on_hit, &hits);

    click(30, 30);
    run();
    EXPECT_EQ(hits.parts, std::vector<ControlPartCode> { kControlButtonPart });
    EXPECT_EQ(commands.ids.size(), 1u);  // passed through the window to the application

    hits.answer = noErr;  // a handler that takes the hit keeps the standard handler out
    click(30, 30);
    run();
    // The handler did see the second hit. The command count stays at one because claiming the hit
    // kept the command from being sent.
    EXPECT_EQ(hits.parts.size(), 2u);
    EXPECT_EQ(commands.ids.size(), 1u);
}

TEST_F(PushButton, ReturnPressesTheDefaultButton)
{
    ControlRef ok = nullptr, cancel = nullptr;
    Rect r1 { 20, 20, 40, 100 }, r2 { 20, 120, 40, 200 };
    CreatePushButtonControl(window, &r1, CFSTR("OK"), &ok);
    CreatePushButtonControl(window, &r2, CFSTR("Cancel"), &cancel);
    SetControlCommandID(ok, kHICommandOK);
    SetControlCommandID(cancel, kHICommandCancel);
    SetWindowDefaultButton(window, ok);
    SetWindowCancelButton(window, cancel);
    Commands commands;
    on(GetWindowEventTarget(window), kEventClassCommand, kEventCommandProcess, record_command, &commands);
    // Neither button is clicked or focused. The window finds them through its default and cancel
    // settings, and the commands arrive in the order of the keys.
    lv::input::key_down(kVK_Return, 13);
    lv::input::key_up(kVK_Return);
    lv::input::key_down(kVK_Escape, 27);
    run();
    EXPECT_EQ(commands.ids, (std::vector<UInt32> { kHICommandOK, kHICommandCancel }));
}

struct LiveValues {
    std::vector<SInt32> values;
};
// A slider's action procedure gets no data argument, so it finds its record through this global.
// It is null outside a drag test, and the procedure then records nothing.
LiveValues* g_live = nullptr;

// Called while the mouse is down. Parts other than the thumb are ignored, so a press elsewhere on
// the slider would leave no value.
void slider_action(ControlRef c, ControlPartCode part)
{
    if (g_live && part == kControlIndicatorPart)
        g_live->values.push_back(GetControl32BitValue(c));
}

using Slider = WindowFixture;

TEST_F(Slider, DragClampsAndReportsLiveValues)
{
    // Horizontal, 116 wide: the 16-pixel thumb travels 100 pixels over 0..50.
    ControlRef slider = nullptr;
    // From 10 to 126 is 116 pixels. Less the thumb that leaves 100 pixels for 50 values, or 2
    // pixels a step.
    Rect r { 50, 10, 70, 126 };
    ASSERT_EQ(CreateSliderControl(window, &r, 10, 0, 50, kControlSliderDoesNotPoint, 0, true, slider_action, &slider), noErr);
    LiveValues live;
    g_live = &live;
    // The thumb of value 10 covers x 30..46 (local: 10 + 20); grab it 8 pixels in.
    lv::input::mouse_down(at(38, 60));
    // The grab point stays 8 pixels into the thumb: 58 - 8 - 10 puts its left edge at 40 of 100,
    // which is value 20.
    lv::input::mouse_move(at(58, 60));   // +20 px = +10
    lv::input::mouse_move(at(300, 60));  // far right: clamps at the maximum
    lv::input::mouse_move(at(-80, 60));  // far left: clamps at the minimum
    lv::input::mouse_move(at(48, 61));  // thumb at 30 of 100: 15
    lv::input::mouse_up(at(48, 61));
    run();
    // Cleared before live goes out of scope, so that no later action writes to a dead object.
    g_live = nullptr;
    // One value for each move. The press and the release are at the thumb's current place and add
    // none.
    EXPECT_EQ(live.values, (std::vector<SInt32> { 20, 50, 0, 15 }));
    EXPECT_EQ(GetControl32BitValue(slider), 15);
    EXPECT_EQ(GetControlHilite(slider), 0);
}

TEST_F(Slider, IndicatorRegionFollowsTheValue)
{
    ControlRef slider = nullptr;
    Rect r { 50, 10, 70, 126 };
    CreateSliderControl(window, &r, 25, 0, 50, kControlSliderDoesNotPoint, 0, true, nullptr, &slider);
    RgnHandle rgn = NewRgn();
    // The region is in window coordinates, so the slider's own left edge, 10, is part of the
    // numbers expected below.
    ASSERT_EQ(GetControlRegion(slider, kControlIndicatorPart, rgn), noErr);
    Rect b;
    GetRegionBounds(rgn, &b);
    EXPECT_EQ(b.left, 10 + 50);  // half of the 100-pixel travel
    EXPECT_EQ(b.right, 10 + 66);
    EXPECT_EQ(b.top, 50);
    ASSERT_EQ(GetControlRegion(slider, kControlEntireControl, rgn), noErr);
    GetRegionBounds(rgn, &b);
    EXPECT_EQ(b.right, 126);
    // A slider has no button part, and asking for one is an error, not an empty region.
    EXPECT_EQ(GetControlRegion(slider, kControlButtonPart, rgn), errInvalidPartCode);
    DisposeRgn(rgn);
}

TEST_F(Slider, VerticalSliderHasItsMaximumAtTheTop)
{
    ControlRef slider = nullptr;
    Rect r { 10, 10, 126, 30 };
    CreateSliderControl(window, &r, 0, 0, 100, kControlSliderDoesNotPoint, 0, true, nullptr, &slider);
    // Value 0 puts the thumb at the bottom: view y 100..116, window y 110..126.
    lv::input::mouse_down(at(20, 118));
    // The scale runs upwards: 28 - 8 - 10 leaves the thumb 10 pixels from the top, and 100 - 10 is
    // 90.
    lv::input::mouse_move(at(20, 28));  // thumb top at view y 10 of 100: 90
    lv::input::mouse_up(at(20, 28));
    run();
    EXPECT_EQ(GetControl32BitValue(slider), 90);
}

struct Notes {
    std::vector<UInt32> kinds;
};

// Records the kind and declines the event, so the control's standard handling still takes place.
OSStatus note(EventHandlerCallRef, EventRef e, void* data)
{
    static_cast<Notes*>(data)->kinds.push_back(GetEventKind(e));
    return eventNotHandledErr;
}

using ControlState = WindowFixture;

TEST_F(ControlState, ValuesClampAndChangesNotify)
{
    ControlRef c = nullptr;
    Rect r { 10, 10, 30, 30 };
    // Value 5, range 0 to 10, step 1.
    CreateLittleArrowsControl(window, &r, 5, 0, 10, 1, &c);
    Notes notes;
    for (UInt32 k : { kEventControlValueFieldChanged, kEventControlHiliteChanged, kEventControlEnabledStateChanged,
             kEventControlActivate, kEventControlDeactivate })
        on(GetControlEventTarget(c), kEventClassControl, k, note, &notes);

    struct Case {
        SInt32 set;
        SInt32 expect;
    } cases[] = { { 7, 7 }, { 11, 10 }, { -5, 0 }, { 0, 0 } };
    // The value goes from 5 to 7, to 10 and to 0. The last case sets 0 again and so changes
    // nothing.
    for (auto cs : cases) {
        SetControl32BitValue(c, cs.set);
        EXPECT_EQ(GetControl32BitValue(c), cs.expect) << cs.set;
    }
    // Three changes notified (the last set changed nothing).
    EXPECT_EQ(std::count(notes.kinds.begin(), notes.kinds.end(), kEventControlValueFieldChanged), 3);
    SetControl32BitValue(c, 8);
    SetControl32BitMaximum(c, 6);  // the value follows the new maximum
    EXPECT_EQ(GetControl32BitValue(c), 6);
    // With the maximum at 6, a minimum of 20 would turn the range inside out. The maximum moves up
    // to 20 and the value is pulled along.
    SetControl32BitMinimum(c, 20);  // the maximum is raised to the minimum
    EXPECT_EQ(GetControl32BitMaximum(c), 20);
    EXPECT_EQ(GetControl32BitValue(c), 20);
    SetControl32BitMaximum(c, 100000);
    // 100000 keeps 34464 in its low 16 bits, which reads as -31072 when signed. Large ranges need
    // the 32-bit accessors.
    EXPECT_EQ(GetControlMaximum(c), SInt16(100000 & 0xFFFF));  // the 16-bit accessor truncates

    // Drops the notices from the value changes, so the list below holds only what follows.
    notes.kinds.clear();
    HiliteControl(c, kControlUpButtonPart);
    HiliteControl(c, kControlUpButtonPart);
    DisableControl(c);
    DeactivateControl(c);
    ActivateControl(c);
    // The second, identical highlight gave no notice; the others arrive in the order of the calls.
    EXPECT_EQ(notes.kinds, (std::vector<UInt32> { kEventControlHiliteChanged, kEventControlEnabledStateChanged,
                               kEventControlDeactivate, kEventControlActivate }));
    // Activating did not enable it: the two states are kept apart, and a control can be active yet
    // disabled.
    EXPECT_FALSE(IsControlEnabled(c));
}

TEST_F(ControlState, EnabledAndActiveNotifyOnlyWhenTheyChange)
{
    ControlRef c = nullptr;
    Rect r { 10, 10, 30, 30 };
    CreateLittleArrowsControl(window, &r, 5, 0, 10, 1, &c);
    Notes notes;
    for (UInt32 k : { kEventControlEnabledStateChanged, kEventControlActivate, kEventControlDeactivate })
        on(GetControlEventTarget(c), kEventClassControl, k, note, &notes);
    // Both calls succeed although there is nothing to do.
    EXPECT_EQ(EnableControl(c), noErr); // already enabled and active: no change
    EXPECT_EQ(ActivateControl(c), noErr);
    EXPECT_TRUE(notes.kinds.empty());
    DisableControl(c);
    DisableControl(c);
    EnableControl(c);
    DeactivateControl(c);
    DeactivateControl(c);
    ActivateControl(c);
    // Six calls, four notices: each repeated call is silent. Enabling and disabling share one
    // event kind, while activating and deactivating have one each.
    EXPECT_EQ(notes.kinds, (std::vector<UInt32> { kEventControlEnabledStateChanged, kEventControlEnabledStateChanged,
                               kEventControlDeactivate, kEventControlActivate }));
    EXPECT_TRUE(IsControlEnabled(c));
    EXPECT_TRUE(IsControlActive(c));
    // The four functions have the same signature, so one loop can check that each refuses a null
    // control.
    for (auto* set : { EnableControl, DisableControl, ActivateControl, DeactivateControl })
        EXPECT_EQ(set(nullptr), paramErr);
}

TEST_F(ControlState, CheckBoxAndRadioToggleOnRelease)
{
    ControlRef box = nullptr, radio = nullptr;
    Rect r1 { 10, 10, 30, 100 }, r2 { 40, 10, 60, 100 };
    // The box starts in the mixed state and the radio button starts off.
    CreateCheckBoxControl(window, &r1, CFSTR("Box"), kControlCheckBoxMixedValue, true, &box);
    CreateRadioButtonControl(window, &r2, CFSTR("Radio"), 0, true, &radio);
    click(20, 20);
    click(20, 50);
    run();
    EXPECT_EQ(GetControl32BitValue(box), 0);  // mixed turns off
    EXPECT_EQ(GetControl32BitValue(radio), 1);
    // The same clicks again tell the two apart: the box toggles from 0 to 1, while the radio
    // button has no way off by clicking.
    click(20, 20);
    click(20, 50);
    run();
    EXPECT_EQ(GetControl32BitValue(box), 1);
    EXPECT_EQ(GetControl32BitValue(radio), 1);  // a radio button stays on
}

TEST_F(ControlState, TextDataAndKind)
{
    ControlRef text = nullptr;
    Rect r { 10, 10, 30, 200 };
    CreateStaticTextControl(window, &r, CFSTR("Hello"), nullptr, &text);
    char buffer[8] = {};
    Size actual = 0;
    // Room for 3 of the 5 bytes: the call fills what fits and reports the full length.
    ASSERT_EQ(GetControlData(text, 0, kControlStaticTextTextTag, 3, buffer, &actual), noErr);
    EXPECT_EQ(actual, 5);
    EXPECT_EQ(std::string(buffer, 3), "Hel");
    // Set as one byte in Mac Roman and read back below as a string, where the same letter takes
    // two bytes in UTF-8.
    ASSERT_EQ(SetControlData(text, 0, kControlStaticTextTextTag, 4, "Caf\x8E"), noErr);  // Mac Roman e-acute
    CFStringRef s = nullptr;
    ASSERT_EQ(GetControlData(text, 0, kControlStaticTextCFStringTag, sizeof s, &s, &actual), noErr);
    EXPECT_EQ(lv::cfstring_utf8(s), "Caf\xC3\xA9");
    // The string returned through this tag is the caller's to release.
    CFRelease(s);
    ControlKind kind {};
    ASSERT_EQ(GetControlKind(text, &kind), noErr);
    EXPECT_EQ(kind.kind, kControlKindStaticText);
    // A structure of fixed size is not cut short as text is: 4 bytes can't hold a ControlKind, so
    // the call fails.
    EXPECT_EQ(GetControlData(text, 0, kControlKindTag, 4, &kind, &actual), errDataSizeMismatch);
}

// A disabled control reads as out of use: its words are drawn lighter than an enabled
// one's, for each kind that shows words.
TEST_F(ControlState, ADisabledControlsWordsAreDrawnLighter)
{
    // The makers capture nothing, so they convert to plain function pointers and the table can
    // hold three different creation calls.
    const struct {
        const char* kind;
        ControlRef (*make)(WindowRef, Rect*);
    } kinds[] = {
        { "check box", [](WindowRef w, Rect* r) { ControlRef c = nullptr; CreateCheckBoxControl(w, r, CFSTR("Mirror"), 0, true, &c); return c; } },
        { "push button", [](WindowRef w, Rect* r) { ControlRef c = nullptr; CreatePushButtonControl(w, r, CFSTR("Mirror"), &c); return c; } },
        { "static text", [](WindowRef w, Rect* r) { ControlRef c = nullptr; CreateStaticTextControl(w, r, CFSTR("Mirror"), nullptr, &c); return c; } },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Equal in size and at different heights, so both controls are drawn in one picture and
        // differ only in their state.
        Rect on { 20, 10, 44, 150 }, off { 60, 10, 84, 150 };
        ControlRef enabled = k.make(window, &on), disabled = k.make(window, &off);
        ASSERT_TRUE(enabled && disabled);
        DisableControl(disabled);
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        // The darkest pixel of each control's band: its words.
        auto darkest = [&](const Rect& r) {
            // The three channels of white add up to 765, the lightest a pixel can be.
            int least = 255 * 3;
            // The bounds are also held to the picture's size, so a smaller picture is not read
            // past its end.
            for (int y = r.top; y < r.bottom && y < height; ++y)
                for (int x = r.left; x < r.right && x < width; ++x) {
                    // Rows follow one another without padding, so a pixel is found at y times
                    // width plus x.
                    const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    // The top byte is left out, and the sum of the other three serves as
                    // brightness.
                    least = std::min(least, int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF));
                }
            return least;
        };
        // The gap must exceed 90 of 765, or 30 a channel on average, so a slight rendering
        // difference is not enough to pass.
        EXPECT_GT(darkest(off), darkest(on) + 90) << "enabled " << darkest(on) << ", disabled " << darkest(off);
        // Both are removed before the next kind is drawn in the same two places.
        DisposeControl(enabled);
        DisposeControl(disabled);
    }
}

using ViewTree = WindowFixture;

TEST_F(ViewTree, ConvertFindOrderAndInvalidate)
{
    HIViewRef content = nullptr;
    ASSERT_EQ(HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content), noErr);
    ControlRef outer = nullptr, inner = nullptr, sibling = nullptr;
    Rect r { 10, 20, 110, 220 };
    CreateUserPaneControl(window, &r, 0, &outer);
    Rect ri { 0, 0, 10, 10 };
    // Made without a window; it joins one when it is put into the outer pane.
    CreateUserPaneControl(nullptr, &ri, 0, &inner);
    HIViewAddSubview(outer, inner);
    // A frame is in the parent's coordinates: 5 across and 7 down from the outer pane's corner.
    HIRect f = HIRectMake(5, 7, 30, 40);
    HIViewSetFrame(inner, &f);
    ControlID id { FOUR_CHAR_CODE("test"), 7 };
    SetControlID(inner, &id);
    ControlRef found = nullptr;
    // The search goes below the top level, since the inner pane is nested in the outer one.
    ASSERT_EQ(GetControlByID(window, &id, &found), noErr);
    EXPECT_EQ(found, inner);

    HIPoint p { 1, 2 };
    // The offsets add up along the tree: 20 + 5 + 1 is 26 across and 10 + 7 + 2 is 19 down.
    HIViewConvertPoint(&p, inner, content);
    EXPECT_FLOAT_EQ(p.x, 26);
    EXPECT_FLOAT_EQ(p.y, 19);
    Rect bounds;
    // Control bounds count from the window's content, not from the parent, so the left edge is 20
    // + 5 and the bottom is 10 + 7 + 40.
    GetControlBounds(inner, &bounds);
    EXPECT_EQ(bounds.left, 25);
    EXPECT_EQ(bounds.top, 17);
    EXPECT_EQ(bounds.bottom, 57);

    // The same rectangle as the outer pane, so which of the two is hit depends on their order
    // alone.
    Rect rs { 10, 20, 110, 220 };
    CreateUserPaneControl(window, &rs, 0, &sibling);
    EXPECT_EQ(HIViewGetFirstSubview(content), sibling);  // the newest is in front
    HIViewSetZOrder(outer, kHIViewZOrderAbove, sibling);
    EXPECT_EQ(HIViewGetFirstSubview(content), outer);
    HIViewRef hit = nullptr;
    // Inside the inner pane, which covers 25 to 55 across and 17 to 57 down, and inside the
    // sibling too. The deep search goes on from the outer pane in front to its child.
    HIPoint q { 30, 25 };
    HIViewGetSubviewHit(content, &q, true, &hit);
    EXPECT_EQ(hit, inner);
    // Hiding the outer pane takes its child out of hit testing as well, and the sibling behind is
    // found. The child then reads as not visible although it was not hidden itself.
    HIViewSetVisible(outer, false);
    HIViewGetSubviewHit(content, &q, true, &hit);
    EXPECT_EQ(hit, sibling);
    EXPECT_FALSE(HIViewIsVisible(inner));

    Rect all { 0, 0, 200, 300 };
    // Clears what creation and the moves left to redraw, so the area found later comes from the
    // sibling alone.
    ValidWindowRect(window, &all);
    EXPECT_FALSE(IsWindowUpdatePending(window));
    HIViewSetNeedsDisplay(sibling, true);
    EXPECT_TRUE(IsWindowUpdatePending(window));
    Rect inval = lv::invalid_bounds(window);
    EXPECT_EQ(inval.left, 20);
    EXPECT_EQ(inval.bottom, 110);

    // The inner pane is disposed of with its parent, so its ID no longer finds anything.
    DisposeControl(outer);
    EXPECT_EQ(GetControlByID(window, &id, &found), errUnknownControl);
}

}
