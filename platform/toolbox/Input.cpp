// The input source (Qt windows or a test script), the key map and mouse state, the
// classic Event Manager calls and TrackMouseLocation's modal loop.
#include "platform/core/MacRoman.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/Sound.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>

namespace {

struct InputState {
    std::deque<lv::InputEvent> queue;
    bool scripted = false;
    double clock = 0;       // manual clock, seconds
    Point mouse {};
    bool button = false;
    UInt16 modifiers = 0;  // from the modifier keys
    UInt8 keys[16] {};
    // The click the next press may continue: where and when its last press and release
    // were, and how many clicks it counted.
    Point clickAt {};
    double clickDown = -1;
    double clickUp = -1;
    UInt32 clicks = 0;
};

InputState g_in;

double real_now()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

UInt16 modifier_for_key(UInt16 code)
{
    switch (code) {
    case kVK_Command: return cmdKey;
    case kVK_Shift: case kVK_RightShift: return shiftKey;
    case kVK_CapsLock: return alphaLock;
    case kVK_Option: case kVK_RightOption: return optionKey;
    case kVK_Control: case kVK_RightControl: return controlKey;
    default: return 0;
    }
}

// The key map reports both shift keys (and both option and control keys) under the left
// key's code, as the program's key tests expect.
UInt16 key_map_code(UInt16 code)
{
    switch (code) {
    case kVK_RightShift: return kVK_Shift;
    case kVK_RightOption: return kVK_Option;
    case kVK_RightControl: return kVK_Control;
    default: return code;
    }
}

// A press continues the click before it when it comes within the double-click time of
// that click's release (of its press while the button is still down) and no further than
// the double-click distance from where that click began, and that click was not a drag.
UInt32 count_click(Point at, double when)
{
    const double since = g_in.clickUp >= g_in.clickDown ? g_in.clickUp : g_in.clickDown;
    const bool near = std::abs(at.h - g_in.clickAt.h) <= lv::kDoubleClickDistance
        && std::abs(at.v - g_in.clickAt.v) <= lv::kDoubleClickDistance;
    if (g_in.clicks > 0 && since >= 0 && when - since <= GetDblTime() / 60.0 && near)
        return g_in.clicks + 1;
    g_in.clickAt = at;
    return 1;
}

// The modifier keys the window system says are held. A release it gave to another
// window, such as a file dialog's, never reaches the program, so the keys' own presses
// and releases alone would leave a modifier held for good: every later letter would be
// taken as a command. Caps Lock is not among the window system's modifiers and stays as
// its own key left it.
void hold_modifiers(UInt16 held)
{
    static constexpr struct {
        UInt16 modifier;
        UInt16 key;
    } kModifierKeys[] = { { cmdKey, kVK_Command }, { shiftKey, kVK_Shift }, { optionKey, kVK_Option },
        { controlKey, kVK_Control } };
    UInt16 modifiers = UInt16(g_in.modifiers & alphaLock);
    for (const auto& k : kModifierKeys) {
        const UInt8 bit = UInt8(1u << (k.key & 7));
        if (held & k.modifier) {
            modifiers |= k.modifier;
            g_in.keys[k.key >> 3] |= bit;
        } else {
            g_in.keys[k.key >> 3] &= UInt8(~bit);
        }
    }
    g_in.modifiers = modifiers;
}

void apply(lv::InputEvent& e)
{
    if (e.hostModifiers)
        hold_modifiers(e.modifiers);
    switch (e.kind) {
    case lv::InputEvent::MouseDown:
        g_in.mouse = e.global;
        g_in.button = true;
        e.clicks = g_in.clicks = count_click(e.global, e.when);
        g_in.clickDown = e.when;
        break;
    case lv::InputEvent::MouseUp:
        g_in.mouse = e.global;
        g_in.button = false;
        e.clicks = g_in.clicks;
        g_in.clickUp = e.when;
        // A press released away from where the click began was a drag: the next press
        // starts a new click.
        if (std::abs(e.global.h - g_in.clickAt.h) > lv::kDoubleClickDistance
            || std::abs(e.global.v - g_in.clickAt.v) > lv::kDoubleClickDistance)
            g_in.clicks = 0;
        break;
    case lv::InputEvent::MouseMove:
    case lv::InputEvent::Wheel:
        g_in.mouse = e.global;
        break;
    case lv::InputEvent::KeyDown:
    case lv::InputEvent::KeyUp: {
        UInt16 code = key_map_code(e.keyCode);
        if (code < 128) {
            if (e.kind == lv::InputEvent::KeyDown)
                g_in.keys[code >> 3] |= UInt8(1u << (code & 7));
            else
                g_in.keys[code >> 3] &= UInt8(~(1u << (code & 7)));
        }
        if (UInt16 m = modifier_for_key(e.keyCode)) {
            if (e.kind == lv::InputEvent::KeyDown)
                g_in.modifiers |= m;
            else
                g_in.modifiers &= UInt16(~m);
        }
        break;
    }
    case lv::InputEvent::Pause:
        break;
    }
}

void push(lv::InputEvent e)
{
    e.hostModifiers = true;
    e.when = lv::event_clock_now();
    g_in.queue.push_back(e);
}

int g_beeps = 0;
std::vector<std::string> g_debugMessages;

}

