// Carbon Event Manager stand-in: events, handler chains, queue, loop and timers.
#include "platform/toolbox/Toolbox_p.h"

#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CharacterPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

// Builds events, queues them and passes them along chains of handlers. ReceiveNextEvent fires due
// timers, looks in the queue, then turns waiting input into queued events; RunCurrentEventLoop
// sends what it receives to the dispatcher target, whose standard handler forwards it to a window
// or the application. At a target, the newest matching handler runs first, then class handlers,
// then the standard one; eventNotHandledErr moves the event on, finally to the target's parent.
// The queue, loop, timers and stack of current events are globals shared by all these calls.
// Events are reference counted, so a caller releases what it creates or pulls.
struct OpaqueEventHandlerCallRef {
    std::vector<lv::ChainEntry> chain;
    std::shared_ptr<bool> targetAlive;  // a handler may dispose of the target
    // One flag for each chain entry, set by CallNextEventHandler. It tells call_from that the rest
    // of the chain has already run from inside that handler.
    std::vector<bool> passedOn;
    // Position of the handler now running, which is where CallNextEventHandler continues from.
    // call_from saves and restores it around nested calls.
    std::size_t index = 0;
};

struct OpaqueEventQueueRef {
    std::deque<EventRef> events;
};

struct OpaqueEventLoopRef {
    bool quit = false;
};

struct OpaqueEventLoopTimerRef {
    // Absolute time on the event clock, not a delay. Infinity parks the timer: it stays in the
    // list but does not fire until it is given a new time.
    double fire = 0;
    // Zero or less makes a one-shot timer.
    double interval = 0;
    EventLoopTimerUPP proc = nullptr;
    void* data = nullptr;
    // Removal sets this mark and leaves the record in place, because a timer may be removed from
    // inside its own proc. fire_due_timers frees marked records after its pass.
    bool removed = false;
};

// A handler may destroy the target it runs for. The alive flag is shared with dispatches in
// progress, so they can still read it once the target is gone, and handler records held by a
// running chain are marked so that they are skipped.
OpaqueEventTargetRef::~OpaqueEventTargetRef()
{
    *alive = false;
    for (auto& h : handlers)
        h->removed = true;
}

