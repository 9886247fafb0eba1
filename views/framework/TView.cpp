/*
 * Turns Carbon events on a HIView into virtual calls on a C++ object and writes the answers back
 * into the events. ObjectEventHandler serves the class: it has the object built, initialises it
 * and deletes it with the view. The constructor installs EventHandlerProc on the view, which wraps
 * each event and sends it through DispatchEvent to a command hook, a text hook or
 * DispatchControlEvent. The default hooks mostly decline, so the toolbox's own handling runs until
 * a subclass overrides them. Many of the other methods are thin calls on viewRef.
 */
#include "views/framework/TView.h"

#include "platform/core/SafeMath.h"

#include <cstring>

namespace {

// The 23 event types every view's handler takes.
const EventTypeSpec kViewEvents[] = {
    { kEventClassCommand, kEventCommandProcess },
    { kEventClassCommand, kEventCommandUpdateStatus },
    { kEventClassControl, kEventControlInitialize },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlGetPartRegion },
    { kEventClassControl, kEventControlGetData },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlGetOptimalBounds },
    { kEventClassControl, kEventControlBoundsChanged },
    { kEventClassControl, kEventControlTrack },
    { kEventClassControl, kEventControlGetSizeConstraints },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlGetClickActivation },
    { kEventClassControl, kEventControlInterceptSubviewClick },
    { kEventClassMouse, kEventMouseDown },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlActivate },
    { kEventClassControl, kEventControlDeactivate },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlTitleChanged },
    { kEventClassControl, kEventControlEnabledStateChanged },
};

// The handler does not take these until ActivateInterface(kInterfaceDragAndDrop) adds them, so the
// drag cases in DispatchControlEvent stay idle before that.
const EventTypeSpec kDragEvents[] = {
    { kEventClassControl, kEventControlDragEnter },
    { kEventClassControl, kEventControlDragLeave },
    { kEventClassControl, kEventControlDragWithin },
    { kEventClassControl, kEventControlDragReceive },
};

// Added together by ActivateInterface(kInterfaceKeyboardFocus): one moves the focus into the view,
// the other brings the keys typed while it is there.
const EventTypeSpec kFocusEvents[] = {
    { kEventClassControl, kEventControlSetFocusPart },
    { kEventClassTextInput, kEventTextInputUnicodeForKeyEvent },
};

// These go to the class handler set up in RegisterSubclass, since no TView object exists yet when
// the construct event arrives.
const EventTypeSpec kObjectEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
};

}

TView::TView(HIViewRef view)
    : viewRef(view)
{
    // The object travels as userData and comes back in EventHandlerProc. The handler reference is
    // kept because ActivateInterface later extends the same handler.
    InstallEventHandler(GetControlEventTarget(view), EventHandlerProc, sizeof kViewEvents / sizeof kViewEvents[0],
        kViewEvents, this, &eventHandler);
}

TView::~TView() = default;

// An override replaces this mask, so it has to include these two bits to keep region and data
// requests. DispatchControlEvent reports the value on the control initialize event.
UInt32 TView::GetBehaviors() { return kControlSupportsGetRegion | kControlSupportsDataAccess; }
// Returning eventNotHandledErr from a hook lets Carbon pass the event on to the next handler, such
// as the superclass's.
OSStatus TView::ActivateChanged() { return eventNotHandledErr; }
OSStatus TView::BoundsChanged(UInt32, const HIRect&, const HIRect&, RgnHandle) { return eventNotHandledErr; }
OSStatus TView::ControlHit(ControlPartCode, UInt32) { return eventNotHandledErr; }
OSStatus TView::EnabledStateChanged() { return eventNotHandledErr; }
// The dispatcher returns noErr after Draw, so a subclass that keeps this empty version paints
// nothing and the event counts as handled.
void TView::Draw(RgnHandle, CGContextRef) { }

OSStatus TView::GetData(OSType tag, ControlPartCode, Size bufferSize, Size* outSize, void* buffer)
{
    // The control's kind is the one tag known here. An override that adds tags has to fall back on
    // this version to keep the kind readable.
    if (tag != kControlKindTag)
        return eventNotHandledErr;
    constexpr Size kKindSize = sizeof(ControlKind);
    if (outSize)
        *outSize = kKindSize;
    // A null buffer is a size query, which is why the size is set before this return.
    if (!buffer)
        return noErr;
    // The size has to match exactly; a larger buffer is refused as well.
    if (bufferSize != kKindSize)
        return errDataSizeMismatch;
    ControlKind kind = GetKind();
    std::memcpy(buffer, &kind, sizeof kind);
    return noErr;
}

