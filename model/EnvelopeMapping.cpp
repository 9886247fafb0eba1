/*
 * Maps outline points from an upright frame into an envelope: a point becomes a fraction across
 * and a fraction down, the first picks a place on the top and bottom edges and the second blends
 * between them. Curved edges are read from global sample tables, which must be filled for the same
 * envelope beforehand. One walk template serves both the Fixed and the integer outline lists.
 * Quads on circle records take another path, built from angles, radius and band depth. The outline
 * calls rewrite the shared lists in place, so mapping a list twice distorts it twice.
 */
#include "model/EnvelopeMapping.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "model/ShapeConversions.h"
#include "paths/PathServices.h"
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr Fixed kSaturatedHigh = 0x7FFFFFFF;
constexpr Fixed kSaturatedLow = Fixed(0x80000000u);

// Sums and differences are formed in 64 bits and pinned here, so an overflow stops at the limit
// instead of changing sign: 0x7FFFFFFF plus 1 stays 0x7FFFFFFF.
Fixed clamp_fixed(SInt64 x)
{
    if (x > INT32_MAX)
        return kSaturatedHigh;
    if (x < INT32_MIN)
        return kSaturatedLow;
    return Fixed(x);
}

Fixed add(Fixed a, Fixed b) { return clamp_fixed(SInt64(a) + b); }

// How far `at` lies from `from` toward `to`, as a Fixed fraction of the whole extent.
// Both differences are taken in 64 bits: a stored path may span the whole Fixed range,
// and its fractions must come out right, not wrapped.
Fixed fraction_along(Fixed at, Fixed from, Fixed to)
{
    // A frame from 10 to 50 and a point at 30 give 20 / 40 * 65536 = 32768, one half. Points
    // outside the frame give fractions below 0 or above 65536, which are not cut back to the
    // frame.
    return lv::saturating_trunc<SInt32>(double(SInt64(at) - from) / double(SInt64(to) - from) * 65536.0);
}
Fixed sub(Fixed a, Fixed b) { return clamp_fixed(SInt64(a) - b); }

// With doubleBeziers set, a straight edge is drawn to the _B point instead of topPt2.
const MyFixedPoint& top_far(const DistortionRecF* s) { return s->doubleBeziers() ? s->topPt2_B : s->topPt2; }
const MyFixedPoint& bot_far(const DistortionRecF* s) { return s->doubleBeziers() ? s->botPt2_B : s->botPt2; }

void straight_top(const DistortionRecF* s, Fixed th, MyFixedPoint* out)
{
    InterpolateFixedPoint(s->topPt1.v, s->topPt1.h, top_far(s).v, top_far(s).h, out, th);
}

void straight_bottom(const DistortionRecF* s, Fixed th, MyFixedPoint* out)
{
    InterpolateFixedPoint(s->botPt1.v, s->botPt1.h, bot_far(s).v, bot_far(s).h, out, th);
}

// The point at horizontal fraction th along both edges and vertical fraction tv between.
void map_at_fractions(MyFixedPoint* p, Fixed th, Fixed tv, const DistortionRecF* s)
{
    // The tables are global and carry no link to s, so they must hold the samples of this very
    // envelope when a curve flag is set. A straight edge needs no table and is interpolated from
    // its corners.
    MyFixedPoint top {}, bottom {};
    if (s->curveTop)
        PointAtPolylineFraction(&top, gTopEdgeLengths, gTopEdgePoints, s->topCtlPt1, s->topCtlPt2, th);
    else
        straight_top(s, th, &top);
    if (s->curveBottom)
        PointAtPolylineFraction(&bottom, gBottomEdgeLengths, gBottomEdgePoints, s->botCtlPt1, s->botCtlPt2, th);
    else
        straight_bottom(s, th, &bottom);
    InterpolateFixedPoint(top.v, top.h, bottom.v, bottom.h, p, tv);
}

// Parallel mode at the given fractions.
void map_parallel_at_fractions(MyFixedPoint* p, Fixed th, Fixed tv, const DistortionRecF* s, SInt16 side)
{
    MyFixedPoint t0 {};
    straight_top(s, th, &t0);
    // The direction of the left side, bottom to top. The line through t0 reaches one side length
    // either way: with topPt1.v 0, botPt1.v 100 and t0.v 0, dv is -100 and the line runs from v
    // 100 to v -100. Crossing the curved edges with it, rather than taking equal fractions along
    // them, keeps uprights parallel to the left side.
    Fixed dv = sub(s->topPt1.v, s->botPt1.v), dh = sub(s->topPt1.h, s->botPt1.h);
    Fixed av = sub(t0.v, dv), ah = sub(t0.h, dh), bv = add(t0.v, dv), bh = add(t0.h, dh);
    // top starts as t0 because a straight top edge needs no crossing: t0 already lies on it.
    MyFixedPoint top = t0, bottom {};
    if (s->curveTop)
        IntersectEdgeWithLine(&top, gTopEdgePoints, av, ah, bv, bh, side);
    if (s->curveBottom)
        IntersectEdgeWithLine(&bottom, gBottomEdgePoints, av, ah, bv, bh, side);
    else
        straight_bottom(s, th, &bottom);
    InterpolateFixedPoint(top.v, top.h, bottom.v, bottom.h, p, tv);
}

