/*
 * Fills envelope records in their integer and Fixed forms, measures their bounds and samples their
 * curved edges into points. IsCircleRec decides which fields have meaning and must be set before a
 * record is initialised, as NewDistortionRecs does. The outline bounds are gathered in the shared
 * gShortBounds and PathBounds, so measuring a shape overwrites what those held. The samplers take
 * their number of segments from gEdgeSampleCount.
 */
#include "paths/ShapeEnvelopes.h"

#include "paths/PathGeometry.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The differences are taken as doubles, so their squares cannot overflow. The root is truncated,
// so (0, 0) to (1, 1) measures 1, and only the low 16 bits are kept: a length above 32,767 can
// come out negative.
SInt16 point_distance16(Point a, Point b)
{
    double dh = double(b.h) - double(a.h);
    double dv = double(b.v) - double(a.v);
    return SInt16(UInt16(UInt32(std::sqrt(dh * dh + dv * dv))));
}

// The shift rounds down, not toward zero: a difference of 10 gives 2 and one of -10 gives -3.
SInt16 quarter(SInt16 a, SInt16 b)
{
    return SInt16(SInt16(b - a) >> 2);
}

// `size` is the size of the whole record, not the number of bytes to clear.
void clear_from(void* record, std::size_t offset, std::size_t size)
{
    std::memset(static_cast<UInt8*>(record) + offset, 0, size - offset);
}

// There is no empty state: the four limits must start from a first point before add is called.
struct ShortBounds {
    SInt16 minV, minH, maxV, maxH;
    void add(Point p)
    {
        minV = std::min(minV, p.v);
        minH = std::min(minH, p.h);
        maxV = std::max(maxV, p.v);
        maxH = std::max(maxH, p.h);
    }
};

Rect outline_bounds(const DistortionRec& r)
{
    gShortBounds = { r.topPt1.h, r.topPt1.v, r.topPt1.h, r.topPt1.v, r.topPt1 };
    AddPointToShortBounds(r.topPt2.h, r.topPt2.v);
    AddPointToShortBounds(r.botPt1.h, r.botPt1.v);
    AddPointToShortBounds(r.botPt2.h, r.botPt2.v);
    if (r.curveTop) {
        // AddCurveToShortBounds is given only the end and the control points; the curve's start is
        // taken from `current`, which must therefore be set before each curve.
        gShortBounds.current = r.topPt1;
        AddCurveToShortBounds(r.topPt2, r.topCtlPt1, r.topCtlPt2);
    }
    if (r.curveBottom) {
        gShortBounds.current = r.botPt1;
        AddCurveToShortBounds(r.botPt2, r.botCtlPt1, r.botCtlPt2);
    }
    // With two curves to an edge, topPt2 and botPt2 are the joints where the second curve starts.
    if (r.doubleBeziers()) {
        AddPointToShortBounds(r.topPt2_B.h, r.topPt2_B.v);
        AddPointToShortBounds(r.botPt2_B.h, r.botPt2_B.v);
        if (r.curveTop) {
            gShortBounds.current = r.topPt2;
            AddCurveToShortBounds(r.topPt2_B, r.topCtlPt1_B, r.topCtlPt2_B);
        }
        if (r.curveBottom) {
            gShortBounds.current = r.botPt2;
            AddCurveToShortBounds(r.botPt2_B, r.botCtlPt1_B, r.botCtlPt2_B);
        }
    }
    return Rect { gShortBounds.minV, gShortBounds.minH, gShortBounds.maxV, gShortBounds.maxH };
}

bool rect_empty(const Rect& r)
{
    return r.top >= r.bottom || r.left >= r.right;
}

}