namespace {

OpaqueEventQueueRef g_mainQueue;
OpaqueEventLoopRef g_mainLoop;
// Held by pointer so that an EventLoopTimerRef stays valid when the vector grows.
std::vector<std::unique_ptr<OpaqueEventLoopTimerRef>> g_timers;
// A stack, because a handler may send another event while its own is being handled.
// GetCurrentEvent answers the innermost one.
std::vector<EventRef> g_currentEvents;
bool g_applicationQuit = false;
int g_loopDepth = 0;

// Parameters of these types are passed between one another with their bytes unchanged. What the
// pointer refers to is not checked, so a caller that asks for the wrong kind still gets the
// pointer.
bool is_pointer_type(EventParamType t)
{
    switch (t) {
    case typeHIObjectRef: case typeVoidPtr: case typeControlRef: case typeWindowRef: case typeCGContextRef:
    case typeDragRef: case typePtr: case typeEventRef: case typeEventTargetRef: case typeControlActionUPP:
        return true;
    default:
        return false;
    }
}

bool is_int32_type(EventParamType t)
{
    return t == typeUInt32 || t == typeSInt32 || t == typeEnumeration || t == typeType;
}

bool is_int16_type(EventParamType t) { return t == typeSInt16 || t == typeControlPartCode || t == typeUInt16; }

// Converts a parameter's bytes to the desired type where the Event Manager would.
bool coerce(const OpaqueEventRef::Param& p, EventParamType desired, std::vector<UInt8>& out)
{
    if (desired == p.type || desired == typeWildCard) {
        out = p.data;
        return true;
    }
    if ((is_pointer_type(desired) && is_pointer_type(p.type))
        || (is_int32_type(desired) && is_int32_type(p.type))
        || (is_int16_type(desired) && is_int16_type(p.type))) {
        out = p.data;
        return true;
    }
    // Rounds down instead of toward zero, so points just above or left of the origin stay outside
    // it: x 12.7, y -0.5 gives h 12, v -1, where a plain cast would give v 0. Point holds v before
    // h, hence y first.
    if (desired == typeQDPoint && p.type == typeHIPoint && p.data.size() == sizeof(HIPoint)) {
        HIPoint hp;
        std::memcpy(&hp, p.data.data(), sizeof hp);
        Point qp { SInt16(std::floor(hp.y)), SInt16(std::floor(hp.x)) };
        out.assign(reinterpret_cast<UInt8*>(&qp), reinterpret_cast<UInt8*>(&qp) + sizeof qp);
        return true;
    }
    if (desired == typeHIPoint && p.type == typeQDPoint && p.data.size() == sizeof(Point)) {
        Point qp;
        std::memcpy(&qp, p.data.data(), sizeof qp);
        HIPoint hp { float(qp.h), float(qp.v) };
        out.assign(reinterpret_cast<UInt8*>(&hp), reinterpret_cast<UInt8*>(&hp) + sizeof hp);
        return true;
    }
    return false;
}

// Runs the chain from `start` until a handler answers something other than eventNotHandledErr.
// That includes error codes: a handler that fails also ends the chain.
OSStatus call_from(OpaqueEventHandlerCallRef& call, EventRef event, std::size_t start)
{
    for (std::size_t i = start; i < call.chain.size(); ++i) {
        const auto& entry = call.chain[i];
        // Checked before each entry, since the previous handler may have destroyed the target.
        // Answering noErr also stops SendEventToEventTargetWithOptions from reading the dead
        // target to find its parent. Chains from lv::call_chain have no flag and skip this test.
        if (call.targetAlive && !*call.targetAlive)
            return noErr;  // the target went away; nothing of it may run any more
        // The chain was copied before the first handler ran, so a handler removed since then is
        // still in it and is recognised by its mark. Entries without a record, such as the
        // standard handler, cannot be removed this way.
        if (entry.keep && entry.keep->removed)
            continue;
        std::size_t saved = call.index;
        call.index = i;
        OSStatus r = entry.proc(&call, event, entry.userData);
        call.index = saved;
        // A handler that passed the event on has already run the later entries. If it then answers
        // eventNotHandledErr, going on here would run them a second time, so its answer is final
        // for the chain.
        if (r != eventNotHandledErr || call.passedOn[i])
            return r;
    }
    return eventNotHandledErr;
}

// Takes a snapshot of the matching handlers before calling any of them. Handlers installed or
// given new types during the dispatch therefore do not see this event, and the shared records keep
// removed ones readable until the chain is finished.
OSStatus dispatch_to(EventRef event, OpaqueEventTargetRef* target)
{
    OpaqueEventHandlerCallRef call;
    for (auto it = target->handlers.rbegin(); it != target->handlers.rend(); ++it) {
        if (!(*it)->removed && lv::spec_matches((*it)->types, event->cls, event->kind))
            call.chain.push_back({ (*it)->proc, (*it)->userData, *it });
    }
    if (target->classHandlers)
        target->classHandlers(target->owner, event->cls, event->kind, call.chain);
    if (target->standard)
        call.chain.push_back({ target->standard, target->owner, nullptr });
    call.passedOn.assign(call.chain.size(), false);
    call.targetAlive = target->alive;
    g_currentEvents.push_back(event);
    // Keeps the event alive while it is on the current stack, even if a handler releases its own
    // reference.
    RetainEvent(event);
    OSStatus r = call_from(call, event, 0);
    g_currentEvents.pop_back();
    ReleaseEvent(event);
    return r;
}

void set_param(EventRef e, EventParamName name, EventParamType type, const void* data, UInt32 size)
{
    SetEventParameter(e, name, type, size, data);
}

// Answers a new event that the caller must release or hand to the queue, or null for a pause.
// Values are first copied into locals of the exact parameter width, because set_param takes raw
// bytes and a size.
EventRef event_from_input(const lv::InputEvent& in)
{
    EventRef e = nullptr;
    UInt32 mods = in.modifiers;
    HIPoint where { float(in.global.h), float(in.global.v) };
    switch (in.kind) {
    case lv::InputEvent::MouseDown:
    case lv::InputEvent::MouseUp:
    case lv::InputEvent::MouseMove: {
        UInt32 kind = in.kind == lv::InputEvent::MouseDown ? kEventMouseDown
            : in.kind == lv::InputEvent::MouseUp           ? kEventMouseUp
            : lv::input_button()                           ? kEventMouseDragged
                                                           : kEventMouseMoved;
        CreateEvent(nullptr, kEventClassMouse, kind, in.when, kEventAttributeUserEvent, &e);
        set_param(e, kEventParamMouseLocation, typeHIPoint, &where, sizeof where);
        set_param(e, kEventParamKeyModifiers, typeUInt32, &mods, 4);
        UInt16 button = kEventMouseButtonPrimary;
        set_param(e, kEventParamMouseButton, typeMouseButton, &button, 2);
        if (in.kind != lv::InputEvent::MouseMove) {
            // A press or release reports at least one click, even when the input carries a count
            // of 0.
            UInt32 clicks = std::max<UInt32>(in.clicks, 1);
            set_param(e, kEventParamClickCount, typeUInt32, &clicks, 4);
        }
        break;
    }
    case lv::InputEvent::KeyDown:
    case lv::InputEvent::KeyUp: {
        CreateEvent(nullptr, kEventClassKeyboard, in.kind == lv::InputEvent::KeyDown ? kEventRawKeyDown : kEventRawKeyUp,
            in.when, kEventAttributeUserEvent, &e);
        UInt32 code = in.keyCode;
        set_param(e, kEventParamKeyCode, typeUInt32, &code, 4);
        char ch = char(in.charCode);
        set_param(e, kEventParamKeyMacCharCodes, typeChar, &ch, 1);
        // The size is in bytes, two for each UTF-16 unit, so a surrogate pair gives 4. A key
        // without text gets no such parameter, and readers see eventParameterNotFoundErr instead
        // of an empty value.
        if (!in.text.empty())
            set_param(e, kEventParamKeyUnicodes, typeUnicodeText, in.text.data(), UInt32(in.text.size() * sizeof(char16_t)));
        set_param(e, kEventParamKeyModifiers, typeUInt32, &mods, 4);
        break;
    }
    case lv::InputEvent::Wheel: {
        CreateEvent(nullptr, kEventClassMouse, kEventMouseWheelMoved, in.when, kEventAttributeUserEvent, &e);
        set_param(e, kEventParamMouseLocation, typeHIPoint, &where, sizeof where);
        set_param(e, kEventParamKeyModifiers, typeUInt32, &mods, 4);
        UInt16 axis = in.wheelAxis;
        set_param(e, kEventParamMouseWheelAxis, typeMouseWheelAxis, &axis, 2);
        SInt32 delta = in.wheelDelta;
        set_param(e, kEventParamMouseWheelDelta, typeSInt32, &delta, 4);
        break;
    }
    case lv::InputEvent::Pause:
        break;
    }
    return e;
}

// Takes over the caller's reference and adds none. PostEventToQueue retains first, while
// ReceiveNextEvent gives away the event it has just made. Of two high-priority events, the later
// one ends up in front.
void post_front_or_back(EventRef e, EventPriority priority)
{
    e->queued = true;
    if (priority == kEventPriorityHigh)
        g_mainQueue.events.push_front(e);
    else
        g_mainQueue.events.push_back(e);
}

// Fires timers that are due; answers the time of the next one (infinity when none).
double fire_due_timers()
{
    double now = lv::event_clock_now();
    // Goes by index and reads the size again each time, because a proc may install timers and make
    // the vector reallocate. A timer added this way is reached in the same pass, but fires only if
    // it was due at the `now` taken above.
    for (std::size_t i = 0; i < g_timers.size(); ++i) {
        auto* t = g_timers[i].get();
        if (t->removed || t->fire > now)
            continue;
        // The next time is set before the proc runs, so a proc that calls
        // SetEventLoopTimerNextFireTime has the last word. Missed periods are dropped, not caught
        // up: with fire 10.0, interval 0.5 and now 12.2, 10.5 is already past, so the next firing
        // is at 12.7.
        if (t->interval > 0) {
            t->fire += t->interval;
            if (t->fire <= now)
                t->fire = now + t->interval;
        } else {
            // A one-shot timer is parked, not freed, so its owner can set it again or remove it
            // later.
            t->fire = std::numeric_limits<double>::infinity();
        }
        t->proc(t, t->data);
    }
    std::erase_if(g_timers, [](const auto& t) { return t->removed; });
    double next = std::numeric_limits<double>::infinity();
    for (auto& t : g_timers)
        next = std::min(next, t->fire);
    return next;
}

// Queue order decides, not the order of the list: the earliest event that matches any entry wins.
// An empty list accepts every event, unlike lv::spec_matches, where it accepts none. The event
// stays queued.
EventRef find_queued(ItemCount n, const EventTypeSpec* list)
{
    for (EventRef e : g_mainQueue.events) {
        if (n == 0)
            return e;
        for (ItemCount i = 0; i < n; ++i) {
            if (list[i].eventClass == e->cls && list[i].eventKind == e->kind)
                return e;
        }
    }
    return nullptr;
}

WindowRef keyboard_window()
{
    WindowRef w = GetUserFocusWindow();
    return w ? w : FrontNonFloatingWindow();
}

// Routes by position for mouse events and by keyboard focus for key and text events. Events of
// other classes, and those with no window to go to, are sent to the application target.
OSStatus dispatcher_standard(EventHandlerCallRef, EventRef event, void*)
{
    if (event->cls == kEventClassMouse) {
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        WindowRef w = nullptr;
        FindWindow(Point { SInt16(where.y), SInt16(where.x) }, &w);
        // A click in a document window gives it back the keyboard that a floating panel
        // took (SetUserFocusWindow): typing goes where the user last clicked.
        WindowClass cls = 0;
        if (w && event->kind == kEventMouseDown && GetWindowClass(w, &cls) == noErr && cls == kDocumentWindowClass
            && GetUserFocusWindow() != w)
            (void)SetUserFocusWindow(nullptr); // null is always accepted
        if (w)
            return SendEventToEventTarget(event, GetWindowEventTarget(w));
    } else if (event->cls == kEventClassKeyboard || event->cls == kEventClassTextInput) {
        if (WindowRef w = keyboard_window())
            return SendEventToEventTarget(event, GetWindowEventTarget(w));
    }
    return SendEventToEventTarget(event, GetApplicationEventTarget());
}

// Runs after the handlers installed on the application target, so the program can take either
// command first by answering anything but eventNotHandledErr.
OSStatus application_standard(EventHandlerCallRef, EventRef event, void*)
{
    if (event->cls == kEventClassCommand && event->kind == kEventCommandProcess) {
        HICommand cmd {};
        GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
        if (cmd.commandID == kHICommandQuit) {
            // Quit becomes a quit Apple event to the program itself: its handler asks about
            // unsaved documents and decides whether the program ends.
            lv::post_apple_event(kCoreEventClass, kAEQuitApplication);
            return noErr;
        }
        if (cmd.commandID == kHICommandShowCharacterPalette) {
            lv::show_character_palette();
            return noErr;
        }
    }
    return eventNotHandledErr;
}

OpaqueEventTargetRef& application_target()
{
    static OpaqueEventTargetRef target = [] {
        OpaqueEventTargetRef t;
        t.standard = application_standard;
        return t;
    }();
    return target;
}

OpaqueEventTargetRef& dispatcher_target()
{
    static OpaqueEventTargetRef target = [] {
        OpaqueEventTargetRef t;
        t.standard = dispatcher_standard;
        return t;
    }();
    return target;
}

}