// Depends on the envelope's corners and not on the point being mapped, so a walk or a quad takes
// it once and hands it to the edge crossings.
SInt16 walk_side(const DistortionRecF* s)
{
    return PointSideOfLineSign(s->topPt2.v, s->topPt2.h, s->topPt1.v, s->topPt1.h, s->botPt1.v, s->botPt1.h);
}

// The two lists as the envelope walks see them: how points are compared and mapped.
struct FixedOutline : lv::FixedNodeList {
    using Frame = const MyFixedRect*;
    using Rec = DistortionRecF;
    // Goes through doubles, so the sum of two large Fixed values cannot overflow.
    static Fixed midpoint(Fixed a, Fixed b) { return X2Fix((Fix2X(a) + Fix2X(b)) * 0.5); }
    static bool straight(const Node* s, const Node* c1, const Node* c2, const Node* e)
    {
        return IsCubicStraight({ s->v, s->h }, { c1->v, c1->h }, { c2->v, c2->h }, { e->v, e->h });
    }
    static SInt16 side(const Rec* s) { return walk_side(s); }
    static void map(Pt* p, Frame r, const Rec* s) { MapScaledPointIntoShape(p, r, s); }
    static void map_parallel(Pt* p, Frame r, const Rec* s, SInt16 side)
    {
        MapScaledPointIntoShapeParallel(p, r, s, side);
    }
};

// Cubics whose control points lie on their chord become lines.
template <class List>
void straighten_flat_curves()
{
    // Runs over storage indexes, not along the links, so nodes can be unlinked during the loop.
    // Flat cubics in a row work too: the first one's end, by then a line, still serves as the next
    // one's start, because the start's kind is not tested.
    for (SInt32 i = 0; i < List::count(); ++i) {
        typename List::Node* end = List::node(i);
        if (!end || end->kind != kPathCurveEnd)
            continue;
        SInt32 c2 = List::prev(i), c1 = List::prev(c2), start = List::prev(c1);
        typename List::Node* n2 = List::node(c2);
        typename List::Node* n1 = List::node(c1);
        typename List::Node* s = List::node(start);
        // Only a well-formed cubic (start, first control, second control, end) is touched.
        if (!n1 || !n2 || !s || n1->kind != kPathControl1 || n2->kind != kPathControl2)
            continue;
        if (!List::straight(s, n1, n2, end))
            continue;
        // The controls stay in their slots, marked as removed, so the indexes held by other nodes
        // remain valid. Start and end are then linked past them in both directions.
        end->kind = kPathLine;
        n1->kind = n2->kind = decltype(end->kind)(kPathNodeRemoved);
        end->prev = PathNodeLink(start);
        s->next = PathNodeLink(i);
    }
}

template <class List>
void walk_outline(typename List::Frame r, const typename List::Rec* s, bool repair)
{
    const bool parallel = s->parallelCharacters();
    // The side matters in parallel mode alone; otherwise 1 is a filler that is not read.
    const SInt16 side = parallel ? List::side(s) : 1;
    auto map = [&](typename List::Node* n) {
        lv::map_node_point<List>(n, [&](typename List::Pt* p) {
            if (parallel)
                List::map_parallel(p, r, s, side);
            else
                List::map(p, r, s);
        });
    };
    // State carried from node to node. Around a join the walk meets a curve's second control, then
    // its end, then the next curve's first control.
    SInt32 impliedEnd = kNoPathNode;
    typename List::Pt secondControl {};
    lv::for_each_node<List>([&](SInt32 i, typename List::Node* n) {
        if (repair && (n->flags & kPathNodeSmooth)) {
            // A flagged end is an implied point, midway between the controls beside it. Mapped on
            // its own it would generally miss the midpoint of the mapped controls and leave a
            // corner, so it is held back until the next flagged first control is known.
            if (n->kind == kPathCurveEnd) {
                impliedEnd = i;
                return;
            }
            if (n->kind == kPathControl2) {
                map(n);
                secondControl = { n->v, n->h };
                return;
            }
            if (n->kind == kPathControl1) {
                map(n);
                // Both controls are mapped by now: with h 10 and h 30 the end gets h 20.
                if (typename List::Node* end = List::node(impliedEnd)) {
                    end->h = List::midpoint(n->h, secondControl.h);
                    end->v = List::midpoint(n->v, secondControl.v);
                    // Each implied point is placed once: a later flagged control point of an
                    // ordinary smooth curve must not move it again.
                    impliedEnd = kNoPathNode;
                }
                return;
            }
        }
        map(n);
    });
    // Comes after the mapping because flatness is judged on the mapped points: the envelope can
    // bend a flat curve or flatten a bent one.
    straighten_flat_curves<List>();
}