// ---- Input source ------------------------------------------------------------------

double lv::event_clock_now() { return g_in.scripted ? g_in.clock : real_now(); }

bool lv::input_next(double timeout, InputEvent* out)
{
    for (;;) {
        if (g_in.queue.empty()) {
            if (g_in.scripted) {
                if (timeout > 0)
                    g_in.clock += timeout;
                return false;
            }
            host_process_events(timeout);
            if (g_in.queue.empty())
                return false;
            continue;
        }
        InputEvent& front = g_in.queue.front();
        if (front.kind == InputEvent::Pause) {
            if (timeout >= 0 && timeout < front.seconds) {
                front.seconds -= timeout;
                g_in.clock += timeout;
                return false;
            }
            g_in.clock += front.seconds;
            if (timeout >= 0)
                timeout -= front.seconds;
            g_in.queue.pop_front();
            continue;
        }
        *out = front;
        out->when = event_clock_now();
        if (!out->hostModifiers)
            out->modifiers |= g_in.modifiers;
        g_in.queue.pop_front();
        apply(*out);
        return true;
    }
}

bool lv::input_peek(InputEvent* out)
{
    if (!g_in.scripted)
        host_process_events(0);
    for (const auto& e : g_in.queue) {
        if (e.kind == InputEvent::Pause)
            return false;
        *out = e;
        return true;
    }
    return false;
}

// A script that has run out releases the button: loops waiting for a release end
// instead of hanging a test.
bool lv::input_script_exhausted() { return g_in.scripted && g_in.queue.empty(); }
Point lv::input_mouse() { return g_in.mouse; }
bool lv::input_button() { return g_in.button && !input_script_exhausted(); }
UInt16 lv::input_modifiers() { return UInt16(g_in.modifiers | (g_in.button ? 0 : btnState)); }
void lv::input_key_map(UInt8 bytes[16]) { std::memcpy(bytes, g_in.keys, 16); }

void lv::input::begin_script()
{
    g_in = InputState {};
    g_in.scripted = true;
}

void lv::input::end_script() { g_in = InputState {}; }
bool lv::input::scripted() { return g_in.scripted; }

void lv::input::mouse_down(Point p, UInt16 modifiers)
{
    InputEvent e { InputEvent::MouseDown };
    e.global = p;
    e.modifiers = modifiers;
    g_in.queue.push_back(e);
}

void lv::input::mouse_up(Point p)
{
    InputEvent e { InputEvent::MouseUp };
    e.global = p;
    g_in.queue.push_back(e);
}

void lv::input::mouse_move(Point p)
{
    InputEvent e { InputEvent::MouseMove };
    e.global = p;
    g_in.queue.push_back(e);
}

void lv::input::wheel(Point p, UInt16 axis, SInt32 delta, UInt16 modifiers)
{
    InputEvent e { InputEvent::Wheel };
    e.global = p;
    e.wheelAxis = axis;
    e.wheelDelta = delta;
    e.modifiers = modifiers;
    g_in.queue.push_back(e);
}

void lv::input::set_mouse(Point p) { g_in.mouse = p; }

void lv::input::key_down(UInt16 code, UInt8 ch)
{
    InputEvent e { InputEvent::KeyDown };
    e.keyCode = code;
    e.charCode = ch;
    e.global = g_in.queue.empty() ? g_in.mouse : g_in.queue.back().global;
    g_in.queue.push_back(e);
}

