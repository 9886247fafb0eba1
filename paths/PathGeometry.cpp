/*
 * Measures, moves and maps paths held as a Fixed node list or an integer outline, and supplies
 * related point, line and cubic arithmetic. Bounds are gathered by feeding nodes or segments into
 * the shared records PathBounds and gShortBounds: a first node seeds the record, later points
 * widen it, and a rectangle is derived at the end. The records also hold the current point, from
 * which the next curve starts, so segments must arrive in path order. The envelope helpers read
 * the shared gEdgeSampleCount, which must match the arrays passed in. Nearest-point search becomes
 * root finding on a fifth-degree Bezier, followed by a comparison of distances.
 */
#include "paths/PathGeometry.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/FixedGeometry.h"
#include "paths/NodeListWalk.h"
#include "paths/SampledEdges.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Fixed to_fixed_trunc(double x)
{
    return lv::saturating_trunc<Fixed>(x);
}

// Widens the four extremes but leaves boundsPoint alone, so a curve can add its start again
// without moving the current point. The extremes must already have been seeded.
void extend_bounds(Fixed h, Fixed v)
{
    if (h > PathBounds.maxH)
        PathBounds.maxH = h;
    if (h < PathBounds.minH)
        PathBounds.minH = h;
    if (v > PathBounds.maxV)
        PathBounds.maxV = v;
    if (v < PathBounds.minV)
        PathBounds.minV = v;
}

// Seeding with a real point rather than zeros keeps the origin out of the bounds of a path that
// lies elsewhere. Points are stored v first, while the parameters here come h first.
void start_bounds(Fixed h, Fixed v)
{
    PathBounds.maxH = PathBounds.minH = h;
    PathBounds.maxV = PathBounds.minV = v;
    PathBounds.boundsPoint = { v, h };
}

// One unit past the largest point, stopping at the top of the Fixed range.
Fixed one_past(Fixed x) { return x > INT32_MAX - fixed1 ? Fixed(INT32_MAX) : Fixed(x + fixed1); }

// The far edges are exclusive, so a single point yields a rectangle one unit wide and high instead
// of an empty one.
void finish_bounds()
{
    PathBounds.boundsRect = { PathBounds.minV, PathBounds.minH, one_past(PathBounds.maxV), one_past(PathBounds.maxH) };
}

// The four weights sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so 0, 0, 100, 100 gives
// (300 + 100) / 8 = 50.
double bernstein(double p0, double p1, double p2, double p3, double t)
{
    double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Bounds sinks for the node walk: the Fixed working list and the integer list.
struct PathBoundsSink {
    void move_to(Fixed h, Fixed v) { AddPointToPathBounds(h, v); }
    void line_to(Fixed h, Fixed v) { AddPointToPathBounds(h, v); }
    void curve_to(MyFixedPoint end, MyFixedPoint c1, MyFixedPoint c2)
    {
        // Curves are passed v before h, but points h before v. Both are plain Fixed values, so a
        // swapped pair would compile without complaint.
        AddCurveToPathBounds(end.v, end.h, c1.v, c1.h, c2.v, c2.h);
    }
};

struct ShortBoundsSink {
    void move_to(SInt16 h, SInt16 v) { AddPointToShortBounds(h, v); }
    void line_to(SInt16 h, SInt16 v) { AddPointToShortBounds(h, v); }
    void curve_to(Point end, Point c1, Point c2) { AddCurveToShortBounds(end, c1, c2); }
};

// Bounds of the nodes from `first` through `last` (to the end of the list when `last` is
// kNoPathNode); curves are sampled unless `controlsAsPoints`. An empty or invalid start
// leaves empty bounds.
void bounds_of_range(SInt32 first, SInt32 last, bool controlsAsPoints)
{
    const PathNode* n = GetPathNode(first);
    if (!n) {
        PathBounds = PathBoundsRec {};
        return;
    }
    // Must come before the walk: a curve takes its start from boundsPoint, and the extremes need a
    // first value to be compared with.
    start_bounds(n->h, n->v);
    // A Bezier curve stays inside the hull of its control points, so taking controls as points
    // gives a box that encloses the curves without sampling them, though it may be larger than the
    // curves need.
    if (controlsAsPoints)
        lv::for_each_node<lv::FixedNodeList>([](SInt32, const PathNode* p) { AddPointToPathBounds(p->h, p->v); },
            first, last);
    else
        lv::walk_segments<lv::FixedNodeList>(PathBoundsSink {}, first, last);
    finish_bounds();
}

}

// ---- Bounds of the working list ------------------------------------------------------

void AddPointToPathBounds(Fixed h, Fixed v)
{
    PathBounds.boundsPoint = { v, h };
    extend_bounds(h, v);
}

// Measures the curve by sampling it from the current point. With a step count of 4 it adds t =
// 0.25, 0.5 and 0.75 and then the end. An extreme that falls between two samples is not seen, so
// the result is the box of the sampled polyline.
void AddCurveToPathBounds(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h)
{
    // Copied before the loop because AddPointToPathBounds overwrites boundsPoint with each sample.
    MyFixedPoint p0 = PathBounds.boundsPoint;
    extend_bounds(p0.h, p0.v);
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        double t = double(i) / double(n);
        Fixed v = to_fixed_trunc(bernstein(p0.v, c1v, c2v, endV, t));
        Fixed h = to_fixed_trunc(bernstein(p0.h, c1h, c2h, endH, t));
        AddPointToPathBounds(h, v);
    }
    // The end is added as given, not evaluated at t = 1, so it suffers no rounding and becomes the
    // exact start of the next segment. With a step count of 1 or less, just the two ends are
    // measured.
    AddPointToPathBounds(endH, endV);
}