Fixed reduce_angle(Fixed angle)
{
    // 1100 goes to 740 and then to 380. The test looks at whole degrees, so 719.5 stays as it is,
    // and negative angles pass unchanged.
    while ((angle >> 16) > 719)
        angle = sub(angle, Long2Fix(360));
    return angle;
}

// Where a circle record's quadrilateral sits: P and Q, the inner and the outer circle at
// the middle angle m; u, the unit vector from the centre c towards P; t, the tangent
// along the arc; d, the depth across it.
struct ArcFrame {
    MyFixedPoint P, Q, u, t;
    Fixed d;
};

ArcFrame arc_frame(MyFixedPoint c, Fixed top, Fixed R, Fixed b, Fixed m, Boolean parallel)
{
    ArcFrame f {};
    // P starts on the inner circle straight above the centre and Q on the outer circle; turning
    // both by m keeps them on one radius.
    f.P = { add(top, b), c.h };
    RotateFixedPointAboutCenter(&f.P, c.v, c.h, m);
    f.Q = { top, c.h };
    RotateFixedPointAboutCenter(&f.Q, c.v, c.h, m);
    // P lies this far from c, so dividing by it gives a vector of length one. At m 0, P - c is
    // (-inner, 0) in v and h, u is (-1, 0) and t is (0, -1): t points left, from a right-hand
    // corner to a left-hand one.
    const Fixed inner = sub(R, b);
    f.u = { lv::fixed_quotient(sub(f.P.v, c.v), inner), lv::fixed_quotient(sub(f.P.h, c.h), inner) };
    f.t = { clamp_fixed(-SInt64(f.u.h)), f.u.v };
    f.d = b;
    if (!parallel) {
        SInt32 den = gTextHeightRatioDenominator ? gTextHeightRatioDenominator : 100;
        // The division comes first and drops its remainder: b 655360 (10.0) with a ratio of 80 to
        // 100 gives 6553 * 80 = 524240, a little under 8.0. A zero denominator counts as 100.
        f.d = clamp_fixed(SInt64(b / den) * gTextHeightRatioNumerator);
    }
    return f;
}

} // namespace

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape)
{
    // Both fractions are taken before the mapping, since p is input and output in one.
    Fixed th = fraction_along(p->h, r.left, r.right);
    Fixed tv = fraction_along(p->v, r.top, r.bottom);
    map_at_fractions(p, th, tv, shape);
}

void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape)
{
    lv::for_each_node<FixedOutline>([&](SInt32, PathNode* n) {
        lv::map_node_point<FixedOutline>(n, [&](MyFixedPoint* p) { MapPointIntoShape(p, r, shape); });
    });
}

void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last)
{
    for (SInt32 i = first; i <= last; ++i) {
        PathNode* n = GetPathNode(i);
        // A missing node ends the range early; the handles below are still mapped.
        if (!n)
            break;
        lv::map_node_point<FixedOutline>(n, [&](MyFixedPoint* p) { MapPointIntoShape(p, r, shape); });
    }
    // The two loose handles are kept outside the nodes, with -1 meaning none. They are mapped
    // whatever the range is, so a second call for another part of the same outline would map a set
    // handle again.
    if (gPathNodeList.inHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.inHandle, r, shape);
    if (gPathNodeList.outHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.outHandle, r, shape);
}

void MapScaledPointIntoShape(MyFixedPoint* p, const MyFixedRect* r, const DistortionRecF* shape)
{
    // The point's coordinates are 256 times the frame's units, hence the shift: 12800 stands for
    // 50 on the frame's scale. The result is in the envelope's own units, without that factor.
    Fixed th = fraction_along(p->h >> 8, r->left, r->right);
    Fixed tv = fraction_along(p->v >> 8, r->top, r->bottom);
    map_at_fractions(p, th, tv, shape);
}

