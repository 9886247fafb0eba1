// HIObject classes, the view tree and the Control Manager's state and notifications.
#include "platform/toolbox/Accessibility_p.h"
#include "platform/toolbox/EditText_p.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

// Keeps the classes and instances behind views and controls, the tree they hang in, and the state,
// clicks, text editing and drawing requests of controls. Most work travels as events: a public
// call changes a field or packs a request, sends it to the view's target, and view_standard
// supplies the behaviour of the built-in kinds. A click runs from HandleControlClick through a hit
// test and a track event, which loops until the mouse is released, to a hit event that may send
// the control's command. Coordinates are relative to the parent view, and conversions walk the
// parent links, so areas are invalidated before a view is unlinked.
const HIViewID kHIViewWindowContentID { FOUR_CHAR_CODE("wind"), 1 };
const HIViewID kHIViewWindowGrowBoxID { FOUR_CHAR_CODE("grow"), 1 };
const CFStringRef kHIViewClassID = CFSTR("com.apple.hiview");

namespace {

using lv::StandardKind;

// Classes live for the whole run: the table is never destroyed, so instances that outlive
// static destruction still find their class.
std::map<std::string, OpaqueHIObjectClassRef*>& class_table()
{
    static auto* table = new std::map<std::string, OpaqueHIObjectClassRef*>;
    return *table;
}

// Returns the table's entry for the name, making it on first use; later calls get the same object,
// and the kind given then is ignored. The reference to the slot stays good through the recursive
// call, because inserting into a std::map does not move its other entries.
OpaqueHIObjectClassRef* builtin_class(const char* id, StandardKind kind)
{
    auto& table = class_table();
    auto& slot = table[id];
    if (!slot) {
        slot = new OpaqueHIObjectClassRef;
        slot->id = id;
        slot->kind = kind;
        // The root class must not ask for itself as its base, or the base chain would form a loop.
        // A first request for "com.apple.HISlider" therefore makes two entries: the slider class,
        // and "com.apple.hiview" below it with no base.
        if (std::strcmp(id, "com.apple.hiview") != 0)
            slot->base = builtin_class("com.apple.hiview", StandardKind::None);
    }
    return slot;
}

// Names that callers may use before any such view exists must already be in the table, as
// HIObjectCreate and HIObjectRegisterSubclass only look names up. The other standard classes enter
// it when create_standard first makes one of their controls.
void ensure_builtins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    builtin_class("com.apple.hiview", StandardKind::None);
    builtin_class("com.apple.HIMenuView", StandardKind::None);
    builtin_class("com.apple.hitoolbaritem", StandardKind::ToolbarItem);
}

OSStatus view_standard(EventHandlerCallRef, EventRef event, void* owner);

// The levels run from the most derived class to the base, so a subclass's handler comes ahead of
// its base's in the chain. Each procedure receives the instance data its own class answered at
// construction, not the view itself.
void view_class_handlers(void* owner, UInt32 cls, UInt32 kind, std::vector<lv::ChainEntry>& chain)
{
    auto* v = static_cast<ControlRef>(owner);
    for (auto& [c, data] : v->levels) {
        if (c->proc && lv::spec_matches(c->types, cls, kind))
            chain.push_back({ c->proc, data, nullptr });
    }
}

// Gives the next target for an event that a view leaves unhandled: the enclosing view, then the
// window once the top of the tree is reached. With kSendStopAtWindow the walk ends at the topmost
// view.
OpaqueEventTargetRef* view_parent(void* owner, OptionBits options)
{
    auto* v = static_cast<ControlRef>(owner);
    if (v->parent)
        return &v->parent->target;
    if (options & lv::kSendStopAtWindow)
        return nullptr;
    return v->window ? &v->window->target : nullptr;
}

// Allocates a view and wires its event target, but sends no events; HIObjectCreate does the
// construction on top. Only classes with a procedure get a level, so a purely built-in view has
// none.
ControlRef new_view(OpaqueHIObjectClassRef* cls)
{
    auto* v = new OpaqueControlRef;
    v->cls = cls;
    v->target.owner = v;
    v->target.standard = view_standard;
    v->target.classHandlers = view_class_handlers;
    v->target.parent = view_parent;
    for (auto* c = cls; c; c = c->base) {
        if (c->proc)
            v->levels.push_back({ c, nullptr });
        // The kind comes from the nearest class that has one, so a subclass registered on
        // "com.apple.hitoolbaritem", whose own kind is None, still behaves as a ToolbarItem.
        if (v->kind == StandardKind::None && c->kind != StandardKind::None)
            v->kind = c->kind;
    }
    return v;
}

// Tells the control's handlers of a change that has already been stored, so they read the new
// state. Only the standard kinds are redrawn here; a custom view decides in its handler whether
// the change alters its picture.
void notify(ControlRef c, UInt32 kind)
{
    lv::send_simple(&c->target, kEventClassControl, kind);
    if (c->kind != StandardKind::None)
        HIViewSetNeedsDisplay(c, true);
}

// Sets one of the control's on/off states; only a change tells the control's handlers
// (event `kind`) and redraws it.
OSStatus set_state(ControlRef c, bool OpaqueControlRef::*state, bool on, UInt32 kind)
{
    if (!c)
        return paramErr;
    if (c->*state != on) {
        c->*state = on;
        notify(c, kind);
    }
    return noErr;
}

bool is_horizontal(ControlRef c) { return c->frame.size.width >= c->frame.size.height; }

constexpr float kThumbLength = 16;

// The slider's thumb as [start, start + kThumbLength) along its axis, in view coordinates.
float thumb_start(ControlRef c)
{
    float length = is_horizontal(c) ? c->frame.size.width : c->frame.size.height;
    // A slider shorter than its thumb has no travel, and the thumb then stays at 0 whatever the
    // value.
    float travel = std::max(0.0f, length - kThumbLength);
    // The range is taken in double because the difference of two SInt32 values, such as INT32_MIN
    // and INT32_MAX, does not fit in an SInt32.
    double range = double(c->maximum) - double(c->minimum);
    double fraction = range > 0 ? (double(c->value) - c->minimum) / range : 0;
    // A vertical slider has its minimum at the bottom, so the fraction is turned round. With a
    // length of 116, a range of 0 to 100 and a value of 25, the travel is 100: the thumb starts at
    // 25 when horizontal and at 75 when vertical.
    return is_horizontal(c) ? float(fraction * travel) : float((1 - fraction) * travel);
}

// The inverse of thumb_start, with the same reversal for a vertical slider. For a length of 116
// and a range of 0 to 100, a thumb at 40 means 40 when horizontal and 60 when vertical. Positions
// beyond the ends give the end values, and a slider without travel gives its minimum instead of
// dividing by zero.
SInt32 slider_value_at(ControlRef c, float thumbPos)
{
    float length = is_horizontal(c) ? c->frame.size.width : c->frame.size.height;
    float travel = std::max(0.0f, length - kThumbLength);
    if (travel <= 0)
        return c->minimum;
    double fraction = std::clamp(double(thumbPos) / travel, 0.0, 1.0);
    if (!is_horizontal(c))
        fraction = 1 - fraction;
    double v = double(c->minimum) + fraction * (double(c->maximum) - double(c->minimum));
    return lv::saturating_round<SInt32>(v);
}

// Takes a point in the view's own coordinates; the left and top edges are inside, the right and
// bottom edges are not. Kinds without a case here answer no part, so HandleControlClick ignores
// them unless a class handler answers the hit test itself.
ControlPartCode standard_hit_test(ControlRef c, HIPoint p)
{
    if (p.x < 0 || p.y < 0 || p.x >= c->frame.size.width || p.y >= c->frame.size.height)
        return kControlNoPart;
    switch (c->kind) {
    case StandardKind::PushButton: return kControlButtonPart;
    case StandardKind::CheckBox: return kControlCheckBoxPart;
    case StandardKind::RadioButton: return kControlRadioButtonPart;
    case StandardKind::PopupButton: return kControlMenuPart;
    case StandardKind::EditText: return kControlEditTextPart;
    case StandardKind::LittleArrows: return p.y < c->frame.size.height / 2 ? kControlUpButtonPart : kControlDownButtonPart;
    case StandardKind::ScrollBar: return lv::scroll_bar_part_at(c, p);
    case StandardKind::Slider: {
        float along = is_horizontal(c) ? p.x : p.y;
        float start = thumb_start(c);
        if (along >= start && along < start + kThumbLength)
            return kControlIndicatorPart;
        bool before = along < start;
        // Toward the minimum is the page-up part (left, or below on a vertical slider).
        return (is_horizontal(c) ? before : !before) ? kControlPageUpPart : kControlPageDownPart;
    }
    default: return kControlNoPart;
    }
}

// Window-local points are measured from the content view. For a view outside a window the null
// origin stands for (0, 0), so the point is taken relative to the top of the view's own tree.
HIPoint view_point_from_local(ControlRef c, Point local)
{
    HIPoint p { float(local.h), float(local.v) };
    HIViewConvertPoint(&p, c->window ? c->window->contentView : nullptr, c);
    return p;
}

// Asks through an event rather than calling standard_hit_test, so that a class can define parts of
// its own. The event does not propagate, since a parent's answer would be about the parent; an
// error leaves the part at 0.
ControlPartCode hit_test_event(ControlRef c, HIPoint p)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
    ControlPartCode part = 0;
    if (SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    ReleaseEvent(e);
    return part;
}

// Moves the value one step, with SetControl32BitValue holding it in range and telling the
// handlers. A slider pages by a tenth of its range but at least 1: a range of 0 to 100 steps by
// 10, and 0 to 5 by 1, where the division alone would give 0 and never move.
void step_value(ControlRef c, ControlPartCode part)
{
    if (c->kind == StandardKind::ScrollBar) {
        // The sum is made in 64 bits and limited to 32, so a bar near the end of the SInt32 range
        // stops there rather than wrapping round to the other end.
        SetControl32BitValue(c, SInt32(std::clamp<long long>(
            (long long)c->value + lv::scroll_bar_step(c, part), INT32_MIN, INT32_MAX)));
        return;
    }
    SInt32 step = c->kind == StandardKind::LittleArrows ? c->increment
                                                        : std::max<SInt32>(1, (c->maximum - c->minimum) / 10);
    // The page-down part lies toward the maximum, so it raises the value, as the up arrow does.
    // The remaining parts lower it.
    bool up = part == kControlUpButtonPart || part == kControlPageDownPart;
    SetControl32BitValue(c, up ? c->value + step : c->value - step);
}

ControlPartCode track_indicator(ControlRef c, Point startLocal, ControlActionUPP action)
{
    HIPoint start = view_point_from_local(c, startLocal);
    const bool bar = c->kind == StandardKind::ScrollBar;
    const bool horizontal = bar ? lv::scroll_bar_geometry(c).horizontal : is_horizontal(c);
    // The distance from the thumb's start to the press is kept through the drag, so the thumb does
    // not jump to the pointer. Pressed at 50 with the thumb at 45, the grab is 5, and moving to 70
    // puts the thumb at 65.
    float grab = (horizontal ? start.x : start.y) - (bar ? lv::scroll_bar_geometry(c).thumbStart : thumb_start(c));
    GrafPtr port = c->window ? GetWindowPort(c->window) : nullptr;
    HiliteControl(c, kControlIndicatorPart);
    for (;;) {
        Point pt;
        MouseTrackingResult result;
        TrackMouseLocation(port, &pt, &result);
        if (result == kMouseTrackingUserCancelled)
            break;
        HIPoint p = view_point_from_local(c, pt);
        SInt32 before = c->value;
        const float along = (horizontal ? p.x : p.y) - grab;
        SetControl32BitValue(c, bar ? lv::scroll_bar_value_at(c, along) : slider_value_at(c, along));
        // The action procedure runs only for live tracking and only when the value really moved,
        // so a drag within one value's width, or beyond the end of the track, does not call it
        // again and again.
        if (c->liveTracking && action && c->value != before)
            action(c, kControlIndicatorPart);
        if (result == kMouseTrackingMouseUp)
            break;
    }
    HiliteControl(c, kControlNoPart);
    return kControlIndicatorPart;
}