void ComputePathBounds()
{
    bounds_of_range(FirstPathNode(), kNoPathNode, false);
}

void ComputePathRangeBounds(SInt32 first, SInt32 last)
{
    bounds_of_range(first, last, false);
}

void ComputePathRangeControlBounds(SInt32 first, SInt32 last)
{
    bounds_of_range(first, last, true);
}

// ---- Bounds of the integer list ------------------------------------------------------

void AddPointToShortBounds(SInt16 h, SInt16 v)
{
    gShortBounds.current = { v, h };
    if (h > gShortBounds.maxH)
        gShortBounds.maxH = h;
    if (h < gShortBounds.minH)
        gShortBounds.minH = h;
    if (v > gShortBounds.maxV)
        gShortBounds.maxV = v;
    if (v < gShortBounds.minV)
        gShortBounds.minV = v;
}

// Integer counterpart of AddCurveToPathBounds: it starts at gShortBounds.current, which the
// previous point or curve must have set, and leaves the end point there for the next segment.
void AddCurveToShortBounds(Point end, Point c1, Point c2)
{
    Point p0 = gShortBounds.current;
    AddPointToShortBounds(p0.h, p0.v);
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        // Bernstein weights in Fixed arithmetic (3 as 196608), as the integer drawing does.
        Fixed t = FixRatio(SInt16(i), SInt16(n));
        Fixed u = fixed1 - t;
        Fixed w0 = lv::fixed_product(lv::fixed_product(u, u), u);
        // The factor 3 is folded into t first. At t = 0.5 that is 98304, times u * u = 16384,
        // which gives a weight of 24576, or 3/8.
        Fixed w1 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(u, u));
        Fixed w2 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(t, u));
        Fixed w3 = lv::fixed_product(lv::fixed_product(t, t), t);
        // A Fixed weight times an integer coordinate is already a Fixed coordinate. At t = 0.5 the
        // values 0, 0, 100, 100 give 24576 * 100 + 8192 * 100 = 3276800, which is 50.0. The sum is
        // formed in 64 bits and then saturated, because weights and coordinates together can pass
        // 32 bits.
        Fixed v = lv::saturating_trunc<Fixed>(double(SInt64(w0) * p0.v + SInt64(w1) * c1.v + SInt64(w2) * c2.v + SInt64(w3) * end.v));
        Fixed h = lv::saturating_trunc<Fixed>(double(SInt64(w0) * p0.h + SInt64(w1) * c1.h + SInt64(w2) * c2.h + SInt64(w3) * end.h));
        AddPointToShortBounds(FixRound(h), FixRound(v));
    }
    AddPointToShortBounds(end.h, end.v);
}

Rect GetQDOutlineBounds()
{
    SInt32 first = FirstQDOutlineNode();
    // An empty outline reports the list head as its first node, and there is no point to seed the
    // bounds with.
    if (first == kPathListHead)
        return Rect { 0, 0, 0, 0 };
    const QDOutlineNode* f = GetQDOutlineNode(first);
    // Sets the extremes and the current point to the first node, which the walk relies on when it
    // reaches a curve.
    gShortBounds = { f->h, f->v, f->h, f->v, { f->v, f->h } };
    lv::walk_segments<lv::IntegerNodeList>(ShortBoundsSink {}, first);
    return Rect { gShortBounds.minV, gShortBounds.minH, SInt16(gShortBounds.maxV + 1), SInt16(gShortBounds.maxH + 1) };
}

// Halves the size, including the exclusive far edge, and adds it to the near edge: top 10 and
// bottom 21 give 10 + (11 >> 1) = 15. An empty outline gives 0, 0.
Point GetQDOutlineCenter()
{
    Rect r = GetQDOutlineBounds();
    return Point { SInt16(r.top + ((r.bottom - r.top) >> 1)), SInt16(r.left + ((r.right - r.left) >> 1)) };
}

// ---- Moving and mapping --------------------------------------------------------------

void OffsetPathNodeList(Fixed dh, Fixed dv)
{
    // Goes through the nodes by storage index rather than by their links, since the order does not
    // matter when every node gets the same offset.
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->h += dh;
        n->v += dv;
    }
    // The handles of a node being edited are kept outside the node array, so the loop above does
    // not reach them. An index of -1 means there is no such handle.
    if (gPathNodeList.inHandleNode != -1) {
        gPathNodeList.inHandle.h += dh;
        gPathNodeList.inHandle.v += dv;
    }
    if (gPathNodeList.outHandleNode != -1) {
        gPathNodeList.outHandle.h += dh;
        gPathNodeList.outHandle.v += dv;
    }
}

