/*
 * Moves, converts and reshapes shape envelopes held as integer points (DistortionRec) or Fixed
 * points (DistortionRecF), with templates carrying the logic both share. A circle record is
 * described by arc parameters and bounds; conversion builds an inner and an outer arc, each of two
 * cubics, writes them over the edge points and clears the circle flag. Edge moves obey the global
 * link, mirror and control-points-only settings, so moving a whole shape suspends the first two.
 * Other routines straighten or smooth edges, set the character warp globals, and do small
 * rectangle and curve arithmetic.
 */
#include "model/ShapeOperations.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "paths/PathServices.h"
#include "platform/core/SafeMath.h"
#include "foundation/ToolSelection.h"

#include <cmath>

// Set by each circle conversion: 1 if the arc's extent was 360 degrees or more, else 0.
UInt8 gCircleWasFullCircle;
UInt8 gCharWarpMode;
UInt8 gCharWarpOption;
DistortionRec* gCurIntegerWarpRec;
UInt8 gIntegerWarpCharacters;
UInt8 gIntegerWarpPrecise;

namespace {

// Adds as unsigned so that overflow wraps; signed overflow would be undefined.
Fixed wadd(Fixed a, Fixed b) { return Fixed(UInt32(a) + UInt32(b)); }
Fixed wsub(Fixed a, Fixed b) { return Fixed(UInt32(a) - UInt32(b)); }
// Keeps the low 16 bits, so 32767 plus 1 wraps to -32768.
SInt16 add16(SInt16 a, SInt32 b) { return SInt16(UInt16(UInt32(SInt32(a) + b) & 0xFFFF)); }

void move(Point& p, SInt16 dh, SInt16 dv)
{
    p.h = add16(p.h, dh);
    p.v = add16(p.v, dv);
}

void move(MyFixedPoint& p, Fixed dh, Fixed dv)
{
    p.h = wadd(p.h, dh);
    p.v = wadd(p.v, dv);
}

SInt16 negate(SInt16 d) { return SInt16(-SInt32(d)); }
Fixed negate(Fixed d) { return lv::fixed_product(d, -65536); }

// The shared body of both forms of the edge offset.
template<typename Rec, typename Coord>
void offset_edges(Rec* r, Coord dh, Coord dv, Boolean topEdge)
{
    // Link moves both edges alike; mirror moves both with opposite vertical steps and wins if both
    // are set. With neither, one edge moves.
    bool link = gLinkTopAndBot, mirror = gMirrorTopAndBot, ends = !gControlPointsOnly;
    // dv belongs to the edge topEdge names. With mirror on, topEdge false and dv 5, topDv is -5
    // and botDv turns back to 5.
    Coord topDv = (mirror && !topEdge) ? negate(dv) : dv;
    if (link || mirror || topEdge) {
        if (ends) {
            move(r->topPt1, dh, topDv);
            move(r->topPt2, dh, topDv);
        }
        move(r->topCtlPt1, dh, topDv);
        move(r->topCtlPt2, dh, topDv);
        if (r->doubleBeziers()) {
            if (ends)
                move(r->topPt2_B, dh, topDv);
            move(r->topCtlPt1_B, dh, topDv);
            move(r->topCtlPt2_B, dh, topDv);
        }
    }
    Coord botDv = mirror ? negate(topDv) : topDv;
    if (!link && !mirror && topEdge)
        return;
    if (ends) {
        move(r->botPt1, dh, botDv);
        move(r->botPt2, dh, botDv);
    }
    move(r->botCtlPt1, dh, botDv);
    move(r->botCtlPt2, dh, botDv);
    if (r->doubleBeziers()) {
        if (ends)
            move(r->botPt2_B, dh, botDv);
        move(r->botCtlPt1_B, dh, botDv);
        move(r->botCtlPt2_B, dh, botDv);
    }
}

// Runs fn with the link and mirror settings cleared, then puts them back.
template<typename Fn>
void with_links_cleared(Fn&& fn)
{
    // gControlPointsOnly is not among the saved flags and still applies inside fn.
    UInt8 saved[4] = { gLinkTopAndBot, gMirrorTopAndBot, gMirrorLeftAndRight, gLinkLeftAndRight };
    gLinkTopAndBot = gMirrorTopAndBot = gMirrorLeftAndRight = gLinkLeftAndRight = 0;
    fn();
    gLinkTopAndBot = saved[0];
    gMirrorTopAndBot = saved[1];
    gMirrorLeftAndRight = saved[2];
    gLinkLeftAndRight = saved[3];
}

// Angle 0 is the middle of the top side.
MyFixedPoint point_on_circle(const MyFixedRect& r, Fixed degrees)
{
    MyFixedPoint center;
    GetFixedRectCenter(&center, &r);
    MyFixedPoint p { r.top, center.h };
    RotateFixedPointAboutCenter(&p, center.v, center.h, degrees);
    return p;
}

// Two cubics joined at pm: p0, c1a, c2a, pm, then pm, c1b, c2b, p1.
struct ArcPoints {
    MyFixedPoint p0, pm, p1;
    MyFixedPoint c1a, c2a, c1b, c2b;
};

// a is the start angle and w the sweep, in Fixed degrees. End points get their radius from the
// height of r and controls from its width, so r should be square.
ArcPoints arc_on(const MyFixedRect& r, Fixed a, Fixed w, bool full, bool snap)
{
    ArcPoints arc;
    arc.p0 = point_on_circle(r, a);
    arc.pm = point_on_circle(r, wadd(a, w >> 1));
    arc.p1 = point_on_circle(r, wadd(a, w));
    // Ends that should meet may differ slightly after rotation, and rounding could part them:
    // 10.495 and 10.505 become 10 and 11.
    if (snap) {
        const Fixed close = X2Fix(0.02);
        if (std::abs(SInt64(arc.p0.v) - arc.p1.v) < close)
            arc.p0.v = arc.p1.v;
        if (std::abs(SInt64(arc.p0.h) - arc.p1.h) < close)
            arc.p0.h = arc.p1.h;
    }
    MyFixedPoint q1 {}, q2 {};
    // With a 0 and w 360 the quarter points fall at 90 and 270 degrees, the middle of each half.
    if (full) {
        q1 = point_on_circle(r, wadd(a, w >> 2));
        q2 = point_on_circle(r, wsub(wadd(a, w), w >> 2));
    }
    MyFixedPoint center;
    GetFixedRectCenter(&center, &r);
    double radius = (Fix2X(r.right) - Fix2X(r.left)) / 2.0;
    BuildArcBeziers(arc.p0, arc.pm, arc.p1, center, radius, full, q1, q2, &arc.c1a, &arc.c2a, &arc.c1b, &arc.c2b);
    return arc;
}

// Writes an arc into one edge of the record, forwards (P0 → P1) or backwards.
template<typename Rec, typename Store>
void store_edge(Rec& rec, bool top, bool forwards, const ArcPoints& a, Store&& store)
{
    auto& pt1 = top ? rec.topPt1 : rec.botPt1;
    auto& ctl1 = top ? rec.topCtlPt1 : rec.botCtlPt1;
    auto& ctl2 = top ? rec.topCtlPt2 : rec.botCtlPt2;
    auto& pt2 = top ? rec.topPt2 : rec.botPt2;
    auto& ctl1B = top ? rec.topCtlPt1_B : rec.botCtlPt1_B;
    auto& ctl2B = top ? rec.topCtlPt2_B : rec.botCtlPt2_B;
    auto& pt2B = top ? rec.topPt2_B : rec.botPt2_B;
    if (forwards) {
        store(pt1, a.p0);
        store(ctl1, a.c1a);
        store(ctl2, a.c2a);
        store(pt2, a.pm);
        store(ctl1B, a.c1b);
        store(ctl2B, a.c2b);
        store(pt2B, a.p1);
    } else {
        // Reversing a cubic swaps its controls as well as its ends; pm stays the joint.
        store(pt1, a.p1);
        store(ctl1, a.c2b);
        store(ctl2, a.c1b);
        store(pt2, a.pm);
        store(ctl1B, a.c2a);
        store(ctl2B, a.c1a);
        store(pt2B, a.p0);
    }
}

// Clearing IsCircleRec makes a second conversion do nothing. buildFromTop is wiped too, so callers
// read it first.
template<typename Rec>
void mark_converted(Rec& r)
{
    r.buildFromTop = 0;
    r.IsCircleRec = 0;
    r.distortChars = 1;
    r.set_doubleBeziers(1);
    r.set_smoothCurveJoins(1);
    r.set_parallelCharacters(0);
    r.set_squareShapeSides(0);
    r.set_curveStraightLines(1);
    r.curveTop = 1;
    r.curveBottom = 1;
}

MyFixedRect inset_fixed(const MyFixedRect& r, Fixed by)
{
    return { wadd(r.top, by), wadd(r.left, by), wsub(r.bottom, by), wsub(r.right, by) };
}

// Sums in 32 bits to avoid overflow, then rounds down: 3 and 4 give 3, -3 and -4 give -4.
Point halfway(Point a, Point b) { return { SInt16((SInt32(a.v) + b.v) >> 1), SInt16((SInt32(a.h) + b.h) >> 1) }; }

}

