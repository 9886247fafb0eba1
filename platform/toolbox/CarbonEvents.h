// Carbon Event Manager stand-in: reference-counted events with typed parameters,
// event targets with handler chains, the main event queue, event-loop timers.
//
// Dispatch. SendEventToEventTarget runs the target's handlers whose type list names
// the event, most recently installed first; CallNextEventHandler passes the event on
// to the next one. After the installed handlers come the class handlers of an
// HIObject target (most derived class first) and, at the very end, the target's
// standard handler (the toolbox's own behaviour: control tracking, command sending,
// window closing). When the whole chain answers eventNotHandledErr the event goes on
// to the containing target: view, superview ..., window, application.
//
// Errors: eventParameterNotFoundErr (-9870) for an absent parameter,
// errAECoercionFail (-1700) for a parameter of another type and size,
// eventAlreadyPostedErr (-9860), eventLoopTimedOutErr (-9875), paramErr (-50).
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/toolbox/ToolboxTypes.h"

// Each handle below is a pointer to its own incomplete struct, so code that includes this header
// can store and compare handles but cannot read or build the objects behind them. The separate
// structs also let the compiler reject, for example, an EventRef passed where an EventTargetRef
// belongs.
struct OpaqueEventRef;
using EventRef = OpaqueEventRef*;
struct OpaqueEventTargetRef;
using EventTargetRef = OpaqueEventTargetRef*;
struct OpaqueEventHandlerRef;
using EventHandlerRef = OpaqueEventHandlerRef*;
struct OpaqueEventHandlerCallRef;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;
struct OpaqueEventQueueRef;
using EventQueueRef = OpaqueEventQueueRef*;
struct OpaqueEventLoopRef;
using EventLoopRef = OpaqueEventLoopRef*;
struct OpaqueEventLoopTimerRef;
using EventLoopTimerRef = OpaqueEventLoopTimerRef*;

using EventTime = double;  // seconds
using EventTimeout = EventTime;
using EventTimerInterval = EventTime;
using EventParamName = OSType;
using EventParamType = OSType;
using EventAttributes = UInt32;
using EventPriority = SInt16;
using EventClass = UInt32;

constexpr EventTime kEventDurationSecond = 1.0;
// Times are in seconds, so a count of milliseconds is multiplied by this constant: 30 *
// kEventDurationMillisecond gives 0.03.
constexpr EventTime kEventDurationMillisecond = 1.0 / 1000;
constexpr EventTime kEventDurationMicrosecond = 1.0 / 1000000;
constexpr EventTime kEventDurationNoWait = 0.0;
// A marker, not a length of time. Test for it before doing arithmetic: added to the current time
// it would give a deadline one second in the past instead of no deadline.
constexpr EventTime kEventDurationForever = -1.0;

// One class and kind pair in the lists that handlers and ReceiveNextEvent take. Both fields are
// needed to name an event because kinds repeat between classes: {kEventClassMouse, 1} is a
// mouse-down, while {kEventClassKeyboard, 1} is a key-down. The list's length travels separately
// as a number of pairs, not of bytes.
struct EventTypeSpec {
    OSType eventClass;
    UInt32 eventKind;
};

using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent, void* inUserData);
using EventHandlerUPP = EventHandlerProcPtr;
using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef inTimer, void* inUserData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;
// Returns the function pointer itself, with nothing allocated. Two calls for the same function
// therefore give equal values, and a plain function pointer can be passed wherever a UPP is
// wanted.
inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr p) { return p; }
// Has nothing to free, since the UPP is the function pointer. Disposing of it does not remove a
// handler installed with it; that takes RemoveEventHandler.
inline void DisposeEventHandlerUPP(EventHandlerUPP) { }
inline EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr p) { return p; }
inline void DisposeEventLoopTimerUPP(EventLoopTimerUPP) { }

