/*
 * Shows a translucent disc with cross lines and a red arrow that turns toward the mouse. A click
 * event arms a pending flag, the next hit test turns it into tracking and asks for a redraw, and a
 * track event that finds the button up ends tracking. The arrow's angle is not stored: drawing and
 * DirectionDialAngle both work it out from the last hit-test point and the view's centre, not from
 * the control's value. kClass ties the handlers to the shared plain-view helpers that register,
 * create and tear down the view.
 */
#include "views/DirectionDial.h"

#include "foundation/ScopedChange.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Sound.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/state/ToolState.h"
#include "views/AngleSnapping.h"
#include "views/framework/PlainHIObjectView.h"

#include <cmath>

HIObjectClassRef gDirectionDialControlClass = nullptr;
WindowRef gDirectionDialControlWindow = nullptr;
// In the view's own coordinates, since dial_angle compares it with the centre of the view's
// bounds.
Point gDirectionDialLastPoint = { 0, 0 };
Boolean gDirectionDialClickPending = false;
Boolean gDirectionDialTracking = false;
float gDirectionDialTint = 0.5f;

namespace {

struct DirectionDialData {
    HIViewRef view;
    HIViewRef labels[2];
};

const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlTrack },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.DirectionDialControl"), "DirectionDialControlFactoryHandler",
    sizeof(DirectionDialData), DirectionDialControlFactoryHandler, DirectionDialControlEventHandler, kEvents,
    sizeof kEvents / sizeof kEvents[0], &gDirectionDialControlClass, &gDirectionDialControlWindow };

// Truncates each edge toward zero, in QuickDraw's top, left, bottom, right order. The far edges
// come from origin plus size, so a view at 0.5 that is 66 wide spans 0 to 66.
Rect bounds_rect(HIViewRef view)
{
    HIRect b {};
    HIViewGetBounds(view, &b);
    return { SInt16(std::trunc(b.origin.y)), SInt16(std::trunc(b.origin.x)), SInt16(std::trunc(b.origin.y + b.size.height)),
        SInt16(std::trunc(b.origin.x + b.size.width)) };
}

short dial_angle(Point centre)
{
    // The anchor is the canvas tracking's; the dial borrows it for its own angle only.
    SInt32 a;
    {
        lv::ScopedChange anchor(gRotationCenter, centre);
        a = -AngleFromAnchorPoint(gDirectionDialLastPoint);
    }
    // The helper's sign is reversed to grow clockwise, then brought to a non-negative angle: 90
    // from the helper gives -90 and becomes 270, while -90 gives 90 and stays.
    if (a < 0)
        a += 360;
    short angle = short(a);
    SnapAngleToMultipleOf45(&angle);
    return angle;
}

void stroke_line(CGContextRef context, float h1, float v1, float h2, float v2)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, h1, v1);
    CGContextAddLineToPoint(context, h2, v2);
    CGContextStrokePath(context);
}

void draw_dial(HIViewRef view, CGContextRef context)
{
    const Rect r = bounds_rect(view);
    Point c;
    GetRectCenter(&c, r);
    const short angle = dial_angle(c);
    const CGRect box = CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (IsControlHilited(view))
        CGContextSetRGBFillColor(context, gDirectionDialTint, gDirectionDialTint, 1.0f, 0.8f);
    else
        CGContextSetRGBFillColor(context, 0.5f, 0.5f, 0.5f, 0.3f);
    CGContextFillRect(context, box);
    CGContextSetRGBFillColor(context, 0.5f, 0.5f, 0.5f, 0.3f);
    CGContextFillEllipseInRect(context, box);
    CGContextSetRGBStrokeColor(context, 0.2f, 0.2f, 0.2f, 0.8f);
    CGContextStrokeEllipseInRect(context, box);

    // In a 66-point dial centred on 33 the upright and level lines run from -15 to 81, past the
    // box, while the diagonals run from 9 to 57, ending about 34 points from the centre, near the
    // disc's edge.
    stroke_line(context, c.h, r.top - 15, c.h, r.bottom + 15);
    stroke_line(context, r.left - 15, c.v, r.right + 15, c.v);
    stroke_line(context, c.h - 24, c.v - 24, c.h + 24, c.v + 24);
    stroke_line(context, c.h + 24, c.v - 24, c.h - 24, c.v + 24);

    // Point holds v before h. Unrotated, a 66-point dial has its tip at h 33, v 1 and its base
    // corners at h 40 and 26, v 41; turning all three by the same angle keeps the arrow's shape
    // apart from rounding.
    Point tip { SInt16(r.top + 1), c.h }, right { SInt16(c.v + 8), SInt16(c.h + 7) }, left { SInt16(c.v + 8), SInt16(c.h - 7) };
    for (Point* p : { &tip, &right, &left })
        RotatePointAboutCenter(p, c, angle);
    auto triangle = [&](float dx, float dy) {
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, tip.h + dx, tip.v + dy);
        CGContextAddLineToPoint(context, right.h + dx, right.v + dy);
        CGContextAddLineToPoint(context, left.h + dx, left.v + dy);
        CGContextClosePath(context);
    };
    // A shadow one point down and right, then the arrow.
    CGContextSetLineJoin(context, kCGLineJoinRound);
    // Set only after the disc and cross lines are stroked, so those keep the context's incoming
    // width; the arrow itself is filled and does not use it.
    CGContextSetLineWidth(context, 3);
    triangle(1, 1);
    CGContextStrokePath(context);
    CGContextSetLineJoin(context, kCGLineJoinMiter);
    CGContextSetRGBFillColor(context, 1.0f, 0.2f, 0.2f, 1.0f);
    triangle(0, 0);
    CGContextFillPath(context);
}

