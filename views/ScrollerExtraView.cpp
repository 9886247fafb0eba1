#include "views/ScrollerExtraView.h"

#include "shell/Rulers.h"
#include "views/PlainHIObjectView.h"

namespace {

struct ScrollerExtraViewData {
    HIViewRef view;
    SInt16 variant;
};

HIObjectClassRef g_class = nullptr;

OSStatus instance_handler(EventHandlerCallRef call, EventRef event, void* userData)
{
    auto* data = static_cast<ScrollerExtraViewData*>(userData);
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassHIObject && kind == kEventHIObjectInitialize)
        return plain_view_initialize(call, event);
    if (cls == kEventClassHIObject && kind == kEventHIObjectDestruct)
        return plain_view_destruct(data);
    if (cls == kEventClassControl && kind == kEventControlDraw) {
        HIRect frame {};
        HIViewGetFrame(data->view, &frame);
        HIViewConvertRect(&frame, HIViewGetSuperview(data->view), nullptr);
        const Rect ruler { SInt16(frame.origin.y), SInt16(frame.origin.x), SInt16(frame.origin.y + frame.size.height),
            SInt16(frame.origin.x + frame.size.width) };
        DrawRuler(GetControlOwner(data->view), ruler, data->variant);
        return noErr;
    }
    return eventNotHandledErr;
}

const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlDraw },
};

OSStatus factory(EventHandlerCallRef, EventRef event, void*);

const PlainViewClass kClass { CFSTR("org.lettrovane.ScrollerExtraView"), "ScrollerExtraViewFactory",
    sizeof(ScrollerExtraViewData), factory, instance_handler, kEvents, 3, &g_class, nullptr };

OSStatus factory(EventHandlerCallRef, EventRef event, void*) { return plain_view_factory(kClass, event); }

OSStatus settings(HIViewRef view, void* variant)
{
    auto* data = static_cast<ScrollerExtraViewData*>(HIObjectDynamicCast(view, kClass.classID));
    if (data)
        data->variant = *static_cast<SInt16*>(variant);
    SetControlCommandID(view, FOUR_CHAR_CODE("BEEP"));
    HIViewSetVisible(view, true);
    return noErr;
}

}

OSStatus CreateScrollerExtraView(WindowRef window, HIRect bounds, HIViewRef* outView, SInt16 variant)
{
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    return create_plain_view(kClass, window, content, &bounds, settings, &variant, outView);
}