void OffsetDistortionEdges(DistortionRec* r, SInt16 dh, SInt16 dv, Boolean topEdge)
{
    offset_edges(r, dh, dv, topEdge);
}

void OffsetFixedShapeEdges(DistortionRecF* r, Fixed dh, Fixed dv, Boolean topEdge)
{
    offset_edges(r, dh, dv, topEdge);
}

void OffsetDistortion(DistortionRec* r, SInt16 dh, SInt16 dv)
{
    // A circle record keeps angles and thickness in its point fields, so only its bounds may be
    // shifted.
    if (!r->IsCircleRec) {
        // Each call moves one edge while the links are off. With link on, both edges would move
        // twice; with mirror on, the vertical steps would cancel.
        with_links_cleared([&] {
            OffsetDistortionEdges(r, dh, dv, true);
            OffsetDistortionEdges(r, dh, dv, false);
        });
    }
    r->boundsR.top = add16(r->boundsR.top, dv);
    r->boundsR.bottom = add16(r->boundsR.bottom, dv);
    r->boundsR.left = add16(r->boundsR.left, dh);
    r->boundsR.right = add16(r->boundsR.right, dh);
}

void OffsetFixedShape(DistortionRecF* r, Fixed dh, Fixed dv)
{
    if (!r->IsCircleRec) {
        with_links_cleared([&] {
            OffsetFixedShapeEdges(r, dh, dv, true);
            OffsetFixedShapeEdges(r, dh, dv, false);
        });
    }
    r->boundsF.top = wadd(r->boundsF.top, dv);
    r->boundsF.bottom = wadd(r->boundsF.bottom, dv);
    r->boundsF.left = wadd(r->boundsF.left, dh);
    r->boundsF.right = wadd(r->boundsF.right, dh);
}