OSStatus TView::GetRegion(ControlPartCode, RgnHandle) { return eventNotHandledErr; }
OSStatus TView::HiliteChanged(ControlPartCode, ControlPartCode, RgnHandle) { return eventNotHandledErr; }
// Reports no part for any point, and the dispatcher passes that on as a finished answer, so a
// clickable view needs an override.
ControlPartCode TView::HitTest(const HIPoint&) { return kControlNoPart; }
// Called once the superclass has initialised; an error returned from an override becomes the
// result of the initialize event.
OSStatus TView::Initialize(TCarbonEvent&) { return noErr; }
OSStatus TView::SetData(OSType, ControlPartCode, Size, const void*) { return eventNotHandledErr; }
OSStatus TView::SetFocusPart(ControlPartCode, RgnHandle, Boolean, ControlPartCode*) { return eventNotHandledErr; }
OSStatus TView::TextInput(TCarbonEvent&) { return eventNotHandledErr; }
OSStatus TView::TitleChanged() { return eventNotHandledErr; }
OSStatus TView::Track(TCarbonEvent&, ControlPartCode*) { return eventNotHandledErr; }
OSStatus TView::ValueChanged() { return eventNotHandledErr; }
OSStatus TView::GetSizeConstraints(HISize*, HISize*) { return eventNotHandledErr; }
OSStatus TView::GetOptimalBounds(HISize*, float*) { return eventNotHandledErr; }
bool TView::DragEnter(DragRef) { return false; }
bool TView::DragWithin(DragRef) { return false; }
bool TView::DragLeave(DragRef) { return false; }
// Refuses the drop; the dispatcher hands this result back to the toolbox unchanged.
OSStatus TView::DragReceive(DragRef) { return dragNotAcceptedErr; }
OSStatus TView::ProcessCommand(const HICommand&) { return eventNotHandledErr; }
OSStatus TView::UpdateCommandStatus(const HICommand&) { return eventNotHandledErr; }

OSStatus TView::ActivateInterface(int interface)
{
    switch (interface) {
    case kInterfaceDragAndDrop:
        return AddEventTypesToHandler(eventHandler, sizeof kDragEvents / sizeof kDragEvents[0], kDragEvents);
    case kInterfaceKeyboardFocus:
        return AddEventTypesToHandler(eventHandler, sizeof kFocusEvents / sizeof kFocusEvents[0], kFocusEvents);
    default:
        return noErr;
    }
}

void TView::Reserved() { }

OSStatus TView::RegisterSubclass(CFStringRef classID, ConstructProc construct)
{
    // The construct function pointer rides along as userData. ObjectEventHandler casts it back for
    // the construct event; on later events the toolbox passes the object pointer stored then.
    return HIObjectRegisterSubclass(classID, kHIViewClassID, 0, ObjectEventHandler,
        sizeof kObjectEvents / sizeof kObjectEvents[0], kObjectEvents, reinterpret_cast<void*>(construct), nullptr);
}

// Returns an event the caller owns and must release, or null on failure. TScrollableView::Create
// passes it to HIObjectCreate and releases it afterwards.
EventRef TView::CreateInitializationEvent()
{
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), kEventAttributeNone,
            &event)
        != noErr)
        return nullptr;
    return event;
}

// Clearing comes last, so a bit in both masks ends up clear: flags 1, set 6 and clear 2 give (1 |
// 6) & ~2 = 5.
void TView::ChangeAutoInvalidateFlags(UInt32 set, UInt32 clear) { autoInvalidateFlags = (autoInvalidateFlags | set) & ~clear; }

HIRect TView::Frame()
{
    HIRect r {};
    HIViewGetFrame(viewRef, &r);
    return r;
}

void TView::SetFrame(const HIRect& frame) { HIViewSetFrame(viewRef, &frame); }

HIRect TView::Bounds()
{
    HIRect r {};
    HIViewGetBounds(viewRef, &r);
    return r;
}