void MapScaledPointIntoShapeParallel(MyFixedPoint* p, const MyFixedRect* r, const DistortionRecF* shape, SInt16 side)
{
    Fixed th = fraction_along(p->h >> 8, r->left, r->right);
    Fixed tv = fraction_along(p->v >> 8, r->top, r->bottom);
    map_parallel_at_fractions(p, th, tv, shape, side);
}

void MapGlyphOutlineIntoShape(const MyFixedRect* r)
{
    if (!gCurWarpRecF)
        return;
    // Either flag selects the walk that derives implied curve ends again from their mapped
    // controls; the plain walk maps those ends like other points.
    if (gWarpCharacters || gWarpPrecise)
        WarpPathNodeListIntoShape(r, gCurWarpRecF);
    else
        MapPathNodeListIntoShapeScaled(r, gCurWarpRecF);
}

void WarpPathNodeListIntoShape(const MyFixedRect* r, const DistortionRecF* shape)
{
    walk_outline<FixedOutline>(r, shape, true);
}

void MapPathNodeListIntoShapeScaled(const MyFixedRect* r, const DistortionRecF* shape)
{
    walk_outline<FixedOutline>(r, shape, false);
}

void StraightenFlatPathCurves() { straighten_flat_curves<FixedOutline>(); }

void GetShapeAngleAtPoint(MyFixedPoint p, const MyFixedRect* r, const DistortionRecF* shape, Fixed* angle,
    Boolean fromTop)
{
    Fixed t = lv::fixed_quotient(sub(p.h, r->left), sub(r->right, r->left));
    // A saturated quotient leaves *angle as the caller set it, so the caller must give it a value
    // first.
    if (t == kSaturatedHigh || t == kSaturatedLow)
        return;
    SInt32 a = shape->arcStartAngle, w = shape->arcExtent;
    // w counts whole degrees and t is Fixed, so the product is already Fixed. Start 180, extent 90
    // and t 0.25 give 202.5 from the top; otherwise the arc is run from its other end, 270 - 22.5
    // = 247.5.
    Fixed turned = clamp_fixed(SInt64(w) * t);
    Fixed result = fromTop ? add(Long2Fix(a), turned) : sub(Long2Fix(a + w), turned);
    *angle = reduce_angle(result);
}

void GetDistortionAngleAtPoint(MyFixedPoint p, const MyFixedRect* r, const DistortionRec* shape, Fixed* angle,
    Boolean fromTop)
{
    Fixed t = lv::fixed_quotient(sub(p.h, r->left), sub(r->right, r->left));
    if (t == kSaturatedLow)
        return;
    // An integer circle record keeps its angles in a corner field: the start in topPt1.v and the
    // extent in topPt1.h, both in whole degrees.
    SInt32 a = shape->topPt1.v, w = shape->topPt1.h;
    Fixed turned = clamp_fixed(SInt64(w) * t);
    Fixed result = fromTop ? add(Long2Fix(a), turned) : sub(Long2Fix(a + w), turned);
    *angle = reduce_angle(result);
}

