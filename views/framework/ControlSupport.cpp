/*
 * Shared groundwork for button-like views: geometry helpers, view creation, event dispatch and
 * mouse tracking. A button view's events go to button_view_event, which answers hit tests itself
 * and passes drawing, clicks and tracking to the callbacks of a ButtonBehaviour. Such callbacks
 * can use follow_button_press to track the mouse until release and answer_release_part to report
 * the result. Points from the mouse are global and must be taken through the window's content
 * origin before they are compared with a view's bounds.
 */
#include "views/framework/ControlSupport.h"

#include "foundation/ui/BusyCursor.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/MacWindows.h"
#include "views/framework/TView.h"

#include <cmath>

HIRect view_bounds(HIViewRef view)
{
    HIRect b {};
    HIViewGetBounds(view, &b);
    return b;
}

// The left and top edges belong to the rectangle, the right and bottom do not. With x from 0 and a
// width of 20, 0 is inside and 20 is outside; an empty rectangle holds no point.
bool rect_holds(const HIRect& r, const HIPoint& p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

// Truncates the edges, not the size, so the width can differ from the truncated width: x 10.6 with
// width 5.6 gives left 10 and right 16, which is 6 wide. Fractions go towards zero, also for
// negative edges.
Rect truncated_rect(const HIRect& r)
{
    return { SInt16(std::trunc(r.origin.y)), SInt16(std::trunc(r.origin.x)), SInt16(std::trunc(r.origin.y + r.size.height)),
        SInt16(std::trunc(r.origin.x + r.size.width)) };
}

Rect truncated_rect(const CGRect& r)
{
    return truncated_rect(HIRectMake(float(r.origin.x), float(r.origin.y), float(r.size.width), float(r.size.height)));
}

void draw_image_upright(CGContextRef context, const CGRect& r, CGImageRef image)
{
    if (!image)
        return;
    CGContextSaveGState(context);
    // Moves the origin to the rectangle's bottom edge and then flips y, so that an image drawn in
    // a context whose y runs downwards is not upside down. The order matters, as the scale must
    // apply about the moved origin.
    CGContextTranslateCTM(context, r.origin.x, r.origin.y + r.size.height);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, r.size.width, r.size.height), image);
    CGContextRestoreGState(context);
}

void report_to_debugger(const char* text)
{
    Str255 message;
    lv::set_pstring(message, text);
    DebugStr(message);
}

HIViewRef create_button_view(const PlainViewClass& cls, const Rect* bounds, UInt32 commandID, HIViewRef parent)
{
    register_plain_view_class(cls);
    HIViewRef view = nullptr;
    if (HIObjectCreate(cls.classID, nullptr, &view) != noErr || !view) {
        report_to_debugger("HIObjectCreate failed");
        return nullptr;
    }
    HIViewAddSubview(parent, view);
    // A Rect holds edges and an HIRect a size: left 20, top 10, right 60, bottom 30 becomes origin
    // (20, 10), size 40 x 20, in the parent's coordinates.
    const HIRect frame = HIRectMake(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
    HIViewSetFrame(view, &frame);
    SetControlCommandID(view, commandID);
    ShowControl(view);
    return view;
}

OSStatus register_tview_once(bool* registered, CFStringRef classID, OSStatus (*construct)(HIViewRef, TView**))
{
    if (*registered)
        return noErr;
    OSStatus err = TView::RegisterSubclass(classID, construct);
    // A class that is already registered counts as success. Any other error leaves the flag false,
    // so the next call tries again.
    if (err == hiObjectClassExistsErr)
        err = noErr;
    *registered = err == noErr;
    return err;
}

void read_first_item_rect(SInt16 dialogID, Rect* rect)
{
    Handle items = GetResource(FOUR_CHAR_CODE("DITL"), dialogID);
    // A DITL starts with a 2-byte count and the first item's 4-byte placeholder, then its 8-byte
    // rectangle, hence the offset of 6 and the minimum of 14. A missing or shorter resource leaves
    // *rect as the caller set it.
    if (items && ResError() == noErr && GetHandleSize(items) >= 14) {
        const UInt8* p = reinterpret_cast<const UInt8*>(*items) + 6;
        SInt16 edges[4];
        // Puts each edge together from big-endian bytes, whatever the processor's order: 0x01 0x2C
        // gives 300.
        for (int i = 0; i < 4; ++i)
            edges[i] = SInt16((p[2 * i] << 8) | p[2 * i + 1]);
        *rect = { edges[0], edges[1], edges[2], edges[3] };
    }
    if (items)
        ReleaseResource(items);
}

OSStatus create_tview(CFStringRef classID, OSStatus (*registration)(), const HIRect* frame, WindowRef window,
    HIViewRef* outView)
{
    *outView = nullptr;
    EventRef init = TView::CreateInitializationEvent();
    if (!init)
        return eventInternalErr;
    OSStatus err = registration();
    if (err == noErr)
        err = HIObjectCreate(classID, init, outView);
    // Released before the error test so that neither outcome leaks the event.
    ReleaseEvent(init);
    if (err)
        return err;
    // Without a window the new view has no parent, and adding it to one is left to the caller.
    if (window) {
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, *outView);
    }
    return HIViewSetFrame(*outView, frame);
}