#pragma pack(push, 2)
// The layout is fixed at 14 bytes: 4 for attributes, 4 for commandID and 6 for menu, which is a
// 4-byte menuRef plus a 2-byte menuItemIndex. The 2-byte packing matters because ordinary 4-byte
// alignment would pad menu to 8 and the whole struct to 16.
struct HICommand {
    UInt32 attributes;
    UInt32 commandID;
    // In Carbon these fields mean something only when attributes contains kHICommandFromMenu, so
    // test that bit before using menuRef.
    struct {
        MenuRef menuRef;
        MenuItemIndex menuItemIndex;
    } menu;
};
#pragma pack(pop)
// Stops the build if the packing or a field's size changes. An 8-byte menuRef, for instance, would
// make the struct 18 bytes, so this layout depends on 4-byte menu references.
static_assert(sizeof(HICommand) == 14);
using HICommandExtended = HICommand;

enum : UInt32 {
    // Bits for HICommand.attributes, to be tested with & rather than ==. The struct has fields for
    // a menu source only, so the other two bits tell where a command came from without giving a
    // reference to that control or window.
    kHICommandFromMenu = 1 << 0,
    kHICommandFromControl = 1 << 1,
    kHICommandFromWindow = 1 << 2,
};

enum : EventAttributes {
    kEventAttributeNone = 0,
    // The attributes are bits and can be combined; a user event that is also monitored has the
    // value 1 + 8 = 9.
    kEventAttributeUserEvent = 1 << 0,
    kEventAttributeMonitored = 1 << 3,
};

// Priorities are ordered values, not bits, so exactly one is passed to PostEventToQueue and they
// must not be combined with |.
enum : EventPriority {
    kEventPriorityLow = 0,
    kEventPriorityStandard = 1,
    kEventPriorityHigh = 2,
};

enum : OptionBits {
    // In Carbon this bit keeps an unhandled event at the given target instead of letting it go on
    // to the containing ones. The options are bits, so both together are 3.
    kEventTargetDontPropagate = 1 << 0,
    kEventTargetSendToAllHandlers = 1 << 1,
};

// Event classes.
enum : OSType {
    // Several codes serve in more than one role: 'wind' is the window class, the window parameter
    // name and the window parameter type. These enums are unscoped and convert to integers
    // silently, so the compiler will not notice a class constant passed where a name or type
    // belongs.
    kEventClassMouse = FOUR_CHAR_CODE("mous"),
    kEventClassKeyboard = FOUR_CHAR_CODE("keyb"),
    kEventClassTextInput = FOUR_CHAR_CODE("text"),
    kEventClassApplication = FOUR_CHAR_CODE("appl"),
    kEventClassMenu = FOUR_CHAR_CODE("menu"),
    kEventClassWindow = FOUR_CHAR_CODE("wind"),
    kEventClassControl = FOUR_CHAR_CODE("cntl"),
    kEventClassCommand = FOUR_CHAR_CODE("cmds"),
    kEventClassHIObject = FOUR_CHAR_CODE("hiob"),
    kEventClassToolbar = FOUR_CHAR_CODE("tbar"),
    kEventClassToolbarItem = FOUR_CHAR_CODE("tbit"),
    kEventClassScrollable = FOUR_CHAR_CODE("scrl"),
    kEventClassFont = FOUR_CHAR_CODE("font"),
    kEventClassTSMDocumentAccess = FOUR_CHAR_CODE("tdac"),
};

// Event kinds.
enum : UInt32 {
    // Kinds are unique only within their class: kEventMouseDown, kEventRawKeyDown,
    // kEventCommandProcess and kEventControlHit are all 1. A handler serving several classes must
    // check GetEventClass before it switches on GetEventKind. Moves with a button held arrive as
    // kEventMouseDragged, so a handler that lists only kEventMouseMoved misses them.
    kEventMouseDown = 1, kEventMouseUp = 2, kEventMouseMoved = 5, kEventMouseDragged = 6,
    kEventMouseEntered = 8, kEventMouseExited = 9, kEventMouseWheelMoved = 10,

    // An auto-repeated key has its own kind, so a handler that should also respond while a key is
    // held must list kEventRawKeyRepeat beside kEventRawKeyDown.
    kEventRawKeyDown = 1, kEventRawKeyRepeat = 2, kEventRawKeyUp = 3, kEventRawKeyModifiersChanged = 4,

    kEventTextInputUpdateActiveInputArea = 1, kEventTextInputUnicodeForKeyEvent = 2,

