/*
 * Draws a round dial with a needle and turns mouse drags on it into an angle in whole degrees.
 * Track runs its own mouse loop, converts each point to view coordinates, gets the angle from
 * DialAngleForPoint and passes it to SetDialAngle and then to the active object. Drawing goes the
 * other way: DrawDialPointer reads the control's value and rotates the needle by it. Face, needle
 * and numbers take their geometry from dial_circle, and details appear only above certain radii.
 */
#include "views/DialView.h"

#include "foundation/ScopedChange.h"
#include "foundation/ui/BusyCursor.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/TextObjectFonts.h"
#include "palettes/PaletteServices.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/state/ToolState.h"
#include "views/AngleSnapping.h"
#include "views/framework/ControlSupport.h"
#include "views/QuartzRotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.TDialView"); }
constexpr float kDegree = 0.017453292f;
bool g_registered = false;

// Angle 0 points up and angles grow clockwise, as y grows downwards: a quarter turn at distance 10
// lands 10 points to the right of the centre.
CGPoint at_angle(CGPoint centre, float distance, float radians)
{
    return { centre.x + distance * std::sin(radians), centre.y - distance * std::cos(radians) };
}

void draw_numbers(HIViewRef view, const DialCircle& c, float labelDrop)
{
    SInt16 font = 0, size = 0, face = 0;
    // Text state and fore colour belong to the port and are shared with other drawing, so both are
    // saved here and restored at the end.
    GetPortTextState(&font, &size, &face);
    TextFont(0);
    // The size starts at 10 for radius 50 and gains one for every 6 points of radius. Radius 65
    // gives 15 / 6, cut to 2, hence size 12.
    TextSize(SInt16(std::trunc((c.radius - 50) * 0.16666667f)) + 10);
    RGBColor savedFore {};
    GetForeColor(&savedFore);
    const RGBColor blue { 0, 0, 0xFFFF };
    RGBForeColor(&blue);
    // Theme text draws in the window port: the label points go from the view to the window.
    CGPoint label { c.centre.x, c.centre.y - c.radius + labelDrop + (std::trunc(c.radius) - 50) * 0.14285715f };
    // Counts down from 12 at the top while the label point turns by -0.5235988 radians, a twelfth
    // of a circle, per step. Number and angle therefore change together.
    for (int n = 12; n >= 1; --n) {
        // Room for two digits and the terminator.
        char text[4];
        std::snprintf(text, sizeof text, "%d", n);
        CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingMacRoman);
        Point extent { 0, 0 };
        GetThemeTextDimensions(s, kThemeCurrentPortFont, kThemeStateActive, false, &extent, nullptr);
        HIPoint p { float(label.x), float(label.y) };
        HIViewConvertPoint(&p, view, nullptr);
        // Half the measured text size on each side centres the box on the label point.
        const Rect box { SInt16(std::trunc(p.y - extent.v / 2.0f)), SInt16(std::trunc(p.x - extent.h / 2.0f)),
            SInt16(std::trunc(p.y + extent.v / 2.0f)), SInt16(std::trunc(p.x + extent.h / 2.0f)) };
        DrawThemeTextBox(s, kThemeCurrentPortFont, kThemeStateActive, false, &box, teCenter, nullptr);
        CFRelease(s);
        label = RotateCGPointAboutCenter(label, c.centre, -0.5235988f);
    }
    RGBForeColor(&savedFore);
    SetPortTextState(font, size, face);
}

}

// The circle fits the shorter side after the inset: a view of 48 by 40 with inset 3 leaves 42 by
// 34, so the radius is 17. The centre stays that of the view.
DialCircle dial_circle(HIViewRef view, float inset)
{
    const HIRect b = view_bounds(view);
    const CGRect r = CGRectInset(CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height), inset, inset);
    return { { CGRectGetMidX(r), CGRectGetMidY(r) }, float(std::min(r.size.width, r.size.height) / 2) };
}

void DialRegion(HIViewRef view, ControlPartCode part, RgnHandle outRegion)
{
    // For other parts the region is left as it was, and TDialView::GetRegion still answers noErr.
    if (part != kControlStructureMetaPart && part != kControlContentMetaPart)
        return;
    const Rect r = truncated_rect(view_bounds(view));
    RectRgn(outRegion, &r);
}