void GetShapeQuadOfRect(const DistortionRecF* shape, MyFixedRect rect, MyFixedRect ref, MyFixedPoint* topLeft,
    MyFixedPoint* bottomLeft, MyFixedPoint* topRight, MyFixedPoint* bottomRight, Boolean parallel)
{
    if (!shape->IsCircleRec) {
        MyFixedPoint* out[4] = { topLeft, bottomLeft, topRight, bottomRight };
        const MyFixedPoint corners[4] = { { rect.top, rect.left }, { rect.bottom, rect.left },
            { rect.top, rect.right }, { rect.bottom, rect.right } };
        // Parallel mode needs both the caller's wish and the envelope's flag; either one missing
        // gives the plain mapping.
        const bool useParallel = parallel && shape->parallelCharacters();
        const SInt16 side = useParallel ? walk_side(shape) : 1;
        for (int i = 0; i < 4; ++i) {
            MyFixedPoint p = corners[i];
            if (useParallel) {
                Fixed th = fraction_along(p.h, ref.left, ref.right);
                Fixed tv = fraction_along(p.v, ref.top, ref.bottom);
                map_parallel_at_fractions(&p, th, tv, shape, side);
            } else {
                MapPointIntoShape(&p, ref, shape);
            }
            *out[i] = p;
        }
        return;
    }

    // On a circle record the rectangle's left and right become angles. Its top and bottom do not
    // affect the result, as the depth comes from the record.
    MyFixedPoint c {};
    GetFixedRectCenter(&c, &shape->boundsF);
    const Fixed W = sub(shape->boundsF.right, shape->boundsF.left);
    const Fixed R = W >> 1;
    const SInt32 q = shape->arcThickness;
    // Zero is what remains if an angle call returns early.
    Fixed a1 = 0, a2 = 0;
    GetShapeAngleAtPoint({ rect.top, rect.left }, &ref, shape, &a1, gBuildFromTop);
    GetShapeAngleAtPoint({ rect.top, rect.right }, &ref, shape, &a2, gBuildFromTop);
    const Fixed m = reduce_angle(add(a1, sub(a2, a1) / 2));
    // The thickness is in ten-thousandths of the radius: R 200 and q 2500 give b 50. The product
    // is formed in 64 bits before the division because it can exceed a Fixed.
    const Fixed b = clamp_fixed(SInt64(R) * q / 10000);
    // The length of the inner circle's arc between the two angles. W 400 and b 50 leave a diameter
    // of 300, and 90 degrees of it make 300 * pi / 4, about 235.6. The quad's straight base gets
    // this length, half of it on either side of the middle angle.
    const Fixed s = X2Fix(Fix2X(sub(W, clamp_fixed(2 * SInt64(b)))) * 3.141592653589793 * (Fix2X(sub(a2, a1)) / 360.0));
    const Fixed half = s >> 1;

    const ArcFrame f = arc_frame(c, shape->boundsF.top, R, b, m, parallel);
    const MyFixedPoint base = gBuildFromTop ? f.P : f.Q;
    auto times = [](Fixed k, MyFixedPoint v) { return MyFixedPoint { lv::fixed_product(k, v.v), lv::fixed_product(k, v.h) }; };
    const MyFixedPoint halfT = times(half, f.t), fullT = times(s, f.t), depthU = times(f.d, f.u);
    *bottomLeft = { add(base.v, halfT.v), add(base.h, halfT.h) };
    *bottomRight = { sub(bottomLeft->v, fullT.v), sub(bottomLeft->h, fullT.h) };
    // Built from the top, the base touches the inner circle and the depth goes outward along u.
    // Otherwise the base touches the outer circle and the depth goes inward, so the quad's top
    // lies nearer the centre.
    if (gBuildFromTop)
        *topRight = { add(bottomRight->v, depthU.v), add(bottomRight->h, depthU.h) };
    else
        *topRight = { sub(bottomRight->v, depthU.v), sub(bottomRight->h, depthU.h) };
    *topLeft = { add(topRight->v, fullT.v), add(topRight->h, fullT.h) };
}

void MapFixedRectIntoRect(SInt32 result[4], const MyFixedRect* a, const MyFixedRect* b, const Rect* c)
{
    // A frame under one unit high would divide by zero: the divisor becomes 1 instead.
    SInt32 k = Fix2Long(sub(b->bottom, b->top));
    if (k == 0)
        k = 1;
    SInt64 ch = SInt64(c->bottom) - c->top, cw = SInt64(c->right) - c->left;
    // A side is placed by its distance from the same side of b, scaled by c over b: with c from
    // 100 to 200, b 50 high and a's top 10 below b's, the top is 100 + 100 * 10 / 50 = 120. The
    // result's order is top, left, bottom, right.
    result[0] = SInt32(c->top + ch * Fix2Long(sub(a->top, b->top)) / k);
    result[2] = SInt32(c->bottom + ch * Fix2Long(sub(a->bottom, b->bottom)) / k);
    SInt32 w = Fix2Long(sub(b->right, b->left));
    if (w >= 1) {
        result[1] = SInt32(c->left + cw * Fix2Long(sub(a->left, b->left)) / w);
        result[3] = SInt32(c->right + cw * Fix2Long(sub(a->right, b->right)) / w);
    } else {
        // Below one whole unit w cannot serve as the divisor, so the ratio is taken in Fixed: a
        // width of 0.25 and an offset of 0.125 give 0.5, and with cw 100 the side moves by 50.
        Fixed f = lv::fixed_quotient(sub(a->left, b->left), sub(b->right, b->left));
        Fixed g = lv::fixed_quotient(sub(a->right, b->right), sub(b->right, b->left));
        result[1] = SInt32(c->left + Fix2Long(clamp_fixed(cw * f)));
        result[3] = SInt32(c->right + Fix2Long(clamp_fixed(cw * g)));
    }
}

// ---- Integer twins -------------------------------------------------------------------