// A held arrow or track starts repeating only after this long: a hand's click is shorter,
// and steps once.
constexpr double kFirstRepeatDelay = 0.4;
// With the first delay of 0.4 seconds, a part held from time 0 steps at about 0, 0.4, 0.5, 0.6 and
// so on.
constexpr double kRepeatInterval = 0.1;

// Hilites the part while the mouse is over it, repeating the action procedure while it
// is held there. Answers the part released in, or 0.
ControlPartCode track_part(ControlRef c, ControlPartCode part, ControlActionUPP action)
{
    GrafPtr port = c->window ? GetWindowPort(c->window) : nullptr;
    bool repeats = c->kind == StandardKind::Slider || c->kind == StandardKind::LittleArrows
        || c->kind == StandardKind::ScrollBar;
    HiliteControl(c, part);
    ControlPartCode current = part;
    auto act = [&] {
        // Nothing steps while the mouse is off the part, or for kinds that only report a release,
        // such as push buttons and check boxes.
        if (!current || !repeats)
            return;
        // The value changes before the action procedure is called, so the procedure reads the new
        // value.
        step_value(c, current);
        if (action)
            action(c, current);
    };
    act();
    // The repeats keep to the clock: the wait for input also ends at any other event of
    // the window system (a paint, a timer), which is not yet time for the next step.
    double nextStep = lv::event_clock_now() + kFirstRepeatDelay;
    for (;;) {
        Point pt;
        MouseTrackingResult result;
        // The wait shrinks to what is left until the next step, and is 0 when that moment has
        // passed, as after a slow action procedure. Parts that do not repeat have nothing to wake
        // up for and wait for the mouse alone.
        const double wait = repeats ? std::max(0.0, nextStep - lv::event_clock_now()) : kEventDurationForever;
        TrackMouseLocationWithOptions(port, 0, wait, &pt, nullptr, &result);
        if (result == kMouseTrackingUserCancelled) {
            current = 0;
            break;
        }
        if (result != kMouseTrackingTimedOut) {
            ControlPartCode now = hit_test_event(c, view_point_from_local(c, pt));
            // Only the part first pressed counts. Sliding from the up arrow onto the down arrow
            // gives 0, which takes the hilite off and pauses the steps; sliding back restores
            // both.
            now = now == part ? part : ControlPartCode(0);
            if (now != current) {
                current = now;
                HiliteControl(c, current);
            }
        }
        if (result == kMouseTrackingMouseUp)
            break;
        if (result == kMouseTrackingTimedOut && lv::event_clock_now() >= nextStep) {
            act();
            // The next step is timed from after the action, not from when this step was due, so a
            // slow action procedure does not leave a backlog of steps to run at once.
            nextStep = lv::event_clock_now() + kRepeatInterval;
        }
    }
    HiliteControl(c, kControlNoPart);
    return current;
}

ControlPartCode track_edit_text(ControlRef c, HIPoint start, UInt32 mods, UInt32 clicks);

// The standard answer to a track event: picks the tracking loop by the part under the mouse and
// writes the part released in back into the event, where HandleControlClick reads it. A result of
// 0 means that the click came to nothing. An action procedure in the event takes the place of the
// control's own.
OSStatus default_track(ControlRef c, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    ControlActionUPP action = c->action;
    GetEventParameter(event, kEventParamControlAction, typeControlActionUPP, nullptr, sizeof action, nullptr, &action);
    HIPoint local = where;
    // The event's point is in view coordinates, while track_indicator expects a window-local point
    // as TrackMouseLocation gives, so it is converted back here.
    HIViewConvertPoint(&local, c, c->window ? c->window->contentView : nullptr);
    // Rounding down keeps points left of or above the origin on their own side: -0.5 becomes -1,
    // where a plain cast would give 0.
    Point startLocal { SInt16(std::floor(local.y)), SInt16(std::floor(local.x)) };
    ControlPartCode part = hit_test_event(c, where);
    ControlPartCode result = 0;
    if (part == kControlEditTextPart && c->kind == StandardKind::EditText) {
        UInt32 mods = 0, clicks = 1;
        GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
        GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks);
        result = track_edit_text(c, where, mods, clicks);
    } else if (part == kControlIndicatorPart && (c->kind == StandardKind::Slider || c->kind == StandardKind::ScrollBar))
        result = track_indicator(c, startLocal, action);
    else if (part != 0)
        result = track_part(c, part, action);
    // The value toggles before the hit event is sent, so a hit handler already reads the new
    // state. A check box at 0 goes to 1, and one at 1 or at the mixed value 2 goes to 0; a radio
    // button goes to 1 and stays there on further clicks.
    if (result && c->autoToggle) {
        if (c->kind == StandardKind::CheckBox)
            SetControl32BitValue(c, c->value == 0 ? 1 : 0);
        else if (c->kind == StandardKind::RadioButton)
            SetControl32BitValue(c, 1);
    }
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof result, &result);
    return noErr;
}

// Sends the control's command starting at the control itself and lets it propagate, so an
// enclosing view or the window can handle it. The control goes along as a parameter, letting the
// handler tell which one it came from.
OSStatus send_command(ControlRef c)
{
    HICommand cmd {};
    cmd.attributes = kHICommandFromControl;
    cmd.commandID = c->commandID;
    EventRef e = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    if (err)
        return err;
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd);
    SetEventParameter(e, kEventParamControlRef, typeControlRef, sizeof c, &c);
    err = SendEventToEventTarget(e, &c->target);
    ReleaseEvent(e);
    return err;
}

// Kinds without a code of their own, among them custom views and the window's root and content
// views, report the general HIView kind.
ControlKind standard_kind_code(ControlRef c)
{
    OSType k = kControlKindHIView;
    switch (c->kind) {
    case StandardKind::PushButton: k = kControlKindPushButton; break;
    case StandardKind::CheckBox: k = kControlKindCheckBox; break;
    case StandardKind::RadioButton: k = kControlKindRadioButton; break;
    case StandardKind::Slider: k = kControlKindSlider; break;
    case StandardKind::StaticText: k = kControlKindStaticText; break;
    case StandardKind::UserPane: k = kControlKindUserPane; break;
    case StandardKind::PopupButton: k = kControlKindPopupButton; break;
    case StandardKind::LittleArrows: k = kControlKindLittleArrows; break;
    case StandardKind::ScrollView: k = kControlKindHIScrollView; break;
    case StandardKind::ScrollBar: k = kControlKindScrollBar; break;
    case StandardKind::EditText: k = kControlKindEditUnicodeText; break;
    default: break;
    }
    return { kControlKindSignatureApple, k };
}

// The parameters shared by the get-data and set-data events. The buffer is the caller's own
// memory, valid while the event is being handled; in a get request a null buffer asks only for the
// size.
struct DataRequest {
    ControlPartCode part = 0;
    ResType tag = 0;
    void* buffer = nullptr;
    SInt32 size = 0;
};

DataRequest read_data_request(EventRef e)
{
    DataRequest r;
    GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof r.part, nullptr, &r.part);
    GetEventParameter(e, kEventParamControlDataTag, typeEnumeration, nullptr, sizeof r.tag, nullptr, &r.tag);
    GetEventParameter(e, kEventParamControlDataBuffer, typePtr, nullptr, sizeof r.buffer, nullptr, &r.buffer);
    GetEventParameter(e, kEventParamControlDataBufferSize, typeLongInteger, nullptr, sizeof r.size, nullptr, &r.size);
    return r;
}

bool holds_text(ControlRef c)
{
    return c->kind == StandardKind::StaticText || c->kind == StandardKind::EditText;
}

// ---- Edit text: one line of text with a selection ----------------------------------

CFIndex sel_start(ControlRef c) { return std::min(c->selAnchor, c->selCaret); }
// The anchor is where a selection began and the caret is the end that moves, so either may come
// first: anchor 7 with caret 3 selects the offsets from 3 up to 7.
CFIndex sel_end(ControlRef c) { return std::max(c->selAnchor, c->selCaret); }

// Offsets count UTF-16 units and are brought within the text. The order of anchor and caret is
// kept, since a later Shift move extends from the anchor. An unchanged selection causes no redraw,
// which matters while a drag reports the same offset repeatedly.
void set_selection(ControlRef c, CFIndex anchor, CFIndex caret)
{
    const CFIndex length = CFIndex(lv::cfstring_utf16(c->text).size());
    anchor = std::clamp<CFIndex>(anchor, 0, length);
    caret = std::clamp<CFIndex>(caret, 0, length);
    if (anchor == c->selAnchor && caret == c->selCaret)
        return;
    c->selAnchor = anchor;
    c->selCaret = caret;
    HIViewSetNeedsDisplay(c, true);
}

// The control's text becomes `s` (taken over). A field given other text has its caret
// after the new text's end, as typing would leave it; the same text again keeps the
// selection, so a program that writes back what a field shows does not lose it.
void replace_text(ControlRef c, CFStringRef s)
{
    // Both texts are read out before the old string is released, since that release may free it.
    const std::u16string before = lv::cfstring_utf16(c->text);
    const std::u16string after = lv::cfstring_utf16(s);
    if (c->text)
        CFRelease(c->text);
    c->text = s;
    if (after != before)
        c->selAnchor = c->selCaret = CFIndex(after.size());
    HIViewSetNeedsDisplay(c, true);
}

bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character boundary before and after `at`: a surrogate pair moves as one.
CFIndex previous_boundary(const std::u16string& text, CFIndex at)
{
    if (at <= 0)
        return 0;
    // In a text of "a", one surrogate pair and "b", the units are a, high, low, b. Going back from
    // 3 reaches 2, the low half, and so moves on to 1, before the whole pair.
    --at;
    if (at > 0 && is_low_surrogate(text[std::size_t(at)]))
        --at;
    return at;
}

// The counterpart going forward: with the units a, high, low, b, going on from 1 reaches 2, the
// low half, and so ends at 3. At or past the end it answers the length.
CFIndex next_boundary(const std::u16string& text, CFIndex at)
{
    const CFIndex length = CFIndex(text.size());
    if (at >= length)
        return length;
    ++at;
    if (at < length && is_low_surrogate(text[std::size_t(at)]))
        ++at;
    return at;
}

// None marks a key that the field does not use; edit_text_input then reports the event as not
// handled, so it can go on to the window.
enum class EditKey { None, Left, Right, Home, End, Backspace, ForwardDelete, Type };

// What a key does to a field, by its key code where the keyboard gave one (the window
// system types nothing for Home, End or Forward Delete), else by its Mac character code.
EditKey edit_key(UInt32 code, UniChar ch)
{
    if (code == kVK_LeftArrow || ch == 28)
        return EditKey::Left;
    if (code == kVK_RightArrow || ch == 29)
        return EditKey::Right;
    if (code == kVK_Home || ch == 1)
        return EditKey::Home;
    if (code == kVK_End || ch == 4)
        return EditKey::End;
    // Tested before the characters, so that this key deletes forward even when it arrives with the
    // character 127, which alone means Backspace.
    if (code == kVK_ForwardDelete)
        return EditKey::ForwardDelete;
    // This must come before the test for printable characters, because 127 is also at least 32 and
    // would otherwise be typed.
    if (ch == 8 || ch == 127)
        return EditKey::Backspace;
    if (ch >= 32)
        return EditKey::Type;
    return EditKey::None;
}