double lv::fire_event_loop_timers() { return fire_due_timers(); }

namespace {

// Sends the input to the window as an event of its own; true when the window took it.
bool send_input_to_window(const lv::InputEvent& in, WindowRef w)
{
    EventRef e = event_from_input(in);
    if (!e)
        return false;
    const OSStatus taken = SendEventToEventTarget(e, GetWindowEventTarget(w));
    ReleaseEvent(e);
    return taken == noErr;
}

}

bool lv::key_taken_by_focused_control(const InputEvent& in)
{
    if (in.kind != InputEvent::KeyDown)
        return false;
    WindowRef w = keyboard_window();
    ControlRef focus = nullptr;
    if (!w)
        return false;
    // A visible focused control gets the key first, command keys included, whatever the class of
    // its window. If it declines, the answer is false and the floating-window case below is not
    // tried.
    if (GetKeyboardFocus(w, &focus) == noErr && focus && HIViewIsVisible(focus))
        return send_input_to_window(in, w);
    // A floating window the user gave the keyboard (a browser clicked in) answers its own
    // keys first, as its arrows move its selection and not the document's objects; a key
    // it leaves, and every command key, goes on to the program as before.
    WindowClass cls = 0;
    if (GetWindowClass(w, &cls) != noErr || cls != kFloatingWindowClass || (in.modifiers & cmdKey))
        return false;
    return send_input_to_window(in, w);
}