void TView::Show() { HIViewSetVisible(viewRef, true); }
void TView::Hide() { HIViewSetVisible(viewRef, false); }
EventTargetRef TView::GetEventTarget() { return HIObjectGetEventTarget(viewRef); }
void TView::AddSubView(TView* child) { HIViewAddSubview(viewRef, child->viewRef); }
void TView::RemoveFromSuperView() { HIViewRemoveFromSuperview(viewRef); }
ControlPartCode TView::GetHilite() { return ControlPartCode(GetControlHilite(viewRef)); }
SInt32 TView::GetValue() { return GetControl32BitValue(viewRef); }
void TView::SetValue(SInt32 value) { SetControl32BitValue(viewRef, value); }
SInt16 TView::GetMinimum() { return GetControlMinimum(viewRef); }
void TView::SetMinimum(SInt16 minimum) { SetControlMinimum(viewRef, minimum); }
SInt16 TView::GetMaximum() { return GetControlMaximum(viewRef); }
void TView::SetMaximum(SInt16 maximum) { SetControlMaximum(viewRef, maximum); }
WindowRef TView::GetOwner() { return GetControlOwner(viewRef); }
void TView::Hilite(ControlPartCode part) { HiliteControl(viewRef, part); }
OSStatus TView::Invalidate() { return HIViewSetNeedsDisplay(viewRef, true); }
bool TView::IsVisible() { return IsControlVisible(viewRef); }
bool TView::IsEnabled() { return IsControlEnabled(viewRef); }
bool TView::IsActive() { return IsControlActive(viewRef); }

OSStatus TView::EventHandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    TCarbonEvent wrapped(event);
    return DispatchEvent(static_cast<TView*>(userData), callRef, wrapped);
}

OSStatus TView::ObjectEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    if (GetEventClass(event) != kEventClassHIObject)
        return eventNotHandledErr;
    switch (GetEventKind(event)) {
    case kEventHIObjectConstruct: {
        HIObjectRef view = nullptr;
        OSStatus err = GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof view,
            nullptr, &view);
        if (err)
            return err;
        auto construct = reinterpret_cast<ConstructProc>(userData);
        TView* object = nullptr;
        err = construct(view, &object);
        // Overwrites the HIObject reference that came in with the C++ object. The toolbox hands
        // this pointer back as userData, and the initialize and destruct cases below depend on it.
        // On failure nothing is stored and the error goes back.
        if (err == noErr)
            SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof object, &object);
        return err;
    }
    case kEventHIObjectInitialize: {
        // The superclass initialises first, so Initialize can rely on a working HIView; if that
        // fails, the hook is skipped.
        OSStatus err = CallNextEventHandler(callRef, event);
        if (err != noErr)
            return err;
        TCarbonEvent wrapped(event);
        return static_cast<TView*>(userData)->Initialize(wrapped);
    }
    case kEventHIObjectDestruct:
        // Ends the life of the object made by construct. The virtual destructor runs the subclass
        // part, such as removing the scroll handler in TScrollableView.
        delete static_cast<TView*>(userData);
        return eventNotHandledErr;
    default:
        return eventNotHandledErr;
    }
}

// The hook has already run on entry, because its result is the argument, so the redraw follows any
// state it updated. The result passes through unchanged: a view whose hook declines is still
// redrawn if its flag bit is set.
OSStatus TView::Notified(OSStatus result, UInt32 bit)
{
    if (autoInvalidateFlags & bit)
        HIViewSetNeedsDisplay(viewRef, true);
    return result;
}

OSStatus TView::DispatchEvent(TView* view, EventHandlerCallRef callRef, TCarbonEvent& event)
{
    switch (event.GetClass()) {
    case kEventClassCommand: {
        HICommand command {};
        if (event.GetKind() != kEventCommandProcess && event.GetKind() != kEventCommandUpdateStatus)
            return eventNotHandledErr;
        OSStatus err = event.GetCommandParameter(kEventParamDirectObject, &command);
        if (err)
            return err;
        // A hook that declines lets the command travel on to other handlers.
        return event.GetKind() == kEventCommandProcess ? view->ProcessCommand(command)
                                                       : view->UpdateCommandStatus(command);
    }
    case kEventClassMouse:
        // A press passes on to the standard click handling, silently.
        return eventNotHandledErr;
    case kEventClassTextInput:
        return view->TextInput(event);
    case kEventClassControl:
        return view->DispatchControlEvent(callRef, event);
    default:
        return eventNotHandledErr;
    }
}