SInt16 DialAngleForPoint(HIViewRef view, HIPoint where)
{
    Point centre {};
    GetRectCenter(&centre, truncated_rect(view_bounds(view)));
    // Point takes the vertical coordinate first, HIPoint the horizontal one.
    const Point p { SInt16(std::trunc(where.y)), SInt16(std::trunc(where.x)) };
    // The anchor belongs to the canvas tracking; the dial borrows it for its own angle.
    SInt32 a;
    {
        // AngleFromAnchorPoint measures from this global. The inner block ends right after the
        // call, so the canvas gets its own centre back at once.
        lv::ScopedChange anchor(gRotationCenter, centre);
        a = -AngleFromAnchorPoint(p);
    }
    // Brings negative angles into the positive range before snapping: -90 becomes 270.
    if (a < 0)
        a += 360;
    short angle = short(a);
    SnapAngleToMultipleOf45(&angle);
    return angle;
}

void DrawDialFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey)
{
    // Eight long ticks lie 45 degrees apart and forty short ones 9 degrees apart; both sets make
    // one full turn.
    DrawRoundFace(view, context, outlineGrey, fillGrey, { 8, 0.7853982f, 40, 0.15707964f, 10 });
}

void DrawRoundFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey, const RoundFaceTicks& ticks)
{
    CGContextSetGrayFillColor(context, fillGrey, 1);
    CGContextSetGrayStrokeColor(context, outlineGrey, 1);
    // The half-point inset leaves room for the outline inside the view.
    const DialCircle disc = dial_circle(view, 0.5f);
    CGContextBeginPath(context);
    CGContextAddArc(context, disc.centre.x, disc.centre.y, disc.radius, 0, 6.2831855f, 1);
    CGContextDrawPath(context, kCGPathFillStroke);
    float r = disc.radius;
    // A disc of radius 15 or more gets a second ring, and the ticks are then measured from that
    // ring. A 32-point view has disc radius 15.5 and ring radius 13.
    if (disc.radius >= 15) {
        const DialCircle ring = dial_circle(view, 3);
        CGContextSetLineWidth(context, 2);
        CGContextBeginPath(context);
        CGContextAddArc(context, disc.centre.x, disc.centre.y, ring.radius, 0, 6.2831855f, 1);
        CGContextStrokePath(context);
        r = ring.radius;
    }
    const CGPoint c = disc.centre;
    CGMutablePathRef major = CGPathCreateMutable();
    for (int i = 0; i < ticks.majorCount; ++i) {
        const float a = float(i) * ticks.majorStep;
        // A long tick measures 2 points plus a thirtieth of the radius: at r = 30 it runs from 27
        // to 24.
        const CGPoint from = at_angle(c, r - 3, a), to = at_angle(c, r - 5 - r * 0.033333335f, a);
        AddLineSegmentToPath(major, &from, &to);
    }
    // The shadow is drawn first so that the ticks lie on top of it.
    StrokePathShadow(context, major, 1, outlineGrey);
    StrokePathRGB(context, major, 1, outlineGrey, outlineGrey, outlineGrey);
    CGPathRelease(major);
    // A 48-point view has r = 21, so it shows neither short ticks nor numbers; those need 25 and
    // 50.
    if (r >= 25) {
        CGMutablePathRef minor = CGPathCreateMutable();
        for (int i = 0; i < ticks.minorCount; ++i) {
            // With the dial's spacing every fifth short tick would fall on a long one, at
            // multiples of 45 degrees.
            if (i % 5 == 0)
                continue;
            const float a = float(i) * ticks.minorStep;
            const CGPoint from = at_angle(c, r - 5, a), to = at_angle(c, r - 6, a);
            AddLineSegmentToPath(minor, &from, &to);
        }
        StrokePathRGB(context, minor, 1, outlineGrey, outlineGrey, outlineGrey);
        CGPathRelease(minor);
    }
    if (r >= 50)
        draw_numbers(view, { c, r }, ticks.labelDrop);
}

