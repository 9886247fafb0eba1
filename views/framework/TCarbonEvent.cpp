/*
 * Wraps a Carbon event reference in an object that holds one reference count on it from
 * construction to destruction. The parameter calls all end in the general set and get functions,
 * which take a name, a type code and a size. The typed pairs go through two small templates that
 * derive the size from the C++ type, so each pair only has to match that type with the right type
 * code. Errors from the toolbox are returned unchanged.
 */
#include "views/framework/TCarbonEvent.h"

TCarbonEvent::TCarbonEvent(UInt32 eventClass, UInt32 eventKind)
{
    // CreateEvent hands over a reference that the destructor later releases. The event is stamped
    // with the current time, which SetTime can replace.
    CreateEvent(nullptr, eventClass, eventKind, GetCurrentEventTime(), kEventAttributeNone, &eventRef);
}

TCarbonEvent::TCarbonEvent(EventRef event)
    : eventRef(event)
{
    // The caller keeps its own reference; this extra one balances the release in the destructor.
    RetainEvent(eventRef);
}

TCarbonEvent::~TCarbonEvent() { ReleaseEvent(eventRef); }

UInt32 TCarbonEvent::GetClass() const { return GetEventClass(eventRef); }
UInt32 TCarbonEvent::GetKind() const { return GetEventKind(eventRef); }
void TCarbonEvent::SetTime(EventTime time) { SetEventTime(eventRef, time); }
EventTime TCarbonEvent::GetTime() const { return GetEventTime(eventRef); }
// Changes the count of the event, not of this object. Calls must be paired with Release, since the
// destructor gives up one reference of its own in any case.
void TCarbonEvent::Retain() { RetainEvent(eventRef); }
void TCarbonEvent::Release() { ReleaseEvent(eventRef); }

OSStatus TCarbonEvent::PostToQueue(EventQueueRef queue, EventPriority priority)
{
    // The queue holds its own reference to a posted event, so this object may be destroyed while
    // the event is still waiting.
    return PostEventToQueue(queue, eventRef, priority);
}

OSStatus TCarbonEvent::SetParameter(EventParamName name, EventParamType type, UInt32 size, const void* data)
{
    return SetEventParameter(eventRef, name, type, size, data);
}

OSStatus TCarbonEvent::GetParameter(EventParamName name, EventParamType type, UInt32 bufferSize, void* outData)
{
    // The two null arguments mean that the actual type and size are not reported; GetParameterType
    // and GetParameterSize ask for them.
    return GetEventParameter(eventRef, name, type, nullptr, bufferSize, nullptr, outData);
}

OSStatus TCarbonEvent::GetParameterType(EventParamName name, EventParamType* outType)
{
    // The wildcard accepts the parameter in whatever type it was stored, and the empty buffer
    // means that only the type is answered, without copying the data.
    return GetEventParameter(eventRef, name, typeWildCard, outType, 0, nullptr, nullptr);
}

OSStatus TCarbonEvent::GetParameterSize(EventParamName name, UInt32* outSize)
{
    // Lets a caller size a buffer before GetParameter: a parameter stored by SetPointParameter,
    // two 16-bit numbers, gives 4.
    return GetEventParameter(eventRef, name, typeWildCard, nullptr, 0, outSize, nullptr);
}

namespace {
// The size comes from T, so T must be exactly the type that the code stands for. For window, menu
// and similar references T is the reference itself, and what is passed is its address, not the
// object behind it.
template<typename T>
OSStatus set_typed(TCarbonEvent& e, EventParamName name, EventParamType type, const T& value)
{
    return e.SetParameter(name, type, sizeof(T), &value);
}
// Writes straight into the caller's variable, which therefore needs the full size of T.
template<typename T>
OSStatus get_typed(TCarbonEvent& e, EventParamName name, EventParamType type, T* out)
{
    return e.GetParameter(name, type, sizeof(T), out);
}
}

OSStatus TCarbonEvent::SetBooleanParameter(EventParamName name, Boolean value) { return set_typed(*this, name, typeBoolean, value); }
// The cast selects the Boolean overload; without it the call would come back to this function
// without end.
OSStatus TCarbonEvent::SetBooleanParameter(EventParamName name, bool value) { return SetBooleanParameter(name, Boolean(value)); }
OSStatus TCarbonEvent::GetBooleanParameter(EventParamName name, Boolean* out) { return get_typed(*this, name, typeBoolean, out); }

OSStatus TCarbonEvent::GetBooleanParameter(EventParamName name, bool* out)
{
    // Read through a Boolean so that any nonzero byte becomes true: 2 gives true as well as 1. On
    // failure the caller's value is left as it was, so it can hold a default beforehand.
    Boolean b = *out;
    OSStatus err = GetBooleanParameter(name, &b);
    if (err == noErr)
        *out = b != 0;
    return err;
}

