/*
 * Computes the step counts that curve drawing reads from gCubicStepCount, and turns lines, cubics
 * and star edges into shorter cubics appended to the path node list. Each append starts from
 * gPathCurrentPoint, which must therefore be set beforehand, and adds its nodes as control 1,
 * control 2, curve end. The flatness count and the forward-difference walk stand apart: they work
 * from their arguments alone and change no shared state.
 */
#include "paths/CurveSubdivision.h"

#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/core/SafeMath.h"
#include "styles/StyleServices.h"

#include <cmath>

namespace {

SInt32 point_distance(Point a, Point b)
{
    // Subtracting in double avoids overflow across the full 16-bit range. The length is truncated,
    // so 164.9 counts as 164.
    double dh = double(b.h) - double(a.h);
    double dv = double(b.v) - double(a.v);
    return SInt32(std::sqrt(dh * dh + dv * dv));
}

Fixed trunc_fixed(double x)
{
    return lv::saturating_trunc<Fixed>(x);
}

MyFixedPoint half_sum(MyFixedPoint a, MyFixedPoint b)
{
    // The 64-bit sum keeps two large Fixed values from overflowing before they are halved.
    return { Fixed((SInt64(a.v) + SInt64(b.v)) >> 1), Fixed((SInt64(a.h) + SInt64(b.h)) >> 1) };
}

// Appends one cubic's three nodes; `first` and `last` say which pieces of the four carry
// no smooth flag on their outer nodes.
void append_piece(MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint end, bool firstPiece, bool lastPiece)
{
    // The last argument is the smooth flag, so the bools are inverted. The first piece gets false,
    // true, true, the middle ones all true and the last true, false, false: inner joins are smooth
    // and the outer ends are not.
    AppendPathNode(c1.h, c1.v, kPathControl1, !firstPiece);
    AppendPathNode(c2.h, c2.v, kPathControl2, !lastPiece);
    AppendPathNode(end.h, end.v, kPathCurveEnd, !lastPiece);
}

MyFixedPoint toward(MyFixedPoint from, MyFixedPoint to, Fixed t)
{
    MyFixedPoint out;
    InterpolateFixedPoint(from.v, from.h, to.v, to.h, &out, t);
    return out;
}

// Moves `p` by `distance` along the perpendicular of a-b taken through p.
void along_perpendicular(MyFixedPoint* p, MyFixedPoint a, MyFixedPoint b, double distance)
{
    // The two points serve only to give a direction, q2 - q1; p itself is rewritten in place.
    MyFixedPoint q1, q2;
    PerpendicularFixedPoints(&q1, &q2, a, b, *p);
    OffsetFixedPointAlongVector(p, p->v, p->h, X2Fix(distance), q2.h - q1.h, q2.v - q1.v);
}

// c = from + t (to - from), then c += t2 (to - c): the two-step pull of the star controls.
MyFixedPoint pulled(MyFixedPoint from, MyFixedPoint to, Fixed t, Fixed t2)
{
    // The second pull covers part of what the first left: from 0 to 100 with both fractions at one
    // half gives 50, then 75.
    MyFixedPoint c = toward(from, to, t);
    return toward(c, to, t2);
}

}

void CubicStepCountFromPoints(Point p0, Point p1, Point p2, Point p3)
{
    SInt32 d = point_distance(p0, p1) + point_distance(p1, p2) + point_distance(p2, p3);
    SInt32 steps = (d >> 6) + 13;
    // Halving comes before the test against 200, so a count of 300 drops to 150 and does not beep.
    if (gFastCurveDrawing)
        steps >>= 1;
    if (steps > 200)
        ++gCurveStepBeepCount;
    gCubicStepCount = UInt16(std::min<SInt32>(steps, 0xFFFF));
}

void CubicStepCountFromControls(Fixed p0v, Fixed p0h, Fixed p1v, Fixed p1h, Fixed p2v, Fixed p2h, Fixed p3v, Fixed p3h)
{
    auto dist = [](Fixed av, Fixed ah, Fixed bv, Fixed bh) {
        float dv = float(Fix2X(bv) - Fix2X(av));
        float dh = float(Fix2X(bh) - Fix2X(ah));
        return std::sqrt(dv * dv + dh * dh);
    };
    float sum = dist(p0v, p0h, p1v, p1h) + dist(p1v, p1h, p2v, p2h) + dist(p2v, p2h, p3v, p3h);
    // The three lengths are truncated once, after summing: sides of 10.6 each make 31 here but 30
    // in the integer rule. Neither halving nor the beep applies.
    SInt32 d = lv::saturating_trunc<SInt32>(double(sum));
    gCubicStepCount = UInt16(std::min<SInt32>((d >> 6) + 13, 0xFFFF));
}

