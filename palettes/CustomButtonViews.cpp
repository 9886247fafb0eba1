/*
 * Implements four button view classes that share one factory and one event handler. Each Register
 * function passes its own class id and reference to register_class, which registers the class
 * once. When a view is constructed, FactoryHandler allocates its CustomButtonData, hands that back
 * through the event and installs CustomButtonEventHandler with the record as user data. From then
 * on the handler draws, answers hits and asks for redraws through the record, until the destruct
 * event frees it.
 */
#include "palettes/CustomButtonViews.h"

#include "palettes/shapes/PaletteGeometry.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/HITheme.h"

#include <cstdlib>
#include <iterator>

namespace {

// The events each instance handles; CustomButtonEventHandler needs a branch for whatever is added
// here.
const EventTypeSpec kButtonEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlDraw },
};

void debug_message(const char* text)
{
    // DebugStr takes a Pascal string, so the C text is converted first.
    Str255 message;
    lv::set_pstring(message, text);
    DebugStr(message);
}

// Builds the record of one new view. Until both the event parameter and the handler are in place
// the record belongs to this function, which frees it on failure; after success the destruct event
// frees it.
OSStatus FactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    // The class also registers for destruct, which is left to the instance's own handler.
    if (GetEventKind(event) != kEventHIObjectConstruct)
        return eventNotHandledErr;
    auto* data = static_cast<CustomButtonData*>(std::calloc(1, sizeof(CustomButtonData)));
    if (!data) {
        debug_message("calloc fsailed in FactoryHandler");
        return eventNotHandledErr;
    }
    // The construct event brings the new object's reference, which the record keeps for all later
    // drawing and hit tests.
    OSStatus err = GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof data->view,
        nullptr, &data->view);
    if (err != noErr) {
        debug_message("GetEventParameter fsailed in FactoryHandler");
        std::free(data);
        return err;
    }
    // The same parameter carries the answer back: the toolbox expects the instance's record in
    // place of the object reference.
    err = SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof data, &data);
    if (err == noErr)
        err = InstallEventHandler(HIObjectGetEventTarget(data->view), CustomButtonEventHandler, std::size(kButtonEvents),
            kButtonEvents, data, nullptr);
    if (err != noErr)
        std::free(data);
    return err;
}

OSStatus draw(const CustomButtonData& data, EventRef event)
{
    CGContextRef context = nullptr;
    const OSStatus err = GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context,
        nullptr, &context);
    if (err != noErr || !context) {
        debug_message("GetEventParameter failed for kEventControlDraw");
        // A missing context must not pass as success, so a null one without an error becomes
        // paramErr.
        return err != noErr ? err : OSStatus(paramErr);
    }
    HIRect bounds {};
    HIViewGetBounds(data.view, &bounds);
    const CGRect viewBounds = CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    Rect r {};
    // InsetRect works on integer QuickDraw rectangles, so the bounds are converted to one here and
    // back for the fill.
    CGRectToRect(&viewBounds, &r);
    const HIRect well = HIRectMake(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top));
    const HIThemeButtonDrawInfo info { 0, kThemeStateActive, 0, 0, 0 };
    (void)HIThemeDrawGenericWell(&well, &info, context, kHIThemeOrientationNormal); // a well that cannot draw leaves the square alone
    // The low alpha lets the well show through in both states.
    if (IsControlHilited(data.view))
        CGContextSetRGBFillColor(context, 0.1, 0.1, 1.0, 0.3);
    else
        CGContextSetRGBFillColor(context, 0.5, 0.5, 0.5, 0.3);
    // A 100 by 40 button gets an 80 by 20 square at (10, 10).
    InsetRect(&r, 10, 10);
    // A button under 20 points across keeps only its well.
    if (r.right > r.left && r.bottom > r.top) {
        CGRect square {};
        RectToCGRect(&r, &square);
        CGContextFillRect(context, square);
    }
    return noErr;
}

// One class reference for each class, null until it registers.
CFStringRef register_class(CFStringRef classID, HIObjectClassRef& classRef)
{
    // A set reference means the class is already registered, and registering the same id again
    // would be refused.
    if (!classRef) {
        static const EventTypeSpec kConstruct[] = {
            { kEventClassHIObject, kEventHIObjectConstruct },
            { kEventClassHIObject, kEventHIObjectDestruct },
        };
        (void)HIObjectRegisterSubclass(classID, kHIViewClassID, 0, FactoryHandler, std::size(kConstruct), kConstruct,
            nullptr, &classRef); // a refused registration leaves the reference null for the next try
    }
    // The id is returned even when registration failed, so the failure shows when an instance is
    // created.
    return classID;
}

// Each class needs a reference of its own: with a shared one, the first registration would make
// register_class skip the others.
HIObjectClassRef gPushButton3Class = nullptr;
HIObjectClassRef gControlButton3Class = nullptr;
HIObjectClassRef gPushButton2Class = nullptr;
HIObjectClassRef gControlButton2Class = nullptr;

}

CFStringRef RegisterCustomPushButton3()
{
    return register_class(CFSTR("com.brellansoftware.lettrovane.HICustomPushButton_3"), gPushButton3Class);
}

CFStringRef RegisterCustomControlButton3()
{
    return register_class(CFSTR("com.brellansoftware.lettrovane.HICustomControlButton_3"), gControlButton3Class);
}

CFStringRef RegisterCustomPushButton2()
{
    return register_class(CFSTR("com.brellansoftware.lettrovane.HICustomPushButton_2"), gPushButton2Class);
}

CFStringRef RegisterCustomControlButton2()
{
    return register_class(CFSTR("com.brellansoftware.lettrovane.HICustomControlButton_2"), gControlButton2Class);
}

OSStatus CustomButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<CustomButtonData*>(userData);
    const UInt32 eventClass = GetEventClass(event), kind = GetEventKind(event);
    // Initialisation goes on to the parent class, which has to set up its part of the view.
    if (eventClass == kEventClassHIObject && kind == kEventHIObjectInitialize)
        return CallNextEventHandler(callRef, event);
    if (eventClass == kEventClassHIObject && kind == kEventHIObjectDestruct) {
        // The record is gone after this, so nothing below may run for the destruct event.
        std::free(data);
        return noErr;
    }
    if (eventClass != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlDraw:
        return draw(*data, event);
    case kEventControlHiliteChanged:
        // The highlight picks the colour in draw, so a change needs a redraw. Answering not
        // handled lets other handlers see the event too.
        HIViewSetNeedsDisplay(data->view, true);
        return eventNotHandledErr;
    case kEventControlHitTest: {
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        HIRect bounds {};
        HIViewGetBounds(data->view, &bounds);
        // The mouse location and the bounds are both in the view's own coordinates, so they can be
        // compared directly.
        return lv::answer_hit_part(event, where, bounds, kControlButtonPart);
    }
    default:
        return eventNotHandledErr;
    }
}
