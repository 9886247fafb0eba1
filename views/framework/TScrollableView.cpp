/*
 * Draws a zoomable test pattern in a scroll view and tells the scroll view when its size changes.
 * Control events such as draw and hit test arrive through the handler that TView's constructor
 * installs; a second handler here takes the scroll view's own events. A zoom request is merely
 * stored, and the next get-info or draw passes it to SetScale, which resizes the shared image and
 * sends the notices. Create registers the class first, and the toolbox then calls back into
 * Construct.
 */
#include "views/framework/TScrollableView.h"

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cmath>

namespace {

constexpr float kBaseSize = 2400;

// ResetSharedState leaves this alone, because the class stays registered with the toolbox.
bool g_registered = false;
HIRect g_image_rect { { 0, 0 }, { kBaseSize, kBaseSize } };
double g_requested_scale = 1.0;
// Zero is not an allowed scale, so the first SetScale cannot match it and does the full update.
double g_applied_scale = 0.0;

const EventTypeSpec kScrollEvents[] = {
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
};

bool allowed_scale(double scale)
{
    // Exact comparison works because these multiples of 0.25 have exact binary forms; 1.1 or NaN
    // matches none and is refused.
    for (double s : { 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0 })
        if (scale == s)
            return true;
    return false;
}

// Paints the path in device space: the transform is undone before the paint, so the
// stroke width and the fill are not scaled with the unit space.
void paint_unscaled(CGContextRef context, CGRect rect, bool fill)
{
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    CGContextAddRect(context, rect);
    // Quartz stores path points already transformed, so the rectangle stays in place. With the
    // inverse applied before CGContextAddRect, the unit square would shrink to one device unit.
    CGContextConcatCTM(context, CGAffineTransformInvert(CGContextGetCTM(context)));
    if (fill)
        CGContextFillPath(context);
    else
        CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

}

TScrollableView::TScrollableView(HIViewRef view)
    : TView(view)
{
    InstallEventHandler(HIObjectGetEventTarget(view), ScrollEventHandler, 2, kScrollEvents, this, &scrollHandler);
}

TScrollableView::~TScrollableView()
{
    // A scroll event arriving after destruction would carry a dangling pointer as userData.
    if (scrollHandler)
        RemoveEventHandler(scrollHandler);
}

OSStatus TScrollableView::Register()
{
    if (g_registered)
        return noErr;
    const OSStatus err = RegisterSubclass(CFSTR("com.brellansoftware.lettrovane.scrollableview"), Construct);
    // A class that already exists counts as success; any other error leaves the flag false, so the
    // next call tries again.
    g_registered = err == noErr || err == hiObjectClassExistsErr;
    return err == hiObjectClassExistsErr ? OSStatus(noErr) : err;
}

OSStatus TScrollableView::Create(HIViewRef* outView)
{
    EventRef init = CreateInitializationEvent();
    if (!init)
        return eventInternalErr;
    OSStatus err = Register();
    if (err == noErr)
        err = HIObjectCreate(CFSTR("com.brellansoftware.lettrovane.scrollableview"), init, outView);
    ReleaseEvent(init);
    return err;
}

// The instance lives as long as its view: TView::ObjectEventHandler deletes it on the destruct
// event.
OSStatus TScrollableView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TScrollableView(view);
    return noErr;
}

double TScrollableView::RequestedScale() { return g_requested_scale; }
void TScrollableView::RequestScale(double scale) { g_requested_scale = scale; }

void TScrollableView::ResetSharedState()
{
    g_image_rect = { { 0, 0 }, { kBaseSize, kBaseSize } };
    g_requested_scale = 1.0;
    g_applied_scale = 0.0;
}

OSStatus TScrollableView::ScrollEventHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* self = static_cast<TScrollableView*>(userData);
    TCarbonEvent e(event);
    if (e.GetClass() != kEventClassScrollable)
        return eventNotHandledErr;
    if (e.GetKind() == kEventScrollableGetInfo) {
        e.SetHISizeParameter(kEventParamImageSize, self->GetImageSize());
        e.SetHISizeParameter(kEventParamViewSize, self->GetViewSize());
        e.SetHIPointParameter(kEventParamOrigin, self->GetOrigin());
        e.SetHISizeParameter(kEventParamLineSize, self->GetLineSize());
        // Runs after the reply is filled in. If it applies a new scale, its notices make the
        // scroll view ask again.
        self->SetScale(g_requested_scale);
        return noErr;
    }
    if (e.GetKind() == kEventScrollableScrollTo) {
        HIPoint where {};
        if (e.GetHIPointParameter(kEventParamOrigin, &where) == noErr)
            self->ScrollTo(where);
        return noErr;
    }
    return eventNotHandledErr;
}

void TScrollableView::ScrollTo(const HIPoint& newOrigin)
{
    // Old minus new: going from y 0 to y 30 gives dy -30, which moves the pixels up. The origin is
    // stored before the scroll so the uncovered strip is drawn for the new position.
    const float dx = origin.x - newOrigin.x, dy = origin.y - newOrigin.y;
    origin = newOrigin;
    HIViewScrollRect(GetViewRef(), nullptr, dx, dy);
}