bool lv::press_taken_by_toolbar(const InputEvent& in)
{
    if (in.kind != InputEvent::MouseDown)
        return false;
    WindowRef w = nullptr;
    // Acts on the structure part of a window alone; presses in the content or elsewhere are left
    // to the caller.
    if (FindWindow(in.global, &w) != inStructure || !w)
        return false;
    return send_input_to_window(in, w);
}

bool lv::wheel_taken_by_window(const InputEvent& in)
{
    if (in.kind != InputEvent::Wheel || in.wheelDelta == 0)
        return false;
    WindowRef w = nullptr;
    if (FindWindow(in.global, &w) != inContent || !w)
        return false;
    return send_input_to_window(in, w);
}

bool lv::input_taken_by_toolbox(const InputEvent& in)
{
    // The three tests accept different kinds of input (key down, mouse down, wheel), so one input
    // is sent to a window at most once.
    return key_taken_by_focused_control(in) || press_taken_by_toolbar(in) || wheel_taken_by_window(in);
}

bool lv::spec_matches(const std::vector<EventTypeSpec>& types, UInt32 cls, UInt32 kind)
{
    return std::any_of(types.begin(), types.end(),
        [&](const EventTypeSpec& s) { return s.eventClass == cls && s.eventKind == kind; });
}