    kEventCommandProcess = 1, kEventCommandUpdateStatus = 2,

    // Class handlers run most derived first. An initialize handler in Carbon therefore calls
    // CallNextEventHandler before its own work, so that the base class is set up by the time the
    // derived part relies on it.
    kEventHIObjectConstruct = 1, kEventHIObjectInitialize = 2, kEventHIObjectDestruct = 3,

    kEventAppActivated = 1, kEventAppDeactivated = 2, kEventAppQuit = 3,

    kEventWindowUpdate = 1, kEventWindowDrawContent = 2, kEventWindowActivated = 5,
    kEventWindowDeactivated = 6, kEventWindowGetClickActivation = 7, kEventWindowShowing = 22,
    kEventWindowHiding = 23, kEventWindowShown = 24, kEventWindowHidden = 25,
    kEventWindowCollapsing = 86, kEventWindowBoundsChanging = 26, kEventWindowBoundsChanged = 27,
    kEventWindowResizeStarted = 28, kEventWindowResizeCompleted = 29, kEventWindowDragStarted = 30,
    // In Carbon kEventWindowClose is the request and kEventWindowClosed the notice afterwards. A
    // handler that answers noErr to the request keeps the standard handler from closing the
    // window, which is how a save prompt can cancel it.
    kEventWindowDragCompleted = 31, kEventWindowClosed = 73, kEventWindowClose = 72,
    kEventWindowGetIdealSize = 80, kEventWindowGetMinimumSize = 81, kEventWindowGetMaximumSize = 82,
    kEventWindowFocusAcquired = 200, kEventWindowFocusRelinquish = 201,

    kEventControlInitialize = 1000, kEventControlDispose = 1001, kEventControlGetOptimalBounds = 1003,
    kEventControlHit = 1, kEventControlSimulateHit = 2, kEventControlHitTest = 3, kEventControlDraw = 4,
    kEventControlApplyBackground = 5, kEventControlApplyTextColor = 6, kEventControlSetFocusPart = 7,
    kEventControlGetFocusPart = 8, kEventControlActivate = 9, kEventControlDeactivate = 10,
    kEventControlSetCursor = 11, kEventControlContextualMenuClick = 12, kEventControlClick = 13,
    kEventControlGetNextFocusCandidate = 14, kEventControlGetAutoToggleValue = 15,
    kEventControlInterceptSubviewClick = 16, kEventControlGetClickActivation = 17,
    kEventControlDragEnter = 18, kEventControlDragWithin = 19, kEventControlDragLeave = 20,
    kEventControlDragReceive = 21, kEventControlTrack = 51, kEventControlGetScrollToHereStartPoint = 52,
    kEventControlGetIndicatorDragConstraint = 53, kEventControlIndicatorMoved = 54,
    kEventControlGhostingFinished = 55, kEventControlGetActionProcPart = 56,
    kEventControlGetPartRegion = 101, kEventControlGetPartBounds = 102, kEventControlSetData = 103,
    kEventControlGetData = 104, kEventControlGetSizeConstraints = 105, kEventControlValueFieldChanged = 151,
    kEventControlAddedSubControl = 152, kEventControlRemovingSubControl = 153,
    kEventControlBoundsChanged = 154, kEventControlVisibilityChanged = 157, kEventControlTitleChanged = 158,
    kEventControlOwningWindowChanged = 159, kEventControlHiliteChanged = 160,
    kEventControlEnabledStateChanged = 161,
    // These kinds belong to kEventClassScrollable although they stand among the control kinds.
    // Paired with kEventClassControl, 1 and 2 would mean kEventControlHit and
    // kEventControlSimulateHit instead.
    kEventScrollableGetInfo = 1, kEventScrollableInfoChanged = 2, kEventScrollableScrollTo = 10,
    kEventControlGetFrameMetrics = 106,

    kEventMenuBeginTracking = 1, kEventMenuEndTracking = 2, kEventMenuCreateFrameView = 1005,
};