HISize TScrollableView::GetImageSize() { return g_image_rect.size; }
HIPoint TScrollableView::GetOrigin() { return origin; }
HISize TScrollableView::GetViewSize() { return Bounds().size; }
HISize TScrollableView::GetLineSize() { return { 10, 10 }; }

void TScrollableView::SetScale(double scale)
{
    if (!allowed_scale(scale))
        scale = 1.0;
    g_image_rect.size = { float(kBaseSize * scale), float(kBaseSize * scale) };
    if (scale == g_applied_scale)
        return;
    // Stored before the notices, because a get-info sent in reply re-enters SetScale and must stop
    // at the check above. A refused request such as 1.3 is replaced by 1.0 here too.
    g_applied_scale = g_requested_scale = scale;
    // The scroll view reads the information again on each notice; the redraws between
    // them let it lay out its bars for the new size.
    HIViewRef view = GetViewRef();
    for (int i = 0; i < 4; ++i) {
        TCarbonEvent changed(kEventClassScrollable, kEventScrollableInfoChanged);
        SendEventToEventTarget(changed, GetEventTarget());
        if (i == 0)
            HIViewSetNeedsDisplay(view, true);
        if (i == 2) {
            HIViewSetNeedsDisplay(view, true);
            if (HIViewRef super = HIViewGetSuperview(view))
                HIViewSetNeedsDisplay(super, true);
        }
    }
    HIViewScrollRect(view, nullptr, 0, 0);
    HIViewSetNeedsDisplay(view, true);
    HIViewSetNeedsDisplay(view, true);
}

void TScrollableView::DrawBackground(CGContextRef context)
{
    CGContextSetRGBFillColor(context, 1, 0, 1, 1);
    const HIRect b = Bounds();
    CGContextFillRect(context, CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

void TScrollableView::Draw(RgnHandle, CGContextRef context)
{
    SetScale(g_requested_scale);
    DrawBackground(context);
    const HISize image = g_image_rect.size;
    CGContextTranslateCTM(context, -origin.x, -origin.y);
    // Unit space over the image: (0, 0) at its centre, the unit square its upper-right quarter.
    CGContextTranslateCTM(context, image.width / 2, image.height / 2);
    CGContextConcatCTM(context, CGAffineTransformMakeScale(image.width * 0.5, image.height * 0.5));
    // At scale 1.0 the unit square now runs from image point 600 to 1800 on both axes, which is
    // 1200 minus and plus half of 1200.
    CGContextTranslateCTM(context, -0.5, -0.5);

    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    paint_unscaled(context, CGRectMake(0, 0, 1, 1), true);
    CGContextSetRGBFillColor(context, 0.4, 0, 0, 1);
    paint_unscaled(context, CGRectMake(0, 0, 0.1, 0.1), true);
    paint_unscaled(context, CGRectMake(0, 0, 1, 1), false);

    CGContextTranslateCTM(context, 0.5, 0.5);
    CGContextScaleCTM(context, 0.25, 0.25);
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 0; i < 20; ++i) {
        CGContextSetRGBFillColor(context, i / 19.0, i / 30.0, 0, 1);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, 1, 0);
        for (int j = 0; j < 12; ++j) {
            // Each curve spans 30 degrees of the unit circle, with both control points at radius 2
            // on the middle angle: for j = 0 it goes from 0 to 30 degrees, pulled outwards at 15.
            // The last one ends at the start point.
            const double a = 2 * kPi * (j + 0.5) / 12, b = 2 * kPi * (j + 1) / 12;
            const CGFloat cx = CGFloat(2 * std::cos(a)), cy = CGFloat(2 * std::sin(a));
            CGContextAddCurveToPoint(context, cx, cy, cx, cy, CGFloat(std::cos(b)), CGFloat(std::sin(b)));
        }
        CGContextClosePath(context);
        CGContextFillPath(context);
        CGContextScaleCTM(context, 0.9, 0.9);
    }
}

OSStatus TScrollableView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    // DrawBackground fills the bounds with full alpha, so the whole view can be claimed as opaque.
    if (part != kControlOpaqueMetaPart)
        return TView::GetRegion(part, outRegion);
    const HIRect b = Bounds();
    const Rect r { SInt16(std::trunc(b.origin.y)), SInt16(std::trunc(b.origin.x)),
        SInt16(std::trunc(b.origin.y + b.size.height)), SInt16(std::trunc(b.origin.x + b.size.width)) };
    RectRgn(outRegion, &r);
    return noErr;
}

ControlPartCode TScrollableView::HitTest(const HIPoint& where)
{
    const HIRect b = Bounds();
    // Right and bottom edges are outside: in a view 100 wide from 0, x = 99.5 hits and 100 misses.
    const bool inside = where.x >= b.origin.x && where.y >= b.origin.y && where.x < b.origin.x + b.size.width
        && where.y < b.origin.y + b.size.height;
    return inside ? 1 : 0;
}

// The maximum follows the zoom: 600 by 600 at 0.25, 9600 by 9600 at 4.0.
OSStatus TScrollableView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = { 0, 0 };
    *outMaximum = g_image_rect.size;
    return noErr;
}
