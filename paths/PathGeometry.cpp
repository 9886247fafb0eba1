#include "paths/PathGeometry.h"

#include "paths/PendingServices.h"
#include "platform/core/SafeMath.h"

#include <cmath>

PathBoundsRec PathBounds {};
ShortBoundsRec gShortBounds {};
UInt16 gCubicStepCount = 16;
SInt16 gEdgeSampleCount = 40;

namespace {

Fixed to_fixed_trunc(double x)
{
    return lv::saturating_trunc<Fixed>(x);
}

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

void start_bounds(Fixed h, Fixed v)
{
    PathBounds.maxH = PathBounds.minH = h;
    PathBounds.maxV = PathBounds.minV = v;
    PathBounds.boundsPoint = { v, h };
}

void finish_bounds()
{
    PathBounds.boundsRect = { PathBounds.minV, PathBounds.minH, PathBounds.maxV + fixed1, PathBounds.maxH + fixed1 };
}

double bernstein(double p0, double p1, double p2, double p3, double t)
{
    double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Walks nodes from `first` to `last` (inclusive) and adds them to the bounds; curves are
// sampled unless `controlsAsPoints`.
void bounds_of_range(SInt32 first, SInt32 last, bool controlsAsPoints)
{
    MyFixedPoint c1 {}, c2 {};
    for (SInt32 i = first; i != kPathListHead && i != kNoPathNode; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (!n)
            break;
        if (controlsAsPoints) {
            AddPointToPathBounds(n->h, n->v);
        } else {
            switch (n->kind) {
            case kPathMove:
                AddPointToPathBounds(n->h, n->v);
                gPathNodeList.subpathStartNode = i;
                break;
            case kPathLine:
                AddPointToPathBounds(n->h, n->v);
                break;
            case kPathClose:
                if (const PathNode* s = GetPathNode(gPathNodeList.subpathStartNode))
                    AddPointToPathBounds(s->h, s->v);
                break;
            case kPathControl1:
                c1 = { n->v, n->h };
                break;
            case kPathControl2:
                c2 = { n->v, n->h };
                break;
            case kPathCurveEnd:
                AddCurveToPathBounds(n->v, n->h, c1.v, c1.h, c2.v, c2.h);
                break;
            default:
                break;
            }
        }
        if (i == last)
            break;
    }
}

}

// ---- Bounds of the working list ------------------------------------------------------

void AddPointToPathBounds(Fixed h, Fixed v)
{
    PathBounds.boundsPoint = { v, h };
    extend_bounds(h, v);
}

void AddCurveToPathBounds(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h)
{
    MyFixedPoint p0 = PathBounds.boundsPoint;
    extend_bounds(p0.h, p0.v);
    int n = gCubicStepCount;
    for (int i = 1; i < n; ++i) {
        double t = double(i) / double(n);
        Fixed v = to_fixed_trunc(bernstein(p0.v, c1v, c2v, endV, t));
        Fixed h = to_fixed_trunc(bernstein(p0.h, c1h, c2h, endH, t));
        AddPointToPathBounds(h, v);
    }
    AddPointToPathBounds(endH, endV);
}

void ComputePathBounds()
{
    SInt32 first = FirstPathNode();
    if (first == kPathListHead) {
        PathBounds = PathBoundsRec {};
        return;
    }
    const PathNode* n = GetPathNode(first);
    start_bounds(n->h, n->v);
    bounds_of_range(first, kNoPathNode, false);
    finish_bounds();
}

void ComputePathRangeBounds(SInt32 first, SInt32 last)
{
    const PathNode* n = GetPathNode(first);
    if (!n) {
        PathBounds = PathBoundsRec {};
        return;
    }
    start_bounds(n->h, n->v);
    bounds_of_range(first, last, false);
    finish_bounds();
}

void ComputePathRangeControlBounds(SInt32 first, SInt32 last)
{
    const PathNode* n = GetPathNode(first);
    if (!n) {
        PathBounds = PathBoundsRec {};
        return;
    }
    start_bounds(n->h, n->v);
    bounds_of_range(first, last, true);
    finish_bounds();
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
        Fixed w1 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(u, u));
        Fixed w2 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(t, u));
        Fixed w3 = lv::fixed_product(lv::fixed_product(t, t), t);
        Fixed v = lv::saturating_trunc<Fixed>(double(SInt64(w0) * p0.v + SInt64(w1) * c1.v + SInt64(w2) * c2.v + SInt64(w3) * end.v));
        Fixed h = lv::saturating_trunc<Fixed>(double(SInt64(w0) * p0.h + SInt64(w1) * c1.h + SInt64(w2) * c2.h + SInt64(w3) * end.h));
        AddPointToShortBounds(FixRound(h), FixRound(v));
    }
    AddPointToShortBounds(end.h, end.v);
}

Rect GetQDOutlineBounds()
{
    SInt32 first = FirstQDOutlineNode();
    if (first == kPathListHead)
        return Rect { 0, 0, 0, 0 };
    const QDOutlineNode* f = GetQDOutlineNode(first);
    gShortBounds = { f->h, f->v, f->h, f->v, { f->v, f->h } };
    Point c1 {}, c2 {};
    for (SInt32 i = first; i >= 0; i = QDOutlineNext(i)) {
        const QDOutlineNode* n = GetQDOutlineNode(i);
        switch (n->kind) {
        case kPathMove:
            gQDOutlineList.subpathStartNode = i;
            AddPointToShortBounds(n->h, n->v);
            break;
        case kPathLine:
            AddPointToShortBounds(n->h, n->v);
            break;
        case kPathClose:
            if (const QDOutlineNode* s = GetQDOutlineNode(gQDOutlineList.subpathStartNode))
                AddPointToShortBounds(s->h, s->v);
            break;
        case kPathControl1:
            c1 = { n->v, n->h };
            break;
        case kPathControl2:
            c2 = { n->v, n->h };
            break;
        case kPathCurveEnd:
            AddCurveToShortBounds({ n->v, n->h }, c1, c2);
            break;
        default:
            break;
        }
    }
    return Rect { gShortBounds.minV, gShortBounds.minH, SInt16(gShortBounds.maxV + 1), SInt16(gShortBounds.maxH + 1) };
}