namespace {
// The classic character code of typed text: its first character in Mac Roman, or 0
// where Mac Roman has none (the text itself still reaches the text input).
UInt8 char_code_of(std::u16string_view text)
{
    if (text.empty())
        return 0;
    const char32_t first = text[0];
    return lv::has_mac_roman(first) ? lv::unicode_to_mac_roman(first, 0) : 0;
}
}

void lv::input::type_text(std::u16string_view text)
{
    if (text.empty())
        return;
    InputEvent e { InputEvent::KeyDown };
    e.keyCode = kTextOnlyKeyCode;
    e.charCode = char_code_of(text);
    e.text = std::u16string(text);
    e.global = g_in.queue.empty() ? g_in.mouse : g_in.queue.back().global;
    g_in.queue.push_back(e);
    key_up(kTextOnlyKeyCode);
}

void lv::input::key_up(UInt16 code)
{
    InputEvent e { InputEvent::KeyUp };
    e.keyCode = code;
    g_in.queue.push_back(e);
}

void lv::input::pause(double seconds)
{
    InputEvent e { InputEvent::Pause };
    e.seconds = seconds;
    g_in.queue.push_back(e);
}

std::size_t lv::input::pending() { return g_in.queue.size(); }
double lv::input::now() { return g_in.clock; }

void lv::input::push_mouse_down(Point p, UInt16 m)
{
    InputEvent e { InputEvent::MouseDown };
    e.global = p;
    e.modifiers = m;
    push(e);
}

void lv::input::push_mouse_up(Point p, UInt16 m)
{
    InputEvent e { InputEvent::MouseUp };
    e.global = p;
    e.modifiers = m;
    push(e);
}

void lv::input::push_mouse_move(Point p, UInt16 m)
{
    InputEvent e { InputEvent::MouseMove };
    e.global = p;
    e.modifiers = m;
    push(e);
}

void lv::input::push_wheel(Point p, UInt16 axis, SInt32 delta, UInt16 m)
{
    InputEvent e { InputEvent::Wheel };
    e.global = p;
    e.wheelAxis = axis;
    e.wheelDelta = delta;
    e.modifiers = m;
    push(e);
}

void lv::input::push_key(bool down, UInt16 code, UInt8 ch, UInt16 m)
{
    InputEvent e { down ? InputEvent::KeyDown : InputEvent::KeyUp };
    e.keyCode = code;
    e.charCode = ch;
    e.modifiers = m;
    e.global = g_in.mouse;
    push(e);
}

void lv::input::push_key_text(bool down, UInt16 code, std::u16string_view text, UInt16 m)
{
    InputEvent e { down ? InputEvent::KeyDown : InputEvent::KeyUp };
    e.keyCode = code;
    e.charCode = char_code_of(text);
    if (down)
        e.text = std::u16string(text);
    e.modifiers = m;
    e.global = g_in.mouse;
    push(e);
}

void lv::input::forget_held_keys()
{
    if (g_in.scripted)
        return;
    for (UInt16 code = 0; code < 128; ++code)
        if (!modifier_for_key(code))
            g_in.keys[code >> 3] &= UInt8(~(1u << (code & 7)));
}

// ---- Key map and mouse -------------------------------------------------------------

void GetKeys(KeyMap theKeys)
{
    if (!g_in.scripted)
        lv::host_process_events(0);
    lv::input_key_map(reinterpret_cast<UInt8*>(theKeys));
}

UInt32 GetCurrentKeyModifiers() { return g_in.modifiers; }
UInt32 GetCurrentEventKeyModifiers() { return g_in.modifiers; }
UInt32 GetCurrentButtonState() { return lv::input_button() ? 1 : 0; }
UInt32 GetCurrentEventButtonState() { return GetCurrentButtonState(); }

void GetGlobalMouse(Point* p)
{
    if (p)
        *p = g_in.mouse;
}

void GetMouse(Point* p)
{
    if (!p)
        return;
    GrafPtr port = nullptr;
    GetPort(&port);
    *p = g_in.mouse;
    if (WindowRef w = GetWindowFromPort(port))
        *p = lv::window_global_to_local(w, g_in.mouse);
    else if (port)
        QDGlobalToLocalPoint(port, p);
}