// QuickDraw points and rectangles have 16-bit integer coordinates, while the HIPoint, HIRect and
// HISize pairs below use floating point. Each has its own type code, so a value should be read
// with the pair that matches how it was stored.
OSStatus TCarbonEvent::SetPointParameter(EventParamName n, const Point& v) { return set_typed(*this, n, typeQDPoint, v); }
OSStatus TCarbonEvent::GetPointParameter(EventParamName n, Point* o) { return get_typed(*this, n, typeQDPoint, o); }
OSStatus TCarbonEvent::SetHIPointParameter(EventParamName n, const HIPoint& v) { return set_typed(*this, n, typeHIPoint, v); }
OSStatus TCarbonEvent::GetHIPointParameter(EventParamName n, HIPoint* o) { return get_typed(*this, n, typeHIPoint, o); }
OSStatus TCarbonEvent::SetRectParameter(EventParamName n, const Rect& v) { return set_typed(*this, n, typeQDRectangle, v); }
OSStatus TCarbonEvent::GetRectParameter(EventParamName n, Rect* o) { return get_typed(*this, n, typeQDRectangle, o); }
OSStatus TCarbonEvent::SetHIRectParameter(EventParamName n, const HIRect& v) { return set_typed(*this, n, typeHIRect, v); }
OSStatus TCarbonEvent::GetHIRectParameter(EventParamName n, HIRect* o) { return get_typed(*this, n, typeHIRect, o); }
OSStatus TCarbonEvent::SetHISizeParameter(EventParamName n, const HISize& v) { return set_typed(*this, n, typeHISize, v); }
OSStatus TCarbonEvent::GetHISizeParameter(EventParamName n, HISize* o) { return get_typed(*this, n, typeHISize, o); }
OSStatus TCarbonEvent::SetRegionParameter(EventParamName n, RgnHandle v) { return set_typed(*this, n, typeQDRgnHandle, v); }
OSStatus TCarbonEvent::GetRegionParameter(EventParamName n, RgnHandle* o) { return get_typed(*this, n, typeQDRgnHandle, o); }
OSStatus TCarbonEvent::SetWindowParameter(EventParamName n, WindowRef v) { return set_typed(*this, n, typeWindowRef, v); }
OSStatus TCarbonEvent::GetWindowParameter(EventParamName n, WindowRef* o) { return get_typed(*this, n, typeWindowRef, o); }
OSStatus TCarbonEvent::SetControlParameter(EventParamName n, ControlRef v) { return set_typed(*this, n, typeControlRef, v); }
OSStatus TCarbonEvent::GetControlParameter(EventParamName n, ControlRef* o) { return get_typed(*this, n, typeControlRef, o); }
OSStatus TCarbonEvent::SetMenuParameter(EventParamName n, MenuRef v) { return set_typed(*this, n, typeMenuRef, v); }
OSStatus TCarbonEvent::GetMenuParameter(EventParamName n, MenuRef* o) { return get_typed(*this, n, typeMenuRef, o); }
OSStatus TCarbonEvent::SetDragParameter(EventParamName n, DragRef v) { return set_typed(*this, n, typeDragRef, v); }
OSStatus TCarbonEvent::GetDragParameter(EventParamName n, DragRef* o) { return get_typed(*this, n, typeDragRef, o); }
OSStatus TCarbonEvent::SetUInt32Parameter(EventParamName n, UInt32 v) { return set_typed(*this, n, typeUInt32, v); }
OSStatus TCarbonEvent::GetUInt32Parameter(EventParamName n, UInt32* o) { return get_typed(*this, n, typeUInt32, o); }
// The whole command structure is copied into the event, so the caller's variable need not outlive
// the call.
OSStatus TCarbonEvent::SetCommandParameter(EventParamName n, const HICommand& v) { return set_typed(*this, n, typeHICommand, v); }
OSStatus TCarbonEvent::GetCommandParameter(EventParamName n, HICommand* o) { return get_typed(*this, n, typeHICommand, o); }
// Uses the same type code with which the control handlers read and write kEventParamControlPart,
// so a hit-test answer can be set or read through this pair.
OSStatus TCarbonEvent::SetPartParameter(EventParamName n, ControlPartCode v) { return set_typed(*this, n, typeControlPartCode, v); }
OSStatus TCarbonEvent::GetPartParameter(EventParamName n, ControlPartCode* o) { return get_typed(*this, n, typeControlPartCode, o); }
