/*
 * Makes controls from definitions that are either a plain procedure or a registered object class.
 * RegisterControlDefinition files a definition under its resource id;
 * control_from_registered_definition looks it up, lets the converter fill a collection with the
 * control's settings and hands both to CreateCustomControl, which creates the view, places it and
 * applies the collection. Procedure controls share one view class, whose handler turns draw,
 * region and hit-test events into calls of the procedure. A definition has to be registered before
 * a control that names it is requested.
 */
#include "platform/toolbox/ControlDefinitions.h"

#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Toolbox_p.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

struct Definition {
    ControlDefSpec definition;
    ControlCNTLToCollectionUPP convert;
};

std::map<SInt16, Definition>& definitions()
{
    // Allocated once and never freed, so the table outlasts the destruction of the program's
    // statics.
    static auto* table = new std::map<SInt16, Definition>;
    return *table;
}

// One procedure-defined control.
struct ProcControl {
    // While this is null the handler declines the control events.
    ControlDefUPP proc = nullptr;
    SInt16 variation = 0;
};

// Registration, creation and the casts to ProcControl all have to use this one id.
CFStringRef proc_class_id() { return CFSTR("lv.toolbox.ProcedureControl"); }

OSStatus proc_class_handler(EventHandlerCallRef, EventRef event, void* userData)
{
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassHIObject && kind == kEventHIObjectConstruct) {
        // At this point there is no instance yet and userData is the null given at registration.
        // The pointer stored here comes back as userData with the later events, which is why
        // construction is handled before the cast below.
        void* made = new ProcControl;
        return SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof made, &made);
    }
    auto* data = static_cast<ProcControl*>(userData);
    if (cls == kEventClassHIObject && kind == kEventHIObjectDestruct) {
        // Releases the record made on construction; each control has its own.
        delete data;
        return noErr;
    }
    if (cls != kEventClassControl || !data || !data->proc)
        return eventNotHandledErr;
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    if (!control)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlDraw:
        data->proc(data->variation, control, drawCntl, 0);
        return noErr;
    case kEventControlGetPartRegion: {
        RgnHandle region = nullptr;
        GetEventParameter(event, kEventParamControlRegion, typeQDRgnHandle, nullptr, sizeof region, nullptr, &region);
        if (!region)
            return eventNotHandledErr;
        // The procedure gets the region's handle as its parameter and fills that region in place,
        // so nothing has to be copied back to the event.
        data->proc(data->variation, control, calcCntlRgn, SInt32(region.ref()));
        return noErr;
    }
    case kEventControlHitTest: {
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        // The event's point is in the control's own coordinates, while the procedure is given one
        // in those of the window's content view.
        HIViewConvertPoint(&where, control, control->window ? control->window->contentView : nullptr);
        // Vertical goes in the high half and horizontal in the low: (300, 20) packs as 0x0014012C.
        // The casts to UInt16 keep a negative horizontal value from spilling its sign bits into
        // the vertical half.
        const SInt32 packed = SInt32((UInt32(UInt16(SInt16(where.y))) << 16) | UInt16(SInt16(where.x)));
        ControlPartCode part = ControlPartCode(data->proc(data->variation, control, testCntl, packed));
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

void register_proc_class()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static const EventTypeSpec kEvents[] = { { kEventClassHIObject, kEventHIObjectConstruct },
        { kEventClassHIObject, kEventHIObjectDestruct }, { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlGetPartRegion }, { kEventClassControl, kEventControlHitTest } };
    (void)HIObjectRegisterSubclass(proc_class_id(), kHIViewClassID, 0, proc_class_handler, std::size(kEvents), kEvents,
        nullptr, nullptr);  // once per run
}

// A toolbox object class: its handler and user data, shared by its instances.
struct ObjectClass {
    EventHandlerUPP handler;
    void* userData;
};

OSStatus object_class_handler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    // Construction is answered here and not passed on, so the class's own handler does not see
    // that event.
    if (GetEventClass(event) == kEventClassHIObject && GetEventKind(event) == kEventHIObjectConstruct) {
        // Every instance shares the class's record (the construct data).
        void* shared = userData;
        SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof shared, &shared);
        return noErr;
    }
    auto* cls = static_cast<ObjectClass*>(userData);
    return cls && cls->handler ? cls->handler(callRef, event, cls->userData) : OSStatus(eventNotHandledErr);
}

// Copies into the control whatever settings the collection has; a missing item leaves the
// control's present value. The range goes in before the value, so that the value is set against
// the final limits.
void apply_collection(ControlRef c, Collection data)
{
    SInt32 value = 0, size = sizeof value;
    if (GetCollectionItem(data, kControlCollectionTagMinimum, 0, &size, &value) == noErr)
        SetControl32BitMinimum(c, value);
    // GetCollectionItem overwrites size with the item's real size, so the room has to be stated
    // again before each call.
    size = sizeof value;
    if (GetCollectionItem(data, kControlCollectionTagMaximum, 0, &size, &value) == noErr)
        SetControl32BitMaximum(c, value);
    size = sizeof value;
    if (GetCollectionItem(data, kControlCollectionTagValue, 0, &size, &value) == noErr)
        SetControl32BitValue(c, value);
    size = sizeof value;
    if (GetCollectionItem(data, kControlCollectionTagRefCon, 0, &size, &value) == noErr)
        SetControlReference(c, value);
    Boolean visible = true;
    size = sizeof visible;
    if (GetCollectionItem(data, kControlCollectionTagVisibility, 0, &size, &visible) == noErr)
        SetControlVisibility(c, visible, false);
    SInt32 length = 0;
    // The first call passes no buffer and only learns the length. The text is then copied behind
    // the length byte, cut to the 255 bytes a Str255 can hold: a title of 300 bytes keeps its
    // first 255.
    if (GetCollectionItem(data, kControlCollectionTagTitle, 0, &length, nullptr) == noErr) {
        Str255 title;
        SInt32 room = std::min<SInt32>(length, 255);
        GetCollectionItem(data, kControlCollectionTagTitle, 0, &room, title + 1);
        title[0] = UInt8(std::min<SInt32>(length, 255));
        SetControlTitle(c, title);
    }
}

}