// Reads IsCircleRec and does not set it, so the caller must have done so.
void InitDistortionRec(DistortionRec* rec, const Rect* box)
{
    rec->boundsR = *box;
    rec->curveTop = 0;
    rec->curveBottom = 0;
    if (rec->IsCircleRec) {
        rec->distortChars = 0;
        rec->customized = 0;
        rec->buildFromTop = gArcReversed;
        // A circular record reuses the point fields for its arc: topPt1.v holds the start angle,
        // topPt1.h the extent and topPt2.v the thickness. Code that reads them as corners must
        // rule out circles first.
        rec->topPt1 = { gArcStartAngle, gArcExtent };
        rec->topPt2.v = gArcThickness;
    } else {
        SInt16 t = box->top, l = box->left, b = box->bottom, r = box->right;
        SInt16 w4 = quarter(l, r), h4 = quarter(t, b);
        rec->distortChars = 1;
        rec->customized = 0;
        rec->buildFromTop = 0;
        rec->topPt1 = { t, l };
        rec->topPt2 = { t, r };
        // Both edges start straight, but their control points are already placed a quarter in from
        // the sides and a quarter of the height above the edge. A box 200 wide and 100 high at the
        // origin has top control points at v -25, h 50 and h 150; those of the bottom edge lie at
        // v 75.
        rec->topCtlPt1 = { SInt16(t - h4), SInt16(l + w4) };
        rec->topCtlPt2 = { SInt16(t - h4), SInt16(r - w4) };
        rec->botPt1 = { b, l };
        rec->botPt2 = { b, r };
        rec->botCtlPt1 = { SInt16(b - h4), SInt16(l + w4) };
        rec->botCtlPt2 = { SInt16(b - h4), SInt16(r - w4) };
    }
    // Done for both kinds, so a record used before keeps nothing from flags46 onward.
    clear_from(rec, offsetof(DistortionRec, flags46), sizeof(DistortionRec));
}

void InitDistortionRecF(DistortionRecF* recF, const MyFixedRect* box)
{
    recF->boundsF = *box;
    recF->curveTop = 0;
    recF->curveBottom = 0;
    if (recF->IsCircleRec) {
        recF->distortChars = 0;
        recF->customized = 0;
        // Unlike the integer record, this form has arc fields of its own.
        recF->arcReversed = gArcReversed;
        recF->arcStartAngle = gArcStartAngle;
        recF->arcExtent = gArcExtent;
        recF->arcThickness = gArcThickness;
    } else {
        Fixed t = box->top, l = box->left, b = box->bottom, r = box->right;
        // Subtracting as unsigned keeps a box wider than the Fixed range from being a signed
        // overflow; the difference wraps instead.
        Fixed w4 = Fixed(UInt32(r) - UInt32(l)) >> 2;
        Fixed h4 = Fixed(UInt32(b) - UInt32(t)) >> 2;
        recF->distortChars = 1;
        recF->customized = 0;
        recF->buildFromTop = 0;
        recF->topPt1 = { t, l };
        recF->topPt2 = { t, r };
        recF->topCtlPt1 = { t - h4, l + w4 };
        recF->topCtlPt2 = { t - h4, r - w4 };
        recF->botPt1 = { b, l };
        recF->botPt2 = { b, r };
        recF->botCtlPt1 = { b - h4, l + w4 };
        recF->botCtlPt2 = { b - h4, r - w4 };
    }
    clear_from(recF, offsetof(DistortionRecF, flags96), sizeof(DistortionRecF));
}

void NewDistortionRecs(DistortionRec* rec, DistortionRecF* recF, Boolean isCircle, const Rect* box)
{
    // The order matters: clearing would wipe the circle flag, and the two Init calls choose their
    // branch by it.
    std::memset(rec, 0, sizeof *rec);
    std::memset(recF, 0, sizeof *recF);
    rec->IsCircleRec = isCircle ? 1 : 0;
    recF->IsCircleRec = rec->IsCircleRec;
    InitDistortionRec(rec, box);
    MyFixedRect fbox { Long2Fix(box->top), Long2Fix(box->left), Long2Fix(box->bottom), Long2Fix(box->right) };
    InitDistortionRecF(recF, &fbox);
}

void GetDistortionRecBounds(const DistortionRec* rec, Rect* bounds)
{
    if (rec->IsCircleRec) {
        *bounds = rec->boundsR;
        return;
    }
    // Widening moves corners, so it is done on a copy and the caller's record stays as it is.
    DistortionRec work = *rec;
    Rect r = outline_bounds(work);
    // Widen a degenerate outline a unit at a time, alternately the left side and the top
    // edge; four rounds always suffice (two units each way).
    for (int round = 0; rect_empty(r) && round < 4; ++round) {
        if (round % 2 == 0) {
            --work.topPt1.h;
            --work.botPt1.h;
        } else {
            --work.topPt1.v;
            --work.topPt2.v;
        }
        r = outline_bounds(work);
    }
    *bounds = r;
}