// apex is where the end tangents meet. h equals the cosine of half the sweep, which makes k 4/3
// tan(sweep / 4) times the radius. A quarter circle of radius 100 gives h about 0.707 and k about
// 55.2, the distance of each control from its end towards the apex.
Boolean ArcBezierControls(const double p0[2], const double apex[2], const double p1[2], double radius, double c1[2],
    double c2[2])
{
    auto unit = [](double x, double y, double out[2]) {
        double len = std::sqrt(x * x + y * y);
        out[0] = len ? x / len : x;
        out[1] = len ? y / len : y;
    };
    double u[2], v[2];
    unit(p0[0] - apex[0], p0[1] - apex[1], u);
    unit(p1[0] - apex[0], p1[1] - apex[1], v);
    double h = std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1])) / 2.0;
    // No turn, as when both ends coincide. c1 and c2 stay unwritten, so callers must check the
    // result.
    if (h == 0)
        return false;
    double k = std::sqrt((1.0 - h) / (1.0 + h)) * 4.0 / 3.0 * radius;
    c1[0] = p0[0] - k * u[0];
    c1[1] = p0[1] - k * u[1];
    c2[0] = p1[0] - k * v[0];
    c2[1] = p1[1] - k * v[1];
    return true;
}

void BuildArcBeziers(MyFixedPoint p0, MyFixedPoint pm, MyFixedPoint p1, MyFixedPoint center, double radius,
    Boolean fullCircle, MyFixedPoint quarter1, MyFixedPoint quarter2, MyFixedPoint* c1a, MyFixedPoint* c2a,
    MyFixedPoint* c1b, MyFixedPoint* c2b)
{
    // Points as (h, v) doubles.
    auto hv = [](MyFixedPoint p, double out[2]) {
        out[0] = Fix2X(p.h);
        out[1] = Fix2X(p.v);
    };
    auto apex_of = [&](MyFixedPoint a, MyFixedPoint b, MyFixedPoint quarter, double out[2]) {
        if (fullCircle) {
            // The tangents of a half circle are parallel: a far point on the line through the
            // centre and the half's quarter point puts the controls about 4/3 r from the ends.
            double dx = Fix2X(quarter.h) - Fix2X(center.h), dy = Fix2X(quarter.v) - Fix2X(center.v);
            out[0] = Fix2X(center.h);
            out[1] = Fix2X(center.v);
            DoublePointAlongVector(&out[0], &out[1], center.v, center.h, 50000.0, dx, dy);
            return true;
        }
        MyFixedPoint ta1, ta2, tb1, tb2;
        // The tangent at an end is perpendicular to its radius.
        PerpendicularFixedPoints(&ta1, &ta2, center, a, a);
        PerpendicularFixedPoints(&tb1, &tb2, center, b, b);
        double w, u;
        if (!IntersectFixedLinesAsDoubles(&w, &u, ta1.v, ta1.h, ta2.v, ta2.h, tb1.v, tb1.h, tb2.v, tb2.h))
            return false;
        out[0] = w;
        out[1] = u;
        return true;
    };
    auto controls = [&](MyFixedPoint a, MyFixedPoint b, MyFixedPoint quarter, MyFixedPoint* ca, MyFixedPoint* cb) {
        double pa[2], pb[2], apex[2], c1[2], c2[2];
        hv(a, pa);
        hv(b, pb);
        // A degenerate arc (no apex, or no turn) keeps its controls on its ends.
        if (!apex_of(a, b, quarter, apex) || !ArcBezierControls(pa, apex, pb, radius, c1, c2)) {
            *ca = a;
            *cb = b;
            return;
        }
        *ca = { X2Fix(c1[1]), X2Fix(c1[0]) };
        *cb = { X2Fix(c2[1]), X2Fix(c2[0]) };
    };
    // Fitting each half separately keeps a cubic to 180 degrees at most for sweeps up to a full
    // turn.
    controls(p0, pm, quarter1, c1a, c2a);
    controls(pm, p1, quarter2, c1b, c2b);
}