// Runs a chain the caller has put together, without a target to watch. The event is not retained
// here, so the caller must hold a reference until this returns.
OSStatus lv::call_chain(std::vector<ChainEntry> chain, EventRef event)
{
    OpaqueEventHandlerCallRef call;
    call.chain = std::move(chain);
    call.passedOn.assign(call.chain.size(), false);
    g_currentEvents.push_back(event);
    OSStatus r = call_from(call, event, 0);
    g_currentEvents.pop_back();
    return r;
}

OSStatus lv::send_simple(EventTargetRef target, UInt32 cls, UInt32 kind)
{
    EventRef e = nullptr;
    // Any failure to create the event is reported as memFullErr. A null target is caught later, by
    // the send, as paramErr.
    if (CreateEvent(nullptr, cls, kind, GetCurrentEventTime(), 0, &e))
        return memFullErr;
    OSStatus r = SendEventToEventTargetWithOptions(e, target, kEventTargetDontPropagate);
    ReleaseEvent(e);
    return r;
}

// ---- Events ------------------------------------------------------------------------

OSStatus CreateEvent(const void*, UInt32 inClassID, UInt32 kind, EventTime when, EventAttributes flags, EventRef* outEvent)
{
    if (!outEvent)
        return paramErr;
    auto* e = new (std::nothrow) OpaqueEventRef;
    *outEvent = e;
    if (!e)
        return memFullErr;
    e->cls = inClassID;
    e->kind = kind;
    e->time = when;
    e->attributes = flags;
    return noErr;
}

EventRef RetainEvent(EventRef e)
{
    if (e)
        ++e->retainCount;
    return e;
}

void ReleaseEvent(EventRef e)
{
    if (e && --e->retainCount == 0)
        delete e;
}

ItemCount GetEventRetainCount(EventRef e) { return e ? ItemCount(e->retainCount) : 0; }

// The copy starts with a reference of its own and is not queued, even when the original is; with
// the flag copied, PostEventToQueue would refuse it as already posted.
EventRef CopyEvent(EventRef other)
{
    if (!other)
        return nullptr;
    auto* e = new (std::nothrow) OpaqueEventRef(*other);
    if (e) {
        e->retainCount = 1;
        e->queued = false;
    }
    return e;
}

UInt32 GetEventClass(EventRef e) { return e ? e->cls : 0; }
UInt32 GetEventKind(EventRef e) { return e ? e->kind : 0; }
EventTime GetEventTime(EventRef e) { return e ? e->time : 0; }
EventAttributes GetEventAttributes(EventRef e) { return e ? e->attributes : 0; }

OSStatus SetEventTime(EventRef e, EventTime t)
{
    if (!e)
        return paramErr;
    e->time = t;
    return noErr;
}

EventTime GetCurrentEventTime() { return lv::event_clock_now(); }
EventRef GetCurrentEvent() { return g_currentEvents.empty() ? nullptr : g_currentEvents.back(); }

// Copies the bytes, so the caller's buffer may go away afterwards. A name occurs once in an event:
// setting it again replaces both type and data. Null data is accepted when the size is 0.
OSStatus SetEventParameter(EventRef e, EventParamName name, EventParamType type, UInt32 size, const void* data)
{
    if (!e || (size && !data))
        return paramErr;
    std::vector<UInt8> bytes(static_cast<const UInt8*>(data), static_cast<const UInt8*>(data) + size);
    for (auto& p : e->params) {
        if (p.name == name) {
            p.type = type;
            p.data = std::move(bytes);
            return noErr;
        }
    }
    e->params.push_back({ name, type, std::move(bytes) });
    return noErr;
}