void GetFixedShapeBounds(const DistortionRecF* r, MyFixedRect* bounds)
{
    if (r->IsCircleRec) {
        *bounds = r->boundsF;
        return;
    }
    // Starts the shared bounds again from the first corner, so an earlier result of
    // ComputePathBounds is lost. An outline without width or height is returned as it is, not
    // widened as in GetDistortionRecBounds.
    PathBounds.minV = PathBounds.maxV = r->topPt1.v;
    PathBounds.minH = PathBounds.maxH = r->topPt1.h;
    AddPointToPathBounds(r->topPt2.h, r->topPt2.v);
    AddPointToPathBounds(r->botPt1.h, r->botPt1.v);
    AddPointToPathBounds(r->botPt2.h, r->botPt2.v);
    auto cubic = [](MyFixedPoint from, MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint to) {
        // The curve is measured from boundsPoint, so that has to be its first point.
        PathBounds.boundsPoint = from;
        AddCurveToPathBounds(to.v, to.h, c1.v, c1.h, c2.v, c2.h);
    };
    if (r->curveTop)
        cubic(r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2);
    if (r->curveBottom)
        cubic(r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2);
    if (r->doubleBeziers()) {
        AddPointToPathBounds(r->topPt2_B.h, r->topPt2_B.v);
        AddPointToPathBounds(r->botPt2_B.h, r->botPt2_B.v);
        if (r->curveTop)
            cubic(r->topPt2, r->topCtlPt1_B, r->topCtlPt2_B, r->topPt2_B);
        if (r->curveBottom)
            cubic(r->botPt2, r->botCtlPt1_B, r->botCtlPt2_B, r->botPt2_B);
    }
    *bounds = { PathBounds.minV, PathBounds.minH, PathBounds.maxV, PathBounds.maxH };
}

void GetDistortionRecHandleBounds(const DistortionRec* r, Rect* bounds)
{
    if (r->IsCircleRec) {
        *bounds = r->boundsR;
    } else {
        ShortBounds b { r->topPt1.v, r->topPt1.h, r->topPt1.v, r->topPt1.h };
        for (Point p : { r->topPt2, r->botPt1, r->botPt2 })
            b.add(p);
        // The control points themselves are counted here, not the curve they shape, since they can
        // lie well outside it.
        if (r->curveTop)
            b.add(r->topCtlPt1), b.add(r->topCtlPt2);
        if (r->curveBottom)
            b.add(r->botCtlPt1), b.add(r->botCtlPt2);
        if (r->doubleBeziers()) {
            b.add(r->topPt2_B), b.add(r->botPt2_B);
            if (r->curveTop)
                b.add(r->topCtlPt1_B), b.add(r->topCtlPt2_B);
            if (r->curveBottom)
                b.add(r->botCtlPt1_B), b.add(r->botCtlPt2_B);
        }
        *bounds = { b.minV, b.minH, b.maxV, b.maxH };
    }
    // Circles get the margin too. Even an outline shrunk to one point gives a box 14 by 14.
    bounds->top -= 7;
    bounds->left -= 7;
    bounds->bottom += 7;
    bounds->right += 7;
}

// True for straight, level edges with upright sides. Circles and edges of two curves are not told
// apart here, and a circle's point fields hold arc values, so a caller that may meet either has to
// test for it first.
Boolean IsPlainRectDistortion(const DistortionRec* r)
{
    return !r->curveTop && !r->curveBottom && r->topPt1.h == r->botPt1.h && r->topPt2.h == r->botPt2.h
        && r->topPt1.v == r->topPt2.v && r->botPt1.v == r->botPt2.v;
}

