// TCarbonEvent: holds one retain count on a Carbon event for the length of a call and
// gives typed access to its parameters. Handlers wrap every incoming event in one on
// the stack; code that builds an event makes one with a class and kind.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// The accessors come in Set and Get pairs: a handler reads its input through the getters and
// writes its answer back into the same event through the setters, which is how
// TView::DispatchControlEvent replies to the toolbox. Failure is reported through the OSStatus
// result.
class TCarbonEvent {
public:
    TCarbonEvent(UInt32 eventClass, UInt32 eventKind);
    explicit TCarbonEvent(EventRef event);
    virtual ~TCarbonEvent();
    // A memberwise copy would share eventRef without a retain count of its own, so copying is
    // ruled out.
    TCarbonEvent(const TCarbonEvent&) = delete;
    TCarbonEvent& operator=(const TCarbonEvent&) = delete;

    UInt32 GetClass() const;
    UInt32 GetKind() const;
    void SetTime(EventTime time);
    EventTime GetTime() const;
    // Code that keeps the EventRef after this object is gone needs a count of its own.
    void Retain();
    void Release();
    OSStatus PostToQueue(EventQueueRef queue, EventPriority priority = kEventPriorityStandard);
    EventRef GetEventRef() const { return eventRef; }
    // Lets the object stand in for an EventRef in toolbox calls, as when TScrollableView::SetScale
    // hands one to SendEventToEventTarget. No count is added.
    operator EventRef() const { return eventRef; }

    OSStatus SetParameter(EventParamName name, EventParamType type, UInt32 size, const void* data);
    // Many callers in TView::DispatchControlEvent ignore the status and go on with whatever their
    // variable holds, so they set it to zero or null first.
    OSStatus GetParameter(EventParamName name, EventParamType type, UInt32 bufferSize, void* outData);
    OSStatus GetParameterType(EventParamName name, EventParamType* outType);
    OSStatus GetParameterSize(EventParamName name, UInt32* outSize);

    OSStatus SetBooleanParameter(EventParamName name, Boolean value);
    OSStatus SetBooleanParameter(EventParamName name, bool value);
    OSStatus GetBooleanParameter(EventParamName name, Boolean* outValue);
    // bool and Boolean are separate types whose pointers do not convert to each other, so each
    // needs its own getter.
    OSStatus GetBooleanParameter(EventParamName name, bool* outValue);
    OSStatus SetPointParameter(EventParamName name, const Point& value);
    OSStatus GetPointParameter(EventParamName name, Point* outValue);
    // HIPoint, HIRect and HISize carry floating-point coordinates, while Point and Rect hold
    // 16-bit integers with the vertical value first.
    OSStatus SetHIPointParameter(EventParamName name, const HIPoint& value);
    OSStatus GetHIPointParameter(EventParamName name, HIPoint* outValue);
    OSStatus SetRectParameter(EventParamName name, const Rect& value);
    OSStatus GetRectParameter(EventParamName name, Rect* outValue);
    OSStatus SetHIRectParameter(EventParamName name, const HIRect& value);
    OSStatus GetHIRectParameter(EventParamName name, HIRect* outValue);
    OSStatus SetHISizeParameter(EventParamName name, const HISize& value);
    OSStatus GetHISizeParameter(EventParamName name, HISize* outValue);
    OSStatus SetRegionParameter(EventParamName name, RgnHandle value);
    OSStatus GetRegionParameter(EventParamName name, RgnHandle* outValue);
    OSStatus SetWindowParameter(EventParamName name, WindowRef value);
    OSStatus GetWindowParameter(EventParamName name, WindowRef* outValue);
    OSStatus SetControlParameter(EventParamName name, ControlRef value);
    OSStatus GetControlParameter(EventParamName name, ControlRef* outValue);
    OSStatus SetMenuParameter(EventParamName name, MenuRef value);
    OSStatus GetMenuParameter(EventParamName name, MenuRef* outValue);
    OSStatus SetDragParameter(EventParamName name, DragRef value);
    OSStatus GetDragParameter(EventParamName name, DragRef* outValue);
    OSStatus SetUInt32Parameter(EventParamName name, UInt32 value);
    OSStatus GetUInt32Parameter(EventParamName name, UInt32* outValue);
    OSStatus SetCommandParameter(EventParamName name, const HICommand& value);
    OSStatus GetCommandParameter(EventParamName name, HICommand* outValue);
    OSStatus SetPartParameter(EventParamName name, ControlPartCode value);
    OSStatus GetPartParameter(EventParamName name, ControlPartCode* outValue);

private:
    EventRef eventRef = nullptr;
};