// Answers bytes into the request's buffer (as much as fits) and the full size.
OSStatus answer_bytes(EventRef e, const DataRequest& r, const void* bytes, SInt32 size)
{
    if (r.buffer && r.size > 0)
        std::memcpy(r.buffer, bytes, std::size_t(std::min(r.size, size)));
    SetEventParameter(e, kEventParamControlDataBufferSize, typeLongInteger, sizeof size, &size);
    return noErr;
}

// Answers the tags the standard kinds know, the special ones first and then the bytes kept by
// standard_set_data. A null buffer is a size query, so the exact size checks apply only when there
// is a buffer.
OSStatus standard_get_data(ControlRef c, EventRef e)
{
    DataRequest r = read_data_request(e);
    if (r.tag == kControlKindTag) {
        ControlKind kind = standard_kind_code(c);
        if (r.buffer && r.size != SInt32(sizeof kind))
            return errDataSizeMismatch;
        return answer_bytes(e, r, &kind, sizeof kind);
    }
    if (holds_text(c) && r.tag == kControlStaticTextCFStringTag) {
        // The caller receives a string reference of its own to release. When there is no room to
        // hand it over, the copy is released here; the constant empty string was not created here
        // and is left alone.
        CFStringRef s = c->text ? CFStringCreateCopy(nullptr, c->text) : CFSTR("");
        if (r.buffer && r.size >= SInt32(sizeof s))
            std::memcpy(r.buffer, &s, sizeof s);
        else if (c->text)
            CFRelease(s);
        SInt32 n = sizeof s;
        SetEventParameter(e, kEventParamControlDataBufferSize, typeLongInteger, sizeof n, &n);
        return noErr;
    }
    if (holds_text(c) && r.tag == kControlStaticTextTextTag) {
        std::string bytes = lv::utf16_to_mac_roman(lv::cfstring_utf16(c->text));
        return answer_bytes(e, r, bytes.data(), SInt32(bytes.size()));
    }
    if (c->kind == StandardKind::EditText && r.tag == kControlEditTextSelectionTag) {
        if (r.buffer && r.size != SInt32(sizeof(ControlEditTextSelectionRec)))
            return errDataSizeMismatch;
        // The record holds 16-bit offsets, so a selection further into a long text is reported as
        // 32767 rather than as a wrapped, negative number.
        const ControlEditTextSelectionRec sel { SInt16(std::min<CFIndex>(sel_start(c), 32767)),
            SInt16(std::min<CFIndex>(sel_end(c), 32767)) };
        return answer_bytes(e, r, &sel, sizeof sel);
    }
    // Data kept for part 0 serves as the default for parts that have none of their own: a request
    // for a tag with part 5 finds the entry stored under part 0 with that tag.
    auto it = c->data.find({ r.part, r.tag });
    if (it == c->data.end())
        it = c->data.find({ 0, r.tag });
    if (it == c->data.end() || c->kind == StandardKind::None)
        return errDataNotSupported;
    return answer_bytes(e, r, it->second.data(), SInt32(it->second.size()));
}

OSStatus standard_set_data(ControlRef c, EventRef e)
{
    DataRequest r = read_data_request(e);
    // Refused before anything is read: the size becomes a length for the copies below, so it must
    // not be negative, and a size other than 0 needs a buffer.
    if (r.size < 0 || (r.size && !r.buffer))
        return paramErr;
    if (holds_text(c) && r.tag == kControlStaticTextCFStringTag) {
        if (r.size != SInt32(sizeof(CFStringRef)))
            return errDataSizeMismatch;
        CFStringRef s;
        std::memcpy(&s, r.buffer, sizeof s);
        // replace_text takes over a reference, while the caller keeps the one it passed, so the
        // control retains its own. A null string is let through and leaves the field without text.
        if (s)
            CFRetain(s);
        replace_text(c, s);
        return noErr;
    }
    if (holds_text(c) && r.tag == kControlStaticTextTextTag) {
        std::string bytes(static_cast<const char*>(r.buffer), std::size_t(r.size));
        Str255 p;
        CFStringRef s = nullptr;
        // A Pascal string has one length byte and so holds at most 255 bytes. Longer text goes
        // through a C string, which ends at the first zero byte, while the short path carries the
        // length separately.
        if (bytes.size() <= 255) {
            lv::set_pstring(p, bytes);
            s = CFStringCreateWithPascalString(nullptr, p, kCFStringEncodingMacRoman);
        } else {
            s = CFStringCreateWithCString(nullptr, bytes.c_str(), kCFStringEncodingMacRoman);
        }
        replace_text(c, s);
        return noErr;
    }
    if (c->kind == StandardKind::EditText && r.tag == kControlEditTextSelectionTag) {
        if (r.size != SInt32(sizeof(ControlEditTextSelectionRec)))
            return errDataSizeMismatch;
        ControlEditTextSelectionRec sel;
        std::memcpy(&sel, r.buffer, sizeof sel);
        // An offset past the text is its end; so is a negative one (a larger offset that
        // did not fit the record's 16 bits).
        const CFIndex length = CFIndex(lv::cfstring_utf16(c->text).size());
        const CFIndex start = sel.selStart < 0 ? length : sel.selStart;
        const CFIndex end = sel.selEnd < 0 ? length : sel.selEnd;
        // The offsets may come in either order; the smaller becomes the anchor and the larger the
        // caret. In a text of 10 units, a record of 4 and -1 selects from 4 to 10, with the caret
        // at the end.
        set_selection(c, std::min(start, end), std::max(start, end));
        return noErr;
    }
    // The kind is fixed by the class and cannot be written. A custom view keeps no data here, so
    // its class handles the tags it wants in its own event handler.
    if (c->kind == StandardKind::None || r.tag == kControlKindTag)
        return errDataNotSupported;
    auto* bytes = static_cast<const UInt8*>(r.buffer);
    // The bytes are copied, so the caller may reuse its buffer at once. A second call with the
    // same part and tag replaces the first value.
    c->data[{ r.part, r.tag }] = std::vector<UInt8>(bytes, bytes + r.size);
    HIViewSetNeedsDisplay(c, true);
    return noErr;
}

// Fills a region that the caller made, as a rectangle in window-local coordinates. The entire,
// structure and content parts all mean the full bounds; the indicator is answered for sliders, and
// other parts are an error.
OSStatus standard_part_region(ControlRef c, EventRef event)
{
    ControlPartCode part = 0;
    RgnHandle region;
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    if (GetEventParameter(event, kEventParamControlRegion, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region) != noErr
        || !region)
        return paramErr;
    HIRect r = HIRectMake(0, 0, c->frame.size.width, c->frame.size.height);
    if (part == kControlIndicatorPart && c->kind == StandardKind::Slider) {
        float start = thumb_start(c);
        r = is_horizontal(c) ? HIRectMake(start, 0, kThumbLength, r.size.height) : HIRectMake(0, start, r.size.width, kThumbLength);
    } else if (part != kControlEntireControl && part != kControlStructureMetaPart && part != kControlContentMetaPart) {
        return errInvalidPartCode;
    }
    HIViewConvertRect(&r, c, c->window ? c->window->contentView : nullptr);
    Rect q = lv::rect_from_hirect(r);
    RectRgn(region, &q);
    return noErr;
}

// Typing into a text field: printable characters (one key's, or an input method's whole
// commit) replace the selection; Delete and Forward Delete remove it, or the character
// before or after the insertion point; the left and right arrows, Home and End move the
// insertion point, with Shift extending the selection instead. Other keys (Return,
// Escape, Tab, the up and down arrows) and any key with Command are left for the window.
OSStatus edit_text_input(ControlRef c, EventRef event)
{
    // The first call asks only for the size in bytes, and the second reads that many into a buffer
    // of the right length. Text from an input method may be several characters long.
    UInt32 size = 0;
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr);
    std::u16string typed(size / sizeof(UniChar), u'\0');
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr,
        UInt32(typed.size() * sizeof(UniChar)), nullptr, typed.data());
    // These values stand when the event carries no keyboard event, as text from an input method
    // may not: the key code then matches none of those edit_key tests, and the character alone
    // decides.
    UInt32 code = 0xFFFF, mods = 0;
    EventRef raw = nullptr;
    if (GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof raw, nullptr, &raw)
            == noErr
        && raw) {
        GetEventParameter(raw, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code);
        GetEventParameter(raw, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
    }
    // A Command key is a command (a menu's equivalent), never a character of the text.
    if (mods & cmdKey)
        return eventNotHandledErr;
    const UniChar ch = typed.empty() ? 0 : UniChar(typed[0]);
    std::u16string text = lv::cfstring_utf16(c->text);
    const CFIndex length = CFIndex(text.size());
    // The stored offsets are limited to the present text before they index into it. All edits
    // below work on local copies, so a key that is not handled leaves the field as it was.
    CFIndex anchor = std::clamp<CFIndex>(c->selAnchor, 0, length);
    CFIndex caret = std::clamp<CFIndex>(c->selCaret, 0, length);
    const CFIndex start = std::min(anchor, caret), end = std::max(anchor, caret);
    const bool extend = (mods & shiftKey) != 0;
    // Moves the caret end to `to`; without Shift the selection collapses there.
    auto move = [&](CFIndex to) {
        // With Shift the anchor stays and only the caret moves, so the selection may shrink, pass
        // the anchor and grow on the other side.
        set_selection(c, extend ? anchor : to, to);
        return noErr;
    };
    switch (edit_key(code, ch)) {
    case EditKey::Left:
        // A selection collapses to its start; only an insertion point moves back.
        return move(!extend && start != end ? start : previous_boundary(text, caret));
    // With offsets 2 to 5 selected, Right goes to 5 and Left to 2. With Shift, either key moves
    // the caret by one character from where it is.
    case EditKey::Right:
        return move(!extend && start != end ? end : next_boundary(text, caret));
    case EditKey::Home:
        return move(0);
    case EditKey::End:
        return move(length);
    case EditKey::Backspace:
    case EditKey::ForwardDelete: {
        // A selection is removed as it stands, by either key. An empty one is first widened to the
        // character before or after it, which at the start or end of the text is nothing at all.
        CFIndex from = start, to = end;
        if (from == to) {
            if (edit_key(code, ch) == EditKey::Backspace)
                from = previous_boundary(text, caret);
            else
                to = next_boundary(text, caret);
        }
        text.erase(std::size_t(from), std::size_t(to - from));
        anchor = caret = from;
        break;
    }
    case EditKey::Type: {
        // An input method's commit may carry line ends or other control characters: the
        // field's one line keeps only what prints.
        std::u16string insert;
        for (char16_t u : typed)
            if (u >= 0x20 && u != 0x7F)
                insert += u;
        // Typing "XY" over offsets 1 to 3 of "hello" gives "hXYlo" with the caret at 3. With no
        // selection the replaced range is empty, so the same call inserts.
        text.replace(std::size_t(start), std::size_t(end - start), insert);
        anchor = caret = start + CFIndex(insert.size());
        break;
    }
    case EditKey::None:
        return eventNotHandledErr;
    }
    // The control owns the new string and gives up the old one. The text is not handed to
    // replace_text, which would put the caret at the end rather than at the edit.
    CFStringRef s = CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), CFIndex(text.size()));
    if (c->text)
        CFRelease(c->text);
    c->text = s;
    c->selAnchor = anchor;
    c->selCaret = caret;
    // Redrawn explicitly because the text may change while the caret does not, as when Forward
    // Delete removes the character after it; set_selection would see no change then.
    HIViewSetNeedsDisplay(c, true);
    return noErr;
}