// Parameter names.
enum : OSType {
    // The event's main subject. Its type depends on the event, for example a control for control
    // events or an HICommand for command events, so the reader must ask for the type that fits the
    // class and kind.
    kEventParamDirectObject = FOUR_CHAR_CODE("----"),
    kEventParamWindowRef = FOUR_CHAR_CODE("wind"),
    kEventParamControlRef = FOUR_CHAR_CODE("ctrl"),
    kEventParamMenuRef = FOUR_CHAR_CODE("menu"),
    kEventParamPostTarget = FOUR_CHAR_CODE("ptrg"),
    // In Carbon this point is in global coordinates, while kEventParamWindowMouseLocation is
    // relative to the window. Mixing the two gives hit tests that are off by the window's
    // position.
    kEventParamMouseLocation = FOUR_CHAR_CODE("mloc"),
    kEventParamWindowMouseLocation = FOUR_CHAR_CODE("wmou"),
    kEventParamMouseButton = FOUR_CHAR_CODE("mbtn"),
    kEventParamClickCount = FOUR_CHAR_CODE("ccnt"),
    kEventParamMouseWheelAxis = FOUR_CHAR_CODE("mwax"),
    kEventParamMouseWheelDelta = FOUR_CHAR_CODE("mwdl"),
    // The mouse event a control click stands for.
    kEventParamEventRef = FOUR_CHAR_CODE("evnt"),
    kEventParamKeyModifiers = FOUR_CHAR_CODE("kmod"),
    kEventParamKeyCode = FOUR_CHAR_CODE("kcod"),
    kEventParamKeyMacCharCodes = FOUR_CHAR_CODE("kchr"),
    kEventParamKeyUnicodes = FOUR_CHAR_CODE("kuni"),
    // Text of variable length. Ask for the size first, then allocate: sizes are in bytes, so an
    // answer of 6 for UTF-16 text means three code units.
    kEventParamTextInputSendText = FOUR_CHAR_CODE("tstx"),
    // In Carbon this holds the raw keyboard event behind the text, as an EventRef. The key code
    // and modifiers are read from that inner event, not from the text event.
    kEventParamTextInputSendKeyboardEvent = FOUR_CHAR_CODE("tske"),
    kEventParamControlPart = FOUR_CHAR_CODE("cprt"),
    kEventParamControlPreviousPart = FOUR_CHAR_CODE("copc"),
    kEventParamControlCurrentPart = FOUR_CHAR_CODE("cnpc"),
    kEventParamRgnHandle = FOUR_CHAR_CODE("rgnh"),
    kEventParamCGContextRef = FOUR_CHAR_CODE("cntx"),
    kEventParamControlDataTag = FOUR_CHAR_CODE("cdtg"),
    kEventParamControlDataBuffer = FOUR_CHAR_CODE("cdbf"),
    kEventParamControlDataBufferSize = FOUR_CHAR_CODE("cdbs"),
    kEventParamControlFeatures = FOUR_CHAR_CODE("cftr"),
    kEventParamControlRegion = FOUR_CHAR_CODE("crgn"),
    kEventParamControlOptimalBounds = FOUR_CHAR_CODE("cobn"),
    kEventParamControlOptimalBaselineOffset = FOUR_CHAR_CODE("cobo"),
    kEventParamControlInvalRgn = FOUR_CHAR_CODE("civr"),
    kEventParamControlFocusEverything = FOUR_CHAR_CODE("cfev"),
    kEventParamControlWouldAcceptDrop = FOUR_CHAR_CODE("cldg"),
    kEventParamControlAction = FOUR_CHAR_CODE("caup"),
    kEventParamAttributes = FOUR_CHAR_CODE("attr"),
    // During a window move or resize in Carbon, the original bounds are those at the start of the
    // drag, the previous ones those before this step, and the current ones the proposed or new
    // bounds. A kEventWindowBoundsChanging handler can constrain the window by writing back
    // kEventParamCurrentBounds.
    kEventParamOriginalBounds = FOUR_CHAR_CODE("orct"),
    kEventParamPreviousBounds = FOUR_CHAR_CODE("prct"),
    kEventParamCurrentBounds = FOUR_CHAR_CODE("crct"),
    kEventParamMinimumSize = FOUR_CHAR_CODE("mnsz"),
    kEventParamMaximumSize = FOUR_CHAR_CODE("mxsz"),
    kEventParamDimensions = FOUR_CHAR_CODE("dims"),
    kEventParamDragRef = FOUR_CHAR_CODE("drag"),
    kEventParamHIObjectInstance = FOUR_CHAR_CODE("hioi"),
    kEventParamHICommand = FOUR_CHAR_CODE("hcmd"),
    kEventParamImageSize = FOUR_CHAR_CODE("imsz"),
    kEventParamViewSize = FOUR_CHAR_CODE("vwsz"),
    kEventParamLineSize = FOUR_CHAR_CODE("lnsz"),
    kEventParamOrigin = FOUR_CHAR_CODE("orgn"),
    kEventParamGrafPort = FOUR_CHAR_CODE("graf"),
    kEventParamControlFrameMetrics = FOUR_CHAR_CODE("cfmt"),
    kEventParamMenuFrameView = FOUR_CHAR_CODE("mfrv"),
    kEventParamMenuDismissed = FOUR_CHAR_CODE("mdis"),
};