OSStatus GetEventParameter(EventRef e, EventParamName name, EventParamType desired, EventParamType* outActualType,
    UInt32 bufferSize, UInt32* outActualSize, void* outData)
{
    if (!e)
        return paramErr;
    for (const auto& p : e->params) {
        if (p.name != name)
            continue;
        std::vector<UInt8> value;
        if (!coerce(p, desired, value))
            return errAECoercionFail;
        if (outActualType)
            *outActualType = desired == typeWildCard ? p.type : desired;
        // Reports the whole size even when the buffer is smaller: a 12-byte value read into 8
        // bytes copies 8 and answers 12 with noErr. Callers can ask for the size first by passing
        // no buffer.
        if (outActualSize)
            *outActualSize = UInt32(value.size());
        if (outData && bufferSize)
            std::memcpy(outData, value.data(), std::min<std::size_t>(bufferSize, value.size()));
        return noErr;
    }
    return eventParameterNotFoundErr;
}

OSStatus RemoveEventParameter(EventRef e, EventParamName name)
{
    if (!e)
        return paramErr;
    auto n = std::erase_if(e->params, [&](const auto& p) { return p.name == name; });
    return n ? OSStatus(noErr) : OSStatus(eventParameterNotFoundErr);
}

// ---- Targets and handlers ----------------------------------------------------------

EventTargetRef GetApplicationEventTarget() { return &application_target(); }
EventTargetRef GetEventDispatcherTarget() { return &dispatcher_target(); }
EventTargetRef GetWindowEventTarget(WindowRef w) { return w ? &w->target : nullptr; }
EventTargetRef GetControlEventTarget(ControlRef c) { return c ? &c->target : nullptr; }
EventTargetRef HIObjectGetEventTarget(HIObjectRef o) { return o ? &o->target : nullptr; }

EventTargetRef GetMenuEventTarget(MenuRef)
{
    // FIXME: menus get their own targets with the Menu Manager.
    return GetApplicationEventTarget();
}

// The target owns the record, and the returned reference is a plain pointer into it, valid until
// the handler is removed or the target destroyed. A handler may start with no types; it then
// matches nothing until AddEventTypesToHandler. Installing the same proc twice makes two handlers.
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount n, const EventTypeSpec* list,
    void* userData, EventHandlerRef* outRef)
{
    if (!target || !handler || (n && !list))
        return paramErr;
    auto rec = std::make_shared<OpaqueEventHandlerRef>();
    rec->proc = handler;
    rec->userData = userData;
    rec->types.assign(list, list + n);
    rec->target = target;
    target->handlers.push_back(rec);
    if (outRef)
        *outRef = rec.get();
    return noErr;
}

OSStatus InstallApplicationEventHandler(EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o)
{
    return InstallEventHandler(GetApplicationEventTarget(), h, n, l, u, o);
}

OSStatus InstallWindowEventHandler(WindowRef w, EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o)
{
    return InstallEventHandler(GetWindowEventTarget(w), h, n, l, u, o);
}

OSStatus InstallControlEventHandler(ControlRef c, EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o)
{
    return InstallEventHandler(GetControlEventTarget(c), h, n, l, u, o);
}

OSStatus RemoveEventHandler(EventHandlerRef ref)
{
    if (!ref || ref->removed || !ref->target)
        return paramErr;
    // Marked before the erase, which may free the record at once. If a running chain still holds
    // it, the mark is what keeps it from being called.
    ref->removed = true;
    auto& list = ref->target->handlers;
    std::erase_if(list, [&](const auto& h) { return h.get() == ref; });
    return noErr;
}

OSStatus AddEventTypesToHandler(EventHandlerRef ref, ItemCount n, const EventTypeSpec* list)
{
    if (!ref || ref->removed || (n && !list))
        return paramErr;
    for (ItemCount i = 0; i < n; ++i) {
        // Types already present are skipped, so the list keeps no duplicates from here.
        if (!lv::spec_matches(ref->types, list[i].eventClass, list[i].eventKind))
            ref->types.push_back(list[i]);
    }
    return noErr;
}

OSStatus RemoveEventTypesFromHandler(EventHandlerRef ref, ItemCount n, const EventTypeSpec* list)
{
    if (!ref || ref->removed || (n && !list))
        return paramErr;
    for (ItemCount i = 0; i < n; ++i) {
        std::erase_if(ref->types,
            [&](const EventTypeSpec& s) { return s.eventClass == list[i].eventClass && s.eventKind == list[i].eventKind; });
    }
    return noErr;
}

