// TView: the base class of the program's own HIView classes. One object lives beside
// one view of an HIObject subclass of "com.apple.hiview"; the Control Manager's events
// for the view become calls of the virtual operations below.
//
// Each subclass has three static operations: Register (once per run, guarded by the
// class's own flag), Create (the public factory) and Construct (makes the object).
#pragma once

#include "views/framework/TCarbonEvent.h"

// Connects a Control Manager view to a C++ object. Static handlers take the raw event with a user
// data pointer, the private dispatchers take it wrapped in a TCarbonEvent, and the virtual
// operations are where a subclass gives its answers. An object keeps the view reference, an event
// handler reference and a mask of the auto-invalidate bits, which starts at 0. The bits are
// separate powers of two so that they combine: activate and value change together are 1 | 8 = 9.
enum : UInt32 {
    kAutoInvalidateOnActivate = 1,
    kAutoInvalidateOnHilite = 2,
    kAutoInvalidateOnEnable = 4,
    kAutoInvalidateOnValueChange = 8,
    kAutoInvalidateOnTitleChange = 16,
};

enum {
    kInterfaceDragAndDrop = 1,
    kInterfaceKeyboardFocus = 2,
};

// GetKind is pure virtual and the constructor is protected, so only subclasses can be made. The
// virtual destructor lets an object be deleted through a TView pointer.
class TView {
public:
    using ConstructProc = OSStatus (*)(HIViewRef view, TView** outInstance);

    virtual ~TView();

    virtual ControlKind GetKind() = 0;
    virtual UInt32 GetBehaviors();
    virtual OSStatus ActivateChanged();
    virtual OSStatus BoundsChanged(UInt32 attributes, const HIRect& previousBounds, const HIRect& currentBounds,
        RgnHandle invalidRegion);
    virtual OSStatus ControlHit(ControlPartCode part, UInt32 modifiers);
    virtual OSStatus EnabledStateChanged();
    virtual void Draw(RgnHandle limitRegion, CGContextRef context);
    virtual OSStatus GetData(OSType tag, ControlPartCode part, Size bufferSize, Size* outSize, void* buffer);
    virtual OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion);
    virtual OSStatus HiliteChanged(ControlPartCode previousPart, ControlPartCode currentPart, RgnHandle invalidRegion);
    virtual ControlPartCode HitTest(const HIPoint& where);
    virtual OSStatus Initialize(TCarbonEvent& initEvent);
    virtual OSStatus SetData(OSType tag, ControlPartCode part, Size size, const void* data);
    virtual OSStatus SetFocusPart(ControlPartCode wantedPart, RgnHandle invalidRegion, Boolean focusEverything,
        ControlPartCode* outActualPart);
    virtual OSStatus TextInput(TCarbonEvent& event);
    virtual OSStatus TitleChanged();
    virtual OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart);
    virtual OSStatus ValueChanged();
    virtual OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum);
    virtual OSStatus GetOptimalBounds(HISize* outSize, float* outBaselineOffset);
    virtual bool DragEnter(DragRef drag);
    virtual bool DragWithin(DragRef drag);
    virtual bool DragLeave(DragRef drag);
    virtual OSStatus DragReceive(DragRef drag);
    virtual OSStatus ProcessCommand(const HICommand& command);
    virtual OSStatus UpdateCommandStatus(const HICommand& command);
    virtual OSStatus ActivateInterface(int interface);
    virtual void Reserved();

    // The procedure returns a status and hands the new object back through outInstance, so a
    // failure to construct can be told apart from the object itself.
    static OSStatus RegisterSubclass(CFStringRef classID, ConstructProc construct);
    static EventRef CreateInitializationEvent();

    void ChangeAutoInvalidateFlags(UInt32 set, UInt32 clear);
    UInt32 GetAutoInvalidateFlags() const { return autoInvalidateFlags; }

    HIRect Frame();
    void SetFrame(const HIRect& frame);
    HIRect Bounds();
    void Show();
    void Hide();
    EventTargetRef GetEventTarget();
    void AddSubView(TView* child);
    void RemoveFromSuperView();
    ControlPartCode GetHilite();
    SInt32 GetValue();
    void SetValue(SInt32 value);
    // The range ends are 16-bit while the value is 32-bit: a larger number passed to SetMinimum or
    // SetMaximum is narrowed at the call, before the method sees it.
    SInt16 GetMinimum();
    void SetMinimum(SInt16 minimum);
    SInt16 GetMaximum();
    void SetMaximum(SInt16 maximum);
    WindowRef GetOwner();
    void Hilite(ControlPartCode part);
    OSStatus Invalidate();
    bool IsVisible();
    bool IsEnabled();
    bool IsActive();
    // Hands out the stored reference without retaining it; a caller that keeps it longer than this
    // object must retain it.
    HIViewRef GetViewRef() const { return viewRef; }

    static OSStatus EventHandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData);
    static OSStatus ObjectEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

protected:
    explicit TView(HIViewRef view);

private:
    // Static, with the object passed as an argument, so it can be entered before there is an
    // object; DispatchControlEvent is a member and needs one.
    static OSStatus DispatchEvent(TView* view, EventHandlerCallRef callRef, TCarbonEvent& event);
    OSStatus DispatchControlEvent(EventHandlerCallRef callRef, TCarbonEvent& event);
    OSStatus Notified(OSStatus result, UInt32 bit);

    // Has no default value, unlike the two fields below, so the constructor must set it.
    HIViewRef viewRef;
    EventHandlerRef eventHandler = nullptr;
    UInt32 autoInvalidateFlags = 0;
};