// The cases follow one pattern: read parameters into zeroed locals, call the hook, write any
// answer back into the event. Most reads go unchecked, so a hook has to cope with a zero part or a
// null region or drag.
OSStatus TView::DispatchControlEvent(EventHandlerCallRef, TCarbonEvent& event)
{
    switch (event.GetKind()) {
    case kEventControlInitialize: {
        UInt32 features = GetBehaviors();
        event.SetParameter(kEventParamControlFeatures, typeUInt32, sizeof features, &features);
        return noErr;
    }
    case kEventControlDraw: {
        RgnHandle region = nullptr;
        CGContextRef context = nullptr;
        event.GetRegionParameter(kEventParamRgnHandle, &region);
        event.GetParameter(kEventParamCGContextRef, typeCGContextRef, sizeof context, &context);
        // Drawing needs a context, so this one is checked; the region is passed on even if null.
        if (!context)
            return eventNotHandledErr;
        Draw(region, context);
        return noErr;
    }
    case kEventControlHitTest: {
        HIPoint where {};
        event.GetHIPointParameter(kEventParamMouseLocation, &where);
        ControlPartCode part = HitTest(where);
        event.SetPartParameter(kEventParamControlPart, part);
        return noErr;
    }
    case kEventControlGetPartRegion: {
        ControlPartCode part = 0;
        RgnHandle region = nullptr;
        event.GetPartParameter(kEventParamControlPart, &part);
        event.GetRegionParameter(kEventParamControlRegion, &region);
        // The hook fills the caller's own region through the handle, so nothing is written back
        // into the event.
        return GetRegion(part, region);
    }
    case kEventControlGetData:
    case kEventControlSetData: {
        ControlPartCode part = 0;
        OSType tag = 0;
        void* buffer = nullptr;
        // Size is a long and can be eight bytes wide, while typeLongInteger carries four, so the
        // value goes through SInt32 in both directions.
        SInt32 size = 0;
        event.GetPartParameter(kEventParamControlPart, &part);
        event.GetParameter(kEventParamControlDataTag, typeEnumeration, sizeof tag, &tag);
        event.GetParameter(kEventParamControlDataBuffer, typePtr, sizeof buffer, &buffer);
        event.GetParameter(kEventParamControlDataBufferSize, typeLongInteger, sizeof size, &size);
        if (event.GetKind() == kEventControlSetData)
            return SetData(tag, part, size, buffer);
        Size outSize = 0;
        OSStatus err = GetData(tag, part, size, &outSize, buffer);
        // The size goes back on success alone: a query with a null buffer gets it, a mismatch gets
        // just the error.
        if (err == noErr) {
            SInt32 out = outSize;
            event.SetParameter(kEventParamControlDataBufferSize, typeLongInteger, sizeof out, &out);
        }
        return err;
    }
    case kEventControlGetOptimalBounds: {
        HISize size {};
        float baseline = 0;
        OSStatus err = GetOptimalBounds(&size, &baseline);
        if (err)
            return err;
        Rect bounds {};
        // The top-left corner is all that is kept: the answer holds the control's position and
        // replaces its size. With top 20 and height 30, bottom becomes 50.
        GetControlBounds(viewRef, &bounds);
        bounds.bottom = SInt16(bounds.top + lv::saturating_trunc<SInt16>(size.height));
        bounds.right = SInt16(bounds.left + lv::saturating_trunc<SInt16>(size.width));
        event.SetRectParameter(kEventParamControlOptimalBounds, bounds);
        SInt16 offset = lv::saturating_trunc<SInt16>(baseline);
        event.SetParameter(kEventParamControlOptimalBaselineOffset, typeSInt16, sizeof offset, &offset);
        return noErr;
    }
    case kEventControlBoundsChanged: {
        UInt32 attributes = 0;
        HIRect previous {}, current {};
        RgnHandle invalid = nullptr;
        event.GetUInt32Parameter(kEventParamAttributes, &attributes);
        event.GetHIRectParameter(kEventParamOriginalBounds, &previous);
        event.GetHIRectParameter(kEventParamCurrentBounds, &current);
        event.GetRegionParameter(kEventParamControlInvalRgn, &invalid);
        return BoundsChanged(attributes, previous, current, invalid);
    }
    case kEventControlTrack: {
        ControlPartCode part = 0;
        // The hook gets the event itself, so it can read further parameters; the part is written
        // back on success alone.
        OSStatus err = Track(event, &part);
        if (err)
            return err;
        event.SetPartParameter(kEventParamControlPart, part);
        return noErr;
    }
    case kEventControlGetSizeConstraints: {
        HISize minimum {}, maximum {};
        OSStatus err = GetSizeConstraints(&minimum, &maximum);
        if (err)
            return err;
        event.SetHISizeParameter(kEventParamMinimumSize, minimum);
        event.SetHISizeParameter(kEventParamMaximumSize, maximum);
        return noErr;
    }
    case kEventControlHit: {
        ControlPartCode part = 0;
        UInt32 modifiers = 0;
        event.GetPartParameter(kEventParamControlPart, &part);
        event.GetUInt32Parameter(kEventParamKeyModifiers, &modifiers);
        return ControlHit(part, modifiers);
    }
    case kEventControlActivate:
    case kEventControlDeactivate:
        // One hook serves both events, so an override has to ask IsActive which state the view is
        // in.
        return Notified(ActivateChanged(), kAutoInvalidateOnActivate);
    case kEventControlHiliteChanged: {
        ControlPartCode previous = 0, current = 0;
        RgnHandle invalid = nullptr;
        event.GetPartParameter(kEventParamControlPreviousPart, &previous);
        event.GetPartParameter(kEventParamControlCurrentPart, &current);
        event.GetRegionParameter(kEventParamControlInvalRgn, &invalid);
        return Notified(HiliteChanged(previous, current, invalid), kAutoInvalidateOnHilite);
    }
    case kEventControlEnabledStateChanged:
        return Notified(EnabledStateChanged(), kAutoInvalidateOnEnable);
    case kEventControlValueFieldChanged:
        return Notified(ValueChanged(), kAutoInvalidateOnValueChange);
    case kEventControlTitleChanged:
        return Notified(TitleChanged(), kAutoInvalidateOnTitleChange);
    case kEventControlSetFocusPart: {
        ControlPartCode wanted = 0;
        OSStatus err = event.GetPartParameter(kEventParamControlPart, &wanted);
        // A missing part ends the call, because a zero passed to the hook would read as
        // kControlFocusNoPart, a request to give up the focus.
        if (err)
            return err;
        RgnHandle invalid = nullptr;
        Boolean everything = false;
        event.GetRegionParameter(kEventParamControlInvalRgn, &invalid);
        event.GetBooleanParameter(kEventParamControlFocusEverything, &everything);
        // The part that takes the focus may differ from the one asked for, since the request can
        // be a next or previous code. An override that leaves this at zero reports no focus.
        ControlPartCode actual = 0;
        err = SetFocusPart(wanted, invalid, everything, &actual);
        if (err)
            return err;
        event.SetPartParameter(kEventParamControlPart, actual);
        return noErr;
    }
    case kEventControlDragEnter: {
        DragRef drag = nullptr;
        event.GetDragParameter(kEventParamDragRef, &drag);
        // Declining leaves the accept parameter unset. Accepting sets it to true, which the
        // toolbox needs before it sends the view the rest of the drag.
        if (!DragEnter(drag))
            return eventNotHandledErr;
        return event.SetBooleanParameter(kEventParamControlWouldAcceptDrop, true);
    }
    case kEventControlDragWithin: {
        DragRef drag = nullptr;
        event.GetDragParameter(kEventParamDragRef, &drag);
        DragWithin(drag);
        return noErr;
    }
    case kEventControlDragLeave: {
        DragRef drag = nullptr;
        event.GetDragParameter(kEventParamDragRef, &drag);
        DragLeave(drag);
        return noErr;
    }
    case kEventControlDragReceive: {
        DragRef drag = nullptr;
        event.GetDragParameter(kEventParamDragRef, &drag);
        return DragReceive(drag);
    }
    // Click, click activation and subview interception have no case of their own, so they end here
    // and the standard handling runs.
    default:
        return eventNotHandledErr;
    }
}