// Lets a handler run the rest of the chain first and then act on the result. With three handlers
// where the first calls this, the second and third run inside the call. The call reference lives
// on the stack of the dispatch, so it must not be kept after the handler returns.
OSStatus CallNextEventHandler(EventHandlerCallRef call, EventRef event)
{
    if (!call || !event)
        return paramErr;
    std::size_t i = call->index;
    call->passedOn[i] = true;
    return call_from(*call, event, i + 1);
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
    return SendEventToEventTargetWithOptions(event, target, 0);
}

OSStatus SendEventToEventTargetWithOptions(EventRef event, EventTargetRef target, OptionBits options)
{
    if (!event || !target)
        return paramErr;
    RetainEvent(event);
    OSStatus r = eventNotHandledErr;
    while (target) {
        // The flag is copied before the dispatch because the target itself may be gone afterwards.
        // It is tested before `parent` is read, and that order must stay.
        auto alive = target->alive;
        r = dispatch_to(event, target);
        if (r != eventNotHandledErr || (options & kEventTargetDontPropagate) || !*alive || !target->parent)
            break;
        // The parent is looked up after the handlers have run, so it reflects changes they made. A
        // null parent ends the loop with the last answer.
        target = target->parent(target->owner, options);
    }
    ReleaseEvent(event);
    return r;
}

// ---- Queue and loop ----------------------------------------------------------------

EventQueueRef GetMainEventQueue() { return &g_mainQueue; }
EventQueueRef GetCurrentEventQueue() { return &g_mainQueue; }
EventLoopRef GetMainEventLoop() { return &g_mainLoop; }
EventLoopRef GetCurrentEventLoop() { return &g_mainLoop; }

OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority priority)
{
    if (!queue || !event)
        return paramErr;
    // An event can wait in the queue just once, since a single flag records it. It can be posted
    // again after it has been pulled or removed.
    if (event->queued)
        return eventAlreadyPostedErr;
    RetainEvent(event);
    post_front_or_back(event, priority);
    return noErr;
}

OSStatus RemoveEventFromQueue(EventQueueRef queue, EventRef event)
{
    if (!queue || !event)
        return paramErr;
    auto it = std::find(queue->events.begin(), queue->events.end(), event);
    if (it == queue->events.end())
        return eventNotInQueueErr;
    queue->events.erase(it);
    event->queued = false;
    // Drops the queue's reference last, because this may delete the event.
    ReleaseEvent(event);
    return noErr;
}

Boolean IsEventInQueue(EventQueueRef queue, EventRef event)
{
    return queue && std::find(queue->events.begin(), queue->events.end(), event) != queue->events.end();
}

ItemCount GetNumEventsInQueue(EventQueueRef queue) { return queue ? ItemCount(queue->events.size()) : 0; }

void FlushEventQueue(EventQueueRef queue)
{
    if (!queue)
        return;
    while (!queue->events.empty())
        RemoveEventFromQueue(queue, queue->events.front());
}

// Waits for an event of the listed types; a negative timeout waits without limit and 0 just polls.
// With `pull` the queue's reference passes to the caller, who must release it. Without it the
// event stays queued and the caller gets no reference.
OSStatus ReceiveNextEvent(ItemCount n, const EventTypeSpec* list, EventTimeout timeout, Boolean pull, EventRef* outEvent)
{
    if (outEvent)
        *outEvent = nullptr;
    const double inf = std::numeric_limits<double>::infinity();
    double deadline = timeout < 0 ? inf : lv::event_clock_now() + timeout;
    for (;;) {
        double nextTimer = fire_due_timers();
        if (EventRef e = find_queued(n, list)) {
            if (pull) {
                auto it = std::find(g_mainQueue.events.begin(), g_mainQueue.events.end(), e);
                g_mainQueue.events.erase(it);
                e->queued = false;
            }
            if (outEvent)
                *outEvent = e;
            return noErr;
        }
        double now = lv::event_clock_now();
        double waitUntil = std::min(deadline, nextTimer);
        // Sleeps until the deadline or the next timer, whichever is first: at 5.0, with a deadline
        // of 7.0 and a timer at 5.3, it waits 0.3 and the timer fires on the next turn. With
        // neither, -1 asks for an unlimited wait.
        double wait = waitUntil == inf ? -1 : std::max(0.0, waitUntil - now);
        lv::InputEvent in;
        if (lv::input_next(wait, &in)) {
            // New input goes through the queue instead of being returned directly, since it may
            // not match the list. Input that does not match stays queued for a later call, in
            // order.
            if (EventRef e = event_from_input(in))
                post_front_or_back(e, kEventPriorityStandard);
            continue;
        }
        now = lv::event_clock_now();
        if (now >= deadline)
            return eventLoopTimedOutErr;
        // With the script at its end and no timer due, nothing is left here to produce an event,
        // so even an unlimited wait ends instead of looping forever.
        if (lv::input_script_exhausted() && nextTimer == inf)
            return eventLoopTimedOutErr;
    }
}