Boolean Button() { return lv::input_button(); }

Boolean CheckEventQueueForUserCancel()
{
    if (!g_in.scripted)
        lv::host_process_events(0);
    // Modifier keys pressed or released earlier in the input count for later keys.
    UInt16 modifiers = g_in.modifiers;
    for (const lv::InputEvent& e : g_in.queue) {
        if (e.kind == lv::InputEvent::Pause)
            break; // input after a pause has not happened yet
        if (e.kind != lv::InputEvent::KeyDown && e.kind != lv::InputEvent::KeyUp)
            continue;
        if (UInt16 m = modifier_for_key(e.keyCode)) {
            modifiers = e.kind == lv::InputEvent::KeyDown ? UInt16(modifiers | m) : UInt16(modifiers & ~m);
            continue;
        }
        if (e.kind != lv::InputEvent::KeyDown)
            continue;
        if (e.keyCode == kVK_Escape || e.charCode == 0x1B)
            return true;
        const UInt16 held = e.hostModifiers ? e.modifiers : UInt16(modifiers | e.modifiers);
        if (e.keyCode == kVK_ANSI_Period && (held & cmdKey))
            return true;
    }
    return false;
}

Boolean StillDown()
{
    if (!lv::input_button())
        return false;
    lv::InputEvent next;
    if (lv::input_peek(&next) && next.kind == lv::InputEvent::MouseUp)
        return false;
    return true;
}

Boolean WaitMouseUp()
{
    Boolean down = StillDown();
    if (!down) {
        lv::InputEvent next;
        if (lv::input_peek(&next) && next.kind == lv::InputEvent::MouseUp)
            lv::input_next(0, &next);
    }
    return down;
}

Boolean WaitMouseMoved(Point initial)
{
    for (;;) {
        if (std::abs(g_in.mouse.h - initial.h) > 2 || std::abs(g_in.mouse.v - initial.v) > 2)
            return true;
        lv::InputEvent e;
        if (!lv::input_peek(&e)) {
            if (!lv::input_button() || lv::input_script_exhausted())
                return false;
            if (!lv::input_next(0.05, &e))
                continue;
        } else if (e.kind == lv::InputEvent::MouseUp) {
            return false;
        } else {
            lv::input_next(0, &e);
        }
        if (e.kind == lv::InputEvent::MouseUp)
            return false;
    }
}

UInt32 GetDblTime() { return 30; }
UInt32 GetCaretTime() { return 32; }

// ---- Mouse tracking ----------------------------------------------------------------

OSStatus TrackMouseLocation(GrafPtr port, Point* outPt, MouseTrackingResult* outResult)
{
    return TrackMouseLocationWithOptions(port, 0, kEventDurationForever, outPt, nullptr, outResult);
}

OSStatus TrackMouseLocationWithOptions(GrafPtr port, OptionBits options, double timeout, Point* outPt,
    UInt32* outModifiers, MouseTrackingResult* outResult)
{
    if (!outPt || !outResult)
        return paramErr;
    WindowRef w = GetWindowFromPort(port);
    auto local = [&](Point g) {
        if (w)
            return lv::window_global_to_local(w, g);
        if (port)
            QDGlobalToLocalPoint(port, &g);
        return g;
    };
    UInt16 startModifiers = g_in.modifiers;
    MouseTrackingResult result = kMouseTrackingTimedOut;
    for (;;) {
        lv::InputEvent e;
        if (options & kTrackMouseLocationOptionDontConsumeMouseUp) {
            if (lv::input_peek(&e) && e.kind == lv::InputEvent::MouseUp) {
                *outPt = local(e.global);
                result = kMouseTrackingMouseUp;
                break;
            }
        }
        if (!lv::input_next(timeout, &e)) {
            if (lv::input_script_exhausted() && timeout < 0) {
                // The script ended with the button held: report the release.
                g_in.button = false;
                result = kMouseTrackingMouseUp;
            } else {
                // Timers fire while the mouse is tracked: auto-scrolling lists run on them.
                (void)lv::fire_event_loop_timers();
                result = kMouseTrackingTimedOut;
            }
            *outPt = local(g_in.mouse);
            break;
        }
        *outPt = local(e.global);
        if (e.kind == lv::InputEvent::MouseUp) { result = kMouseTrackingMouseUp; break; }
        if (e.kind == lv::InputEvent::MouseDown) { result = kMouseTrackingMouseDown; break; }
        if (e.kind == lv::InputEvent::MouseMove) {
            result = g_in.button ? kMouseTrackingMouseDragged : kMouseTrackingMouseMoved;
            break;
        }
        if (e.kind == lv::InputEvent::KeyDown && e.keyCode == kVK_Escape) {
            result = kMouseTrackingUserCancelled;
            break;
        }
        if (g_in.modifiers != startModifiers) {
            *outPt = local(g_in.mouse);
            result = kMouseTrackingKeyModifiersChanged;
            break;
        }
    }
    if (outModifiers)
        *outModifiers = g_in.modifiers;
    *outResult = result;
    return noErr;
}