OSStatus RegisterControlDefinition(SInt16 resID, const ControlDefSpec* def, ControlCNTLToCollectionUPP convert)
{
    if (!def)
        return paramErr;
    // The specification is copied, so the caller's may go away. A second registration under the
    // same id replaces the first, and controls already made keep the procedure they were given.
    definitions()[resID] = { *def, convert };
    return noErr;
}

// The result is null on every failure once out itself is valid. The window may be null, which
// leaves the view without a parent, and so may the collection.
OSStatus CreateCustomControl(WindowRef w, const Rect* bounds, const ControlDefSpec* def, Collection data, ControlRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    if (!bounds || !def)
        return paramErr;
    HIObjectRef view = nullptr;
    OSStatus err = noErr;
    if (def->defType == kControlDefProcPtr) {
        if (!def->u.defProc)
            return paramErr;
        register_proc_class();
        err = HIObjectCreate(proc_class_id(), nullptr, &view);
        // The new instance has no procedure until this line, so events sent during creation are
        // declined.
        if (err == noErr)
            static_cast<ProcControl*>(HIObjectDynamicCast(view, proc_class_id()))->proc = def->u.defProc;
    } else if (def->defType == kControlDefObjectClass && def->u.classRef) {
        auto* cls = static_cast<ToolboxObjectClassRef>(def->u.classRef);
        CFStringRef id = CFStringCreateWithCString(nullptr, cls->id.c_str(), kCFStringEncodingUTF8);
        err = HIObjectCreate(id, nullptr, &view);
        // The id string is ours from the Create call and is released whether or not the object was
        // made.
        CFRelease(id);
    } else {
        return paramErr;
    }
    if (err)
        return err;
    // Set before the collection is applied, so that a visibility item can still hide the control.
    view->visible = true;
    if (w)
        HIViewAddSubview(w->contentView, view);
    const HIRect frame = lv::hirect_from_rect(*bounds);
    HIViewSetFrame(view, &frame);
    if (data)
        apply_collection(view, data);
    *out = view;
    return noErr;
}

OSStatus RegisterToolboxObjectClass(CFStringRef classID, ToolboxObjectClassRef base, ItemCount count,
    const EventTypeSpec* list, EventHandlerUPP handler, void* userData, ToolboxObjectClassRef* out)
{
    if (!classID || (count && !list))
        return paramErr;
    // Copied so that an entry can be added in front; a null list is allowed when count is 0.
    std::vector<EventTypeSpec> events(list, list + count);
    // The construct event is added whether or not the caller listed it, because
    // object_class_handler has to supply the instance pointer.
    events.insert(events.begin(), { kEventClassHIObject, kEventHIObjectConstruct });
    // The class record lives as long as the class: for the whole run.
    auto* record = new ObjectClass { handler, userData };
    CFStringRef baseID = base ? CFStringCreateWithCString(nullptr, base->id.c_str(), kCFStringEncodingUTF8) : nullptr;
    const OSStatus err = HIObjectRegisterSubclass(classID, baseID ? baseID : kHIViewClassID, 0, object_class_handler,
        UInt32(events.size()), events.data(), record, out);
    if (baseID)
        CFRelease(baseID);
    // A failed registration leaves no class to use the record, so it is freed here.
    if (err)
        delete record;
    return err;
}

ControlRef lv::control_from_registered_definition(WindowRef w, const Rect& bounds, const ControlSource& source)
{
    // The procedure id holds the resource id times 16 plus a variation from 0 to 15: 16003 is
    // resource 1000, variation 3. Null tells the caller that nothing is registered for the
    // resource.
    auto it = definitions().find(SInt16(source.proc / 16));
    if (it == definitions().end())
        return nullptr;
    Collection data = NewCollection();
    Str255 title;
    lv::set_pstring(title, source.title);
    if (it->second.convert)
        (void)it->second.convert(&bounds, source.value, source.visible, source.maximum, source.minimum, source.proc,
            source.refCon, title, data);  // what it could not convert stays at the defaults
    ControlRef c = nullptr;
    CreateCustomControl(w, &bounds, &it->second.definition, data, &c);
    // The settings have been copied into the control by now, so the collection is no longer
    // needed, whether or not the control was made.
    DisposeCollection(data);
    // Only procedure controls carry a ProcControl; an object class has its own instance data and
    // gets no variation here.
    if (c && it->second.definition.defType == kControlDefProcPtr)
        static_cast<ProcControl*>(HIObjectDynamicCast(c, proc_class_id()))->variation = SInt16(source.proc % 16);
    return c;
}