void OffsetSelectedPathNodes(Fixed dh, Fixed dv)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        if (n->flags & kPathNodeSelected) {
            n->h += dh;
            n->v += dv;
        }
    }
    // A handle follows its owning node: it moves just when that node is selected. The null test
    // comes before the flags are read because the index may name no node.
    auto selected = [](SInt32 index) {
        const PathNode* n = GetPathNode(index);
        return n && (n->flags & kPathNodeSelected);
    };
    if (selected(gPathNodeList.inHandleNode)) {
        gPathNodeList.inHandle.h += dh;
        gPathNodeList.inHandle.v += dv;
    }
    if (selected(gPathNodeList.outHandleNode)) {
        gPathNodeList.outHandle.h += dh;
        gPathNodeList.outHandle.v += dv;
    }
}

namespace {

// Maps every node of the working list, and the handles of the nodes being edited, by `map`.
template <class MapPoint>
void map_path_node_list(MapPoint&& map)
{
    lv::for_each_node<lv::FixedNodeList>([&](SInt32, PathNode* n) { lv::map_node_point<lv::FixedNodeList>(n, map); });
    if (gPathNodeList.inHandleNode != -1)
        map(&gPathNodeList.inHandle);
    if (gPathNodeList.outHandleNode != -1)
        map(&gPathNodeList.outHandle);
}

}

void MapPathNodeListRect(const MyFixedRect* src, const MyFixedRect* dst)
{
    map_path_node_list([&](MyFixedPoint* p) { MapFixedPoint(p, src, dst); });
}

// ---- Rectangles and points -----------------------------------------------------------

void SetFixedRect(MyFixedRect* r, Fixed left, Fixed top, Fixed right, Fixed bottom)
{
    *r = { top, left, bottom, right };
}

// An inverted rectangle counts as empty too, as does one with zero width or height.
Boolean IsFixedRectEmpty(const MyFixedRect* r)
{
    return r->top >= r->bottom || r->left >= r->right;
}

// A negative d enlarges the rectangle. A d over half the size makes the edges cross: 0 to 10 inset
// by 6 becomes 6 to 4, which IsFixedRectEmpty reports as empty.
void InsetFixedRect(MyFixedRect* r, Fixed d)
{
    r->top += d;
    r->left += d;
    r->bottom -= d;
    r->right -= d;
}

// t is a fraction of 65536, so 0x8000 gives the midpoint; values outside 0 to 65536 extrapolate
// along the line. The difference is taken in double because two Fixed values can lie further apart
// than a Fixed can hold.
void InterpolateFixedPoint(Fixed p0v, Fixed p0h, Fixed p1v, Fixed p1h, MyFixedPoint* out, Fixed t)
{
    double tt = double(t) / 65536.0;
    out->v = to_fixed_trunc(double(p0v) + (double(p1v) - double(p0v)) * tt);
    out->h = to_fixed_trunc(double(p0h) + (double(p1h) - double(p0h)) * tt);
}

// Both points lie 18094 / 65536, about 0.2761, of the way in from their own end. The second call
// swaps the ends to get this symmetry: on a segment of 100 units they fall near 27.6 and 72.4.
void FixedControlPointsAlongSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b)
{
    InterpolateFixedPoint(p0.v, p0.h, p1.v, p1.h, a, 18094);
    InterpolateFixedPoint(p1.v, p1.h, p0.v, p0.h, b, 18094);
}

void ThirdPointsOfSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b)
{
    // 21845 / 65536 is just under a third, and each point is measured from its own end. From 0 to
    // 196608 the step is 65535, giving 65535 and 131073.
    auto third = [](Fixed from, Fixed to) { return from + to_fixed_trunc((double(to) - double(from)) * 21845.0 / 65536.0); };
    *a = { third(p0.v, p1.v), third(p0.h, p1.h) };
    *b = { third(p1.v, p0.v), third(p1.h, p0.h) };
}

// Turns the vector p0-p1 by a quarter turn and lays it off on both sides of centre. Each result is
// a full segment length from centre, so a and b are two lengths apart. For a segment 10 units
// along h, a lies at v - 10 and b at v + 10.
void PerpendicularFixedPoints(MyFixedPoint* a, MyFixedPoint* b, MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint centre)
{
    Fixed dv = p1.v - p0.v;
    Fixed dh = p1.h - p0.h;
    *a = { centre.v - dh, centre.h + dv };
    *b = { centre.v + dh, centre.h - dv };
}

// Cross products against the chord p0-p3 are zero when both controls lie on its line. If the ends
// coincide the chord is zero, so the result is true wherever the controls are.
Boolean IsCubicStraight(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3)
{
    double dv = double(p3.v) - double(p0.v);
    double dh = double(p3.h) - double(p0.h);
    double cross1 = (double(p1.h) - double(p0.h)) * dv - (double(p1.v) - double(p0.v)) * dh;
    double cross2 = (double(p2.h) - double(p0.h)) * dv - (double(p2.v) - double(p0.v)) * dh;
    return cross1 == 0.0 && cross2 == 0.0;
}