// The start and end of the word around `at`: a run of letters and digits (with the
// points and commas of a number), else the one other character there.
std::pair<CFIndex, CFIndex> word_at(const std::u16string& text, CFIndex at)
{
    // Characters from 0x80 up all count as part of a word, accented letters and both halves of a
    // surrogate pair alike, so a word's edge never falls inside a pair.
    auto in_word = [&](CFIndex i) {
        const char16_t u = text[std::size_t(i)];
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80 || u == '.'
            || u == ',' || u == '_';
    };
    const CFIndex length = CFIndex(text.size());
    if (length == 0)
        return { 0, 0 };
    // A double click past the last character takes the word that ends there. In "x = 3.14;" offset
    // 5 gives 4 to 8, the whole number, while offset 8 gives 8 to 9, the semicolon alone.
    at = std::clamp<CFIndex>(at, 0, length - 1);
    if (!in_word(at))
        return { at, next_boundary(text, at) };
    CFIndex from = at, to = at;
    while (from > 0 && in_word(from - 1))
        --from;
    while (to < length && in_word(to))
        ++to;
    return { from, to };
}

// A click in a text field gives it the keyboard and places the insertion point at the
// character boundary nearest the click (Shift: extends the selection to it); dragging
// selects from there; a double click selects a word, and dragging on extends by words.
ControlPartCode track_edit_text(ControlRef c, HIPoint start, UInt32 mods, UInt32 clicks)
{
    // The keyboard moves here only when another view has it, so a click in the field already being
    // edited does not set the focus again.
    if (c->window && c->window->focus != c)
        SetKeyboardFocus(c->window, c, kControlEditTextPart);
    const std::u16string text = lv::cfstring_utf16(c->text);
    const CFIndex at = CFIndex(lv::edit_text_offset_at(c, start.x));
    // The two anchors are the ends of what was first selected: the same offset for a plain click,
    // and the start and end of the word after a double click.
    CFIndex anchorFrom = at, anchorTo = at;
    if (clicks >= 2) {
        std::tie(anchorFrom, anchorTo) = word_at(text, at);
        set_selection(c, anchorFrom, anchorTo);
    } else if (mods & shiftKey) {
        // The earlier anchor stays in force, so the drag that follows goes on extending from it
        // and not from the point clicked.
        anchorFrom = anchorTo = c->selAnchor;
        set_selection(c, c->selAnchor, at);
    } else {
        set_selection(c, at, at);
    }
    GrafPtr port = c->window ? GetWindowPort(c->window) : nullptr;
    for (;;) {
        Point pt;
        MouseTrackingResult result;
        TrackMouseLocation(port, &pt, &result);
        if (result == kMouseTrackingUserCancelled)
            break;
        const CFIndex now = CFIndex(lv::edit_text_offset_at(c, view_point_from_local(c, pt).x));
        if (clicks >= 2) {
            // By words: the selection holds the first word whole and reaches the word
            // under the pointer.
            const auto [from, to] = word_at(text, now);
            // When the pointer goes before the first word, the anchor changes to that word's end
            // so that the word stays selected. In "one two three", a double click on "two" selects
            // 4 to 7; dragging to "one" gives anchor 7 and caret 0, and dragging to "three" gives
            // 4 to 13.
            if (now < anchorFrom)
                set_selection(c, anchorTo, from);
            else
                set_selection(c, anchorFrom, std::max(to, anchorTo));
        } else {
            set_selection(c, anchorFrom, now);
        }
        if (result == kMouseTrackingMouseUp)
            break;
    }
    return kControlEditTextPart;
}

// The standard handler that new_view gives each view, choosing by event class, then by event kind
// and the view's own kind. Answering eventNotHandledErr means that this view has no standard
// behaviour for the event, which callers such as data_event turn into errors of their own.
OSStatus view_standard(EventHandlerCallRef, EventRef event, void* owner)
{
    auto* c = static_cast<ControlRef>(owner);
    UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    // A scroll view sees its events first, and only those it declines reach the general handling
    // below.
    if (c->kind == StandardKind::ScrollView) {
        const OSStatus r = lv::scroll_view_event(c, event);
        if (r != eventNotHandledErr)
            return r;
    }
    if (cls == kEventClassHIObject && c->kind == StandardKind::ToolbarItem)
        return lv::toolbar_item_standard(c, event);
    // Construction belongs to the class's own procedure, so it is not claimed here. The other
    // object events, initialize and destruct among them, need nothing from a plain view and
    // succeed.
    if (cls == kEventClassHIObject)
        return kind == kEventHIObjectConstruct ? OSStatus(eventNotHandledErr) : OSStatus(noErr);
    if (cls == kEventClassTextInput && kind == kEventTextInputUnicodeForKeyEvent && c->kind == StandardKind::EditText)
        return edit_text_input(c, event);
    // The Menu Manager makes a menu content view's frame before it asks the view.
    if (cls == kEventClassMenu && kind == kEventMenuCreateFrameView)
        return HIObjectIsOfClass(c, CFSTR("com.apple.HIMenuView")) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    if (cls != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlInitialize: {
        UInt32 features = kControlSupportsDataAccess | kControlSupportsGetRegion;
        SetEventParameter(event, kEventParamControlFeatures, typeUInt32, sizeof features, &features);
        return noErr;
    }
    case kEventControlHitTest: {
        HIPoint p {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
        // The event succeeds even when the point hits nothing; the part written into it, 0 in that
        // case, is the answer.
        ControlPartCode part = standard_hit_test(c, p);
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    case kEventControlTrack:
        return default_track(c, event);
    // Real clicks and HIViewSimulateClick both arrive here through a hit event, so both send the
    // command. A command of 0 means that the control has none.
    case kEventControlHit:
        if (c->commandID)
            send_command(c);
        return noErr;
    case kEventControlGetPartRegion:
        return standard_part_region(c, event);
    case kEventControlGetFrameMetrics:
        // A view has the frame metrics its asker offers ('cfmt' as sent).
        return noErr;
    case kEventControlGetData:
        return standard_get_data(c, event);
    case kEventControlSetData:
        return standard_set_data(c, event);
    case kEventControlDraw:
        // Standard faces are painted by the window host; a custom view draws itself.
        return c->kind == StandardKind::None ? OSStatus(eventNotHandledErr) : OSStatus(noErr);
    default:
        return eventNotHandledErr;
    }
}

// Breaks only the link between the view and its parent, in both directions. The window pointer and
// the area to redraw are left for the caller, which must deal with the area first because it is
// worked out through the parent.
void unlink_from_parent(ControlRef c)
{
    if (!c->parent)
        return;
    auto& sibs = c->parent->children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), c), sibs.end());
    c->parent = nullptr;
}

// Makes a standard control as a plain view and then gives it its class and kind, so its creation
// events still run as for "com.apple.hiview". The built-in classes have no procedures, hence no
// levels and no instance counts to correct after the exchange. The out parameter is null after a
// failure.
OSStatus create_standard(WindowRef window, const Rect* bounds, const char* classID, StandardKind kind, ControlRef* out)
{
    if (out)
        *out = nullptr;
    if (!bounds || !out)
        return paramErr;
    ensure_builtins();
    HIObjectRef v = nullptr;
    builtin_class(classID, kind);
    OSStatus err = HIObjectCreate(CFSTR("com.apple.hiview"), nullptr, &v);
    if (err)
        return err;
    v->cls = builtin_class(classID, kind);
    v->kind = kind;
    v->visible = true;
    if (window) {
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, v);
    }
    // The bounds are set after the view joins the window, because only then can SetControlBounds
    // convert them from window-local to parent coordinates. Without a window they become the frame
    // as they are.
    SetControlBounds(v, bounds);
    *out = v;
    return noErr;
}

// std::clamp needs a lower bound no greater than the upper, so a maximum below the minimum is
// treated as equal to it.
SInt32 clamp_value(ControlRef c, SInt32 v) { return std::clamp(v, c->minimum, std::max(c->minimum, c->maximum)); }

}

// ---- Geometry converters -----------------------------------------------------------

HIRect lv::hirect_from_rect(const Rect& r)
{
    return HIRectMake(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top));
}

Rect lv::rect_from_hirect(const HIRect& r)
{
    // The right and bottom edges come from the exact sum and not from a rounded origin plus a
    // rounded size. With x 1.6 and width 1.6 the sum is 3.2, so the rectangle runs from 1 to 3
    // where adding 1 and 1 would end at 2. Values beyond 16 bits stop at the limit.
    Rect q;
    q.left = lv::saturating_trunc<SInt16>(r.origin.x);
    q.top = lv::saturating_trunc<SInt16>(r.origin.y);
    q.right = lv::saturating_trunc<SInt16>(double(r.origin.x) + r.size.width);
    q.bottom = lv::saturating_trunc<SInt16>(double(r.origin.y) + r.size.height);
    return q;
}

// ---- HIObject ----------------------------------------------------------------------

OSStatus HIObjectRegisterSubclass(CFStringRef classID, CFStringRef baseClassID, OptionBits, EventHandlerUPP constructProc,
    UInt32 numEvents, const EventTypeSpec* list, void* constructData, HIObjectClassRef* outClassRef)
{
    // The built-in names go in first, so that a program can neither take one of them nor fail to
    // find one as a base. All checks come before the class is allocated, so a refused registration
    // leaves the table unchanged.
    ensure_builtins();
    if (!classID || (numEvents && !list))
        return paramErr;
    std::string id = lv::cfstring_utf8(classID);
    auto& table = class_table();
    if (table.count(id))
        return hiObjectClassExistsErr;
    OpaqueHIObjectClassRef* base = nullptr;
    if (baseClassID) {
        auto it = table.find(lv::cfstring_utf8(baseClassID));
        if (it == table.end())
            return paramErr;
        base = it->second;
    }
    auto* cls = new OpaqueHIObjectClassRef;
    cls->id = id;
    cls->base = base;
    cls->proc = constructProc;
    // The event list is copied, so the caller's array need not outlive the call. The construct
    // data is kept as a bare pointer and passed to the procedure each time an instance is
    // constructed.
    cls->types.assign(list, list + numEvents);
    cls->constructData = constructData;
    table[id] = cls;
    if (outClassRef)
        *outClassRef = cls;
    return noErr;
}

OSStatus HIObjectUnregisterClass(HIObjectClassRef cls)
{
    if (!cls)
        return paramErr;
    // Existing views point to the class through their levels, so it can be deleted only once the
    // last of them is disposed of.
    if (cls->instances)
        return hiObjectClassHasInstancesErr;
    class_table().erase(cls->id);
    delete cls;
    return noErr;
}