OSStatus hit_test(DirectionDialData* data, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    // Stored before the tracking test, so a hit test that is passed on still moves the point the
    // next drawing uses.
    gDirectionDialLastPoint = { SInt16(std::trunc(where.y)), SInt16(std::trunc(where.x)) };
    if (gDirectionDialClickPending) {
        gDirectionDialClickPending = false;
        gDirectionDialTracking = true;
    }
    if (!gDirectionDialTracking)
        return eventNotHandledErr;
    // 4489 is 67 times 67: a point at 33, 33 gives about 0.24 and the corner 66, 66 about 0.97, so
    // the highlighted box pales from blue toward white as the mouse moves down and right.
    gDirectionDialTint = where.x * where.y / 4489.0f;
    HIViewSetNeedsDisplay(data->view, true);
    const ControlPartCode part = 11;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

// Passed to create_plain_view together with the two strings: the first goes to part 20, the second
// to part 21, and a null one is skipped.
OSStatus settings(HIViewRef view, void* labels)
{
    auto* strings = static_cast<CFStringRef*>(labels);
    for (int i = 0; i < 2; ++i)
        if (strings[i])
            SetControlData(view, ControlPartCode(20 + i), kControlStaticTextCFStringTag, sizeof(CFStringRef), &strings[i]);
    return noErr;
}

}

OSStatus RegisterDirectionDialControlClass()
{
    register_plain_view_class(kClass);
    return gDirectionDialControlClass ? OSStatus(noErr) : OSStatus(hiObjectClassExistsErr);
}

OSStatus DirectionDialControlFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kClass, event);
}

OSStatus DirectionDialControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<DirectionDialData*>(userData);
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassHIObject) {
        if (kind == kEventHIObjectDestruct)
            return plain_view_destruct(data);
        if (kind != kEventHIObjectInitialize)
            return eventNotHandledErr;
        const OSStatus err = plain_view_initialize(callRef, event);
        if (err)
            return err;
        SetControl32BitMinimum(data->view, 0);
        SetControl32BitMaximum(data->view, 359);
        return noErr;
    }
    if (cls != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    // Only arms the flag; returning eventNotHandledErr lets the standard click handling go on, and
    // the hit test that follows starts the tracking.
    case kEventControlClick: gDirectionDialClickPending = true; return eventNotHandledErr;
    case kEventControlTrack:
        if (!Button()) {
            gDirectionDialTracking = false;
            SysBeep(1);
        }
        return eventNotHandledErr;
    case kEventControlHitTest: return hit_test(data, event);
    case kEventControlHit: return eventNotHandledErr;
    case kEventControlHiliteChanged: HIViewSetNeedsDisplay(data->view, true); return eventNotHandledErr;
    case kEventControlValueFieldChanged: HIViewSetNeedsDisplay(data->view, true); return noErr;
    case kEventControlSetData: {
        ControlPartCode part = 0;
        GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        return part == 20 || part == 21 ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    }
    case kEventControlDraw: {
        CGContextRef context = nullptr;
        const OSStatus err = plain_view_draw_context(event, &context);
        if (err)
            return err;
        draw_dial(data->view, context);
        return noErr;
    }
    default: return eventNotHandledErr;
    }
}

OSStatus CreateDirectionDialControl(WindowRef window, HIViewRef parent, const CGPoint* origin, CFStringRef first,
    CFStringRef second, HIViewRef* outView)
{
    const HIRect frame = HIRectMake(origin->x, origin->y, 66, 66);
    // This array is on the stack, so settings must have run by the time create_plain_view returns.
    CFStringRef labels[2] = { first, second };
    return create_plain_view(kClass, window, parent, &frame, settings, labels, outView);
}

short DirectionDialAngle(HIViewRef view)
{
    Point c;
    GetRectCenter(&c, bounds_rect(view));
    return dial_angle(c);
}

// gDirectionDialControlClass is not reset, so a class registered earlier stays known.
void lv::reset_direction_dial_globals()
{
    gDirectionDialLastPoint = { 0, 0 };
    gDirectionDialClickPending = false;
    gDirectionDialTracking = false;
    gDirectionDialTint = 0.5f;
    gDirectionDialControlWindow = nullptr;
}