// Makes the character box a rectangle standing on its base edge, the top or the bottom one as
// buildFromTop says. Corner `a` stays fixed; the two corners opposite the base are replaced, and
// on a straight edge `b` moves as well.
void SquareCharacterBox(Point* tl, Point* bl, Point* tr, Point* br, const DistortionRec* rec)
{
    bool fromTop = rec->buildFromTop != 0;
    Point* a = fromTop ? tl : bl;
    Point* b = fromTop ? tr : br;
    Point* oppositeA = fromTop ? bl : tl;
    bool curved = fromTop ? rec->curveTop : rec->curveBottom;
    SInt32 dv, dh;
    if (curved) {
        dv = b->v - a->v;
        dh = b->h - a->h;
    } else {
        Point e1 = fromTop ? rec->topPt1 : rec->botPt1;
        Point e2 = fromTop ? rec->topPt2 : rec->botPt2;
        dv = e2.v - e1.v;
        dh = e2.h - e1.h;
        // Turns the base to the direction of the envelope edge and keeps its length: with an edge
        // of dv 30, dh 40 (length 50) and a base of 10, `b` ends up 6 down and 8 across from `a`.
        SInt32 len = point_distance16(*a, *b);
        SInt32 d = point_distance16({ 0, 0 }, { SInt16(dv), SInt16(dh) });
        b->v = SInt16(a->v + lv::safe_div(len * dv, d));
        b->h = SInt16(a->h + lv::safe_div(len * dh, d));
    }
    SInt32 d = point_distance16({ 0, 0 }, { SInt16(dv), SInt16(dh) });
    // When the base points coincide, dv and dh are 0 as well, so the offset becomes 0 and the
    // opposite corners fall on the base.
    if (d == 0)
        d = 1;
    // The mean of the two side lengths, measured after `b` may have moved; taking it earlier could
    // give another height.
    SInt32 height = (point_distance16(*tr, *br) + point_distance16(*tl, *bl)) >> 1;
    // The perpendicular that points to the side of the base where the opposite corner is.
    SInt32 ov = height * dh / d;
    SInt32 oh = -height * dv / d;
    // The sign tells on which side of the base the old opposite corner lies. For a base from h 0
    // to h 50 at v 100 and a corner at v 80, the offset is first +20 and the cross product -1000,
    // so it turns to -20 and the box stays above.
    double cross = double(dh) * (oppositeA->v - a->v) - double(dv) * (oppositeA->h - a->h);
    if (cross < 0) {
        ov = -ov;
        oh = -oh;
    }
    Point* c = fromTop ? bl : tl;
    Point* e = fromTop ? br : tr;
    *c = { SInt16(a->v + ov), SInt16(a->h + oh) };
    *e = { SInt16(b->v + ov), SInt16(b->h + oh) };
}

namespace {

// Fixed Bernstein samples of an integer cubic, each coordinate rounded with FixRound.
Point bernstein_point(Point p0, Point p1, Point p2, Point p3, SInt16 i, SInt16 n)
{
    Fixed t = FixRatio(i, n);
    Fixed u = fixed1 - t;
    Fixed w0 = lv::fixed_product(lv::fixed_product(u, u), u);
    // 196608 is 3.0 in 16.16. At t = 1/2 the weights are 1/8, 3/8, 3/8 and 1/8, so the coordinates
    // 0, 40, 40, 0 give 30.
    Fixed w1 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(u, u));
    Fixed w2 = lv::fixed_product(lv::fixed_product(196608, t), lv::fixed_product(t, u));
    Fixed w3 = lv::fixed_product(lv::fixed_product(t, t), t);
    auto coord = [&](SInt16 a, SInt16 b, SInt16 c, SInt16 d) {
        // Adding in 64 bits keeps the partial sums from overflowing; the total is brought into
        // Fixed range only at the end.
        SInt64 sum = SInt64(lv::fixed_product(w0, Long2Fix(a))) + lv::fixed_product(w1, Long2Fix(b))
            + lv::fixed_product(w2, Long2Fix(c)) + lv::fixed_product(w3, Long2Fix(d));
        return FixRound(lv::saturating_trunc<Fixed>(double(sum)));
    };
    return { coord(p0.v, p1.v, p2.v, p3.v), coord(p0.h, p1.h, p2.h, p3.h) };
}

SInt16 running_lengths(const Point* points, SInt16 n, SInt16* lengths)
{
    SInt32 total = 0;
    for (SInt16 k = 0; k < n; ++k) {
        total += point_distance16(points[k], points[k + 1]);
        // lengths[k] is the distance from the start to point k + 1, so segments of 5 and 7 store 5
        // and 12. Each segment was truncated before it was added.
        lengths[k] = SInt16(total);
    }
    return SInt16(total);
}

}