// In a circle record topPt1.v is the start angle, topPt1.h the sweep and topPt2.v the band
// thickness in 20000ths of the width.
void CircleDistortionToBeziers(DistortionRec* r)
{
    if (!r->IsCircleRec)
        return;
    MyFixedRect B;
    RectToFixedRect(&r->boundsR, &B);
    SInt32 width = SInt32(r->boundsR.right) - r->boundsR.left;
    // Width 200 and thickness 5000 give a band of 50, so the radius is 100 outside and 50 inside.
    // Fractions are dropped.
    Fixed band = Long2Fix(long(lv::safe_div(SInt64(width) * r->topPt2.v, SInt64(20000))));
    // The parameters must be read before the stores below overwrite topPt1 and topPt2.
    Fixed a = Long2Fix(r->topPt1.v), w = Long2Fix(r->topPt1.h);
    bool fromTop = r->buildFromTop != 0;
    bool full = r->topPt1.h >= 360;
    gCircleWasFullCircle = full ? 1 : 0;
    mark_converted(*r);
    r->set_wasCirclePanel(1);
    ArcPoints inner = arc_on(inset_fixed(B, band), a, w, full, true);
    ArcPoints outer = arc_on(B, a, w, full, true);
    auto store = [](Point& p, MyFixedPoint f) { FixedToPointRounded(f.v, f.h, &p); };
    // With buildFromTop the outer arc becomes the top edge and both arcs run forwards; otherwise
    // it becomes the bottom and both run backwards. Sharing a direction keeps the edges' first
    // points paired.
    store_edge(*r, !fromTop, fromTop, inner, store);
    store_edge(*r, fromTop, fromTop, outer, store);
}

// Unlike the integer form, this keeps the band's fraction, does not snap the ends and leaves
// wasCirclePanel alone.
void CircleShapeToBeziers(DistortionRecF* r)
{
    if (!r->IsCircleRec)
        return;
    MyFixedRect B = r->boundsF;
    Fixed band = lv::fixed_product(wsub(B.right, B.left), FixRatio(r->arcThickness, 20000));
    Fixed a = Long2Fix(r->arcStartAngle), w = Long2Fix(r->arcExtent);
    bool fromTop = r->buildFromTop != 0;
    bool full = r->arcExtent >= 360;
    gCircleWasFullCircle = full ? 1 : 0;
    mark_converted(*r);
    ArcPoints inner = arc_on(inset_fixed(B, band), a, w, full, false);
    ArcPoints outer = arc_on(B, a, w, full, false);
    auto store = [](MyFixedPoint& p, MyFixedPoint f) { p = f; };
    store_edge(*r, !fromTop, fromTop, inner, store);
    store_edge(*r, fromTop, fromTop, outer, store);
}

// The width must be above zero, but vertical order is not tested, so a box of zero height passes.
Boolean IsRectangularDistortion(const DistortionRec* r)
{
    if (r->curveTop || r->curveBottom)
        return false;
    return r->botPt1.h == r->topPt1.h && r->botPt2.h == r->topPt2.h && r->topPt1.v == r->topPt2.v
        && r->botPt1.v == r->botPt2.v && r->botPt1.h < r->botPt2.h;
}