// Parameter types.
enum : OSType {
    typeWildCard = FOUR_CHAR_CODE("****"),
    typeBoolean = FOUR_CHAR_CODE("bool"),
    typeSInt16 = FOUR_CHAR_CODE("shor"),
    // typeLongInteger further down has the same code, 'long'. The two are interchangeable in
    // calls, but listing both as cases of one switch is a compile error.
    typeSInt32 = FOUR_CHAR_CODE("long"),
    typeUInt32 = FOUR_CHAR_CODE("magn"),
    typeUInt16 = FOUR_CHAR_CODE("ushr"),
    typeFloat = FOUR_CHAR_CODE("sing"),
    typeEnumeration = FOUR_CHAR_CODE("enum"),
    typeType = FOUR_CHAR_CODE("type"),
    typeChar = FOUR_CHAR_CODE("TEXT"),
    typeUnicodeText = FOUR_CHAR_CODE("utxt"),
    typeCFStringRef = FOUR_CHAR_CODE("cfst"),
    typeQDPoint = FOUR_CHAR_CODE("QDpt"),
    typeQDRectangle = FOUR_CHAR_CODE("qdrt"),
    typeHIPoint = FOUR_CHAR_CODE("hipt"),
    typeHISize = FOUR_CHAR_CODE("hisz"),
    typeHIRect = FOUR_CHAR_CODE("hirc"),
    typeQDRgnHandle = FOUR_CHAR_CODE("rgnh"),
    typeWindowRef = FOUR_CHAR_CODE("wind"),
    typeControlRef = FOUR_CHAR_CODE("ctrl"),
    typeMenuRef = FOUR_CHAR_CODE("menu"),
    typeDragRef = FOUR_CHAR_CODE("drag"),
    typeHICommand = FOUR_CHAR_CODE("hcmd"),
    typeControlPartCode = FOUR_CHAR_CODE("cprt"),
    typeCGContextRef = FOUR_CHAR_CODE("cntx"),
    typeVoidPtr = FOUR_CHAR_CODE("void"),
    typePtr = FOUR_CHAR_CODE("ptr "),
    typeLongInteger = FOUR_CHAR_CODE("long"),
    typeHIObjectRef = FOUR_CHAR_CODE("hiob"),
    typeEventRef = FOUR_CHAR_CODE("evrf"),
    typeEventTargetRef = FOUR_CHAR_CODE("etrg"),
    typeMouseButton = FOUR_CHAR_CODE("mbtn"),
    typeMouseWheelAxis = FOUR_CHAR_CODE("mwax"),
    typeControlActionUPP = FOUR_CHAR_CODE("caup"),
    typeGrafPtr = FOUR_CHAR_CODE("graf"),
    typeControlFrameMetrics = FOUR_CHAR_CODE("cins"),
};

// The wheel's axes (kEventParamMouseWheelAxis, a UInt16).
enum : UInt16 { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };

enum : UInt32 {
    // Numbering starts at 1, so 0 matches no button, and the values are not a bit mask: 3 is the
    // tertiary button, not primary and secondary together.
    kEventMouseButtonPrimary = 1,
    kEventMouseButtonSecondary = 2,
    kEventMouseButtonTertiary = 3,
};

// ---- Events ------------------------------------------------------------------------

OSStatus CreateEvent(const void* allocator, UInt32 inClassID, UInt32 kind, EventTime when, EventAttributes flags, EventRef* outEvent);
// Adds a reference that must be balanced by one ReleaseEvent. A handler that wants to keep an
// event after it returns needs this, because the sender may release its own reference as soon as
// dispatch ends.
EventRef RetainEvent(EventRef inEvent);
void ReleaseEvent(EventRef inEvent);
ItemCount GetEventRetainCount(EventRef inEvent);
// Gives a separate event, which the caller releases on its own account. RetainEvent, by contrast,
// shares the same event, so a parameter changed through one reference is seen through the others.
EventRef CopyEvent(EventRef inOther);
UInt32 GetEventClass(EventRef inEvent);
UInt32 GetEventKind(EventRef inEvent);
EventTime GetEventTime(EventRef inEvent);
OSStatus SetEventTime(EventRef inEvent, EventTime inTime);
EventAttributes GetEventAttributes(EventRef inEvent);
// The current time on the event clock, in seconds.
EventTime GetCurrentEventTime();
// The event being dispatched at this moment (null outside dispatch).
EventRef GetCurrentEvent();

// inDataPtr points to the value, also when that value is itself a reference: for a window, pass
// &window with sizeof(window), not the window. inSize should match inType, since readers asking
// for that type rely on its size.
OSStatus SetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inType, UInt32 inSize, const void* inDataPtr);
// desiredType typeWildCard gives back the actual type and size without data. A buffer
// smaller than the parameter receives its first bufferSize bytes.
OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
    EventParamType* outActualType, UInt32 inBufferSize, UInt32* outActualSize, void* outData);
OSStatus RemoveEventParameter(EventRef inEvent, EventParamName inName);

// ---- Targets and handlers ----------------------------------------------------------

EventTargetRef GetApplicationEventTarget();
// In Carbon this target routes an event to where it belongs. A hand-written loop calls
// ReceiveNextEvent with inPullEvent set, sends the event here, then calls ReleaseEvent; without
// that last step each pulled event leaks.
EventTargetRef GetEventDispatcherTarget();
EventTargetRef GetWindowEventTarget(WindowRef inWindow);
EventTargetRef GetControlEventTarget(ControlRef inControl);
EventTargetRef GetMenuEventTarget(MenuRef inMenu);
EventTargetRef HIObjectGetEventTarget(HIObjectRef inObject);

// inUserData is a bare pointer with no callback for freeing it, so whatever it points to must
// outlive the handler. Remove the handler before destroying that object, which means keeping the
// reference from outRef.
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler, ItemCount inNumTypes,
    const EventTypeSpec* inList, void* inUserData, EventHandlerRef* outRef);
OSStatus InstallApplicationEventHandler(EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o);
OSStatus InstallWindowEventHandler(WindowRef w, EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o);
OSStatus InstallControlEventHandler(ControlRef c, EventHandlerUPP h, ItemCount n, const EventTypeSpec* l, void* u, EventHandlerRef* o);
OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef);
// Changes the list of a handler already in place. Removing and installing it again would instead
// make it the most recently installed one, which runs before the others.
OSStatus AddEventTypesToHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes, const EventTypeSpec* inList);
OSStatus RemoveEventTypesFromHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes, const EventTypeSpec* inList);
// The call reference describes a position in the dispatch now running, so it is used only inside
// the handler that received it and never stored. Calling this first and working afterwards lets a
// handler add to the standard behaviour instead of replacing it.
OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent);
// Runs the handlers before it returns and gives back their result, without passing through the
// queue. Use PostEventToQueue when the work should wait until the loop comes round again.
OSStatus SendEventToEventTarget(EventRef inEvent, EventTargetRef inTarget);
OSStatus SendEventToEventTargetWithOptions(EventRef inEvent, EventTargetRef inTarget, OptionBits inOptions);

// ---- Queue and loop ----------------------------------------------------------------

