/*
 * Draws cubics and node paths into the current port as straight QuickDraw segments, computing
 * interior points from the Bernstein polynomial and drawing the end point directly. Two records
 * carry the pen between calls: gQDCurrentPoint for the integer routines and gPathCurrentPoint for
 * the Fixed ones, and neither follows the other. A curve that continues a path starts at its
 * family's record, so a move, line or curve of that family must come first. Adaptive curves pass
 * their step count through the global gCubicStepCount, which the next curve overwrites.
 */
#include "paths/CurveDrawing.h"

#include "paths/CurveSubdivision.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"

namespace {

double bernstein(double p0, double p1, double p2, double p3, double t)
{
    double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

SInt16 to_short(double x)
{
    return lv::saturating_trunc<SInt16>(x + 0.5);
}

Fixed fixed_bernstein(Fixed p0, Fixed p1, Fixed p2, Fixed p3, Fixed t)
{
    // Only t is scaled to 0..1; the weights sum to one, so control values in Fixed units give a
    // result already in Fixed units. A t of 0x8000 becomes 0.5.
    double tt = double(t) / 65536.0;
    return lv::saturating_trunc<Fixed>(bernstein(p0, p1, p2, p3, tt));
}

// Plus-shaped cross of the given arm at a Fixed point.
void cross_at(Fixed h, Fixed v, SInt16 arm)
{
    // Colour is left to the caller's ForeColor, but the pen pattern and size are replaced and then
    // reset by PenNormal, so a caller's own pen settings do not survive. An arm of 2 at x = 10
    // runs from 8 to 12.
    SInt16 x = FixRound(h), y = FixRound(v);
    Pattern black;
    PenPat(GetQDGlobalsBlack(&black));
    PenSize(1, 1);
    MoveTo(SInt16(x - arm), y);
    LineTo(SInt16(x + arm), y);
    MoveTo(x, SInt16(y - arm));
    LineTo(x, SInt16(y + arm));
    PenNormal();
}

// Pens for the node walk: the Fixed working list and the integer list.
struct FixedPen {
    void move_to(Fixed h, Fixed v) { FixedMoveTo(h, v); }
    void line_to(Fixed h, Fixed v) { FixedLineTo(h, v); }
    void curve_to(MyFixedPoint end, MyFixedPoint c1, MyFixedPoint c2)
    {
        // FixedCurveTo takes v before h, unlike the move and line calls above, so the order here
        // must not be evened out.
        FixedCurveTo(end.v, end.h, c1.v, c1.h, c2.v, c2.h);
    }
};

struct TrackedPen {
    // Moves and lines go through the tracked calls because curve_to takes its start from
    // gQDCurrentPoint.
    void move_to(SInt16 h, SInt16 v) { TrackedMoveTo(h, v); }
    void line_to(SInt16 h, SInt16 v) { TrackedLineTo(h, v); }
    void curve_to(Point end, Point c1, Point c2) { DrawCubicCurveTo(end, c1, c2); }
};

}

void TrackedMoveTo(SInt16 h, SInt16 v)
{
    MoveTo(h, v);
    // Point stores v first, so the braces reverse the parameter order.
    gQDCurrentPoint = { v, h };
}

void TrackedLineTo(SInt16 h, SInt16 v)
{
    LineTo(h, v);
    gQDCurrentPoint = { v, h };
}

void DrawCubicCurveTo(Point end, Point c1, Point c2)
{
    // The start is copied because TrackedLineTo overwrites gQDCurrentPoint at every step, while
    // each point must be computed from the original start.
    Point p0 = gQDCurrentPoint;
    CubicStepCountFromPoints(p0, c1, c2, end);
    // The count is at least 6 (13 halved), so the division by n is sound. The loop stops short of
    // n and the last line goes to the given end, free of rounding.
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        double t = double(i) / n;
        TrackedLineTo(to_short(bernstein(p0.h, c1.h, c2.h, end.h, t)), to_short(bernstein(p0.v, c1.v, c2.v, end.v, t)));
    }
    TrackedLineTo(end.h, end.v);
}

void DrawCubicCurve(Point start, Point end, Point c1, Point c2)
{
    TrackedMoveTo(start.h, start.v);
    DrawCubicCurveTo(end, c1, c2);
}

void DrawCubicCurveFixedMath(Point start, Point end, Point c1, Point c2)
{
    TrackedMoveTo(start.h, start.v);
    CubicStepCountFromPoints(start, c1, c2, end);
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        // FixRatio takes 16-bit integers, hence the clamps. The longest polygon of 16-bit points
        // has three sides of about 92680 units, or 4357 steps, so the ratio is not distorted. Step
        // 1 of 16 gives 4096, which is 1/16 in Fixed.
        Fixed t = FixRatio(SInt16(std::min(i, 32767)), SInt16(std::min(n, 32767)));
        Fixed h = fixed_bernstein(Long2Fix(start.h), Long2Fix(c1.h), Long2Fix(c2.h), Long2Fix(end.h), t);
        Fixed v = fixed_bernstein(Long2Fix(start.v), Long2Fix(c1.v), Long2Fix(c2.v), Long2Fix(end.v), t);
        TrackedLineTo(FixRound(h), FixRound(v));
    }
    TrackedLineTo(end.h, end.v);
}