void AppendSubdividedLine(Fixed h, Fixed v)
{
    MyFixedPoint p0 = gPathCurrentPoint;
    MyFixedPoint p3 { v, h };
    // Repeated halving gives the quarter points. A line from 0 to 300 has its first piece end at
    // 75, with controls just under 25 and just over 50, each measured from its nearer end.
    // Controls on the line keep every piece straight.
    MyFixedPoint m = half_sum(p0, p3);
    MyFixedPoint q1 = half_sum(p0, m);
    MyFixedPoint q3 = half_sum(m, p3);
    const MyFixedPoint ends[5] = { p0, q1, m, q3, p3 };
    for (int k = 0; k < 4; ++k) {
        MyFixedPoint a = ends[k], b = ends[k + 1];
        MyFixedPoint c1 { a.v + trunc_fixed((double(b.v) - a.v) * 21845.0 / 65536.0), a.h + trunc_fixed((double(b.h) - a.h) * 21845.0 / 65536.0) };
        MyFixedPoint c2 { b.v + trunc_fixed((double(a.v) - b.v) * 21845.0 / 65536.0), b.h + trunc_fixed((double(a.h) - b.h) * 21845.0 / 65536.0) };
        append_piece(c1, c2, b, k == 0, k == 3);
    }
}

void AppendSubdividedCubic(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h)
{
    const MyFixedPoint whole[4] = { gPathCurrentPoint, { c1v, c1h }, { c2v, c2h }, { endV, endH } };
    MyFixedPoint left[4], right[4], pieces[4][4];
    // Halving both halves gives the four quarters. Element 0 of each piece is not appended because
    // it is already the end of the piece before, or the current point.
    SplitCubicAtMidpoint(whole, left, right);
    SplitCubicAtMidpoint(left, pieces[0], pieces[1]);
    SplitCubicAtMidpoint(right, pieces[2], pieces[3]);
    for (int k = 0; k < 4; ++k)
        append_piece(pieces[k][1], pieces[k][2], pieces[k][3], k == 0, k == 3);
}

void AppendStarEdgeCurves(const StarVertex* V, SInt32 i, SInt32 j)
{
    const Fixed* T = gCurrentStyleSettings.starTween;
    double w = Fix2X(gStarWackyFraction);
    SInt32 n = gCurrentStyleSettings.numOfSpikes;
    double L = gStarEdgeLength;
    // Two cubics are appended, P to the inner point M and M to the outer point N. T[0] and T[2]
    // pull the controls beside M, T[1] and T[3] those beside P and N; T[4] to T[7] then push them
    // sideways in proportion to L. Q wraps to the last spike when i is 0.
    MyFixedPoint P = gPathCurrentPoint;
    MyFixedPoint M = V[i].p2;
    MyFixedPoint N = V[j].p1;
    MyFixedPoint Q = V[i == 0 ? n - 1 : i - 1].p4;
    // A zero in either value counts as differing signs. With equal signs both controls beside M
    // are offset from the line M to p3, with opposite signs; otherwise each uses the line of its
    // own side.
    bool sameSign = (T[4] > 0 && T[5] > 0) || (T[4] < 0 && T[5] < 0);
    bool even = (i % 2) == 0;

    MyFixedPoint c1 = pulled(P, M, T[1], T[3]);
    // With w = 0.25 and L = 100, an even i gives 125 here and 75 for s2, an odd i the reverse.
    // When j is i + 1, the edge arriving at N and the edge leaving it thus get the same scale, and
    // scales alternate from spike to spike.
    double s1 = even ? w * L + L : (1.0 - w) * L;
    along_perpendicular(&c1, P, Q, -(s1 * Fix2X(T[7])));
    MyFixedPoint c2 = pulled(M, P, T[0], T[2]);
    if (sameSign)
        along_perpendicular(&c2, M, V[i].p3, Fix2X(T[5]) * L);
    else
        along_perpendicular(&c2, P, Q, -(Fix2X(T[5]) * L));
    AppendPathNode(c1.h, c1.v, kPathControl1, false);
    AppendPathNode(c2.h, c2.v, kPathControl2, true);
    AppendPathNode(M.h, M.v, kPathCurveEnd, false);

    MyFixedPoint d1 = pulled(M, N, T[0], T[2]);
    if (!sameSign)
        along_perpendicular(&d1, M, V[i].p4, Fix2X(T[4]) * L);
    else
        along_perpendicular(&d1, M, V[i].p3, -(Fix2X(T[4]) * L));
    MyFixedPoint d2 = pulled(N, M, T[1], T[3]);
    double s2 = even ? (1.0 - w) * L : w * L + L;
    along_perpendicular(&d2, M, V[i].p4, s2 * Fix2X(T[6]));
    AppendPathNode(d1.h, d1.v, kPathControl1, false);
    AppendPathNode(d2.h, d2.v, kPathControl2, true);
    AppendPathNode(N.h, N.v, kPathCurveEnd, false);
}