namespace {

const Point& top_far(const DistortionRec* s) { return s->doubleBeziers() ? s->topPt2_B : s->topPt2; }
const Point& bot_far(const DistortionRec* s) { return s->doubleBeziers() ? s->botPt2_B : s->botPt2; }

// The point at hn/hd along both edges and vn/vd between them.
void map_qd_at_fractions(Point* p, SInt32 hn, SInt32 hd, SInt32 vn, SInt32 vd, const DistortionRec* s)
{
    // Fractions stay as numerator and denominator, so nothing is rounded before the interpolation.
    // The integer edge tables are separate globals from the Fixed ones and must match s in the
    // same way.
    Point top {}, bottom {};
    if (s->curveTop)
        PointAtEdgeFraction(&top, gTopEdgeQDLengths, gTopEdgeQDPoints, s->topCtlPt1, s->topCtlPt2, hn, hd);
    else
        InterpolatePoint(s->topPt1, top_far(s), &top, hn, hd);
    if (s->curveBottom)
        PointAtEdgeFraction(&bottom, gBottomEdgeQDLengths, gBottomEdgeQDPoints, s->botCtlPt1, s->botCtlPt2, hn, hd);
    else
        InterpolatePoint(s->botPt1, bot_far(s), &bottom, hn, hd);
    InterpolatePoint(top, bottom, p, vn, vd);
}

SInt16 qd_walk_side(const DistortionRec* s) { return PointSideOfLine(s->topPt2, s->topPt1, s->botPt1); }

SInt16 clamp16(SInt32 x) { return SInt16(std::clamp<SInt32>(x, INT16_MIN, INT16_MAX)); }

// Lets the integer list use the same walk as the Fixed one. The frame is four 32-bit sides in the
// order top, left, bottom, right.
struct QDOutline : lv::IntegerNodeList {
    using Frame = const SInt32*;
    using Rec = DistortionRec;
    // The sum is taken in 32 bits, and the shift rounds down: 3 and 6 give 4, -3 and -2 give -3.
    static SInt16 midpoint(SInt16 a, SInt16 b) { return SInt16((SInt32(a) + b) >> 1); }
    static bool straight(const Node* s, const Node* c1, const Node* c2, const Node* e)
    {
        return IsQDCubicStraight({ s->v, s->h }, { c1->v, c1->h }, { c2->v, c2->h }, { e->v, e->h });
    }
    static SInt16 side(const Rec* s) { return qd_walk_side(s); }
    static void map(Pt* p, Frame r, const Rec* s) { MapPointIntoDistortionLong(p, r, s); }
    static void map_parallel(Pt* p, Frame r, const Rec* s, SInt16 side)
    {
        MapPointIntoDistortionParallel(p, r, s, side);
    }
};

} // namespace

void StraightenFlatQDCurves() { straighten_flat_curves<QDOutline>(); }

void MapPointIntoDistortion(Point* p, Rect r, const DistortionRec* shape)
{
    // Widened for the Long form, whose 32-bit sides also allow frames larger than a Rect can hold.
    const SInt32 wide[4] = { r.top, r.left, r.bottom, r.right };
    MapPointIntoDistortionLong(p, wide, shape);
}

void MapPointIntoDistortionLong(Point* p, const SInt32 r[4], const DistortionRec* shape)
{
    map_qd_at_fractions(p, p->h - r[1], r[3] - r[1], p->v - r[0], r[2] - r[0], shape);
}

void MapPointIntoDistortionParallel(Point* p, const SInt32 r[4], const DistortionRec* s, SInt16 side)
{
    const SInt32 hn = p->h - r[1], hd = r[3] - r[1];
    Point t0 {};
    InterpolatePoint(s->topPt1, top_far(s), &t0, hn, hd);
    const SInt32 dv = SInt32(s->topPt1.v) - s->botPt1.v, dh = SInt32(s->topPt1.h) - s->botPt1.h;
    // The ends lie a full side length from t0 and may leave the range of a Point: 30000 plus 5000
    // is held at 32767 instead of wrapping to a negative value.
    const Point a { clamp16(t0.v - dv), clamp16(t0.h - dh) }, b { clamp16(t0.v + dv), clamp16(t0.h + dh) };
    Point top = t0, bottom {};
    if (s->curveTop)
        IntersectEdgeWithLinePoints(&top, gTopEdgeQDPoints, a, b, side);
    if (s->curveBottom)
        IntersectEdgeWithLinePoints(&bottom, gBottomEdgeQDPoints, a, b, side);
    else
        InterpolatePoint(s->botPt1, bot_far(s), &bottom, hn, hd);
    // p is still the unmapped input here, and its v is read for the vertical fraction as the call
    // is made.
    InterpolatePoint(top, bottom, p, p->v - r[0], r[2] - r[0]);
}

void MapQDOutlineListIntoDistortion(Rect r, const DistortionRec* shape)
{
    lv::for_each_node<QDOutline>([&](SInt32, QDOutlineNode* n) {
        lv::map_node_point<QDOutline>(n, [&](Point* p) { MapPointIntoDistortion(p, r, shape); });
    });
}