// The sign of the cross product of a-b and a-c. Going along growing h and then turning toward
// growing v gives 1; the opposite turn gives -1, and three points on one line give 0.
SInt16 FixedTurnDirection(MyFixedPoint a, MyFixedPoint b, MyFixedPoint c)
{
    double cross = (double(b.h) - double(a.h)) * (double(c.v) - double(a.v))
        - (double(b.v) - double(a.v)) * (double(c.h) - double(a.h));
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// The rotation works on out in place, so the unrotated point is stored there first. The value
// behind v is read before out is written, so v may point into out.
void RotateFixedPointXY(MyFixedPoint* out, MyFixedPoint centre, Fixed h, const Fixed* v, Fixed angle)
{
    *out = { *v, h };
    RotateFixedPointAboutCenter(out, centre.v, centre.h, angle);
}

void RegularPolygonVertices(MyFixedPoint* out, SInt16 n, Fixed startAngle, SInt16 mode, SInt16 mode2)
{
    if (n <= 0)
        return;
    const Fixed kCentre = 500 * fixed1;
    for (SInt16 i = 0; i < n; ++i) {
        float degrees = float(Fix2X(startAngle)) + 360.0f * float(i) / float(n);
        // The middle of the box's top edge, 500 units from the centre, is turned by each angle.
        // With n = 4 and a start angle of 0 the angles are 0, 90, 180 and 270 degrees.
        MyFixedPoint p { 0, kCentre };
        RotateFixedPointAboutCenter(&p, kCentre, kCentre, X2Fix(degrees));
        out[i] = p;
    }
    // An extra vertex is inserted when mode is nonzero and mode2 is zero; otherwise exactly n
    // points are written.
    if (mode == 0 || mode2 != 0)
        return;
    SInt16 half = n / 2;
    if (n % 2 == 0) {
        // Vertices half + 1 .. n - 1 move up; the freed place takes the midpoint of the
        // edge from vertex half to the old vertex half + 1.
        MyFixedPoint next = half + 1 < n ? out[half + 1] : out[0];
        // Runs from the top down so that no vertex is overwritten before it is copied. With n = 4,
        // vertex 3 moves to place 4 and place 3 takes the midpoint. With n = 2 nothing moves, and
        // the new point is halfway between vertex 1 and vertex 0.
        for (SInt16 i = n; i > half + 1; --i)
            out[i] = out[i - 1];
        InterpolateFixedPoint(out[half].v, out[half].h, next.v, next.h, &out[half + 1], 0x8000);
    } else {
        // For an odd n the vertex at half is doubled instead. With n = 5, vertices 2 to 4 move to
        // places 3 to 5 and vertex 2 also stays where it was.
        for (SInt16 i = n; i > half; --i)
            out[i] = out[i - 1];
    }
}

// Splits by repeated midpoints: both halves share m, and together they trace the same curve up to
// rounding. p[3] is read after left is written, so left must not be the same array as p.
void SplitCubicAtMidpoint(const MyFixedPoint p[4], MyFixedPoint left[4], MyFixedPoint right[4])
{
    // Halving before adding keeps the sum within 32 bits, at the cost of the lowest bit: 3 and 5
    // give 1 + 2 = 3.
    auto mid = [](MyFixedPoint a, MyFixedPoint b) { return MyFixedPoint { (a.v >> 1) + (b.v >> 1), (a.h >> 1) + (b.h >> 1) }; };
    MyFixedPoint a = mid(p[0], p[1]), b = mid(p[1], p[2]), c = mid(p[2], p[3]);
    MyFixedPoint ab = mid(a, b), bc = mid(b, c);
    MyFixedPoint m = mid(ab, bc);
    left[0] = p[0], left[1] = a, left[2] = ab, left[3] = m;
    right[0] = m, right[1] = bc, right[2] = c, right[3] = p[3];
}

// ---- Envelope edges ------------------------------------------------------------------

void PointAtPolylineFraction(MyFixedPoint* out, const Fixed* lengths, const MyFixedPoint* points,
    MyFixedPoint start, MyFixedPoint end, Fixed fraction)
{
    // The arrays describe a polyline of count segments: points holds count + 1 entries, and
    // lengths[k] is the distance along it from points[0] to points[k + 1].
    SInt16 count = gEdgeSampleCount;
    if (count <= 0) {
        *out = points[0];
        return;
    }
    Fixed total = lengths[count - 1];
    Fixed target = lv::fixed_product(total, fraction);
    // Continues the line from `from` through edge for the given distance past edge. With a span of
    // 10 and a distance of 5, half of the vector between them is added to edge.
    auto beyond = [out](MyFixedPoint edge, MyFixedPoint from, Fixed distance) {
        Fixed span = FixedPointDistance(from.v, edge.v, from.h, edge.h);
        // Coinciding points give no direction to continue in, and the division below would be by
        // zero.
        if (span == 0) {
            *out = edge;
            return;
        }
        double k = double(distance) / double(span);
        out->v = edge.v + to_fixed_trunc((double(edge.v) - double(from.v)) * k);
        out->h = edge.h + to_fixed_trunc((double(edge.h) - double(from.h)) * k);
    };
    if (target < 0) {
        beyond(points[0], start, -target);
        return;
    }
    if (target > total) {
        beyond(points[count], end, target - total);
        return;
    }
    Fixed before = 0;
    for (SInt16 k = 0; k < count; ++k) {
        Fixed after = lengths[k];
        if (target == after) {
            *out = points[k + 1];
            return;
        }
        if (target < after) {
            // Here before <= target < after, so the divisor is positive. With lengths 10 and 30
            // and a fraction of one half, the target is 15 and t is 5 / 20, a quarter of the way
            // along the second segment.
            Fixed t = lv::fixed_quotient(target - before, after - before);
            InterpolateFixedPoint(points[k].v, points[k].h, points[k + 1].v, points[k + 1].h, out, t);
            return;
        }
        before = after;
    }
    *out = points[count];
}

// ---- Integer point helpers -----------------------------------------------------------

namespace {

// Multiplies before dividing to keep precision, and truncates toward zero. The largest coordinate
// difference, 65535, times the largest SInt16 length still fits in 32 bits.
Point interpolate_point(Point p0, Point p1, SInt32 num, SInt32 den)
{
    if (den == 0)
        return p0;
    return { SInt16(p0.v + SInt32(p1.v - p0.v) * num / den), SInt16(p0.h + SInt32(p1.h - p0.h) * num / den) };
}

// The length is truncated, yet distinct integer points are at least 1 apart, so a result of 0
// means that the points coincide.
SInt32 int_distance(Point a, Point b)
{
    double dv = double(b.v) - a.v, dh = double(b.h) - a.h;
    return SInt32(std::sqrt(dv * dv + dh * dh));
}

// -1 when c lies clockwise of a-b (negative cross product), else 1.
int side_of(double av, double ah, double bv, double bh, double cv, double ch)
{
    double cross = (bh - ah) * (cv - av) - (bv - av) * (ch - ah);
    // A point exactly on the line counts as 1, so callers have just two sides to tell apart.
    return cross < 0 ? -1 : 1;
}

// Crossing of the infinite line a-b with the segment p-q's line; false when parallel.
bool cross_lines(double av, double ah, double bv, double bh, double pv, double ph, double qv, double qh, double* v,
    double* h)
{
    double d1v = bv - av, d1h = bh - ah, d2v = qv - pv, d2h = qh - ph;
    double den = d1h * d2v - d1v * d2h;
    if (den == 0)
        return false;
    // s is the position along a-b, with 0 at a and 1 at b. It is not limited to that range, nor is
    // the crossing required to lie between p and q.
    double s = ((ph - ah) * d2v - (pv - av) * d2h) / den;
    *v = av + s * d1v;
    *h = ah + s * d1h;
    return true;
}

}

// Integer form of FixedControlPointsAlongSegment. From h 0 to 100 the step 27.61 is truncated to
// 27, giving 27 and 73.
void ControlPointsAlongSegment(Point p0, Point p1, Point* a, Point* b)
{
    *a = interpolate_point(p0, p1, 2761, 10000);
    *b = interpolate_point(p1, p0, 2761, 10000);
}

void PerpendicularPoints(Point* a, Point* b, Point p0, Point p1, Point c)
{
    SInt16 dv = SInt16(p1.v - p0.v), dh = SInt16(p1.h - p0.h);
    *a = { SInt16(c.v - dh), SInt16(c.h + dv) };
    *b = { SInt16(c.v + dh), SInt16(c.h - dv) };
}

void MirrorOffsetPoints(Point* a, Point* b, Point c, SInt16 dv, SInt16 dh)
{
    *a = { SInt16(c.v - dv), SInt16(c.h - dh) };
    *b = { SInt16(c.v + dv), SInt16(c.h + dh) };
}

// Follows the list links from first and stops after last, or at the end of the list if last is not
// met. Unlike OffsetPathNodeList, it leaves the edit handles where they are.
void OffsetPathNodeRange(SInt32 first, SInt32 last, Fixed dh, Fixed dv)
{
    for (SInt32 i = first; i >= 0; i = PathNodeNext(i)) {
        PathNode* n = GetPathNode(i);
        // This range test depends on the order of the kind constants: the kinds from kPathMove to
        // kPathControl2 must stay contiguous.
        if (n->kind >= kPathMove && n->kind <= kPathControl2) {
            n->h += dh;
            n->v += dv;
        }
        // Shared state is changed as a side effect: after the walk subpathStartNode holds the last
        // node visited.
        gPathNodeList.subpathStartNode = i;
        if (i == last)
            break;
    }
}

// Integer form of PointAtPolylineFraction, with the fraction given as num / den and the same array
// layout: lengths are cumulative, and points has one entry more than lengths.
void PointAtEdgeFraction(Point* out, const SInt16* lengths, const Point* points, Point start, Point end, SInt32 num,
    SInt32 den)
{
    SInt16 n = gEdgeSampleCount;
    if (n <= 0) {
        *out = points[0];
        return;
    }
    SInt32 total = lengths[n - 1];
    if (den == -1)
        num = -num, den = 1;
    // The product is formed in 64 bits because the total times num can pass 32 bits.
    SInt16 target = SInt16(lv::safe_div<SInt64>(SInt64(total) * num, den));
    auto beyond = [out](Point edge, Point from, SInt32 distance) {
        SInt32 span = int_distance(from, edge);
        if (span == 0) {
            *out = edge;
            return;
        }
        *out = { SInt16(edge.v + SInt32(edge.v - from.v) * distance / span), SInt16(edge.h + SInt32(edge.h - from.h) * distance / span) };
    };
    if (target < 0) {
        beyond(points[0], start, -target);
        return;
    }
    // Past the end, the line from `end` through the last point is continued. With a total of 30
    // and a fraction of 3/2 the target is 45, so the result lies 15 beyond the last point.
    if (target > total) {
        beyond(points[n], end, target - total);
        return;
    }
    SInt32 before = 0;
    for (SInt16 k = 0; k < n; ++k) {
        SInt32 after = lengths[k];
        if (target == after) {
            *out = points[k + 1];
            return;
        }
        if (target < after) {
            *out = interpolate_point(points[k], points[k + 1], target - before, after - before);
            return;
        }
        before = after;
    }
    *out = points[n];
}

// Finds where a polyline crosses the line a-b, with side being 1 or -1. The edge is expected to
// begin on that side and finish on the other; if it does not, its first or last segment is
// extended to meet the line. When a segment is parallel to the line, one of its vertices is
// returned instead.
void IntersectEdgeWithLine(MyFixedPoint* out, const MyFixedPoint* p, Fixed av, Fixed ah, Fixed bv, Fixed bh, SInt16 side)
{
    // At least one segment is assumed, so p must hold two or more points even when the sample
    // count is 0.
    SInt16 n = std::max<SInt16>(gEdgeSampleCount, 1);
    auto sideOf = [&](const MyFixedPoint& q) { return side_of(av, ah, bv, bh, q.v, q.h); };
    auto cross = [&](int k) {
        double v, h;
        if (!cross_lines(av, ah, bv, bh, p[k].v, p[k].h, p[k + 1].v, p[k + 1].h, &v, &h))
            return false;
        *out = { lv::saturating_trunc<Fixed>(v), lv::saturating_trunc<Fixed>(h) };
        return true;
    };
    int s0 = -sideOf(p[0]);
    // p[0] is already on the far side, so the crossing is sought on the line through p[0] and
    // p[1], and it may lie before the start of the edge.
    if (s0 == side) {
        if (!cross(0))
            *out = p[0];
        return;
    }
    if (sideOf(p[n]) == side) {
        if (!cross(n - 1))
            *out = p[n];
        return;
    }
    // The first vertex on the far side ends the segment that crosses the line. Later crossings of
    // a wavy edge are ignored.
    for (int k = 1; k <= n; ++k) {
        if (sideOf(p[k]) == s0) {
            if (!cross(k - 1))
                *out = p[k];
            return;
        }
    }
    *out = p[n];
}

void IntersectEdgeWithLinePoints(Point* out, const Point* points, Point a, Point b, SInt16 side)
{
    SInt16 n = std::max<SInt16>(gEdgeSampleCount, 1);
    std::vector<MyFixedPoint> fixedPoints(std::size_t(n) + 1);
    for (SInt16 k = 0; k <= n; ++k)
        fixedPoints[std::size_t(k)] = { Long2Fix(points[k].v), Long2Fix(points[k].h) };
    MyFixedPoint r;
    IntersectEdgeWithLine(&r, fixedPoints.data(), Long2Fix(a.v), Long2Fix(a.h), Long2Fix(b.v), Long2Fix(b.h), side);
    *out = { FixRound(r.v), FixRound(r.h) };
}

// Takes the h that lies t of the way between the ends of the top edge, finds the edge's v there,
// and returns that v as a fraction of the change in v between the ends. With end values 0 and 200
// and a crossing at 50, the ratio is 16384.
void EdgeCrossingRatio(Fixed t, Fixed* ratio)
{
    SInt16 n = std::max<SInt16>(gEdgeSampleCount, 1);
    const MyFixedPoint* p = gTopEdgePoints;
    // The stored pair (a, b) of each point is (v, h).
    Fixed x = p[0].h + lv::fixed_product(p[n].h - p[0].h, t);
    MyFixedPoint crossing;
    // Both line points share h = x, so the line runs along v. For this direction side 1 means h no
    // greater than x, which suits an edge that starts at its lower h.
    IntersectEdgeWithLine(&crossing, p, -500 * fixed1, x, 500 * fixed1, x, 1);
    // Ends with equal v would make the divisor below zero.
    if (p[0].v == p[n].v) {
        *ratio = 0;
        return;
    }
    *ratio = lv::saturating_trunc<Fixed>((double(crossing.v) - p[0].v) / (double(p[n].v) - p[0].v) * 65536.0);
}

// ---- Nearest point on a cubic ----------------------------------------------------------
//
// The squared distance's derivative as a fifth-degree Bezier whose roots in 0..1 are found
// by recursive subdivision; the candidates and both ends are compared by distance.

namespace {

constexpr int kMaxDepth = 64;
const double kEpsilon = std::ldexp(1.0, -65);

struct V2 {
    double x, y;
};

// Counts sign changes along the control values, with zero taken as positive. A Bezier has no more
// roots than its control values have changes, so a count of 0 rules out a crossing and lets
// find_roots drop that piece.
int crossing_count(const V2* w, int degree)
{
    int n = 0;
    int sign = w[0].y < 0 ? -1 : 1, old = sign;
    for (int i = 1; i <= degree; ++i) {
        sign = w[i].y < 0 ? -1 : 1;
        if (sign != old)
            ++n;
        old = sign;
    }
    return n;
}

bool control_polygon_flat(const V2* w, int degree)
{
    // The band between the lines parallel to the chord through the farthest control
    // points meets the axis in an interval; flat when that interval is negligible.
    double a = w[0].y - w[degree].y, b = w[degree].x - w[0].x, c = w[0].x * w[degree].y - w[degree].x * w[0].y;
    double maxAbove = 0, maxBelow = 0;
    for (int i = 1; i < degree; ++i) {
        double value = a * w[i].x + b * w[i].y + c;
        maxAbove = std::max(maxAbove, value);
        maxBelow = std::min(maxBelow, value);
    }
    // On the axis the two band lines are (maxAbove - maxBelow) / |a| apart. A chord parallel to
    // the axis has a = 0 and no intercept, so it is not flat here. At degree 1 there are no inner
    // points, the width is 0, and a sloping line passes at once.
    return a != 0 && (maxAbove - maxBelow) / std::fabs(a) < kEpsilon;
}

// Where the chord meets the axis: from (0, -1) to (1, 3) it is 0 + 1 * 1 / 4 = 0.25.
double x_intercept(const V2* w, int degree)
{
    double dx = w[degree].x - w[0].x, dy = w[degree].y - w[0].y;
    if (dy == 0)
        return w[0].x;
    return w[0].x - w[0].y * dx / dy;
}

// Evaluates by repeated interpolation; row i of tmp holds the points after i rounds, and its
// single last entry is the curve point. The input is copied first, so left or right may be the
// input array. tmp has room for degree 5 at most.
V2 bezier(const V2* v, int degree, double t, V2* left, V2* right)
{
    V2 tmp[6][6];
    for (int j = 0; j <= degree; ++j)
        tmp[0][j] = v[j];
    for (int i = 1; i <= degree; ++i)
        for (int j = 0; j <= degree - i; ++j)
            tmp[i][j] = { (1 - t) * tmp[i - 1][j].x + t * tmp[i - 1][j + 1].x, (1 - t) * tmp[i - 1][j].y + t * tmp[i - 1][j + 1].y };
    if (left)
        for (int j = 0; j <= degree; ++j)
            left[j] = tmp[j][0];
    // The right half reads the last entry of each row, from the curve point back to the original
    // end, which keeps its points in curve order.
    if (right)
        for (int j = 0; j <= degree; ++j)
            right[j] = tmp[degree - j][j];
    return tmp[degree][0];
}

// Appends roots to the list by halving the curve until a piece has no sign change, or has one and
// is flat. The x values stay in the original parameter range, so an intercept needs no rescaling.
// Going left first yields the roots in rising order when x rises.
void find_roots(const V2* w, int degree, std::vector<double>& roots, int depth)
{
    switch (crossing_count(w, degree)) {
    case 0:
        return;
    case 1:
        if (depth >= kMaxDepth || control_polygon_flat(w, degree)) {
            roots.push_back(depth >= kMaxDepth ? (w[0].x + w[degree].x) / 2.0 : x_intercept(w, degree));
            return;
        }
        break;
    default:
        // Several sign changes in a piece this small, as around a double root, are reported as one
        // root at its middle.
        if (depth >= kMaxDepth) {
            roots.push_back((w[0].x + w[degree].x) / 2.0);
            return;
        }
        break;
    }
    V2 left[6], right[6];
    bezier(w, degree, 0.5, left, right);
    find_roots(left, degree, roots, depth + 1);
    find_roots(right, degree, roots, depth + 1);
}

}

// At the nearest inner point the vector from the target is perpendicular to the tangent, so their
// dot product is zero. That product of a cubic and its quadratic derivative has degree 5; its
// roots are the candidates.
double NearestPointOnCubic(const double x[4], const double y[4], double* px, double* py)
{
    // Weights for multiplying a quadratic and a cubic Bezier: C(2, j) * C(3, i) / C(5, i + j). For
    // j = 1, i = 1 that is 2 * 3 / 10 = 0.6.
    static const double z[3][4] = { { 1.0, 0.6, 0.3, 0.1 }, { 0.4, 0.6, 0.6, 0.4 }, { 0.1, 0.3, 0.6, 1.0 } };
    V2 c[4], d[3], w[6];
    for (int i = 0; i < 4; ++i)
        c[i] = { x[i] - *px, y[i] - *py };
    for (int i = 0; i < 3; ++i)
        d[i] = { (x[i + 1] - x[i]) * 3.0, (y[i + 1] - y[i]) * 3.0 };
    double cd[3][4];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col)
            cd[r][col] = d[r].x * c[col].x + d[r].y * c[col].y;
    // Evenly spaced x values make the x of this curve equal to its parameter, so a root's x can be
    // used directly as t.
    for (int i = 0; i <= 5; ++i)
        w[i] = { double(i) / 5.0, 0.0 };
    for (int k = 0; k <= 5; ++k) {
        // Limits i so that j = k - i stays within 0 to 2. For k = 4, i runs from 2 to 3.
        int lb = std::max(0, k - 2), ub = std::min(k, 3);
        for (int i = lb; i <= ub; ++i) {
            int j = k - i;
            w[i + j].y += cd[j][i] * z[j][i];
        }
    }
    std::vector<double> roots;
    find_roots(w, 5, roots, 0);
    // The nearest point may be an end of the curve, where the derivative need not be zero.
    roots.push_back(0.0);
    roots.push_back(1.0);
    V2 curve[4];
    for (int i = 0; i < 4; ++i)
        curve[i] = { x[i], y[i] };
    double bestT = 0, bestD = 1e300;
    V2 best {};
    for (double t : roots) {
        V2 p = bezier(curve, 3, t, nullptr, nullptr);
        double dd = (p.x - *px) * (p.x - *px) + (p.y - *py) * (p.y - *py);
        // On equal distances the earlier candidate wins, so inner roots take precedence over the
        // ends.
        if (dd < bestD) {
            bestD = dd;
            bestT = t;
            best = p;
        }
    }
    *px = best.x;
    *py = best.y;
    return bestT;
}

