/*
 * Draws an analogue clock and keeps it moving with a one-second timer. The timer only marks the
 * view; Draw then paints the face and, over it, the hands, whose angles ClockHandAnglesAt works
 * out from now(). The time set by lv::set_clock_time is shared by all clocks and replaces the real
 * one while its hour is not negative. The timer carries the view reference, so it lives from
 * Initialize to the destructor.
 */
#include "views/ClockView.h"

#include "model/TextObjectFonts.h"
#include "platform/cf/CFDate.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "views/framework/ControlSupport.h"
#include "views/QuartzRotation.h"

#include <algorithm>
#include <cmath>

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.TClockView"); }
// Pi / 180, to turn degrees into radians.
constexpr float kDegree = 0.017453292f;
bool g_registered = false;
SInt32 g_hour = -1, g_minute = 0;
double g_second = 0;

struct Time {
    SInt32 hour, minute;
    double second;
};

Time now()
{
    if (g_hour >= 0)
        return { g_hour, g_minute, g_second };
    CFTimeZoneRef zone = CFTimeZoneCopySystem();
    const CFGregorianDate d = CFAbsoluteTimeGetGregorianDate(CFAbsoluteTimeGetCurrent(), zone);
    // The zone comes from a Copy function, so it is ours to release once the date is worked out.
    if (zone)
        CFRelease(zone);
    return { d.hour, d.minute, d.second };
}

// A hand from `from` to `to` (relative to the centre at angle 0), turned by its angle.
void draw_hand(CGContextRef context, CGPoint c, CGPoint from, CGPoint to, SInt32 degrees, float shadowWidth,
    float width, float grey, const float rgb[3])
{
    // The y axis points down, so a negative y in `to` aims at twelve before the turn, and a
    // positive y in `from` gives the hand a tail behind the centre.
    CGPoint a { c.x + from.x, c.y + from.y }, b { c.x + to.x, c.y + to.y };
    RotateTwoPointsAboutCenter(&a, &b, &c, float(degrees) * kDegree);
    CGMutablePathRef path = CGPathCreateMutable();
    AddLineSegmentToPath(path, &a, &b);
    // The shadow goes first so that the hand covers it.
    StrokePathShadow(context, path, shadowWidth, grey);
    StrokePathRGB(context, path, width, rgb[0], rgb[1], rgb[2]);
    CGPathRelease(path);
}

}

ClockHandAngles ClockHandAnglesAt(SInt32 hour, SInt32 minute, double second)
{
    // At 3:45:30 the hour hand is at 90 + 22.5, cut to 112, the minute hand at 270 + 3 = 273 and
    // the second hand at 180. Afternoon hours run past a full turn: 15:45 gives 472, the same
    // direction as 112. The remainder by 60 keeps the second hand below 360.
    return { SInt32(std::trunc(hour * 30 + minute * 0.5)), SInt32(std::trunc(minute * 6 + second * 0.1)),
        (SInt32(std::trunc(second)) % 60) * 6 };
}

void ClockTimerProc(EventLoopTimerRef, void* userData) { HIViewSetNeedsDisplay(static_cast<HIViewRef>(userData), true); }

void DrawClockFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey)
{
    // Twelve marks 30 degrees apart and sixty marks 6 degrees apart, with the steps in radians.
    DrawRoundFace(view, context, outlineGrey, fillGrey, { 12, 0.5235988f, 60, 0.10471976f, 16 });
}