OSStatus answer_button_hit_test(HIViewRef view, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (!rect_holds(view_bounds(view), where))
        return eventNotHandledErr;
    const ControlPartCode part = kControlButtonPart;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

const EventTypeSpec kButtonViewEvents[8] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlTrack },
};

OSStatus button_view_event(const ButtonBehaviour& behaviour, void* record, EventHandlerCallRef callRef, EventRef event)
{
    // The cast requires the record's first field to be its HIViewRef.
    HIViewRef view = *static_cast<HIViewRef*>(record);
    switch (GetEventClass(event)) {
    case kEventClassHIObject:
        return plain_view_lifecycle(callRef, event, record, nullptr, behaviour.destroyed);
    case kEventClassControl:
        switch (GetEventKind(event)) {
        case kEventControlDraw: {
            CGContextRef context = nullptr;
            if (OSStatus err = plain_view_draw_context(event, &context))
                return err;
            if (behaviour.draw)
                behaviour.draw(record, context);
            return noErr;
        }
        case kEventControlHitTest:
            return answer_button_hit_test(view, event);
        case kEventControlHiliteChanged:
            if (GetControlHilite(view) != 0)
                HIViewSetNeedsDisplay(view, true);
            return eventNotHandledErr;
        case kEventControlClick:
            // Without a callback the event counts as not handled, which leaves it to the next
            // handler.
            return behaviour.click ? behaviour.click(record, event) : eventNotHandledErr;
        case kEventControlTrack:
            return behaviour.track ? behaviour.track(record, event) : eventNotHandledErr;
        }
        break;
    }
    return eventNotHandledErr;
}

// Returns whether the last known point was inside the view, also after a cancel or a tracking
// error. The highlight is not cleared on the way out; that is left to the caller.
bool follow_button_press(HIViewRef view, HIPoint start, double timeout, PressStep step, void* data, Point* outGlobal)
{
    const HIRect bounds = view_bounds(view);
    bool in = rect_holds(bounds, start);
    HiliteControl(view, in ? kControlButtonPart : kControlNoPart);
    // Every way out of the loop is a break, so the line after it always turns the busy cursor on
    // again.
    gBusyCursorEnabled = 0;
    bool shown = in;
    WindowRef owner = GetControlOwner(view);
    for (;;) {
        if (in != shown) {
            HiliteControl(view, in ? kControlButtonPart : kControlNoPart);
            shown = in;
        }
        Point global {};
        MouseTrackingResult result = 0;
        // With a timeout the call also returns while the mouse rests, so step keeps running during
        // a still press.
        const OSStatus err = timeout > 0 ? TrackMouseLocationWithOptions(nullptr, 0, timeout, &global, nullptr, &result)
                                         : TrackMouseLocation(nullptr, &global, &result);
        if (err != noErr)
            break;
        if (outGlobal)
            *outGlobal = global;
        Rect content {};
        if (owner)
            GetWindowBounds(owner, kWindowContentRgn, &content);
        // Global to window to view: a global h of 150 with the content's left at 100 gives 50
        // before the conversion into the view.
        HIPoint p { float(global.h - content.left), float(global.v - content.top) };
        HIViewConvertPoint(&p, nullptr, view);
        in = rect_holds(bounds, p);
        // Tested after the point is updated, so the result reflects where the button was released;
        // step is not called for that event.
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
        if (step && (result == kMouseTrackingMouseDragged || result == kMouseTrackingMouseDown
                || (timeout > 0 && result == kMouseTrackingTimedOut)))
            step(data, result, p);
    }
    gBusyCursorEnabled = 1;
    return in;
}

bool press_in_well_moves(HIViewRef view, Point where)
{
    HiliteControl(view, kControlButtonPart);
    HIPoint global { float(where.h), float(where.v) };
    HIViewConvertPoint(&global, view, nullptr);
    Rect content {};
    GetWindowBounds(GetControlOwner(view), kWindowContentRgn, &content);
    // The reverse path, view to window to global. A window point of x 50, y 20 with the content at
    // left 100, top 80 becomes v 100, h 150, as a Point takes v first.
    return WaitMouseMoved(Point { SInt16(global.y + content.top), SInt16(global.x + content.left) });
}

OSStatus answer_release_part(EventRef event, bool inside)
{
    // Part 0 means no part, so a release outside does not count as a press.
    const ControlPartCode part = inside ? 1 : 0;
    return SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
}