// Creates an object in three stages: a construct event for each class that wants one, an
// initialize event for the object as a whole, then the control's own initialize event. The result
// is stored only when the first two succeed.
OSStatus HIObjectCreate(CFStringRef classID, EventRef initEvent, HIObjectRef* outObject)
{
    ensure_builtins();
    if (outObject)
        *outObject = nullptr;
    if (!classID || !outObject)
        return paramErr;
    auto it = class_table().find(lv::cfstring_utf8(classID));
    if (it == class_table().end())
        return paramErr;
    ControlRef v = new_view(it->second);
    // Construct, from the class nearest the base to the most derived.
    for (auto level = v->levels.rbegin(); level != v->levels.rend(); ++level) {
        if (!lv::spec_matches(level->first->types, kEventClassHIObject, kEventHIObjectConstruct))
            continue;
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectConstruct, GetCurrentEventTime(), 0, &e);
        HIObjectRef self = v;
        // The one parameter carries values both ways: the procedure receives the new object in it
        // and leaves its own data pointer there, which is read back below as a plain pointer.
        SetEventParameter(e, kEventParamHIObjectInstance, typeHIObjectRef, sizeof self, &self);
        // Each class's procedure is called alone, with its construct data. Sending the event to
        // the target would run all the classes' handlers, before they have their instance data.
        OSStatus err = lv::call_chain({ { level->first->proc, level->first->constructData, nullptr } }, e);
        void* data = nullptr;
        if (err == noErr)
            GetEventParameter(e, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
        ReleaseEvent(e);
        if (err) {
            delete v;
            return err;
        }
        level->second = data;
    }
    // Counted only when every level has been constructed, so an object refused on the way, which
    // is deleted directly, leaves the counts right.
    for (auto& level : v->levels)
        ++level.first->instances;
    // A caller's event is retained so that the one release below fits both cases, the caller's
    // event and the one made here.
    EventRef init = initEvent ? RetainEvent(initEvent) : nullptr;
    if (!init)
        CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &init);
    OSStatus err = SendEventToEventTargetWithOptions(init, &v->target, kEventTargetDontPropagate);
    ReleaseEvent(init);
    // A class that has no interest in the initialize event is not a failure.
    if (err == eventNotHandledErr)
        err = noErr;
    if (err) {
        // From here on the object is complete, so it is undone in the full way: the destruct event
        // lets the classes drop their data, and the instance counts go down again.
        lv::view_dispose_tree(v);
        return err;
    }
    lv::send_simple(&v->target, kEventClassControl, kEventControlInitialize);
    *outObject = v;
    return noErr;
}

Boolean HIObjectIsOfClass(HIObjectRef o, CFStringRef classID)
{
    if (!o || !classID)
        return false;
    std::string id = lv::cfstring_utf8(classID);
    for (auto* c = o->cls; c; c = c->base) {
        if (c->id == id)
            return true;
    }
    return false;
}

// Answers the data that the named class's construct handler returned, not the object. A class
// without a procedure has no level and so gives null, even where HIObjectIsOfClass answers true.
void* HIObjectDynamicCast(HIObjectRef o, CFStringRef classID)
{
    if (!o || !classID)
        return nullptr;
    std::string id = lv::cfstring_utf8(classID);
    for (auto& [c, data] : o->levels) {
        if (c->id == id)
            return data;
    }
    return nullptr;
}

void lv::view_dispose_tree(ControlRef c)
{
    if (!c || c->disposing)
        return;
    // Set before any handler runs, so a destruct handler that disposes of the same view again
    // returns at once instead of deleting it twice.
    c->disposing = true;
    // Works on a copy of the list, because each child takes itself out of its parent's list while
    // it is disposed of. Children go first, so a parent's destruct handler runs when they are
    // gone.
    auto children = c->children;
    for (auto* child : children)
        view_dispose_tree(child);
    lv::send_simple(&c->target, kEventClassHIObject, kEventHIObjectDestruct);
    lv::forget_control_accessibility(c);
    if (c->kind == StandardKind::ToolbarItem)
        lv::toolbar_item_disposed(c);
    // The view leaves the tree before the window is told, and the memory goes last, since the
    // calls before it still use the view.
    unlink_from_parent(c);
    if (c->window)
        window_view_disposed(c->window, c);
    for (auto& level : c->levels)
        --level.first->instances;
    if (c->text)
        CFRelease(c->text);
    delete c;
}

// Moves a whole subtree to a window, or out of one when it is null. The children are done first,
// so when a view hears of the change its subviews already belong to the new window. A view already
// in that window, or being disposed of, is sent no event.
void lv::view_attach_window(ControlRef c, WindowRef w)
{
    WindowRef before = c->window;
    c->window = w;
    for (auto* child : c->children)
        view_attach_window(child, w);
    if (before == w || c->disposing)
        return;
    // A view that follows its window (its bounds, its activation) learns of the move.
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlOwningWindowChanged, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof c, &c);
    SetEventParameter(e, FOUR_CHAR_CODE("from"), typeWindowRef, sizeof before, &before);  // the original owner
    SetEventParameter(e, FOUR_CHAR_CODE("to  "), typeWindowRef, sizeof w, &w);  // the current owner
    SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
}

// Builds the two fixed views of a window: a root and, inside it, the content view that
// window-local coordinates are measured from. They are made directly, without construct or
// initialize events, and joined before the window is set so that one call reaches both.
ControlRef lv::make_root_views(WindowRef w, ControlRef* outContent)
{
    ensure_builtins();
    ControlRef root = new_view(builtin_class("com.apple.hiview", StandardKind::None));
    root->kind = StandardKind::Root;
    root->visible = true;
    ControlRef content = new_view(builtin_class("com.apple.hiview", StandardKind::None));
    content->kind = StandardKind::Content;
    content->visible = true;
    content->id = kHIViewWindowContentID;
    root->children.push_back(content);
    content->parent = root;
    view_attach_window(root, w);
    *outContent = content;
    return root;
}

// ---- The view tree -----------------------------------------------------------------

OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child)
{
    if (!parent || !child)
        return paramErr;
    if (child == parent)
        return errCantEmbedIntoSelf;
    // Walks up from the new parent; meeting the child there would close the tree into a ring, and
    // every walk along the parent links would then run for ever.
    for (auto* p = parent; p; p = p->parent) {
        if (p == child)
            return errCantEmbedIntoSelf;
    }
    // A view has one parent, so adding it elsewhere moves it. It goes at the end of the list,
    // which is the front of the drawing order.
    unlink_from_parent(child);
    parent->children.push_back(child);
    child->parent = parent;
    lv::view_attach_window(child, parent->window);
    HIViewSetNeedsDisplay(child, true);
    if (parent->kind == StandardKind::ScrollView)
        lv::scroll_view_subview_added(parent, child);
    return noErr;
}

OSStatus HIViewRemoveFromSuperview(HIViewRef v)
{
    if (!v)
        return paramErr;
    // Marked for redrawing while it still has its parent and window, since both are needed to work
    // out which area it uncovers.
    HIViewSetNeedsDisplay(v, true);
    unlink_from_parent(v);
    // The window hears of the departure while the view still names it; the next call clears that
    // pointer throughout the subtree, which stays intact and can be added again.
    if (v->window)
        lv::window_view_disposed(v->window, v);
    lv::view_attach_window(v, nullptr);
    return noErr;
}

HIViewRef HIViewGetSuperview(HIViewRef v) { return v ? v->parent : nullptr; }
// The list of children runs from back to front, so the first subview, the frontmost, is its last
// entry.
HIViewRef HIViewGetFirstSubview(HIViewRef v) { return v && !v->children.empty() ? v->children.back() : nullptr; }
HIViewRef HIViewGetLastSubview(HIViewRef v) { return v && !v->children.empty() ? v->children.front() : nullptr; }

// The next view is the one just behind. With children stored as A, B, C, the first subview is C,
// its next view is B, then A, and after A comes null.
HIViewRef HIViewGetNextView(HIViewRef v)
{
    if (!v || !v->parent)
        return nullptr;
    auto& sibs = v->parent->children;
    auto it = std::find(sibs.begin(), sibs.end(), v);
    return it == sibs.begin() ? nullptr : *(it - 1);
}

HIViewRef HIViewGetPreviousView(HIViewRef v)
{
    if (!v || !v->parent)
        return nullptr;
    auto& sibs = v->parent->children;
    auto it = std::find(sibs.begin(), sibs.end(), v);
    return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : *(it + 1);
}

ItemCount HIViewCountSubviews(HIViewRef v) { return v ? ItemCount(v->children.size()) : 0; }
HIViewRef HIViewGetRoot(WindowRef w) { return w ? w->root : nullptr; }

OSStatus HIViewSetZOrder(HIViewRef v, HIViewZOrderOp op, HIViewRef other)
{
    if (!v || !v->parent || (other && other->parent != v->parent))
        return paramErr;
    auto& sibs = v->parent->children;
    // Taken out before the other view is looked up, because removing it shifts the positions that
    // follow.
    sibs.erase(std::remove(sibs.begin(), sibs.end(), v), sibs.end());
    // Without a view to compare with, Above means in front of all siblings, and any other order
    // means behind them all.
    if (!other) {
        if (op == kHIViewZOrderAbove)
            sibs.push_back(v);
        else
            sibs.insert(sibs.begin(), v);
    } else {
        auto it = std::find(sibs.begin(), sibs.end(), other);
        sibs.insert(op == kHIViewZOrderAbove ? it + 1 : it, v);
    }
    HIViewSetNeedsDisplay(v, true);
    return noErr;
}

OSStatus HIViewGetFrame(HIViewRef v, HIRect* out)
{
    if (!v || !out)
        return paramErr;
    *out = v->frame;
    return noErr;
}

OSStatus HIViewSetFrame(HIViewRef v, const HIRect* r)
{
    if (!v || !r)
        return paramErr;
    // An unchanged frame sends no event, so a handler may set a frame again in answer to a bounds
    // change without starting an endless round.
    if (std::memcmp(&v->frame, r, sizeof *r) == 0)
        return noErr;
    // Both the old and the new area need drawing: this call covers the old one while the frame
    // still has it, and the call after the event covers the new one.
    HIViewSetNeedsDisplay(v, true);
    HIRect before = v->frame;
    v->frame = *r;
    // The two bits add up: a move alone gives 1, a new size alone 2 and both together 3. Handlers
    // already find the new frame in the view, so the old one comes with the event.
    UInt32 attrs = 0;
    if (before.origin.x != r->origin.x || before.origin.y != r->origin.y)
        attrs |= 1;  // kControlBoundsChangePositionChanged
    if (before.size.width != r->size.width || before.size.height != r->size.height)
        attrs |= 2;  // kControlBoundsChangeSizeChanged
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlBoundsChanged, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamAttributes, typeUInt32, sizeof attrs, &attrs);
    SetEventParameter(e, kEventParamOriginalBounds, typeHIRect, sizeof before, &before);
    SetEventParameter(e, kEventParamCurrentBounds, typeHIRect, sizeof *r, r);
    SendEventToEventTargetWithOptions(e, &v->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
    HIViewSetNeedsDisplay(v, true);
    return noErr;
}

OSStatus HIViewGetBounds(HIViewRef v, HIRect* out)
{
    if (!v || !out)
        return paramErr;
    *out = HIRectMake(0, 0, v->frame.size.width, v->frame.size.height);
    return noErr;
}

OSStatus HIViewMoveBy(HIViewRef v, float dx, float dy)
{
    if (!v)
        return paramErr;
    HIRect r = v->frame;
    r.origin.x += dx;
    r.origin.y += dy;
    return HIViewSetFrame(v, &r);
}

OSStatus HIViewPlaceInSuperviewAt(HIViewRef v, float x, float y)
{
    if (!v)
        return paramErr;
    HIRect r = v->frame;
    r.origin = { x, y };
    return HIViewSetFrame(v, &r);
}

OSStatus HIViewSetVisible(HIViewRef v, Boolean visible)
{
    if (!v)
        return paramErr;
    if (bool(visible) == v->visible)
        return noErr;
    if (!visible)
        HIViewSetNeedsDisplay(v, true);
    v->visible = visible;
    if (visible)
        HIViewSetNeedsDisplay(v, true);
    // Only this view is told, after the state has changed. Its subviews keep their own visible
    // flag, although HIViewIsVisible answers false for them while a parent is hidden.
    lv::send_simple(&v->target, kEventClassControl, kEventControlVisibilityChanged);
    return noErr;
}

Boolean HIViewIsVisible(HIViewRef v)
{
    // A view shows only if it and all its parents are visible. A null view passes the loop and
    // answers true, so callers that may have none test for it first.
    for (; v; v = v->parent) {
        if (!v->visible)
            return false;
    }
    return true;
}