// ---- Moving and mapping --------------------------------------------------------------

void OffsetPathNodeList(Fixed dh, Fixed dv)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->h += dh;
        n->v += dv;
    }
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

void MapPathNodeListRect(const MyFixedRect* src, const MyFixedRect* dst)
{
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        PathNode* n = GetPathNode(i);
        MyFixedPoint p { n->v, n->h };
        MapFixedPoint(&p, src, dst);
        n->v = p.v;
        n->h = p.h;
    }
    if (gPathNodeList.inHandleNode != -1)
        MapFixedPoint(&gPathNodeList.inHandle, src, dst);
    if (gPathNodeList.outHandleNode != -1)
        MapFixedPoint(&gPathNodeList.outHandle, src, dst);
}

// ---- Rectangles and points -----------------------------------------------------------

void SetFixedRect(MyFixedRect* r, Fixed left, Fixed top, Fixed right, Fixed bottom)
{
    *r = { top, left, bottom, right };
}

Boolean IsFixedRectEmpty(const MyFixedRect* r)
{
    return r->top >= r->bottom || r->left >= r->right;
}

void InsetFixedRect(MyFixedRect* r, Fixed d)
{
    r->top += d;
    r->left += d;
    r->bottom -= d;
    r->right -= d;
}

void InterpolateFixedPoint(Fixed p0v, Fixed p0h, Fixed p1v, Fixed p1h, MyFixedPoint* out, Fixed t)
{
    double tt = double(t) / 65536.0;
    out->v = to_fixed_trunc(double(p0v) + (double(p1v) - double(p0v)) * tt);
    out->h = to_fixed_trunc(double(p0h) + (double(p1h) - double(p0h)) * tt);
}

void FixedControlPointsAlongSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b)
{
    InterpolateFixedPoint(p0.v, p0.h, p1.v, p1.h, a, 18094);
    InterpolateFixedPoint(p1.v, p1.h, p0.v, p0.h, b, 18094);
}

void ThirdPointsOfSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b)
{
    auto third = [](Fixed from, Fixed to) { return from + to_fixed_trunc((double(to) - double(from)) * 21845.0 / 65536.0); };
    *a = { third(p0.v, p1.v), third(p0.h, p1.h) };
    *b = { third(p1.v, p0.v), third(p1.h, p0.h) };
}

void PerpendicularFixedPoints(MyFixedPoint* a, MyFixedPoint* b, MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint centre)
{
    Fixed dv = p1.v - p0.v;
    Fixed dh = p1.h - p0.h;
    *a = { centre.v - dh, centre.h + dv };
    *b = { centre.v + dh, centre.h - dv };
}

Boolean IsCubicStraight(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3)
{
    double dv = double(p3.v) - double(p0.v);
    double dh = double(p3.h) - double(p0.h);
    double cross1 = (double(p1.h) - double(p0.h)) * dv - (double(p1.v) - double(p0.v)) * dh;
    double cross2 = (double(p2.h) - double(p0.h)) * dv - (double(p2.v) - double(p0.v)) * dh;
    return cross1 == 0.0 && cross2 == 0.0;
}

SInt16 FixedTurnDirection(MyFixedPoint a, MyFixedPoint b, MyFixedPoint c)
{
    double cross = (double(b.h) - double(a.h)) * (double(c.v) - double(a.v))
        - (double(b.v) - double(a.v)) * (double(c.h) - double(a.h));
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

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
        MyFixedPoint p { 0, kCentre };
        RotateFixedPointAboutCenter(&p, kCentre, kCentre, X2Fix(degrees));
        out[i] = p;
    }
    if (mode == 0 || mode2 != 0)
        return;
    SInt16 half = n / 2;
    if (n % 2 == 0) {
        // Vertices half + 1 .. n - 1 move up; the freed place takes the midpoint of the
        // edge from vertex half to the old vertex half + 1.
        MyFixedPoint next = half + 1 < n ? out[half + 1] : out[0];
        for (SInt16 i = n; i > half + 1; --i)
            out[i] = out[i - 1];
        InterpolateFixedPoint(out[half].v, out[half].h, next.v, next.h, &out[half + 1], 0x8000);
    } else {
        for (SInt16 i = n; i > half; --i)
            out[i] = out[i - 1];
    }
}

void SplitCubicAtMidpoint(const MyFixedPoint p[4], MyFixedPoint left[4], MyFixedPoint right[4])
{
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
    SInt16 count = gEdgeSampleCount;
    if (count <= 0) {
        *out = points[0];
        return;
    }
    Fixed total = lengths[count - 1];
    Fixed target = lv::fixed_product(total, fraction);
    auto beyond = [out](MyFixedPoint edge, MyFixedPoint from, Fixed distance) {
        Fixed span = FixedPointDistance(from.v, edge.v, from.h, edge.h);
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
            Fixed t = lv::fixed_quotient(target - before, after - before);
            InterpolateFixedPoint(points[k].v, points[k].h, points[k + 1].v, points[k + 1].h, out, t);
            return;
        }
        before = after;
    }
    *out = points[count];
}