void ResetEdgeControlPoints(DistortionRec* r, Boolean top, Boolean bottom)
{
    auto straighten = [r](Point& p1, Point& c1, Point& c2, Point& p2, Point& c1B, Point& c2B, Point& p2B) {
        if (r->doubleBeziers()) {
            // The joint is centred first because the controls of both halves are laid out from it.
            p2 = halfway(p1, p2B);
            ControlPointsAlongSegment(p1, p2, &c1, &c2);
            ControlPointsAlongSegment(p2, p2B, &c1B, &c2B);
        } else {
            ControlPointsAlongSegment(p1, p2, &c1, &c2);
        }
    };
    if (top)
        straighten(r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2, r->topCtlPt1_B, r->topCtlPt2_B, r->topPt2_B);
    if (bottom)
        straighten(r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2, r->botCtlPt1_B, r->botCtlPt2_B, r->botPt2_B);
}

// A joint midway between its neighbouring controls lies in line with them, up to rounding, so the
// edge does not kink there. The controls stay put.
void SmoothDoubleJoints(DistortionRec* r)
{
    if (!r->doubleBeziers())
        return;
    r->topPt2 = halfway(r->topCtlPt2, r->topCtlPt1_B);
    r->botPt2 = halfway(r->botCtlPt2, r->botCtlPt1_B);
    r->set_smoothCurveJoins(1);
}

void ClearSmoothJoins(DistortionRec* r) { r->set_smoothCurveJoins(0); }

// Warping needs a curved edge, gCurveStraightLines, distortChars and a record that is not a
// circle. Mode 1 then turns it off, mode 2 takes gCharWarpOption, and other modes turn it on. The
// record is kept by pointer, so it must outlive its use.
void SetCharWarpFlagsForRec(DistortionRec* r)
{
    gCurIntegerWarpRec = r;
    UInt8 warp = 0;
    if ((r->curveTop || r->curveBottom) && gCurveStraightLines && !r->IsCircleRec && r->distortChars)
        warp = gCharWarpMode == 1 ? 0 : (gCharWarpMode == 2 ? gCharWarpOption : 1);
    gIntegerWarpCharacters = warp;
    gIntegerWarpPrecise = warp ? gPrecisionMapping : 0;
}

void FixedRectToRectMin(const MyFixedRect* fr, Rect* r, Boolean minimum)
{
    FixedRectToRect(fr, r);
    if (!minimum)
        return;
    // An empty or inverted side becomes one unit long: left 10 and right 10 give right 11.
    if (r->right <= r->left)
        r->right = add16(r->left, 1);
    if (r->bottom <= r->top)
        r->bottom = add16(r->top, 1);
}

void CircumscribeSquareAt(Rect* r, Point center)
{
    // Only the width counts; the old height is ignored. A width of 100 gives a side of 141.
    SInt32 side = lv::saturating_trunc<SInt32>((SInt32(r->right) - r->left) * 1.414214 + 0.5);
    r->right = add16(r->left, side);
    r->bottom = add16(r->top, side);
    CenterRectOnPoint(r, center);
}

void ThirdPointsOfSegment(Point a, Point b, Point* nearA, Point* nearB)
{
    InterpolatePoint(a, b, nearA, 3333, 10000);
    // Measured from b with the same fraction, so the two points are placed symmetrically.
    InterpolatePoint(b, a, nearB, 3333, 10000);
}

// De Casteljau's construction at one half. On one axis, 0, 0, 100, 100 gives a 0, b 50, c 100, d
// 25, e 75 and m 50. Both pieces share m, so they meet exactly.
void SplitCubicAtMidpoint(Point p0, Point c1, Point c2, Point p1, Point* l0, Point* l1, Point* l2, Point* l3,
    Point* r0, Point* r1, Point* r2, Point* r3)
{
    Point a = halfway(p0, c1), b = halfway(c1, c2), c = halfway(c2, p1);
    Point d = halfway(a, b), e = halfway(b, c), m = halfway(d, e);
    *l0 = p0;
    *l1 = a;
    *l2 = d;
    *l3 = m;
    *r0 = m;
    *r1 = e;
    *r2 = c;
    *r3 = p1;
}

// Each control moves to twice its distance from its own end: p 10 and c 14 give 18. The ends are
// unchanged.
void ReflectControlPoints(Point p, Point c, Point d, Point q, Point* outP, Point* outC, Point* outD, Point* outQ)
{
    *outP = p;
    *outQ = q;
    *outC = { SInt16(2 * c.v - p.v), SInt16(2 * c.h - p.h) };
    *outD = { SInt16(2 * d.v - q.v), SInt16(2 * d.h - q.h) };
}