void DrawDialPointer(HIViewRef view, CGContextRef context)
{
    const DialCircle k = dial_circle(view, 3);
    const CGPoint c = k.centre;
    const float r = k.radius;
    // The needle is laid out pointing up and then rotated as a whole. With r = 13 its tip is 7
    // points above the centre and its 10-point base 3 below.
    CGPoint a { c.x, c.y - r + 6 }, b { c.x - 5, c.y + r - 10 }, d { c.x + 5, c.y + r - 10 };
    // The control's value is in degrees, while the rotation takes radians: 90 becomes about 1.57.
    RotateThreePointsAboutCenter(&a, &b, &d, &c, float(SInt16(GetControl32BitValue(view))) * kDegree);
    CGMutablePathRef needle = CGPathCreateMutable();
    AddTriangleToPath(needle, &a, &b, &d);
    StrokePathShadow(context, needle, 3, 0.52f);
    FillPathRGB(context, needle, 1, 0.6078431f, 0.18431373f, 0.06666667f);
    CGPathRelease(needle);
    if (r >= 35) {
        CGContextSetRGBFillColor(context, 0, 1, 0, 1);
        CGContextFillEllipseInRect(context, CGRectMake(c.x - 3, c.y - 3, 6, 6));
    }
}

TDialView::TDialView(HIViewRef view)
    : TView(view)
{
    ChangeAutoInvalidateFlags(kAutoInvalidateOnHilite, 0);
}

TDialView::~TDialView()
{
    // A timer still installed would fire for a view that no longer exists.
    if (timer)
        RemoveEventLoopTimer(timer);
}

OSStatus TDialView::Register() { return register_tview_once(&g_registered, class_id(), Construct); }

OSStatus TDialView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TDialView(view);
    return noErr;
}

ControlKind TDialView::GetKind() { return { FOUR_CHAR_CODE("TtdV"), FOUR_CHAR_CODE("TtdV") }; }

OSStatus TDialView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    DialRegion(GetViewRef(), part, outRegion);
    return noErr;
}

// Every point counts as part 1; Track checks for itself whether the press lies in the content
// region.
ControlPartCode TDialView::HitTest(const HIPoint&) { return 1; }

OSStatus TDialView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = { 32, 32 };
    *outMaximum = { 48, 48 };
    return noErr;
}

// Follows the mouse until it is released, the tracking is cancelled or an error occurs. The region
// is disposed of and the busy cursor enabled again on every path.
OSStatus TDialView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    RgnHandle region = NewRgn();
    Point where {};
    if (GetRegion(kControlContentMetaPart, region) == noErr) {
        gBusyCursorEnabled = 0;
        if (event.GetPointParameter(kEventParamMouseLocation, &where) == noErr) {
            if (PtInRgn(where, region)) {
                pressed = true;
                Invalidate();
                CGrafPtr port = GetWindowPort(GetOwner());
                for (;;) {
                    MouseTrackingResult result = 0;
                    if (TrackMouseLocation(port, &where, &result) != noErr
                        || result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
                        break;
                    // Only drag results change the angle, so a press without movement leaves the
                    // dial where it is.
                    if (result != kMouseTrackingMouseDragged)
                        continue;
                    HIPoint p { float(where.h), float(where.v) };
                    // The tracked point is in window coordinates, but DialAngleForPoint measures
                    // against the view's bounds.
                    HIViewConvertPoint(&p, nullptr, GetViewRef());
                    SetDialAngle(GetViewRef(), DialAngleForPoint(GetViewRef(), p));
                    ApplyTileSettingsToActiveObject(1, false);
                }
                // The steps during the drag pass false; this single call with true follows once
                // the loop has ended, for whatever reason it ended.
                ApplyTileSettingsToActiveObject(1, true);
            }
            *outPart = kControlButtonPart;
        }
    }
    DisposeRgn(region);
    gBusyCursorEnabled = 1;
    pressed = false;
    return eventNotHandledErr;
}

void TDialView::Draw(RgnHandle, CGContextRef context)
{
    DrawDialFace(GetViewRef(), context, 0.2f, 0.9f);
    // Drawn after the face, which would otherwise cover the needle.
    DrawDialPointer(GetViewRef(), context);
}

OSStatus CreateDialView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    const OSStatus err = create_tview(class_id(), TDialView::Register, frame, window, outView);
    if (err || !*outView)
        return err;
    SetControl32BitMinimum(*outView, 0);
    // The range covers one turn in whole degrees; 360 is left out because it is the same direction
    // as 0.
    SetControl32BitMaximum(*outView, 359);
    return noErr;
}
