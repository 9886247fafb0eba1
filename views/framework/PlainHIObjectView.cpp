/*
 * Carries a plain HIObject view from registration to destruction on behalf of classes described by
 * a record of handlers and sizes. Creating a view makes the toolbox call the factory, which
 * allocates the instance record and installs the instance handler with that record as its user
 * data. From then on the class's handler receives the events and hands the object events back to
 * the lifecycle function here, which frees the record at the end.
 */
#include "views/framework/PlainHIObjectView.h"

#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Debugging.h"

#include <cstdlib>
#include <string>

namespace {

void report(const std::string& text)
{
    Str255 message;
    lv::set_pstring(message, text);
    DebugStr(message);
}

std::string factory_name(const PlainViewClass& cls)
{
    return cls.factoryName ? cls.factoryName : "FactoryHandler";
}

}

CFStringRef register_plain_view_class(const PlainViewClass& cls)
{
    static const EventTypeSpec kFactoryEvents[] = {
        { kEventClassHIObject, kEventHIObjectConstruct },
        { kEventClassHIObject, kEventHIObjectDestruct },
    };
    if (!*cls.classRef)
        HIObjectRegisterSubclass(cls.classID, kHIViewClassID, 0, cls.factoryHandler, 2, kFactoryEvents, nullptr,
            cls.classRef);
    return cls.classID;
}

OSStatus plain_view_factory(const PlainViewClass& cls, EventRef event)
{
    // The destruct event is registered for this handler too, but the instance handler frees the
    // record through plain_view_lifecycle, so freeing it here as well would free it twice.
    if (GetEventKind(event) != kEventHIObjectConstruct)
        return eventNotHandledErr;
    // The zero fill matters: classes test fields such as label references for null to see whether
    // they have been made.
    void* record = std::calloc(1, cls.recordSize);
    if (!record) {
        if (cls.reportFailures)
            report("calloc fsailed in " + factory_name(cls));
        return eventNotHandledErr;
    }
    HIObjectRef view = nullptr;
    OSStatus err = GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof view, nullptr, &view);
    if (err) {
        if (cls.reportFailures)
            report("GetEventParameter fsailed in " + factory_name(cls));
        std::free(record);
        return err;
    }
    *static_cast<HIViewRef*>(record) = view;
    // The parameter that brought the view in now takes the record out, as a plain pointer. Until
    // this succeeds the record belongs to this function, which is why a failure frees it.
    err = SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
    if (err) {
        std::free(record);
        return err;
    }
    return InstallEventHandler(HIObjectGetEventTarget(view), cls.instanceHandler, cls.instanceEventCount,
        cls.instanceEvents, record, nullptr);
}

OSStatus plain_view_initialize(EventHandlerCallRef callRef, EventRef event)
{
    return CallNextEventHandler(callRef, event);
}

OSStatus plain_view_destruct(void* record)
{
    std::free(record);
    return noErr;
}

// After a destruct event the record is gone, so a caller must not touch it once this returns. The
// `destroyed` callback is the last place where its fields can be read.
OSStatus plain_view_lifecycle(EventHandlerCallRef callRef, EventRef event, void* record, void (*initialized)(void*),
    void (*destroyed)(void*))
{
    if (GetEventClass(event) != kEventClassHIObject)
        return eventNotHandledErr;
    if (GetEventKind(event) == kEventHIObjectInitialize) {
        const OSStatus err = plain_view_initialize(callRef, event);
        if (err == noErr && initialized)
            initialized(record);
        return err;
    }
    if (GetEventKind(event) == kEventHIObjectDestruct) {
        if (destroyed)
            destroyed(record);
        return plain_view_destruct(record);
    }
    return eventNotHandledErr;
}

OSStatus plain_view_draw_context(EventRef event, CGContextRef* outContext)
{
    OSStatus err = GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof *outContext,
        nullptr, outContext);
    if (err)
        report("GetEventParameter failed for kEventControlDraw");
    return err;
}

OSStatus create_plain_view(const PlainViewClass& cls, WindowRef window, HIViewRef parent, const HIRect* frame,
    PlainViewSettings settings, void* settingsData, HIViewRef* outView)
{
    // Set before the view is made, because handlers that run during the steps below may read the
    // window.
    if (cls.ownerWindow)
        *cls.ownerWindow = window;
    register_plain_view_class(cls);
    HIViewRef view = nullptr;
    OSStatus err = HIObjectCreate(cls.classID, nullptr, &view);
    if (err == noErr) {
        // The parent comes before the frame: a bounds handler run by HIViewSetFrame may ask for
        // the superview.
        HIViewAddSubview(parent, view);
        err = HIViewSetFrame(view, frame);
        if (err == noErr && settings)
            err = settings(view, settingsData);
    }
    if (outView)
        *outView = view;
    return err;
}