// ---- Classic events ----------------------------------------------------------------

namespace {

bool record_from_input(const lv::InputEvent& e, EventRecord* r)
{
    *r = EventRecord {};
    r->when = TickCount();
    r->where = e.global;
    r->modifiers = lv::input_modifiers();
    switch (e.kind) {
    // The message of a mouse record is its click count, as on the Carbon Event Manager.
    case lv::InputEvent::MouseDown: r->what = mouseDown; r->message = e.clicks; break;
    case lv::InputEvent::MouseUp: r->what = mouseUp; r->message = e.clicks; break;
    case lv::InputEvent::KeyDown: r->what = keyDown; r->message = UInt32(e.keyCode) << 8 | e.charCode; break;
    case lv::InputEvent::KeyUp: r->what = keyUp; r->message = UInt32(e.keyCode) << 8 | e.charCode; break;
    default: return false;
    }
    return true;
}

// Activate and deactivate records come before everything else, oldest first.
bool pending_activate(EventMask mask, EventRecord* r, bool remove)
{
    WindowRef w = nullptr;
    bool active = false;
    if (!(mask & activMask) || !lv::take_activate_record(&w, &active, remove))
        return false;
    *r = EventRecord {};
    r->what = activateEvt;
    r->message = lv::window_event_message(w);
    r->when = TickCount();
    r->where = g_in.mouse;
    r->modifiers = EventModifiers(lv::input_modifiers() | (active ? activeFlag : 0));
    return true;
}

// An Apple event waiting on the queue: a high-level record whose message is the event
// class and whose where holds the event ID, as the Event Manager gives them.
bool pending_apple_event(EventMask mask, EventRecord* r)
{
    if (!(mask & highLevelEventMask) || lv::pending_apple_events() == 0)
        return false;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    lv::front_apple_event(&eventClass, &eventID);
    *r = EventRecord {};
    r->what = kHighLevelEvent;
    r->message = eventClass;
    r->where = { SInt16(eventID >> 16), SInt16(eventID & 0xFFFF) };
    r->when = TickCount();
    r->modifiers = lv::input_modifiers();
    return true;
}

bool pending_update(EventMask mask, EventRecord* r)
{
    if (!(mask & updateMask))
        return false;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (IsWindowVisible(w) && IsWindowUpdatePending(w)) {
            *r = EventRecord {};
            r->what = updateEvt;
            r->message = lv::window_event_message(w);
            r->when = TickCount();
            r->where = g_in.mouse;
            r->modifiers = lv::input_modifiers();
            return true;
        }
    }
    return false;
}

}