EventQueueRef GetMainEventQueue();
EventQueueRef GetCurrentEventQueue();
EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();
// An event can be posted only once at a time; a second post while it is queued gives
// eventAlreadyPostedErr. In Carbon the queue holds its own reference, so the poster still releases
// the one from CreateEvent.
OSStatus PostEventToQueue(EventQueueRef inQueue, EventRef inEvent, EventPriority inPriority);
// In Carbon this also drops the queue's reference, so retain the event first if it is needed
// afterwards.
OSStatus RemoveEventFromQueue(EventQueueRef inQueue, EventRef inEvent);
Boolean IsEventInQueue(EventQueueRef inQueue, EventRef inEvent);
ItemCount GetNumEventsInQueue(EventQueueRef inQueue);
void FlushEventQueue(EventQueueRef inQueue);
// Waits up to inTimeout for an event of the listed types (all types when inNumTypes
// is 0), turning pending input into events and firing due timers while it waits.
// With inPullEvent the event leaves the queue and the caller releases it.
OSStatus ReceiveNextEvent(ItemCount inNumTypes, const EventTypeSpec* inList, EventTimeout inTimeout,
    Boolean inPullEvent, EventRef* outEvent);
// Dispatches events until the time-out passes or QuitEventLoop; eventLoopTimedOutErr
// or eventLoopQuitErr.
OSStatus RunCurrentEventLoop(EventTimeout inTimeout);
// Makes RunCurrentEventLoop return eventLoopQuitErr, which lets its caller tell a deliberate stop
// from a time-out.
OSStatus QuitEventLoop(EventLoopRef inEventLoop);
void RunApplicationEventLoop();
void QuitApplicationEventLoop();

// Both times are in seconds, and in Carbon an inInterval of 0 makes the timer fire once. Timers
// fire while the loop waits for events, so a long-running handler delays them. inTimerData must
// stay valid until the timer is removed.
OSStatus InstallEventLoopTimer(EventLoopRef inEventLoop, EventTimerInterval inFireDelay, EventTimerInterval inInterval,
    EventLoopTimerUPP inTimerProc, void* inTimerData, EventLoopTimerRef* outTimer);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef inTimer);
// In Carbon inNextFire is a delay from now, not a point on the event clock: 0.5 means half a
// second from this call. Passing GetCurrentEventTime() + 0.5 would put the firing off far too
// long.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef inTimer, EventTimerInterval inNextFire);

// ---- Commands ----------------------------------------------------------------------

// Sends a command-process event ('cmds' 1) for the command to the user focus (the
// front window, else the application).
OSStatus ProcessHICommand(const HICommand* inCommand);

enum : UInt32 {
    // Command IDs are compared as whole 32-bit values, so the padding spaces count: 'ok  ' needs
    // two, and 'cut ' and 'new ' need one each. A menu item or control that carries a differently
    // padded code would not match these constants.
    kHICommandOK = FOUR_CHAR_CODE("ok  "),
    kHICommandCancel = FOUR_CHAR_CODE("not!"),
    kHICommandQuit = FOUR_CHAR_CODE("quit"),
    kHICommandUndo = FOUR_CHAR_CODE("undo"),
    kHICommandRedo = FOUR_CHAR_CODE("redo"),
    kHICommandCut = FOUR_CHAR_CODE("cut "),
    kHICommandCopy = FOUR_CHAR_CODE("copy"),
    kHICommandPaste = FOUR_CHAR_CODE("past"),
    kHICommandClear = FOUR_CHAR_CODE("clea"),
    kHICommandSelectAll = FOUR_CHAR_CODE("sall"),
    kHICommandHide = FOUR_CHAR_CODE("hide"),
    kHICommandClose = FOUR_CHAR_CODE("clos"),
    kHICommandNew = FOUR_CHAR_CODE("new "),
    kHICommandOpen = FOUR_CHAR_CODE("open"),
    kHICommandSave = FOUR_CHAR_CODE("save"),
    kHICommandPrint = FOUR_CHAR_CODE("prnt"),
    kHICommandAbout = FOUR_CHAR_CODE("abou"),
};