void DrawClockHands(HIViewRef view, CGContextRef context, float outlineGrey)
{
    const HIRect b = view_bounds(view);
    const CGRect inner = CGRectInset(CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height), 3, 3);
    const CGPoint c { CGRectGetMidX(inner), CGRectGetMidY(inner) };
    // Half the smaller side after the inset of 3. A 48 by 48 view, the largest that
    // GetSizeConstraints names, has r = 21 and so gets neither the centre dot, which needs 35, nor
    // the AM or PM text, which needs 50.
    const float r = float(std::min(inner.size.width, inner.size.height) / 2);
    const Time t = now();
    const ClockHandAngles angles = ClockHandAnglesAt(t.hour, t.minute, t.second);
    const float w = r * 0.025f + 1;
    static const float kPurple[3] = { 0.29803923f, 0.18431373f, 0.69411767f };
    // The second hand in the selection colour of the list views.
    static const float kHighlight[3] = { 0.239f, 0.502f, 1.0f };
    draw_hand(context, c, { 0, r / 12 }, { 0, -r / 2 }, angles.hour, w, w, outlineGrey, kPurple);
    draw_hand(context, c, { 0, 0 }, { 0, -r + 8 }, angles.minute, 2, w, outlineGrey, kPurple);
    // Drawn last, so it lies over the other two hands; it ends 5 short of r, the minute hand 8
    // short.
    draw_hand(context, c, { 0, 0.083333336f }, { 0, -r + 5 }, angles.second, 1, 1, outlineGrey, kHighlight);
    if (r >= 35) {
        CGContextSetRGBFillColor(context, 0, 1, 0, 1);
        CGContextFillEllipseInRect(context, CGRectMake(c.x - 3, c.y - 3, 6, 6));
    }
    if (r >= 50) {
        SInt16 font = 0, size = 0, face = 0;
        // TextFont and TextSize change the port for whoever draws next, so its text state is saved
        // here and put back at the end.
        GetPortTextState(&font, &size, &face);
        TextFont(0);
        // Grows one point for every 6 units of radius: 10 at r = 50, 15 at r = 80.
        TextSize(SInt16((SInt32(std::trunc(r)) - 50) / 6 + 10));
        CFStringRef text = t.hour <= 11 ? CFSTR("AM") : CFSTR("PM");
        Point extent { 0, 0 };
        GetThemeTextDimensions(text, kThemeCurrentPortFont, kThemeStateActive, false, &extent, nullptr);
        const float m = std::min(b.size.width, b.size.height);
        // The square centred in the view, moved down until its top is one text height above its
        // old bottom edge. In a 120 by 120 view with text 12 high it starts at y = 108, so the
        // text sits in the lower right corner.
        HIRect square = HIRectMake(b.origin.x + (b.size.width - m) / 2, b.origin.y + (b.size.height - m) / 2 + m - extent.v, m, m);
        // Theme text draws in the window port.
        HIViewConvertRect(&square, view, nullptr);
        const Rect box = truncated_rect(square);
        RGBColor saved {};
        GetForeColor(&saved);
        const RGBColor grey { UInt16(outlineGrey * 65535), UInt16(outlineGrey * 65535), UInt16(outlineGrey * 65535) };
        RGBForeColor(&grey);
        DrawThemeTextBox(text, kThemeCurrentPortFont, kThemeStateActive, false, &box, teFlushRight, nullptr);
        RGBForeColor(&saved);
        SetPortTextState(font, size, face);
    }
}

TClockView::TClockView(HIViewRef view)
    : TView(view)
{
    // Draw depends on the highlight, so a change of it has to redraw the view.
    ChangeAutoInvalidateFlags(kAutoInvalidateOnHilite, 0);
}

TClockView::~TClockView()
{
    // A timer left running would go on calling ClockTimerProc with the reference of a view that is
    // gone. It is null when Initialize failed early.
    if (timer)
        RemoveEventLoopTimer(timer);
}

OSStatus TClockView::Register() { return register_tview_once(&g_registered, class_id(), Construct); }

OSStatus TClockView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TClockView(view);
    return noErr;
}

ControlKind TClockView::GetKind() { return { FOUR_CHAR_CODE("TtcV"), FOUR_CHAR_CODE("TtcV") }; }

OSStatus TClockView::Initialize(TCarbonEvent& initEvent)
{
    // The base class goes first; if it fails, no timer is installed.
    const OSStatus err = TView::Initialize(initEvent);
    if (err)
        return err;
    return InstallEventLoopTimer(GetCurrentEventLoop(), kEventDurationSecond, kEventDurationSecond, ClockTimerProc,
        GetViewRef(), &timer);
}

OSStatus TClockView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    DialRegion(GetViewRef(), part, outRegion);
    return noErr;
}

ControlPartCode TClockView::HitTest(const HIPoint& where)
{
    const HIRect b = Bounds();
    if (!rect_holds(b, where))
        return kControlNoPart;
    const float cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    const float half = std::min(b.size.width, b.size.height) / 2;
    // The circle spans the smaller side, its edge included: in a 48 by 32 view, points up to 16
    // from the centre are part 1.
    return std::hypot(where.x - cx, where.y - cy) <= half ? 1 : kControlNoPart;
}

OSStatus TClockView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = { 32, 32 };
    *outMaximum = { 48, 48 };
    return noErr;
}

void TClockView::Draw(RgnHandle, CGContextRef context)
{
    // 1 is the part that HitTest reports; while it is highlighted, outline and face are both
    // darker.
    const bool pressed = GetHilite() == 1;
    const float outline = pressed ? 0.4f : 0.5f;
    DrawClockFace(GetViewRef(), context, outline, pressed ? 0.9f : 1.0f);
    DrawClockHands(GetViewRef(), context, outline);
}

OSStatus CreateClockView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    return create_tview(class_id(), TClockView::Register, frame, window, outView);
}

namespace lv {

// Marks no view itself: a clock shows the new time when it is next drawn, at the latest after its
// timer's next tick.
void set_clock_time(SInt32 hour, SInt32 minute, double second)
{
    g_hour = hour;
    g_minute = minute;
    g_second = second;
}

}