void MapQDOutlineListIntoCurrentDistortion(const SInt32 r[4])
{
    if (!gCurWarpRec)
        return;
    if (gWarpCharacters || gWarpPrecise)
        WarpQDOutlineIntoDistortion(r, gCurWarpRec);
    else
        MapQDOutlineIntoCurrentDistortionPlain(r);
}

void WarpQDOutlineIntoDistortion(const SInt32 r[4], const DistortionRec* shape) { walk_outline<QDOutline>(r, shape, true); }

void MapQDOutlineIntoCurrentDistortionPlain(const SInt32 r[4])
{
    // Tested here as well because this function can also be called directly.
    if (gCurWarpRec)
        walk_outline<QDOutline>(r, gCurWarpRec, false);
}

void GetDistortionQuadOfRect(const DistortionRec* shape, MyFixedRect rect, MyFixedRect ref, Point* topLeft,
    Point* bottomLeft, Point* topRight, Point* bottomRight, Boolean parallel)
{
    if (!shape->IsCircleRec) {
        Point* out[4] = { topLeft, bottomLeft, topRight, bottomRight };
        const Point corners[4] = { { FixRound(rect.top), FixRound(rect.left) },
            { FixRound(rect.bottom), FixRound(rect.left) }, { FixRound(rect.top), FixRound(rect.right) },
            { FixRound(rect.bottom), FixRound(rect.right) } };
        Rect r {};
        FixedRectToRect(&ref, &r);
        const SInt32 wide[4] = { r.top, r.left, r.bottom, r.right };
        const bool useParallel = parallel && shape->parallelCharacters();
        const SInt16 side = useParallel ? qd_walk_side(shape) : 1;
        for (int i = 0; i < 4; ++i) {
            Point p = corners[i];
            if (useParallel)
                MapPointIntoDistortionParallel(&p, wide, shape, side);
            else
                MapPointIntoDistortionLong(&p, wide, shape);
            *out[i] = p;
        }
        return;
    }

    MyFixedPoint c {};
    GetRectCenterFixed(&c, &shape->boundsR);
    const Fixed W = Long2Fix(SInt32(shape->boundsR.right) - shape->boundsR.left);
    const Fixed R = lv::fixed_quotient(W, Long2Fix(2));
    // In an integer circle record topPt2.v holds the band thickness, in ten-thousandths of the
    // radius.
    const SInt32 q = shape->topPt2.v;
    Fixed a1 = 0, a2 = 0;
    GetDistortionAngleAtPoint({ rect.top, rect.left }, &ref, shape, &a1, gBuildFromTop);
    GetDistortionAngleAtPoint({ rect.top, rect.right }, &ref, shape, &a2, gBuildFromTop);
    const Fixed m = reduce_angle(add(a1, sub(a2, a1) / 2));
    const Fixed b = clamp_fixed(SInt64(R) * q / 10000);
    // The sweep is divided by 360 before the product because a Fixed ends just below 32768: 90
    // degrees times a circumference of 942 would already be 84780.
    const Fixed s = lv::fixed_product(lv::fixed_quotient(sub(a2, a1), Long2Fix(360)),
        lv::fixed_product(X2Fix(3.141592653589793), sub(W, clamp_fixed(2 * SInt64(b)))));
    const Fixed half = lv::fixed_quotient(s, Long2Fix(2));

    const ArcFrame f = arc_frame(c, Long2Fix(shape->boundsR.top), R, b, m, parallel);
    const MyFixedPoint base = gBuildFromTop ? f.P : f.Q;
    const MyFixedPoint blF { add(base.v, lv::fixed_product(half, f.t.v)), add(base.h, lv::fixed_product(half, f.t.h)) };
    *bottomLeft = { clamp16(Fix2Long(blF.v)), clamp16(Fix2Long(blF.h)) };
    // Steps from a corner that is already rounded. The bottom and top sides use the same rounded
    // step in opposite directions, so they come out equally long unless a coordinate is clamped.
    auto offset = [](Point from, Fixed dv, Fixed dh, int sign) {
        return Point { clamp16(from.v + sign * Fix2Long(dv)), clamp16(from.h + sign * Fix2Long(dh)) };
    };
    const Fixed sv = lv::fixed_product(s, f.t.v), sh = lv::fixed_product(s, f.t.h);
    *bottomRight = offset(*bottomLeft, sv, sh, -1);
    *topRight = offset(*bottomRight, lv::fixed_product(f.d, f.u.v), lv::fixed_product(f.d, f.u.h), gBuildFromTop ? 1 : -1);
    *topLeft = offset(*topRight, sv, sh, 1);
}

// ---- Rectangle corners into the envelope ---------------------------------------------