// The bounds in the coordinates the window's update region uses, with the content view's corner as
// (0, 0). Views above the content therefore have a negative top.
HIRect lv::view_rect_in_window(ControlRef c)
{
    HIRect r;
    HIViewGetBounds(c, &r);
    HIViewConvertRect(&r, c, c->window ? c->window->contentView : nullptr);
    return r;
}

OSStatus HIViewSetNeedsDisplay(HIViewRef v, Boolean needs)
{
    if (!v)
        return paramErr;
    v->needsDisplay = needs;
    // With drawing disabled the flag is still recorded, but the window is not invalidated.
    if (needs && v->window && v->drawingEnabled) {
        Rect r = lv::rect_from_hirect(lv::view_rect_in_window(v));
        InvalWindowRect(v->window, &r);
        // A view of the toolbar strip lies above the content, which the update region
        // covers: the strip is drawn again with the window.
        if (r.top < 0 && lv::window_toolbar_height(v->window) > 0)
            lv::host_window_invalidated(v->window);
    }
    return noErr;
}

OSStatus HIViewSetNeedsDisplayInRect(HIViewRef v, const HIRect* rect, Boolean needs)
{
    if (!v || !rect)
        return paramErr;
    // A rectangle covers only part of the view, so a call with false here does not clear a request
    // that is already pending for the rest.
    v->needsDisplay = needs || v->needsDisplay;
    if (needs && v->window) {
        HIRect r = *rect;
        HIViewConvertRect(&r, v, v->window->contentView);
        Rect q = lv::rect_from_hirect(r);
        InvalWindowRect(v->window, &q);
        if (q.top < 0 && lv::window_toolbar_height(v->window) > 0)
            lv::host_window_invalidated(v->window);
    }
    return noErr;
}

Boolean HIViewGetNeedsDisplay(HIViewRef v) { return v && v->needsDisplay; }

OSStatus HIViewSetDrawingEnabled(HIViewRef v, Boolean enabled)
{
    if (!v)
        return paramErr;
    v->drawingEnabled = enabled;
    return noErr;
}

Boolean HIViewIsDrawingEnabled(HIViewRef v) { return v && v->drawingEnabled; }

namespace {
// The view's origin in its window's root coordinates.
HIPoint origin_in_root(HIViewRef v)
{
    // Adds up the frame origins on the way to the root, whose own position is left out. A view at
    // (10, 20) in a box at (100, 50) in a content view at (0, 30) gives (110, 100). A null view
    // gives (0, 0).
    HIPoint p { 0, 0 };
    for (; v; v = v->parent) {
        if (v->kind == StandardKind::Root)
            break;
        p.x += v->frame.origin.x;
        p.y += v->frame.origin.y;
    }
    return p;
}
}

OSStatus HIViewConvertPoint(HIPoint* p, HIViewRef from, HIViewRef to)
{
    if (!p)
        return paramErr;
    // Two views in different windows have no common origin. A null view skips this test and stands
    // for the root's own coordinates.
    if (from && to && from->window != to->window)
        return errInvalidWindowRef;
    HIPoint a = origin_in_root(from), b = origin_in_root(to);
    // Views only shift their contents and do not scale them, so one addition and one subtraction
    // are enough. A point (5, 5) in a view at (110, 100) becomes (15, 25) in a view at (100, 80).
    p->x += a.x - b.x;
    p->y += a.y - b.y;
    return noErr;
}

OSStatus HIViewConvertRect(HIRect* r, HIViewRef from, HIViewRef to)
{
    if (!r)
        return paramErr;
    // Only the origin needs converting; the size is the same in all views.
    return HIViewConvertPoint(&r->origin, from, to);
}

// Searches the start view and then its subtree, a child's whole branch before the next sibling.
// When two views share an ID, the first in that order is found, and without a match the answer is
// null.
OSStatus HIViewFindByID(HIViewRef start, HIViewID id, HIViewRef* out)
{
    if (!start || !out)
        return paramErr;
    if (start->id.signature == id.signature && start->id.id == id.id) {
        *out = start;
        return noErr;
    }
    for (auto* child : start->children) {
        if (HIViewFindByID(child, id, out) == noErr)
            return noErr;
    }
    *out = nullptr;
    return errUnknownControl;
}

OSStatus HIViewGetSubviewHit(HIViewRef v, const HIPoint* p, Boolean deep, HIViewRef* out)
{
    if (!v || !p || !out)
        return paramErr;
    *out = nullptr;
    // Goes from front to back, so where siblings overlap the frontmost one is hit. The point is in
    // this view's coordinates, the same ones the children's frames use.
    for (auto it = v->children.rbegin(); it != v->children.rend(); ++it) {
        HIViewRef c = *it;
        if (!c->visible)
            continue;
        const HIRect& f = c->frame;
        if (p->x < f.origin.x || p->y < f.origin.y || p->x >= f.origin.x + f.size.width
            || p->y >= f.origin.y + f.size.height)
            continue;
        *out = c;
        if (deep) {
            // Inside the child the point is measured from the child's own corner. When none of its
            // subviews contains the point, the child itself remains the answer.
            HIPoint q { p->x - f.origin.x, p->y - f.origin.y };
            HIViewRef inner = nullptr;
            HIViewGetSubviewHit(c, &q, true, &inner);
            if (inner)
                *out = inner;
        }
        // The first child containing the point ends the search, so siblings behind it are not
        // considered. A point that hits no child also gives noErr, with a null view.
        return noErr;
    }
    return noErr;
}

OSStatus HIViewGetViewForMouseEvent(HIViewRef v, EventRef e, HIViewRef* out)
{
    if (!v || !e || !out)
        return paramErr;
    HIPoint where {};
    GetEventParameter(e, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (v->window) {
        // The event has the mouse in screen coordinates, which become window-local and then the
        // view's own. A view outside a window takes the location as already its own.
        Point local = lv::window_global_to_local(v->window, Point { SInt16(where.y), SInt16(where.x) });
        where = { float(local.h), float(local.v) };
        HIViewConvertPoint(&where, v->window->contentView, v);
    }
    HIViewGetSubviewHit(v, &where, true, out);
    // The view asked is itself the answer when no subview lies under the mouse, so the result is
    // not null.
    if (!*out)
        *out = v;
    return noErr;
}

OSStatus HIViewSimulateClick(HIViewRef v, HIViewPartCode part, UInt32 modifiers, ControlPartCode* outPart)
{
    if (!v)
        return paramErr;
    // Goes through the visible effects of a click, hilite on, hilite off and the toggle, without
    // waiting for the mouse. The hit event that follows is the one HandleControlClick sends, so
    // handlers and commands respond in the same way.
    HiliteControl(v, part);
    HiliteControl(v, kControlNoPart);
    if (part && v->autoToggle) {
        if (v->kind == StandardKind::CheckBox)
            SetControl32BitValue(v, v->value == 0 ? 1 : 0);
        else if (v->kind == StandardKind::RadioButton)
            SetControl32BitValue(v, 1);
    }
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlHit, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof v, &v);
    SendEventToEventTarget(e, &v->target);
    ReleaseEvent(e);
    if (outPart)
        *outPart = part;
    return noErr;
}

OSStatus HIViewGetSizeConstraints(HIViewRef v, HISize* outMin, HISize* outMax)
{
    if (!v)
        return paramErr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlGetSizeConstraints, GetCurrentEventTime(), 0, &e);
    OSStatus err = SendEventToEventTargetWithOptions(e, &v->target, kEventTargetDontPropagate);
    HISize mn { 0, 0 }, mx { 0, 0 };
    if (err == noErr) {
        GetEventParameter(e, kEventParamMinimumSize, typeHISize, nullptr, sizeof mn, nullptr, &mn);
        GetEventParameter(e, kEventParamMaximumSize, typeHISize, nullptr, sizeof mx, nullptr, &mx);
    } else {
        // A view that does not answer is taken as fixed: its present size serves as both the
        // minimum and the maximum.
        mn = mx = v->frame.size;
        err = noErr;
    }
    ReleaseEvent(e);
    if (outMin)
        *outMin = mn;
    if (outMax)
        *outMax = mx;
    return err;
}

OSStatus HIViewRender(HIViewRef v)
{
    if (!v)
        return paramErr;
    // Asks for the whole window to be drawn again rather than this view alone, as the window is
    // composed from all its views.
    if (v->window)
        lv::host_window_invalidated(v->window);
    return noErr;
}

HIViewPartCode HIViewGetFocusPart(HIViewRef v) { return v ? v->focusPart : 0; }

// ---- Controls ----------------------------------------------------------------------

void DisposeControl(ControlRef c)
{
    // The area must be marked while the view still exists, as there is no frame to ask for
    // afterwards.
    if (c)
        HIViewSetNeedsDisplay(c, true);
    lv::view_dispose_tree(c);
}

WindowRef GetControlOwner(ControlRef c) { return c ? c->window : nullptr; }

// Answers the content view rather than the window's topmost one, so that controls embedded in it
// lie below the title area and use window-local coordinates.
OSStatus GetRootControl(WindowRef w, ControlRef* out)
{
    if (!w || !out)
        return errInvalidWindowRef;
    *out = w->contentView;
    return noErr;
}

OSStatus EmbedControl(ControlRef c, ControlRef container) { return HIViewAddSubview(container, c); }

OSStatus GetControlByID(WindowRef w, const ControlID* id, ControlRef* out)
{
    if (!w || !id || !out)
        return paramErr;
    // Starts at the topmost view, so views that sit beside the content view are searched too.
    return HIViewFindByID(w->root, *id, out);
}

OSStatus SetControlID(ControlRef c, const ControlID* id)
{
    if (!c || !id)
        return paramErr;
    c->id = *id;
    return noErr;
}

OSStatus GetControlID(ControlRef c, ControlID* id)
{
    if (!c || !id)
        return paramErr;
    *id = c->id;
    return noErr;
}

OSStatus SetControlCommandID(ControlRef c, UInt32 cmd)
{
    if (!c)
        return paramErr;
    c->commandID = cmd;
    return noErr;
}

OSStatus GetControlCommandID(ControlRef c, UInt32* cmd)
{
    if (!c || !cmd)
        return paramErr;
    *cmd = c->commandID;
    return noErr;
}

OSStatus GetControlKind(ControlRef c, ControlKind* out)
{
    if (!c || !out)
        return paramErr;
    Size actual = 0;
    // Asks through the data event, so that a custom class can report a kind of its own; without
    // such an answer the standard handler supplies it.
    return GetControlData(c, 0, kControlKindTag, sizeof *out, out, &actual);
}

void SetControlReference(ControlRef c, SInt32 data)
{
    if (c)
        c->refCon = data;
}

SInt32 GetControlReference(ControlRef c) { return c ? c->refCon : 0; }

void SetControlAction(ControlRef c, ControlActionUPP p)
{
    if (c)
        c->action = p;
}

ControlActionUPP GetControlAction(ControlRef c) { return c ? c->action : nullptr; }

SInt32 GetControl32BitValue(ControlRef c) { return c ? c->value : 0; }

void SetControl32BitValue(ControlRef c, SInt32 v)
{
    if (!c)
        return;
    // Limited first and compared afterwards, so setting 150 on a control already at its maximum of
    // 100 changes nothing and sends no event.
    v = clamp_value(c, v);
    if (v == c->value)
        return;
    c->value = v;
    notify(c, kEventControlValueFieldChanged);
}

SInt32 GetControl32BitMinimum(ControlRef c) { return c ? c->minimum : 0; }
SInt32 GetControl32BitMaximum(ControlRef c) { return c ? c->maximum : 0; }