void DrawCubicFixedSteps(Point start, Point end, Point c1, Point c2)
{
    gCubicStepCount = 16;
    TrackedMoveTo(start.h, start.v);
    for (int i = 1; i < 16; ++i) {
        double t = i / 16.0;
        TrackedLineTo(to_short(bernstein(start.h, c1.h, c2.h, end.h, t)), to_short(bernstein(start.v, c1.v, c2.v, end.v, t)));
        // A zero-length line paints at the pen without moving it, so gQDCurrentPoint stays
        // correct.
        Line(0, 0);
    }
    TrackedLineTo(end.h, end.v);
}

void DrawCubicBezierQD(Point p0, Point p3, Point c1, Point c2)
{
    // Plain MoveTo and LineTo leave gQDCurrentPoint and gCubicStepCount untouched, so this can be
    // drawn without disturbing a tracked path.
    MoveTo(p0.h, p0.v);
    for (int i = 1; i < 16; ++i) {
        double t = i / 16.0;
        LineTo(to_short(bernstein(p0.h, c1.h, c2.h, p3.h, t)), to_short(bernstein(p0.v, c1.v, c2.v, p3.v, t)));
    }
    LineTo(p3.h, p3.v);
}

void DrawQDOutlineList()
{
    lv::walk_segments<lv::IntegerNodeList>(TrackedPen {});
}

void FixedMoveTo(Fixed h, Fixed v)
{
    // The record keeps the unrounded position and only the drawing is rounded, so errors do not
    // build up: a move to 10.4 draws at 10, but the next curve starts from 10.4.
    gPathCurrentPoint = { v, h };
    MoveTo(FixRound(h), FixRound(v));
}

void FixedLineTo(Fixed h, Fixed v)
{
    gPathCurrentPoint = { v, h };
    LineTo(FixRound(h), FixRound(v));
}

void FixedCurveTo(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h)
{
    MyFixedPoint p0 = gPathCurrentPoint;
    // This count ignores gFastCurveDrawing, so these curves keep full detail when the integer ones
    // are halved. The intermediate LineTo calls leave gPathCurrentPoint alone; it jumps straight
    // to the end point.
    CubicStepCountFromControls(p0.v, p0.h, c1v, c1h, c2v, c2h, endV, endH);
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        Fixed t = FixRatio(SInt16(std::min(i, 32767)), SInt16(std::min(n, 32767)));
        LineTo(FixRound(fixed_bernstein(p0.h, c1h, c2h, endH, t)), FixRound(fixed_bernstein(p0.v, c1v, c2v, endV, t)));
    }
    gPathCurrentPoint = { endV, endH };
    LineTo(FixRound(endH), FixRound(endV));
}

void FramePathNodeList()
{
    lv::walk_segments<lv::FixedNodeList>(FixedPen {});
}

void FramePathNodeRange(SInt32 first, SInt32 last)
{
    lv::walk_segments<lv::FixedNodeList>(FixedPen {}, first, last);
}

void DrawPathNodeMarkers()
{
    // A negative index ends the list. Both kinds of control point fall to the default cyan, and
    // curve ends get the longer arm.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        switch (n->kind) {
        case kPathMove:
            ForeColor(greenColor);
            break;
        case kPathLine:
            ForeColor(yellowColor);
            break;
        case kPathClose:
            ForeColor(blackColor);
            break;
        case kPathCurveEnd:
            ForeColor(redColor);
            break;
        default:
            ForeColor(cyanColor);
            break;
        }
        cross_at(n->h, n->v, n->kind == kPathCurveEnd ? 3 : 2);
    }
    ForeColor(blackColor);
}

void DrawPathNodeMarkersWithHandles()
{
    DrawPathNodeMarkers();
    ForeColor(cyanColor);
    // Holds the last node that was not a control point. For move, control 1, control 2, curve end,
    // one handle joins the move to control 1 and the other joins control 2 to the curve end, which
    // then becomes the anchor for the next curve.
    MyFixedPoint anchor {};
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (n->kind == kPathControl1) {
            MoveTo(FixRound(anchor.h), FixRound(anchor.v));
            LineTo(FixRound(n->h), FixRound(n->v));
        } else if (n->kind == kPathControl2) {
            const PathNode* end = GetPathNode(PathNodeNext(i));
            if (end) {
                MoveTo(FixRound(n->h), FixRound(n->v));
                LineTo(FixRound(end->h), FixRound(end->v));
            }
        } else {
            anchor = { n->v, n->h };
        }
    }
    ForeColor(blackColor);
}