// px and py are local copies, so the caller's point is not replaced. The inputs are copied and
// both halves are computed before output is written, so the outputs may reuse the input arrays.
SInt32 SplitCubicAtNearestPoint(const double x[4], const double y[4], double leftX[4], double leftY[4],
    double rightX[4], double rightY[4], double px, double py)
{
    double t = NearestPointOnCubic(x, y, &px, &py);
    if (t < 0.0 || t > 1.0)
        return 0;
    V2 curve[4], left[4], right[4];
    for (int i = 0; i < 4; ++i)
        curve[i] = { x[i], y[i] };
    bezier(curve, 3, t, left, right);
    for (int i = 0; i < 4; ++i) {
        leftX[i] = left[i].x, leftY[i] = left[i].y;
        rightX[i] = right[i].x, rightY[i] = right[i].y;
    }
    return 1;
}

void ProjectPointOntoLine(Point a, Point b, Point p, Point* result)
{
    double dh = double(b.h) - a.h, dv = double(b.v) - a.v;
    double len2 = dh * dh + dv * dv;
    if (len2 == 0) {
        *result = a;
        return;
    }
    // t is not clamped, so the foot may lie outside a-b: for a at h 0, b at h 10 and p at h 15, t
    // is 1.5 and the result is at h 15.
    double t = ((double(p.h) - a.h) * dh + (double(p.v) - a.v) * dv) / len2;
    result->h = lv::saturating_trunc<SInt16>(std::round(a.h + t * dh));
    result->v = lv::saturating_trunc<SInt16>(std::round(a.v + t * dv));
}