SInt16 FlattenDistortionEdgeToPoints(const DistortionRec* rec, Boolean top, Point* points, SInt16* lengths)
{
    if (rec->doubleBeziers())
        return FlattenDoubleBezierEdgeToPoints(rec, top, points, lengths);
    // At least one segment, so the division by n is valid. The caller must have room for n + 1
    // points and n lengths.
    SInt16 n = std::max<SInt16>(gEdgeSampleCount, 1);
    Point p0 = top ? rec->topPt1 : rec->botPt1;
    Point p1 = top ? rec->topCtlPt1 : rec->botCtlPt1;
    Point p2 = top ? rec->topCtlPt2 : rec->botCtlPt2;
    Point p3 = top ? rec->topPt2 : rec->botPt2;
    points[0] = p0;
    for (SInt16 i = 1; i < n; ++i)
        points[i] = bernstein_point(p0, p1, p2, p3, i, n);
    points[n] = p3;
    return running_lengths(points, n, lengths);
}

SInt16 FlattenDoubleBezierEdgeToPoints(const DistortionRec* rec, Boolean top, Point* points, SInt16* lengths)
{
    // Two segments at least, so that each curve gets one. An odd count gives the extra one to the
    // second curve: 5 splits into 2 and 3.
    SInt16 n = std::max<SInt16>(gEdgeSampleCount, 2);
    SInt16 half = n / 2;
    Point p0 = top ? rec->topPt1 : rec->botPt1;
    Point p1 = top ? rec->topCtlPt1 : rec->botCtlPt1;
    Point p2 = top ? rec->topCtlPt2 : rec->botCtlPt2;
    Point m = top ? rec->topPt2 : rec->botPt2;
    Point q1 = top ? rec->topCtlPt1_B : rec->botCtlPt1_B;
    Point q2 = top ? rec->topCtlPt2_B : rec->botCtlPt2_B;
    Point e = top ? rec->topPt2_B : rec->botPt2_B;
    for (SInt16 i = 0; i < half; ++i)
        points[i] = i == 0 ? p0 : bernstein_point(p0, p1, p2, m, i, half);
    // The joint is stored once, as the end of the first curve and the start of the second, so the
    // running length passes through it without a gap.
    points[half] = m;
    SInt16 rest = SInt16(n - half);
    for (SInt16 i = 1; i < rest; ++i)
        points[half + i] = bernstein_point(m, q1, q2, e, i, rest);
    points[n] = e;
    return running_lengths(points, n, lengths);
}

// Moves only points; the curve flags stay as they are.
void SetStraightEdgeControlPoints(DistortionRecF* r, Boolean top, Boolean bottom)
{
    auto straighten = [](MyFixedPoint a, MyFixedPoint& c1, MyFixedPoint& c2, MyFixedPoint b) {
        // 18094 is about 0.2761 in 16.16. On an edge from 0 to 100 the control points land near
        // 27.6 and 72.4; the second is measured from the far end, which is why its arguments are
        // swapped.
        InterpolateFixedPoint(a.v, a.h, b.v, b.h, &c1, 18094);
        InterpolateFixedPoint(b.v, b.h, a.v, a.h, &c2, 18094);
    };
    auto edge = [&](MyFixedPoint& p1, MyFixedPoint& c1, MyFixedPoint& c2, MyFixedPoint& p2, MyFixedPoint& d1,
                    MyFixedPoint& d2, MyFixedPoint& p2b) {
        if (r->doubleBeziers()) {
            // The joint goes to the middle of the whole edge first, because both halves are then
            // straightened against it.
            InterpolateFixedPoint(p1.v, p1.h, p2b.v, p2b.h, &p2, 0x8000);
            straighten(p1, c1, c2, p2);
            straighten(p2, d1, d2, p2b);
        } else {
            straighten(p1, c1, c2, p2);
        }
    };
    if (top)
        edge(r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2, r->topCtlPt1_B, r->topCtlPt2_B, r->topPt2_B);
    if (bottom)
        edge(r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2, r->botCtlPt1_B, r->botCtlPt2_B, r->botPt2_B);
}
