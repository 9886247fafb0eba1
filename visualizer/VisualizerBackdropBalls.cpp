// The trackballs of the two backdrop sources, beside their lists: a ball drawn with its
// equator and meridian as the backdrop is turned, and a drag on it that turns the
// backdrop's panorama (a cylindrical one only about the vertical axis).
#include "visualizer/ZQVisualizer.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "panels/TrackBall.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr SInt16 kBallSize = 46;

float* angles_of(VisualizerControls& c, int backdrop) { return backdrop == 0 ? c.trackBallA : c.trackBallB; }
int projection_of(const VisualizerControls& c, int backdrop) { return backdrop == 0 ? c.projectionA : c.projectionB; }

// v turned by the unit quaternion q (q v q*).
void turn(const TrackBallQuaternion& q, const float v[3], float out[3])
{
    const float tx = 2 * (q.y * v[2] - q.z * v[1]), ty = 2 * (q.z * v[0] - q.x * v[2]), tz = 2 * (q.x * v[1] - q.y * v[0]);
    out[0] = v[0] + q.w * tx + (q.y * tz - q.z * ty);
    out[1] = v[1] + q.w * ty + (q.z * tx - q.x * tz);
    out[2] = v[2] + q.w * tz + (q.x * ty - q.y * tx);
}

// A great circle of the ball (its points p(t) on the unit sphere), the half that faces the
// viewer drawn.
template<typename Point>
void stroke_circle(CGContextRef c, const TrackBallQuaternion& q, CGFloat cx, CGFloat cy, CGFloat r, Point point)
{
    bool down = false;
    for (int i = 0; i <= 48; ++i) {
        float p[3], t[3];
        point(float(i) * 6.2831853f / 48, p);
        turn(q, p, t);
        if (t[2] < 0) {
            down = false;
            continue;
        }
        // The context's y runs down, the ball's up.
        const CGFloat x = cx + t[0] * r, y = cy - t[1] * r;
        if (down)
            CGContextAddLineToPoint(c, x, y);
        else
            CGContextMoveToPoint(c, x, y);
        down = true;
    }
    CGContextStrokePath(c);
}

void draw_ball(CGContextRef c, const CGRect& bounds, const float angles[3], bool panorama)
{
    const CGFloat r = bounds.size.width / 2 - 2;
    const CGFloat cx = bounds.origin.x + bounds.size.width / 2, cy = bounds.origin.y + bounds.size.height / 2;
    const CGRect disc = CGRectMake(cx - r, cy - r, 2 * r, 2 * r);
    // Dimmed while the backdrop lies flat: the ball turns only panoramas.
    const CGFloat shade = panorama ? 0.78 : 0.9;
    CGContextSetRGBFillColor(c, shade, shade, shade + 0.08, 1);
    CGContextFillEllipseInRect(c, disc);
    CGContextSetRGBFillColor(c, 1, 1, 1, 0.6);
    CGContextFillEllipseInRect(c, CGRectMake(cx - r * 0.6, cy - r * 0.7, r * 0.7, r * 0.6));
    TrackBall ball;
    ball.setOrientation(angles[0], angles[1], angles[2]);
    const TrackBallQuaternion q = ball.rotation();
    CGContextSetLineWidth(c, 1.5);
    CGContextSetRGBStrokeColor(c, 0.15, 0.3, 0.7, panorama ? 1 : 0.4);
    stroke_circle(c, q, cx, cy, r, [](float t, float p[3]) { p[0] = std::cos(t), p[1] = 0, p[2] = std::sin(t); });
    CGContextSetRGBStrokeColor(c, 0.7, 0.2, 0.15, panorama ? 1 : 0.4);
    stroke_circle(c, q, cx, cy, r, [](float t, float p[3]) { p[0] = 0, p[1] = std::cos(t), p[2] = std::sin(t); });
    CGContextSetLineWidth(c, 1);
    CGContextSetRGBStrokeColor(c, 0.35, 0.35, 0.35, 1);
    CGContextStrokeEllipseInRect(c, disc);
}

OSStatus ball_event(EventHandlerCallRef, EventRef event, void* data)
{
    const int backdrop = int(reinterpret_cast<std::intptr_t>(data));
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    if (GetEventKind(event) != kEventControlDraw) {
        v->trackBackdropBall(backdrop);
        return noErr;
    }
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect frame {};
    (void)HIViewGetBounds(v->backdropBallControl(backdrop), &frame); // a view always has bounds
    VisualizerControls& c = v->controls();
    draw_ball(context, CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height),
        angles_of(c, backdrop), projection_of(c, backdrop) != 0);
    return noErr;
}

}

void ZQVisualizer::make_backdrop_balls(SInt16 left)
{
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick } };
    for (int i = 0; i < 2; ++i) {
        // Beside its list and its check boxes: A on the first two rows, B on the next two.
        const SInt16 top = SInt16(10 + 52 * i);
        const Rect r = { top, left, SInt16(top + kBallSize), SInt16(left + kBallSize) };
        ControlRef ball = nullptr;
        if (CreateUserPaneControl(m_window, &r, 0, &ball) != noErr || !ball)
            continue;
        m_backdropBalls[std::size_t(i)] = ball;
        // Without the handler the ball is only a blank.
        (void)InstallControlEventHandler(ball, NewEventHandlerUPP(ball_event), 2, kEvents,
            reinterpret_cast<void*>(std::intptr_t(i)), nullptr);
    }
}

ControlRef ZQVisualizer::backdropBallControl(int backdrop) const
{
    return backdrop == 0 || backdrop == 1 ? m_backdropBalls[std::size_t(backdrop)] : nullptr;
}

void ZQVisualizer::trackBackdropBall(int backdrop)
{
    ControlRef control = backdropBallControl(backdrop);
    if (!control || !m_window)
        return;
    Rect bounds {};
    GetControlBounds(control, &bounds);
    const float half = float(bounds.right - bounds.left) / 2;
    TrackBall ball { half, half, half - 2 };
    float* angles = angles_of(m_controls, backdrop);
    ball.setOrientation(angles[0], angles[1], angles[2]);
    // The ball's own coordinates: from its left and bottom edges, y upwards.
    auto local = [&bounds](Point p, float* x, float* y) {
        *x = float(p.h - bounds.left);
        *y = float(bounds.bottom - p.v);
    };
    StSaveGWorld saved(GetWindowPort(m_window));
    Point where {};
    GetMouse(&where);
    float x = 0, y = 0;
    local(where, &x, &y);
    ball.mouseDown(x, y);
    for (;;) {
        MouseTrackingResult result = 0;
        if (TrackMouseLocation(GetWindowPort(m_window), &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            break;
        local(where, &x, &y);
        if (result != kMouseTrackingMouseDragged || !ball.mouseDragged(x, y))
            continue;
        TakeBackdropRotationFromBall(projection_of(m_controls, backdrop), ball, angles);
        HIViewSetNeedsDisplay(control, true);
        syncCurrentExhibitWithUI();
        redraw();
    }
    ball.mouseUp();
    // The turned backdrop is the document's from now on.
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}