Boolean WaitNextEvent(EventMask mask, EventRecord* theEvent, UInt32 sleep, RgnHandle)
{
    if (!theEvent)
        return false;
    double deadline = lv::event_clock_now() + sleep / 60.0;
    for (;;) {
        // A window the user brought to the front through the window system is in front
        // before the program takes its next event: a click after it goes to that window.
        lv::follow_window_system_activation();
        if (pending_activate(mask, theEvent, true))
            return true;
        // One look at the queue decides: each look takes in what the window system has
        // delivered since, so a press that arrived between two looks would be judged by
        // what the first look saw (and dropped as unwanted input).
        lv::InputEvent e;
        if (lv::input_peek(&e)) {
            lv::follow_window_system_activation(); // let in by the look, before this input
            const EventKind what = e.kind == lv::InputEvent::MouseDown ? mouseDown
                : e.kind == lv::InputEvent::MouseUp                    ? mouseUp
                : e.kind == lv::InputEvent::KeyDown                    ? keyDown
                : e.kind == lv::InputEvent::KeyUp                      ? keyUp
                                                                       : nullEvent;
            lv::input_next(0, &e);
            // Input the mask does not want is dropped; the wheel is never a record, it
            // goes to the window under the pointer whatever the mask.
            const bool offered = (mask & (1u << what)) || e.kind == lv::InputEvent::Wheel;
            if (offered && !lv::input_taken_by_toolbox(e) && record_from_input(e, theEvent))
                return true;
            continue;
        }
        if (pending_apple_event(mask, theEvent))
            return true;
        if (pending_update(mask, theEvent))
            return true;
        // Carbon timers run while the program waits here, as they do on the Mac: the
        // hand-over socket and other timer work would otherwise wait for the next input.
        const double nextTimer = lv::fire_event_loop_timers();
        double now = lv::event_clock_now();
        if (now >= deadline || lv::input_script_exhausted()) {
            *theEvent = EventRecord {};
            theEvent->what = nullEvent;
            theEvent->when = TickCount();
            theEvent->where = g_in.mouse;
            theEvent->modifiers = lv::input_modifiers();
            return false;
        }
        // A wait that ends without input (a timer, a repaint) must not hand back the
        // caller's previous record as a new event.
        theEvent->what = nullEvent;
        lv::input_next(std::max(0.0, std::min(deadline, nextTimer) - now), &e) && !lv::input_taken_by_toolbox(e)
            && record_from_input(e, theEvent);
        // The wait may have let in an activation by the window system before this input.
        lv::follow_window_system_activation();
        if (theEvent->what != nullEvent && (mask & (1u << theEvent->what)))
            return true;
    }
}

Boolean GetNextEvent(EventMask mask, EventRecord* theEvent) { return WaitNextEvent(mask, theEvent, 0, nullptr); }

Boolean EventAvail(EventMask mask, EventRecord* theEvent)
{
    if (pending_activate(mask, theEvent, false))
        return true;
    lv::InputEvent e;
    if (lv::input_peek(&e) && record_from_input(e, theEvent) && (mask & (1u << theEvent->what)))
        return true;
    if (pending_update(mask, theEvent))
        return true;
    *theEvent = EventRecord {};
    return false;
}

// Flushing drops the events, not what they did: a release taken off the queue still lets
// go of the button (else Button and StillDown would report it held until the next press,
// and a drag loop would go on after the release), and the keys keep their state. Input
// after a pause in a script has not happened yet and stays.
void FlushEvents(EventMask whichMask, EventMask)
{
    std::deque<lv::InputEvent> kept;
    bool paused = false;
    for (const lv::InputEvent& e : g_in.queue) {
        paused = paused || e.kind == lv::InputEvent::Pause;
        const EventKind what = e.kind == lv::InputEvent::MouseDown ? mouseDown
            : e.kind == lv::InputEvent::MouseUp                    ? mouseUp
            : e.kind == lv::InputEvent::KeyDown                    ? keyDown
            : e.kind == lv::InputEvent::KeyUp                      ? keyUp
                                                                   : nullEvent;
        if (paused || what == nullEvent || !(whichMask & (1u << what))) {
            kept.push_back(e);
        } else {
            lv::InputEvent flushed = e;
            flushed.when = lv::event_clock_now();
            apply(flushed);
        }
    }
    g_in.queue.swap(kept);
}

// ---- Beeps and debugger messages ---------------------------------------------------

void SysBeep(short)
{
    ++g_beeps;
    // Tests count the beeps; a scripted session rings nothing.
    if (!g_in.scripted)
        lv::host_beep();
}

int lv::beep_count() { return g_beeps; }
void lv::reset_beep_count() { g_beeps = 0; }

void DebugStr(ConstStr255Param msg)
{
    std::string text = msg ? lv::pstring_to_std(msg) : std::string();
    g_debugMessages.push_back(text);
    std::fprintf(stderr, "DebugStr: %s\n", text.c_str());
}

void Debugger() { std::fprintf(stderr, "Debugger\n"); }
const std::vector<std::string>& lv::debugger_messages() { return g_debugMessages; }
void lv::clear_debugger_messages() { g_debugMessages.clear(); }