// The new minimum pushes the maximum up when needed, so the range never turns over. With a range
// of 0 to 10 and a value of 5, a minimum of 20 makes all three 20 and reports the new value.
void SetControl32BitMinimum(ControlRef c, SInt32 v)
{
    if (!c)
        return;
    c->minimum = v;
    if (c->maximum < v)
        c->maximum = v;
    SInt32 clamped = clamp_value(c, c->value);
    if (clamped != c->value) {
        c->value = clamped;
        notify(c, kEventControlValueFieldChanged);
    } else if (c->kind != StandardKind::None) {
        // Even with the same value the picture changes, since the place of a slider's thumb
        // depends on the range.
        HIViewSetNeedsDisplay(c, true);
    }
}

// The mirror of setting the minimum: with a range of 0 to 10 and a value of 5, a maximum of -5
// pulls both the minimum and the value down to -5.
void SetControl32BitMaximum(ControlRef c, SInt32 v)
{
    if (!c)
        return;
    c->maximum = v;
    if (c->minimum > v)
        c->minimum = v;
    SInt32 clamped = clamp_value(c, c->value);
    if (clamped != c->value) {
        c->value = clamped;
        notify(c, kEventControlValueFieldChanged);
    } else if (c->kind != StandardKind::None) {
        HIViewSetNeedsDisplay(c, true);
    }
}

// These 16-bit calls share the 32-bit state. A value outside -32768 to 32767 does not fit the
// result, so controls with larger ranges need the 32-bit calls.
SInt16 GetControlValue(ControlRef c) { return SInt16(GetControl32BitValue(c)); }
void SetControlValue(ControlRef c, SInt16 v) { SetControl32BitValue(c, v); }
SInt16 GetControlMinimum(ControlRef c) { return SInt16(GetControl32BitMinimum(c)); }
void SetControlMinimum(ControlRef c, SInt16 v) { SetControl32BitMinimum(c, v); }
SInt16 GetControlMaximum(ControlRef c) { return SInt16(GetControl32BitMaximum(c)); }
void SetControlMaximum(ControlRef c, SInt16 v) { SetControl32BitMaximum(c, v); }
SInt32 GetControlViewSize(ControlRef c) { return c ? c->viewSize : 0; }

void SetControlViewSize(ControlRef c, SInt32 v)
{
    if (c)
        c->viewSize = v;
}

void HiliteControl(ControlRef c, ControlPartCode part)
{
    if (!c || c->hilite == part)
        return;
    // The earlier part is saved for the event, which reports both, while the control already holds
    // the new one when its handlers run. Setting the same part again does nothing, so tracking
    // loops may call this freely.
    ControlPartCode previous = c->hilite;
    c->hilite = part;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlHiliteChanged, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamControlPreviousPart, typeControlPartCode, sizeof previous, &previous);
    SetEventParameter(e, kEventParamControlCurrentPart, typeControlPartCode, sizeof part, &part);
    SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
    if (c->kind != StandardKind::None)
        HIViewSetNeedsDisplay(c, true);
}

ControlPartCode GetControlHilite(ControlRef c) { return c ? c->hilite : 0; }
// The inactive and disabled codes share the hilite field with the pressed part, but they do not
// count as being pressed.
Boolean IsControlHilited(ControlRef c) { return c && c->hilite != 0 && c->hilite != kControlInactivePart && c->hilite != kControlDisabledPart; }
Boolean IsControlActive(ControlRef c) { return c && c->active; }

OSStatus ActivateControl(ControlRef c) { return set_state(c, &OpaqueControlRef::active, true, kEventControlActivate); }

OSStatus DeactivateControl(ControlRef c)
{
    return set_state(c, &OpaqueControlRef::active, false, kEventControlDeactivate);
}

Boolean IsControlEnabled(ControlRef c) { return c && c->enabled; }

OSStatus EnableControl(ControlRef c)
{
    return set_state(c, &OpaqueControlRef::enabled, true, kEventControlEnabledStateChanged);
}

OSStatus DisableControl(ControlRef c)
{
    return set_state(c, &OpaqueControlRef::enabled, false, kEventControlEnabledStateChanged);
}

Boolean IsControlVisible(ControlRef c) { return c && c->visible; }

OSStatus SetControlVisibility(ControlRef c, Boolean visible, Boolean) { return HIViewSetVisible(c, visible); }
void ShowControl(ControlRef c) { HIViewSetVisible(c, true); }
void HideControl(ControlRef c) { HIViewSetVisible(c, false); }

Rect* GetControlBounds(ControlRef c, Rect* bounds)
{
    if (!c || !bounds)
        return bounds;
    // The frame is relative to the parent, whereas these bounds are window-local, so the two
    // differ for a control inside another view.
    HIRect r = lv::view_rect_in_window(c);
    *bounds = lv::rect_from_hirect(r);
    return bounds;
}

void SetControlBounds(ControlRef c, const Rect* bounds)
{
    if (!c || !bounds)
        return;
    HIRect r = lv::hirect_from_rect(*bounds);
    // The reverse of GetControlBounds. In a parent at (100, 50), bounds with left 110 and top 70
    // become a frame at (10, 20).
    if (c->parent && c->window)
        HIViewConvertRect(&r, c->window->contentView, c->parent);
    HIViewSetFrame(c, &r);
}

void MoveControl(ControlRef c, SInt16 h, SInt16 v)
{
    if (!c)
        return;
    Rect b;
    GetControlBounds(c, &b);
    // A Rect lists top, left, bottom, right, so the vertical position comes first. The width and
    // height are carried over from the old bounds.
    Rect n { v, h, SInt16(v + (b.bottom - b.top)), SInt16(h + (b.right - b.left)) };
    SetControlBounds(c, &n);
}

void SizeControl(ControlRef c, SInt16 w, SInt16 h)
{
    if (!c)
        return;
    HIRect r = c->frame;
    r.size = { float(w), float(h) };
    HIViewSetFrame(c, &r);
}

// Nothing is painted during this call: it marks the view and asks the host to draw the window
// again.
void Draw1Control(ControlRef c)
{
    if (c)
        HIViewSetNeedsDisplay(c, true);
    HIViewRender(c);
}

void DrawOneControl(ControlRef c) { Draw1Control(c); }

void DrawControls(WindowRef w)
{
    if (w)
        Draw1Control(w->root);
}

void SetControlTitle(ControlRef c, ConstStr255Param title)
{
    if (!c || !title)
        return;
    c->title = lv::pstring_to_std(title);
    notify(c, kEventControlTitleChanged);
}

void GetControlTitle(ControlRef c, Str255 title)
{
    if (!title)
        return;
    lv::set_pstring(title, c ? c->title : std::string());
}

OSStatus SetControlTitleWithCFString(ControlRef c, CFStringRef s)
{
    if (!c)
        return paramErr;
    // Titles are kept as Mac Roman bytes whichever call sets them, so the Pascal and CFString
    // calls read and write the same title.
    std::string bytes = lv::utf16_to_mac_roman(lv::cfstring_utf16(s));
    c->title = bytes;
    notify(c, kEventControlTitleChanged);
    return noErr;
}

OSStatus CopyControlTitleAsCFString(ControlRef c, CFStringRef* out)
{
    if (!c || !out)
        return paramErr;
    *out = CFStringCreateWithCString(nullptr, c->title.c_str(), kCFStringEncodingMacRoman);
    return *out ? noErr : memFullErr;
}

namespace {
// The one route for reading, writing and sizing control data, so that a class can answer any of
// them in its event handler. The size goes in as the buffer's length and comes back as the full
// length of the data, which may be larger than what was copied. A tag nobody handles gives
// errDataNotSupported.
OSStatus data_event(ControlRef c, UInt32 kind, ControlPartCode part, ResType tag, Size size, const void* buffer,
    Size* outSize)
{
    if (!c)
        return errInvalidWindowRef;
    EventRef e = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassControl, kind, GetCurrentEventTime(), 0, &e);
    if (err)
        return err;
    SInt32 size32 = size;
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    SetEventParameter(e, kEventParamControlDataTag, typeEnumeration, sizeof tag, &tag);
    // The pointer itself is the parameter, not the bytes it points to, so the handler reads or
    // fills the caller's buffer directly before the send returns.
    SetEventParameter(e, kEventParamControlDataBuffer, typePtr, sizeof buffer, &buffer);
    SetEventParameter(e, kEventParamControlDataBufferSize, typeLongInteger, sizeof size32, &size32);
    err = SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate);
    if (err == eventNotHandledErr)
        err = errDataNotSupported;
    if (err == noErr && outSize) {
        GetEventParameter(e, kEventParamControlDataBufferSize, typeLongInteger, nullptr, sizeof size32, nullptr, &size32);
        *outSize = size32;
    }
    ReleaseEvent(e);
    return err;
}
}

OSStatus GetControlRegion(ControlRef c, ControlPartCode part, RgnHandle region)
{
    if (!c || !region)
        return paramErr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlGetPartRegion, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    SetEventParameter(e, kEventParamControlRegion, typeQDRgnHandle, sizeof region, &region);
    // The handler fills the caller's region through the handle in the event, so there is nothing
    // to read back here.
    OSStatus err = SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate);
    ReleaseEvent(e);
    return err == eventNotHandledErr ? OSStatus(errInvalidPartCode) : err;
}

OSStatus SetControlData(ControlRef c, ControlPartCode part, ResType tag, Size size, const void* data)
{
    return data_event(c, kEventControlSetData, part, tag, size, data, nullptr);
}

OSStatus GetControlData(ControlRef c, ControlPartCode part, ResType tag, Size bufferSize, void* buffer, Size* outSize)
{
    return data_event(c, kEventControlGetData, part, tag, bufferSize, buffer, outSize);
}

OSStatus GetControlDataSize(ControlRef c, ControlPartCode part, ResType tag, Size* outSize)
{
    // A null buffer with size 0 makes this a pure size query, which lets a caller allocate before
    // calling GetControlData.
    return data_event(c, kEventControlGetData, part, tag, 0, nullptr, outSize);
}

namespace {
// A control takes clicks when it is visible, enabled and active; a hilite of 255 (or 254)
// makes it inactive (or disabled) as well, as HiliteControl does on the Mac.
bool takes_clicks(ControlRef c)
{
    return c && HIViewIsVisible(c) && c->enabled && c->active && c->hilite != kControlInactivePart
        && c->hilite != kControlDisabledPart;
}
}

ControlPartCode TestControl(ControlRef c, Point local)
{
    if (!takes_clicks(c))
        return kControlNoPart;
    return hit_test_event(c, view_point_from_local(c, local));
}

ControlPartCode FindControl(Point local, WindowRef w, ControlRef* out)
{
    ControlPartCode part = 0;
    ControlRef c = FindControlUnderMouse(local, w, &part);
    if (out)
        *out = c;
    // The control is reported even when it takes no clicks, for instance when disabled; the part
    // is then 0, which tells the two cases apart.
    return c ? TestControl(c, local) : ControlPartCode(0);
}

// Looks only at position and visibility, so a disabled or inactive control is found and its part
// reported, unlike with FindControl.
ControlRef FindControlUnderMouse(Point local, WindowRef w, ControlPartCode* outPart)
{
    if (outPart)
        *outPart = 0;
    if (!w)
        return nullptr;
    HIPoint p { float(local.h), float(local.v) };
    HIViewRef hit = nullptr;
    HIViewGetSubviewHit(w->contentView, &p, true, &hit);
    if (hit && outPart)
        *outPart = hit_test_event(hit, view_point_from_local(hit, local));
    return hit;
}