OSStatus RunCurrentEventLoop(EventTimeout timeout)
{
    double deadline = timeout < 0 ? -1 : lv::event_clock_now() + timeout;
    ++g_loopDepth;
    OSStatus result = eventLoopTimedOutErr;
    for (;;) {
        if (g_mainLoop.quit) {
            // The request is used up by the loop that sees it, so one quit ends one run and the
            // next run starts afresh.
            g_mainLoop.quit = false;
            result = eventLoopQuitErr;
            break;
        }
        // Computed anew for each event so that events do not extend the run: with a timeout of 2
        // seconds and 0.5 used up, the next wait is at most 1.5.
        double remaining = deadline < 0 ? -1 : std::max(0.0, deadline - lv::event_clock_now());
        EventRef e = nullptr;
        if (ReceiveNextEvent(0, nullptr, remaining, true, &e) != noErr)
            break;
        SendEventToEventTarget(e, GetEventDispatcherTarget());
        ReleaseEvent(e);
    }
    --g_loopDepth;
    return result;
}

OSStatus QuitEventLoop(EventLoopRef loop)
{
    if (!loop)
        return paramErr;
    loop->quit = true;
    return noErr;
}

void RunApplicationEventLoop()
{
    g_applicationQuit = false;
    while (!g_applicationQuit) {
        // A plain QuitEventLoop ends the inner run but not this loop, which starts another one
        // until g_applicationQuit is set. A finished input script also ends it.
        if (RunCurrentEventLoop(kEventDurationForever) == eventLoopTimedOutErr && lv::input_script_exhausted())
            break;
    }
    g_applicationQuit = false;
}

void QuitApplicationEventLoop()
{
    // Both requests are needed: the flag stops RunApplicationEventLoop from starting again, and
    // the loop quit makes the current run return.
    g_applicationQuit = true;
    QuitEventLoop(GetMainEventLoop());
}

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval delay, EventTimerInterval interval,
    EventLoopTimerUPP proc, void* data, EventLoopTimerRef* outTimer)
{
    if (!loop || !proc)
        return paramErr;
    auto t = std::make_unique<OpaqueEventLoopTimerRef>();
    // A negative delay counts as 0 here, whereas SetEventLoopTimerNextFireTime takes a negative
    // value to mean not firing at all.
    t->fire = lv::event_clock_now() + std::max(0.0, delay);
    t->interval = interval;
    t->proc = proc;
    t->data = data;
    if (outTimer)
        *outTimer = t.get();
    g_timers.push_back(std::move(t));
    return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer)
{
    auto it = std::find_if(g_timers.begin(), g_timers.end(), [&](const auto& t) { return t.get() == timer; });
    // The reference is looked up in the list before it is read, so one whose timer has already
    // been freed gives paramErr without being dereferenced.
    if (it == g_timers.end() || timer->removed)
        return paramErr;
    timer->removed = true;
    return noErr;
}

// Changes the next firing and leaves the interval alone, so a repeating timer continues from the
// new time and a parked one-shot timer fires once more.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval next)
{
    if (!timer || timer->removed)
        return paramErr;
    timer->fire = next < 0 ? std::numeric_limits<double>::infinity() : lv::event_clock_now() + next;
    return noErr;
}

// Sends the command at once, without queueing it, to the window that has the keyboard, or to the
// application when there is none. The result is eventNotHandledErr when nobody took it.
OSStatus ProcessHICommand(const HICommand* command)
{
    if (!command)
        return paramErr;
    EventRef e = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(),
        kEventAttributeUserEvent, &e);
    if (err)
        return err;
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof *command, command);
    WindowRef w = keyboard_window();
    err = SendEventToEventTarget(e, w ? GetWindowEventTarget(w) : GetApplicationEventTarget());
    ReleaseEvent(e);
    return err;
}