// ---- Variants kept with the drawing calls ------------------------------------------------

void DrawFixedCubicCurve(Fixed startV, Fixed startH, Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v,
    Fixed c2h)
{
    FixedMoveTo(startH, startV);
    FixedCurveTo(endV, endH, c1v, c1h, c2v, c2h);
}

void FixedCurveToWithMove(Fixed startV, Fixed startH, Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v,
    Fixed c2h)
{
    DrawFixedCubicCurve(startV, startH, endV, endH, c1v, c1h, c2v, c2h);
    Line(0, 0);
}

void FixedStraightCurveTo(Fixed h, Fixed v)
{
    MyFixedPoint a, b;
    FixedControlPointsAlongSegment(gPathCurrentPoint, { v, h }, &a, &b);
    FixedCurveTo(v, h, a.v, a.h, b.v, b.h);
}

void DrawStraightCubicTo(Point end)
{
    Point a, b;
    ControlPointsAlongSegment(gQDCurrentPoint, end, &a, &b);
    DrawCubicCurveTo(end, a, b);
}

void DrawCubicCurveFixed(Point start, Point end, Point c1, Point c2)
{
    DrawCubicCurveFixedMath(start, end, c1, c2);
}

// ---- Developer checks --------------------------------------------------------------------

namespace {

struct SampleCubic {
    // Initialisers give v first: { 200, 20 } lies 20 across and 200 down.
    Point start, c1, c2, end;
};

// A plain arch, an S-curve and a loop, in port coordinates.
constexpr SampleCubic kSampleCubics[] = {
    { { 200, 20 }, { 40, 60 }, { 40, 160 }, { 200, 200 } },
    { { 300, 20 }, { 220, 120 }, { 380, 120 }, { 300, 220 } },
    { { 460, 20 }, { 320, 300 }, { 320, 0 }, { 460, 280 } },
};

void mark(Point p, short color, SInt16 arm)
{
    ForeColor(color);
    cross_at(Long2Fix(p.h), Long2Fix(p.v), arm);
}

}

void TestDrawSampleCubics()
{
    for (const SampleCubic& c : kSampleCubics) {
        ForeColor(blackColor);
        DrawCubicCurve(c.start, c.end, c.c1, c.c2);
        mark(c.c1, cyanColor, 2);
        mark(c.c2, cyanColor, 2);
        // Read straight after drawing, so the red marks fall at the t values the curve used; mark
        // does not change it. The arch has sides of 164, 100 and 164, so 428 >> 6 plus 13 makes 19
        // steps and 20 marks, or 9 steps when halved.
        int n = gCubicStepCount;
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n;
            mark({ to_short(bernstein(c.start.v, c.c1.v, c.c2.v, c.end.v, t)),
                     to_short(bernstein(c.start.h, c.c1.h, c.c2.h, c.end.h, t)) },
                redColor, 1);
        }
    }
    ForeColor(blackColor);
}

SInt32 TestNearestPointTracking()
{
    const SampleCubic& c = kSampleCubics[1];
    const double x[4] = { double(c.start.h), double(c.c1.h), double(c.c2.h), double(c.end.h) };
    const double y[4] = { double(c.start.v), double(c.c1.v), double(c.c2.v), double(c.end.v) };
    SInt32 positions = 0;
    if (!StillDown())
        return 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    for (;;) {
        Point mouse;
        MouseTrackingResult result = 0;
        if (TrackMouseLocationWithOptions(port, 0, 5.0, &mouse, nullptr, &result) != noErr)
            break;
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled
            || result == kMouseTrackingTimedOut)
            break;
        double lx[4], ly[4], rx[4], ry[4];
        if (SplitCubicAtNearestPoint(x, y, lx, ly, rx, ry, mouse.h, mouse.v)) {
            ForeColor(blackColor);
            // The split arrays keep h in x and v in y, so each Point takes its y value first. The
            // left half ends at the split point, which is where the red mark goes.
            DrawCubicCurve({ to_short(ly[0]), to_short(lx[0]) }, { to_short(ly[3]), to_short(lx[3]) },
                { to_short(ly[1]), to_short(lx[1]) }, { to_short(ly[2]), to_short(lx[2]) });
            DrawCubicCurve({ to_short(ry[0]), to_short(rx[0]) }, { to_short(ry[3]), to_short(rx[3]) },
                { to_short(ry[1]), to_short(rx[1]) }, { to_short(ry[2]), to_short(rx[2]) });
            mark({ to_short(ly[3]), to_short(lx[3]) }, redColor, 3);
        }
        ++positions;
    }
    ForeColor(blackColor);
    return positions;
}