// Runs a click to its end: checks that the control takes clicks, sends a track event that returns
// when the mouse is released, and sends a hit event if it was released in a part. The answer is
// that part, or 0 when the click was abandoned.
ControlPartCode HandleControlClick(ControlRef c, Point where, EventModifiers modifiers, ControlActionUPP action)
{
    if (!takes_clicks(c))
        return kControlNoPart;
    HIPoint p = view_point_from_local(c, where);
    if (hit_test_event(c, p) == kControlNoPart)
        return kControlNoPart;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlTrack, GetCurrentEventTime(), 0, &e);
    UInt32 mods = modifiers;
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
    SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof mods, &mods);
    // The click being handled tells how many clicks it ends (a double click selects a
    // word in a text view); the tracking gets it with the rest of the click.
    if (EventRef current = GetCurrentEvent()) {
        UInt32 clicks = 0;
        if (GetEventParameter(current, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks) == noErr)
            SetEventParameter(e, kEventParamClickCount, typeUInt32, sizeof clicks, &clicks);
    }
    // The caller's procedure goes before the control's own. With neither, the parameter is left
    // out.
    ControlActionUPP act = action ? action : c->action;
    if (act)
        SetEventParameter(e, kEventParamControlAction, typeControlActionUPP, sizeof act, &act);
    ControlPartCode part = 0;
    if (SendEventToEventTargetWithOptions(e, &c->target, kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    ReleaseEvent(e);
    // The hit follows only a completed click. Unlike the track event it propagates, so an
    // enclosing view or the window can respond to a control that does not handle it itself.
    if (part != kControlNoPart) {
        EventRef hit = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHit, GetCurrentEventTime(), 0, &hit);
        SetEventParameter(hit, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        SetEventParameter(hit, kEventParamKeyModifiers, typeUInt32, sizeof mods, &mods);
        SetEventParameter(hit, kEventParamDirectObject, typeControlRef, sizeof c, &c);
        SendEventToEventTarget(hit, &c->target);
        ReleaseEvent(hit);
    }
    return part;
}

ControlPartCode TrackControl(ControlRef c, Point start, ControlActionUPP action)
{
    return HandleControlClick(c, start, EventModifiers(GetCurrentKeyModifiers()), action);
}

OSStatus SendControlMessage(ControlRef, SInt16, void*) { return unimpErr; }

OSStatus SetKeyboardFocus(WindowRef w, ControlRef c, ControlFocusPart part)
{
    if (!w)
        return errInvalidWindowRef;
    // The field losing the keyboard and the one gaining it show it: the caret and the
    // focus mark move.
    if (w->focus && w->focus != c) {
        // The view losing the keyboard forgets its part before the new focus is stored, so
        // HIViewGetFocusPart does not name two focused views at once.
        w->focus->focusPart = 0;
        HIViewSetNeedsDisplay(w->focus, true);
    }
    if (c && w->focus != c)
        HIViewSetNeedsDisplay(c, true);
    w->focus = c;
    // A focused view has a part other than 0, since 0 means no focus. A caller that names no part
    // therefore gives the view part 1.
    if (c)
        c->focusPart = part == kControlFocusNoPart ? ControlPartCode(1) : part;
    return noErr;
}

OSStatus GetKeyboardFocus(WindowRef w, ControlRef* out)
{
    if (!w || !out)
        return errInvalidWindowRef;
    *out = w->focus;
    return noErr;
}

// A null control takes the keyboard away from the present view and leaves the window without a
// focus.
OSStatus ClearKeyboardFocus(WindowRef w) { return SetKeyboardFocus(w, nullptr, 0); }

namespace {

// The next (or previous) visible, enabled text field from the current focus, in tree
// order, round to the first (or last).
OSStatus move_keyboard_focus(WindowRef w, bool backward)
{
    if (!w)
        return errInvalidWindowRef;
    std::vector<ControlRef> order;
    // Visits each view before its subviews, back to front in each list, and passes the lambda to
    // itself so that it can recurse. Fields inside a hidden view are left out, as HIViewIsVisible
    // looks at the parents too.
    auto walk = [&](auto&& self, ControlRef v) -> void {
        for (auto* c : v->children) {
            if (c->kind == StandardKind::EditText && HIViewIsVisible(c) && c->enabled)
                order.push_back(c);
            self(self, c);
        }
    };
    walk(walk, w->contentView);
    if (order.empty())
        return noErr;
    // Going backward is the same search over the reversed list.
    if (backward)
        std::reverse(order.begin(), order.end());
    auto it = std::find(order.begin(), order.end(), w->focus);
    // With no focus, or with the focus on something other than a listed field, it starts at the
    // first entry; from the last entry it wraps round to the first. With fields A, B, C, forward
    // from C gives A and backward from A gives C.
    ControlRef next = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
    return SetKeyboardFocus(w, next, kControlEditTextPart);
}

}

OSStatus AdvanceKeyboardFocus(WindowRef w) { return move_keyboard_focus(w, false); }

OSStatus ReverseKeyboardFocus(WindowRef w) { return move_keyboard_focus(w, true); }

// ---- Standard controls -------------------------------------------------------------

OSStatus CreatePushButtonControl(WindowRef w, const Rect* r, CFStringRef title, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HIPushButton", StandardKind::PushButton, out);
    if (!err) {
        SetControl32BitMaximum(*out, 1);
        if (title)
            SetControlTitleWithCFString(*out, title);
    }
    return err;
}

namespace {

// Check boxes and radio buttons: off, on or mixed (0-2), toggled by a click when asked.
OSStatus create_toggle(WindowRef w, const Rect* r, const char* classID, StandardKind kind, CFStringRef title,
    SInt32 value, Boolean autoToggle, ControlRef* out)
{
    OSStatus err = create_standard(w, r, classID, kind, out);
    if (!err) {
        // The maximum must be raised before the value is set, because SetControl32BitValue limits
        // the value to the current range.
        SetControl32BitMaximum(*out, 2);
        SetControl32BitValue(*out, value);
        (*out)->autoToggle = autoToggle;
        if (title)
            SetControlTitleWithCFString(*out, title);
    }
    return err;
}

}

OSStatus CreateCheckBoxControl(WindowRef w, const Rect* r, CFStringRef title, SInt32 value, Boolean autoToggle, ControlRef* out)
{
    return create_toggle(w, r, "com.apple.HICheckBox", StandardKind::CheckBox, title, value, autoToggle, out);
}

OSStatus CreateRadioButtonControl(WindowRef w, const Rect* r, CFStringRef title, SInt32 value, Boolean autoToggle, ControlRef* out)
{
    return create_toggle(w, r, "com.apple.HIRadioButton", StandardKind::RadioButton, title, value, autoToggle, out);
}

OSStatus CreateSliderControl(WindowRef w, const Rect* r, SInt32 value, SInt32 minimum, SInt32 maximum, UInt16 orientation,
    UInt16 numTickMarks, Boolean live, ControlActionUPP liveProc, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HISlider", StandardKind::Slider, out);
    if (!err) {
        ControlRef c = *out;
        // The fields are written directly, so no value events are sent while the control is being
        // made. The range comes before the value, which is limited to it, and a maximum below the
        // minimum is raised to it.
        c->minimum = minimum;
        c->maximum = std::max(minimum, maximum);
        c->value = clamp_value(c, value);
        c->liveTracking = live;
        c->action = liveProc;
        // Kept as two bytes, the high one first, under part 0, where GetControlData finds it for
        // any part. A value of 300 is stored as the bytes 1 and 44.
        c->data[{ 0, FOUR_CHAR_CODE("orie") }] = { UInt8(orientation >> 8), UInt8(orientation) };
        c->data[{ 0, FOUR_CHAR_CODE("tick") }] = { UInt8(numTickMarks >> 8), UInt8(numTickMarks) };
    }
    return err;
}

OSStatus CreateStaticTextControl(WindowRef w, const Rect* r, CFStringRef text, const void*, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HIStaticText", StandardKind::StaticText, out);
    // The control keeps a copy, so the caller may change or release its string. Without a text the
    // field stays null, which standard_get_data answers as an empty string.
    if (!err && text)
        (*out)->text = CFStringCreateCopy(nullptr, text);
    return err;
}

OSStatus CreateUserPaneControl(WindowRef w, const Rect* r, UInt32 features, ControlRef* out)
{
    return create_standard(w, r, "com.apple.HIUserPane", StandardKind::UserPane, out);
}

OSStatus CreatePopupButtonControl(WindowRef w, const Rect* r, CFStringRef title, SInt16 menuID, Boolean, SInt16, SInt16,
    UInt32, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HIPopupButton", StandardKind::PopupButton, out);
    if (!err) {
        // The title is optional, while the menu ID is stored in either case, as two bytes with the
        // high one first, for GetControlData to return.
        if (title)
            SetControlTitleWithCFString(*out, title);
        (*out)->data[{ 0, FOUR_CHAR_CODE("mnid") }] = { UInt8(UInt16(menuID) >> 8), UInt8(menuID) };
    }
    return err;
}

OSStatus CreateLittleArrowsControl(WindowRef w, const Rect* r, SInt32 value, SInt32 minimum, SInt32 maximum,
    SInt32 increment, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HILittleArrows", StandardKind::LittleArrows, out);
    if (!err) {
        ControlRef c = *out;
        // As for a slider, the range is set before the value that it limits. The increment is the
        // step that step_value takes for each press or repeat.
        c->minimum = minimum;
        c->maximum = std::max(minimum, maximum);
        c->value = clamp_value(c, value);
        c->increment = increment;
    }
    return err;
}

OSStatus CreateEditUnicodeTextControl(WindowRef w, const Rect* r, CFStringRef text, Boolean, const void*, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HITextField", StandardKind::EditText, out);
    if (!err) {
        (*out)->text = text ? CFStringCreateCopy(nullptr, text) : nullptr;
        // Typing goes on after the text the field starts with.
        (*out)->selAnchor = (*out)->selCaret = CFIndex(lv::cfstring_utf16((*out)->text).size());
    }
    return err;
}

OSStatus CreateScrollBarControl(WindowRef w, const Rect* r, SInt32 value, SInt32 minimum, SInt32 maximum,
    SInt32 viewSize, Boolean liveTracking, ControlActionUPP liveTrackingProc, ControlRef* out)
{
    OSStatus err = create_standard(w, r, "com.apple.HIScrollBar", StandardKind::ScrollBar, out);
    if (err)
        return err;
    ControlRef c = *out;
    c->minimum = minimum;
    c->maximum = std::max(minimum, maximum);
    c->value = clamp_value(c, value);
    // A negative view size is taken as 0. The other fields follow the same order as for a slider,
    // the range first and then the value limited to it.
    c->viewSize = std::max<SInt32>(0, viewSize);
    c->increment = 16;
    c->liveTracking = liveTracking;
    c->action = liveTrackingProc;
    return noErr;
}

OSStatus HIViewScrollRect(HIViewRef v, const HIRect* r, float, float)
{
    if (!v)
        return paramErr;
    // The window composes from its views each time, so moving the drawn pixels is
    // the same as drawing the view (or the rect) again.
    return r ? HIViewSetNeedsDisplayInRect(v, r, true) : HIViewSetNeedsDisplay(v, true);
}

OSStatus HIScrollViewCreate(OptionBits options, HIViewRef* out)
{
    // A scroll view starts outside a window with an empty frame, so the caller adds it to a parent
    // and gives it a size.
    static const Rect empty { 0, 0, 0, 0 };
    OSStatus err = create_standard(nullptr, &empty, "com.apple.HIScrollView", StandardKind::ScrollView, out);
    if (!err)
        (*out)->data[{ 0, FOUR_CHAR_CODE("opts") }] = { UInt8(options) };
    return err;
}