// ---- Alternatives kept with the step rules and appends --------------------------------

void AppendLineAsTwoCubics(Fixed h, Fixed v)
{
    MyFixedPoint p0 = gPathCurrentPoint;
    MyFixedPoint p3 { v, h };
    MyFixedPoint m = half_sum(p0, p3);
    MyFixedPoint a, b;
    ThirdPointsOfSegment(p0, m, &a, &b);
    append_piece(a, b, m, true, false);
    ThirdPointsOfSegment(m, p3, &a, &b);
    append_piece(a, b, p3, false, true);
}

SInt32 CubicFlatnessStepCount(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3)
{
    auto third = [](Fixed a, Fixed b, Fixed c, Fixed d) {
        SInt64 x = SInt64(d) - 3 * SInt64(c) + 3 * SInt64(b) - SInt64(a);
        return x < 0 ? -x : x;
    };
    SInt64 largest = std::max(third(p0.v, p1.v, p2.v, p3.v), third(p0.h, p1.h, p2.h, p3.h));
    // Any fraction of a unit counts as a whole one. With 54 units, n = 2 gives 16 and goes on, n =
    // 3 gives 54 and stops; a zero third difference returns 1.
    SInt64 units = (largest + 0xFFFF) >> 16;
    // The smallest n with n^3 >= units / 2, by integers (a floating cube root may land a
    // hair above an exact cube and round up one step too many).
    SInt32 n = 1;
    while (n < 30 && 2 * SInt64(n) * n * n < units)
        ++n;
    return n;
}

SInt32 ForwardDifferenceCubicPoints(Point p0, Point p1, Point p2, Point p3, SInt32 n, Point* out)
{
    // Nothing is written in this case; otherwise `out` must have room for n + 1 points.
    if (n < 1)
        return 0;
    // Coordinates carry 30 fraction bits, as a Fract does, in 128-bit accumulators; the
    // three differences are the exact rationals of the polynomial over n, rounded once,
    // so the error carried along the walk stays far below a unit even for long walks.
    using Wide = __int128;
    constexpr Wide one = Wide(1) << 30;
    const Wide n1 = n, n2 = n1 * n1, n3 = n2 * n1;
    auto rounded = [](Wide num, Wide den) {
        // Integer division drops the fraction, so half is added to the magnitude and ties go away
        // from zero: -5 over 2 gives -3.
        Wide half = den / 2;
        return num >= 0 ? (num + half) / den : -((-num + half) / den);
    };
    auto walk = [&](SInt32 a0, SInt32 a1, SInt32 a2, SInt32 a3, SInt16 Point::*coord) {
        Wide a = Wide(-a0) + 3 * Wide(a1) - 3 * Wide(a2) + a3;
        Wide b = 3 * Wide(a0) - 6 * Wide(a1) + 3 * Wide(a2);
        Wide c = -3 * Wide(a0) + 3 * Wide(a1);
        Wide value = Wide(a0) * one;
        // For coordinates 0, 0, 0, 8 and n = 2, a is 8 and b and c are 0, so the differences are
        // 1, 6 and 6. The value runs 0, 1, 8, matching 8t^3 at 0, 1/2 and 1.
        Wide d1 = rounded(one * (a + b * n1 + c * n2), n3);
        Wide d2 = rounded(one * (6 * a + 2 * b * n1), n3);
        Wide d3 = rounded(one * 6 * a, n3);
        for (SInt32 i = 0; i < n; ++i) {
            out[i].*coord = lv::saturating_trunc<SInt16>(double(rounded(value, one)));
            // The order matters: each sum must take the next difference before that difference is
            // itself advanced.
            value += d1;
            d1 += d2;
            d2 += d3;
        }
    };
    walk(p0.v, p1.v, p2.v, p3.v, &Point::v);
    walk(p0.h, p1.h, p2.h, p3.h, &Point::h);
    // Copied rather than walked to, so the end is exact.
    out[n] = p3;
    return n + 1;
}