namespace {

// The four corners of the rectangle spanned by topLeft and bottomRight, each mapped.
template<typename P, typename MapFn>
void map_rect_corners(P topLeft, P bottomRight, P* outTopLeft, P* outBottomLeft, P* outTopRight,
    P* outBottomRight, MapFn&& map)
{
    *outTopLeft = topLeft;
    *outBottomRight = bottomRight;
    *outTopRight = topLeft;
    // The mixed corners take one coordinate from each input: top left (v 10, h 20) and bottom
    // right (v 50, h 90) give top right (10, 90) and bottom left (50, 20).
    outTopRight->h = bottomRight.h;
    *outBottomLeft = bottomRight;
    outBottomLeft->h = topLeft.h;
    // Mapping starts once all four corners are in place and works in the outputs themselves, so
    // these must be four separate points. The inputs are copies, so an output may be the caller's
    // own original.
    for (P* p : { outTopLeft, outBottomLeft, outTopRight, outBottomRight })
        map(p);
}

// How far from each end of a sampled edge its continuation is aimed.
constexpr Fixed kEdgeContinuationReach = 48 << 16;

// A point on the end segment of a sampled edge, kEdgeContinuationReach from the end
// `from`, on the side of `toward`: extrapolation away from it continues the edge straight
// along that segment. An end segment of no length leaves the end itself.
MyFixedPoint edge_continuation(const MyFixedPoint& from, const MyFixedPoint& toward)
{
    MyFixedPoint out = from;
    // The point goes in as v then h, but the direction as h then v.
    OffsetFixedPointAlongVector(&out, from.v, from.h, kEdgeContinuationReach, toward.h - from.h, toward.v - from.v);
    return out;
}

void extended_edge_point(MyFixedPoint* out, const Fixed* lengths, const MyFixedPoint* points, Fixed fraction)
{
    // The samples run from index 0 to n, so the limit keeps both points[n] and points[n - 1]
    // inside the table. With n at 0 there is no end segment to continue, and the first point
    // stands for the whole edge.
    const int n = std::clamp<int>(gEdgeSampleCount, 0, kMaxEdgeSamples);
    if (n <= 0) {
        *out = points[0];
        return;
    }
    // The aim points go where map_at_fractions passes the envelope's control points, so a fraction
    // outside 0 to 1 leaves the edge along its end segment instead.
    PointAtPolylineFraction(out, lengths, points, edge_continuation(points[0], points[1]),
        edge_continuation(points[n], points[n - 1]), fraction);
}

} // namespace

void MapPointIntoExtendedShape(MyFixedPoint* p, MyFixedRect r)
{
    Fixed th = fraction_along(p->h, r.left, r.right);
    Fixed tv = fraction_along(p->v, r.top, r.bottom);
    // Both edges are read from the tables without asking for curve flags, so straight edges must
    // have been sampled too.
    MyFixedPoint top {}, bottom {};
    extended_edge_point(&top, gTopEdgeLengths, gTopEdgePoints, th);
    extended_edge_point(&bottom, gBottomEdgeLengths, gBottomEdgePoints, th);
    InterpolateFixedPoint(top.v, top.h, bottom.v, bottom.h, p, tv);
}

void MapRectCornersIntoShape(MyFixedPoint topLeft, MyFixedPoint bottomRight, MyFixedRect r,
    const DistortionRecF* shape, MyFixedPoint* outTopLeft, MyFixedPoint* outBottomLeft, MyFixedPoint* outTopRight,
    MyFixedPoint* outBottomRight)
{
    map_rect_corners(topLeft, bottomRight, outTopLeft, outBottomLeft, outTopRight, outBottomRight,
        [&](MyFixedPoint* p) { MapPointIntoShape(p, r, shape); });
}

void MapRectCornersIntoExtendedShape(MyFixedPoint topLeft, MyFixedPoint bottomRight, MyFixedRect r,
    MyFixedPoint* outTopLeft, MyFixedPoint* outBottomLeft, MyFixedPoint* outTopRight, MyFixedPoint* outBottomRight)
{
    map_rect_corners(topLeft, bottomRight, outTopLeft, outBottomLeft, outTopRight, outBottomRight,
        [&](MyFixedPoint* p) { MapPointIntoExtendedShape(p, r); });
}

void MapRectCornersIntoDistortion(Point topLeft, Point bottomRight, Rect r, const DistortionRec* shape,
    Point* outTopLeft, Point* outBottomLeft, Point* outTopRight, Point* outBottomRight)
{
    map_rect_corners(topLeft, bottomRight, outTopLeft, outBottomLeft, outTopRight, outBottomRight,
        [&](Point* p) { MapPointIntoDistortion(p, r, shape); });
}