Boolean IsQDCubicStraight(Point p0, Point p1, Point p2, Point p3)
{
    // Coordinate differences reach 65535, so their products need more than 32 bits; in 64 bits the
    // test is exact.
    SInt64 dv = SInt64(p3.v) - p0.v, dh = SInt64(p3.h) - p0.h;
    SInt64 cross1 = (SInt64(p1.h) - p0.h) * dv - (SInt64(p1.v) - p0.v) * dh;
    SInt64 cross2 = (SInt64(p2.h) - p0.h) * dv - (SInt64(p2.v) - p0.v) * dh;
    return cross1 == 0 && cross2 == 0;
}

// ---- Further geometry -------------------------------------------------------------------

void MapPathNodeListRectQD(const Rect* src, const Rect* dst)
{
    map_path_node_list([&](MyFixedPoint* p) { MapFixedPointRect(p, src, dst); });
}

Boolean ProjectLongPointOntoLine(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint c, MyFixedPoint* out)
{
    SInt64 dv = SInt64(p1.v) - p0.v, dh = SInt64(p1.h) - p0.h;
    if (dv == 0 && dh == 0)
        return false;
    // Two points of the perpendicular through c; far from c for a long line, so the
    // crossing is taken in double precision inside IntersectLinesLong.
    SInt32 av = lv::saturating_trunc<SInt32>(double(c.v) - double(dh));
    SInt32 ah = lv::saturating_trunc<SInt32>(double(c.h) + double(dv));
    SInt32 bv = lv::saturating_trunc<SInt32>(double(c.v) + double(dh));
    SInt32 bh = lv::saturating_trunc<SInt32>(double(c.h) - double(dv));
    // Results go into locals, h before v, so that out stays untouched when the lines do not meet
    // within range.
    SInt32 h = 0, v = 0;
    if (!IntersectLinesLong(&h, &v, p0.v, p0.h, p1.v, p1.h, av, ah, bv, bh))
        return false;
    out->v = v;
    out->h = h;
    return true;
}

Boolean IsCubicStraightPoints(Point p0, Point p1, Point p2, Point p3)
{
    return PointToLineDistance(p1, p0, p3) == 0 && PointToLineDistance(p2, p0, p3) == 0;
}

// Depth is the starting level, so a larger value allows fewer halvings. From 64 on, a curve with a
// sign change reports the middle of its x range at once.
SInt32 FindBezierRoots(const double x[], const double y[], SInt32 degree, double roots[], SInt32 depth)
{
    if (degree < 1 || degree > 5 || depth < 0)
        return -1;
    V2 w[6];
    for (SInt32 i = 0; i <= degree; ++i)
        w[i] = { x[i], y[i] };
    std::vector<double> found;
    find_roots(w, int(degree), found, int(depth));
    // A polygon crosses the axis at most `degree` times, so no more leaves report a root.
    SInt32 count = std::min<SInt32>(SInt32(found.size()), degree);
    // Writes count values at the front of roots, so a caller should provide room for degree
    // entries.
    std::copy_n(found.begin(), count, roots);
    return count;
}
