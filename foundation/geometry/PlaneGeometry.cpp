/*
 * Measures, intersects, rotates and fits points and rectangles in several number formats. Many
 * integer steps go through helpers that wrap at 32 bits, and results bound for a Point or Rect
 * keep their low 16 bits. One signed cross product feeds the integer side tests and the
 * point-to-line distance, on which the on-line and parallel tests rest. Line crossings share one
 * solver in doubles, whose result tells the caller whether to round or truncate. Whole-degree
 * rotations become Fixed radians and end in one point routine, which the rotated bounds apply to
 * four corners.
 */
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ModelServices.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>

using lv::safe_div;
using lv::saturating_trunc;

namespace {

// 32-bit integer arithmetic that wraps as the original machine's did.
SInt32 wmul(SInt32 a, SInt32 b) { return SInt32(UInt32(a) * UInt32(b)); }
SInt32 wadd(SInt32 a, SInt32 b) { return SInt32(UInt32(a) + UInt32(b)); }
SInt32 wsub(SInt32 a, SInt32 b) { return SInt32(UInt32(a) - UInt32(b)); }
// Keeps the low 16 bits as a signed value, so 40000 becomes -25536 instead of saturating.
SInt16 low16(SInt32 x) { return SInt16(UInt16(UInt32(x) & 0xFFFF)); }

// Twice the signed area of the triangle a, b, p, and zero when the three are in line. With a at
// the origin, b at h = 10, v = 0 and p at h = 5, v = 3 it is 30: positive means below a line that
// runs to the right, as v grows downward.
SInt32 cross_of(Point p, Point a, Point b)
{
    SInt32 t1 = wmul(p.h, SInt32(a.v) - b.v);
    SInt32 t2 = wmul(p.v, SInt32(b.h) - a.h);
    SInt32 t3 = wsub(wmul(a.h, b.v), wmul(a.v, b.h));
    return wadd(wadd(t1, t2), t3);
}

// The same formula as cross_of, with each pair given vertical first: (a, b) is the tested point,
// (c, d) and (e, f) the line. Floats avoid the 32-bit wrap but round large products, so a result
// of exactly 0 is less dependable for large coordinates.
float cross_of_float(SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e, SInt32 f)
{
    float fa = float(a), fb = float(b), fc = float(c), fd = float(d), fe = float(e), ff = float(f);
    return fb * (fc - fe) + fa * (ff - fd) + (fd * fe - fc * ff);
}

// Rounds half away from zero by adding ±0.5 and truncating.
SInt32 round_half_away(double x) { return saturating_trunc<SInt32>(x > 0 ? x + 0.5 : x - 0.5); }

double clamped_acos(double cosine)
{
    // Rounding can carry the cosine of (anti)parallel vectors just outside [-1, 1].
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

}

// ---- Distances and angles ----------------------------------------------------------

SInt32 IntegerSquareRoot(SInt32 n)
{
    if (n < 0)
        return SInt32(0x80000000);
    // A double holds each 32-bit integer exactly, so only the root is rounded; 24 gives 4.
    return saturating_trunc<SInt32>(std::sqrt(double(n)));
}

UInt16 PointDistance(SInt32 h1, SInt32 h2, SInt32 v1, SInt32 v2)
{
    SInt32 dh = wsub(h2, h1), dv = wsub(v2, v1);
    // The sum of squares wraps at 32 bits. If it turns negative the root is 0x80000000, whose low
    // 16 bits are 0, so callers then see a length of 0.
    return UInt16(UInt32(IntegerSquareRoot(wadd(wmul(dh, dh), wmul(dv, dv)))) & 0xFFFF);
}

UInt16 PointDistance3D(SInt32 x1, SInt32 x2, SInt32 y1, SInt32 y2, SInt32 z1, SInt32 z2)
{
    SInt32 dx = wsub(x2, x1), dy = wsub(y2, y1), dz = wsub(z2, z1);
    // The root in the x-y plane is truncated before z is added, so the result can fall below the
    // true length: differences 2, 2 and 1 give d = 2, then the root of 5, which is 2 and not 3.
    SInt32 d = IntegerSquareRoot(wadd(wmul(dx, dx), wmul(dy, dy)));
    return UInt16(UInt32(IntegerSquareRoot(wadd(wmul(d, d), wmul(dz, dz)))) & 0xFFFF);
}

Fixed FixedPointDistance(Fixed a1, Fixed a2, Fixed b1, Fixed b2)
{
    float da = float(Fix2X(a2) - Fix2X(a1));
    float db = float(Fix2X(b2) - Fix2X(b1));
    float sum = da * da + db * db;
    return X2Fix(std::sqrt(double(sum)));
}

float FloatPointDistance(float x1, float x2, float y1, float y2)
{
    float dx = x2 - x1, dy = y2 - y1;
    return sqrtf(dx * dx + dy * dy);
}

SInt16 AngleBetweenPointVectors(Point p1, Point p2, Point q1, Point q2)
{
    double ah = double(p2.h) - p1.h, av = double(p2.v) - p1.v;
    double bh = double(q2.h) - q1.h, bv = double(q2.v) - q1.v;
    double dot = ah * bh + av * bv;
    double degrees = clamped_acos(dot / std::sqrt((ah * ah + av * av) * (bh * bh + bv * bv))) * lv::kRadiansToDegrees;
    return low16(saturating_trunc<SInt32>(degrees));
}

Fixed AngleBetweenFixedSegments(MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint q1, MyFixedPoint q2)
{
    double ah = Fix2X(p2.h) - Fix2X(p1.h), av = Fix2X(p2.v) - Fix2X(p1.v);
    double bh = Fix2X(q2.h) - Fix2X(q1.h), bv = Fix2X(q2.v) - Fix2X(q1.v);
    double dot = ah * bh + av * bv;
    double lengths = std::sqrt((ah * ah + av * av) * (bh * bh + bv * bv));
    // A segment without length has no direction; dividing by its length would give NaN, which the
    // clamp lets through.
    if (lengths == 0)
        return 0;
    return X2Fix(clamped_acos(dot / lengths) * lv::kRadiansToDegrees);
}

// ---- Lines -------------------------------------------------------------------------

SInt16 PointSideOfLine(Point p, Point a, Point b) { return cross_of(p, a, b) < 0 ? -1 : 1; }

SInt16 PointSideOfLineSign(SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e, SInt32 f)
{
    return cross_of_float(a, b, c, d, e, f) < 0 ? -1 : 1;
}

SInt16 PointSideOfLineTri(Point p, Point a, Point b)
{
    SInt32 cross = cross_of(p, a, b);
    return cross < 0 ? -1 : (cross > 0 ? 1 : 0);
}

SInt16 PointSideOfLineTriFloat(SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e, SInt32 f)
{
    float cross = cross_of_float(a, b, c, d, e, f);
    return cross < 0 ? -1 : (cross > 0 ? 1 : 0);
}

SInt32 PointToLineDistance(Point p, Point a, Point b)
{
    SInt32 len = PointDistance(a.h, b.h, a.v, b.v);
    if (len == 0)
        return 0;
    // The cross product is base times height, so dividing by the base leaves the height: 30 / 10 =
    // 3 in the example at cross_of. The sign is that of the side p lies on.
    return safe_div(cross_of(p, a, b), len);
}

// The distance is truncated, so points less than about one unit off the line on either side count
// as on it, as does any point when a and b coincide.
Boolean IsPointOnLine(Point a, Point b, Point p) { return PointToLineDistance(p, a, b) == 0; }

Boolean AreLinesParallel(Point a, Point b, Point c, Point d)
{
    // Carries the direction c→d over to start at a; the lines are parallel when the moved end
    // lands on a→b. The one-unit slack of IsPointOnLine applies here too, so short c→d segments
    // pass more easily.
    Point q { low16(SInt32(a.v) + d.v - c.v), low16(SInt32(a.h) + d.h - c.h) };
    return IsPointOnLine(a, b, q);
}

namespace {

// The three cases of the line crossing with x independent; `round_crossing` selects the
// half-away rounding of the general case, `truncate` the conversion of the first two.
struct Crossing {
    bool found;
    double x;
    double y;
    // True when neither line is vertical. IntersectLines and IntersectLinesLong round such
    // crossings and truncate the others.
    bool general;
};

// Coordinates come in y, x order. The lines are taken as endless, so the crossing may lie beyond
// the given points.
Crossing cross_lines(double y1, double x1, double y2, double x2, double y3, double x3, double y4, double x4)
{
    // A vertical line has no finite slope, so its x is used directly and y is read off the other
    // line. Both vertical cases must be settled before the slopes are formed.
    if (x1 != x2 && x3 == x4)
        return { true, x3, y1 + (x3 - x1) * (y2 - y1) / (x2 - x1), false };
    if (x1 == x2) {
        if (x3 != x4)
            return { true, x1, y3 + (x1 - x3) * (y4 - y3) / (x4 - x3), false };
        // Two vertical lines count as parallel, even when they are the same line.
        return { false, 0, 0, false };
    }
    double s1 = (y2 - y1) / (x2 - x1);
    double s2 = (y4 - y3) / (x4 - x3);
    if (s1 == s2)
        return { false, 0, 0, false };
    double c1 = y1 - s1 * x1;
    double c2 = y3 - s2 * x3;
    // Solves s1·x + c1 = s2·x + c2. For y = x and y = 10 - x the slopes are 1 and -1 and the
    // intercepts 0 and 10, so x = 10 / 2 = 5 and y = 10 / 2 = 5.
    return { true, (c2 - c1) / (s1 - s2), (s1 * c2 - s2 * c1) / (s1 - s2), true };
}

}

SInt16 IntersectLines(SInt32* h, SInt32* v, Point p1, Point p2, Point p3, Point p4)
{
    Crossing c = cross_lines(p1.v, p1.h, p2.v, p2.h, p3.v, p3.h, p4.v, p4.h);
    // h and v keep their old values when there is no crossing.
    if (!c.found)
        return 0;
    if (c.general) {
        *h = round_half_away(c.x);
        *v = round_half_away(c.y);
    } else {
        *h = saturating_trunc<SInt32>(c.x);
        *v = saturating_trunc<SInt32>(c.y);
    }
    return 1;
}

SInt16 IntersectLinesLong(SInt32* w, SInt32* u, SInt32 u1, SInt32 w1, SInt32 u2, SInt32 w2, SInt32 u3,
    SInt32 w3, SInt32 u4, SInt32 w4)
{
    Crossing c = cross_lines(u1, w1, u2, w2, u3, w3, u4, w4);
    if (!c.found)
        return 0;
    if (!c.general) {
        *w = saturating_trunc<SInt32>(c.x);
        *u = saturating_trunc<SInt32>(c.y);
        return 1;
    }
    SInt32 rw = round_half_away(c.x);
    SInt32 ru = round_half_away(c.y);
    *w = rw;
    *u = ru;
    // The lowest 32-bit integer marks an unusable coordinate and turns the answer into 0, though w
    // and u are already written. The vertical cases above return without this test.
    constexpr SInt32 invalid = SInt32(0x80000000);
    return (rw == invalid || ru == invalid) ? 0 : 1;
}

SInt16 IntersectFixedLinesAsDoubles(double* w, double* u, Fixed u1, Fixed w1, Fixed u2, Fixed w2, Fixed u3,
    Fixed w3, Fixed u4, Fixed w4)
{
    SInt32 rw = 0, ru = 0;
    // Raw Fixed values can go in as plain integers: the common scale of 65536 cancels in the
    // slopes, so the crossing comes out in Fixed units. For parallel lines rw and ru stay 0, and
    // so do w and u.
    SInt16 found = IntersectLinesLong(&rw, &ru, u1, w1, u2, w2, u3, w3, u4, w4);
    *w = Fix2X(rw);
    *u = Fix2X(ru);
    return found;
}

// ---- Moving along lines ------------------------------------------------------------

SInt16 InterpolatePoint(Point a, Point b, Point* result, SInt32 num, SInt32 den)
{
    // Multiplying before dividing keeps the fraction: from 10 to 20 with num 1 and den 3, 10 + 10
    // / 3 gives 13. Dividing first would give 10.
    SInt16 v = low16(wadd(a.v, safe_div(wmul(num, SInt32(b.v) - a.v), den)));
    SInt16 h = low16(wadd(a.h, safe_div(wmul(num, SInt32(b.h) - a.h), den)));
    result->v = v;
    result->h = h;
    return v;
}

SInt32 PointAlongVector(Point* result, Point origin, SInt32 distance, SInt32 dx, SInt32 dy)
{
    SInt32 len = PointDistance(0, dx, 0, dy);
    if (len == 0)
        return 0;
    // For distance 10 along dx = 3, dy = 4 the length is 5, so the point moves 8 in v and 6 in h.
    result->v = low16(wadd(origin.v, safe_div(wmul(distance, dy), len)));
    result->h = low16(wadd(origin.h, safe_div(wmul(distance, dx), len)));
    return len;
}

Fixed OffsetFixedPointAlongVector(MyFixedPoint* result, Fixed v, Fixed h, Fixed distance, Fixed dx, Fixed dy)
{
    Fixed len = FixedPointDistance(0, dx, 0, dy);
    if (len == 0)
        return 0;
    // The direction is first reduced to unit length and then scaled, each step truncating in
    // Fixed. PointAlongVector does it the other way round, multiplying first.
    Fixed ux = lv::fixed_quotient(dx, len);
    Fixed uy = lv::fixed_quotient(dy, len);
    result->h = wadd(h, lv::fixed_product(ux, distance));
    result->v = wadd(v, lv::fixed_product(distance, uy));
    return len;
}

void DoublePointAlongVector(double* x, double* y, Fixed v, Fixed h, double distance, double dx, double dy)
{
    double len = std::sqrt(dx * dx + dy * dy);
    // Without a direction x and y are left unwritten.
    if (len == 0)
        return;
    *x = Fix2X(h) + dx * distance / len;
    *y = Fix2X(v) + dy * distance / len;
}

// ---- Rotation ----------------------------------------------------------------------

void RotatePointAboutCenterRadians(Point* pt, Point center, Fixed radians)
{
    Fract c = FracCos(radians);
    Fract s = FracSin(radians);
    // The offsets become Fixed because FracMul of a Fixed and a Fract gives a Fixed again.
    Fixed dh = Long2Fix(SInt32(pt->h) - center.h);
    Fixed dv = Long2Fix(SInt32(pt->v) - center.v);
    // Adding 32768, half a unit in 16.16, makes the floor round to the nearest integer, with
    // halves going up: 2.5 gives 3 and -2.5 gives -2. An offset of 10 straight up turned by 90
    // degrees has dh = 0, dv = -10 and ends 10 to the right.
    SInt32 newV = wadd(center.v, Fix2Long(wadd(wadd(FracMul(dh, s), FracMul(dv, c)), 32768)));
    SInt32 newH = wadd(center.h, Fix2Long(wadd(wsub(FracMul(dh, c), FracMul(dv, s)), 32768)));
    pt->v = low16(newV);
    pt->h = low16(newH);
}

void RotatePointAboutCenter(Point* pt, Point center, SInt32 degrees)
{
    RotatePointAboutCenterRadians(pt, center, lv::fixed_degrees_to_radians_precise(Long2Fix(degrees)));
}

void MakeRotatedPoint(Point* result, Point center, const Rect* rect, SInt32 degrees)
{
    if (!result || !rect)
        return;
    *result = { rect->top, center.h };
    // With the centre at (50, 50) and top 10 the start is v = 10, h = 50; 90 degrees takes it to v
    // = 50, h = 90.
    RotatePointAboutCenter(result, center, degrees);
}

void RotateFixedPointAboutCenter(MyFixedPoint* pt, Fixed centerV, Fixed centerH, Fixed degrees)
{
    Fixed radians = lv::fixed_degrees_to_radians_precise(degrees);
    Fract c = FracCos(radians);
    Fract s = FracSin(radians);
    Fixed dh = wsub(pt->h, centerH);
    Fixed dv = wsub(pt->v, centerV);
    // No half is added here, as the result stays Fixed. Both new coordinates are worked out before
    // pt changes, since each uses both offsets.
    Fixed newV = wadd(wadd(FracMul(dh, s), centerV), FracMul(dv, c));
    Fixed newH = wsub(wadd(FracMul(dh, c), centerH), FracMul(dv, s));
    pt->v = newV;
    pt->h = newH;
}

void RotateRectCorners(Rect r, Point center, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight, SInt32 degrees)
{
    *topLeft = { r.top, r.left };
    *bottomLeft = { r.bottom, r.left };
    *topRight = { r.top, r.right };
    *bottomRight = { r.bottom, r.right };
    // Each corner is rounded to whole units on its own, so the turned shape may be slightly off a
    // true rectangle.
    RotatePointAboutCenter(topLeft, center, degrees);
    RotatePointAboutCenter(bottomLeft, center, degrees);
    RotatePointAboutCenter(topRight, center, degrees);
    RotatePointAboutCenter(bottomRight, center, degrees);
}

void RotateRectCornersCopy(Rect r, Point center, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight, SInt32 degrees)
{
    RotateRectCorners(r, center, topLeft, bottomLeft, topRight, bottomRight, degrees);
}

void RotateRectCornersAboutCenter(Rect r, SInt32 degrees, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight)
{
    Point center;
    GetRectCenter(&center, r);
    RotateRectCorners(r, center, topLeft, bottomLeft, topRight, bottomRight, degrees);
}

namespace {

void rotated_bounds(const Rect* r, float degrees, Rect* result, Point center)
{
    SInt32 whole = lv::saturating_round<SInt32>(degrees);
    // The remainder keeps the sign, so -450 becomes -90, and it brings the angle within the range
    // a Fixed can hold before Long2Fix.
    whole %= 360;
    Point tl, bl, tr, br;
    RotateRectCorners(*r, center, &tl, &bl, &tr, &br, whole);
    BoundsOfFourPoints(result, tl, bl, tr, br);
    result->top = low16(result->top - 2);
    result->left = low16(result->left - 2);
    result->bottom = low16(result->bottom + 2);
    result->right = low16(result->right + 2);
}

}

void RotatedRectBounds(const Rect* r, float degrees, Rect* result, Point center)
{
    // The sign is flipped here but not in RotatedRectBoundsAboutCenter, so equal angles turn
    // opposite ways in the two.
    rotated_bounds(r, -degrees, result, center);
}

void RotatedRectBoundsAboutCenter(const Rect* r, float degrees, Rect* result)
{
    Point center;
    GetRectCenter(&center, *r);
    // A rectangle 0, 0, 10, 20 (top, left, bottom, right) turned by 90 degrees about v = 5, h = 10
    // spans -5, 5, 15, 15, and with the margin of 2 becomes -7, 3, 17, 17.
    rotated_bounds(r, degrees, result, center);
}

// ---- Rectangles and nearness -------------------------------------------------------

void GetRectCenter(Point* center, Rect r)
{
    // The shift floors, so an odd height puts the centre on the upper of the two middle units: 3
    // to 8 gives 3 + 2 = 5.
    center->v = low16(r.top + ((SInt32(r.bottom) - r.top) >> 1));
    center->h = low16(r.left + ((SInt32(r.right) - r.left) >> 1));
}

void CenterRectOnPoint(Rect* r, Point pt)
{
    Point center;
    GetRectCenter(&center, *r);
    SInt32 dv = SInt32(pt.v) - center.v, dh = SInt32(pt.h) - center.h;
    // Both edges of an axis move by the same amount, which keeps the size: 0 to 5 has centre 2,
    // and centring on 10 gives 8 to 13.
    r->top = low16(r->top + dv);
    r->bottom = low16(r->bottom + dv);
    r->left = low16(r->left + dh);
    r->right = low16(r->right + dh);
}

void CenterLongRectOnPoint(LongRect* r, SInt32 v, SInt32 h)
{
    SInt32 cv = wadd(r->top, wsub(r->bottom, r->top) >> 1);
    SInt32 ch = wadd(r->left, wsub(r->right, r->left) >> 1);
    SInt32 dv = wsub(v, cv), dh = wsub(h, ch);
    r->top = wadd(r->top, dv);
    r->bottom = wadd(r->bottom, dv);
    r->left = wadd(r->left, dh);
    r->right = wadd(r->right, dh);
}

void ScaleRect(Rect* result, const Rect* src, SInt32 num, SInt32 den)
{
    // The copy lets result and src be the same rectangle. Edges are scaled about coordinate 0, not
    // about the rectangle's corner: 5 to 15 at 1/2 becomes 2 to 7.
    Rect s = *src;
    result->top = low16(safe_div(wmul(s.top, num), den));
    result->left = low16(safe_div(wmul(s.left, num), den));
    result->bottom = low16(safe_div(wmul(s.bottom, num), den));
    result->right = low16(safe_div(wmul(s.right, num), den));
}

void SquareUpRect(Rect* r)
{
    SInt32 width = SInt32(r->right) - r->left, height = SInt32(r->bottom) - r->top;
    if (width <= height)
        r->right = low16(r->left + height);
    else
        r->bottom = low16(r->top + width);
}

MyFixedRect* SquareUpFixedRect(MyFixedRect* r)
{
    Fixed width = wsub(r->right, r->left), height = wsub(r->bottom, r->top);
    if (width <= height)
        r->right = wadd(r->left, height);
    else
        r->bottom = wadd(r->top, width);
    return r;
}

void EnsureRectNotEmpty(Rect* r)
{
    // Covers reversed edges as well as equal ones; top and left stay, and the size becomes one
    // unit.
    if (r->bottom <= r->top)
        r->bottom = low16(r->top + 1);
    if (r->right <= r->left)
        r->right = low16(r->left + 1);
}

Boolean IsRectInsideRect(const Rect* a, const Rect* b)
{
    // Shared edges count as inside, so a rectangle is inside itself.
    return a->top >= b->top && a->left >= b->left && a->right <= b->right && a->bottom <= b->bottom;
}

void MoveRectInsideRect(Rect* r, const Rect* bounds)
{
    auto offset = [r](SInt32 dh, SInt32 dv) {
        r->top = low16(r->top + dv);
        r->bottom = low16(r->bottom + dv);
        r->left = low16(r->left + dh);
        r->right = low16(r->right + dh);
    };
    // Each test reads the rectangle as the earlier ones left it, so the later sides win. If it is
    // taller than the bounds, the bottom is aligned and the top sticks out: 5 to 20 in 0 to 10
    // ends as -5 to 10.
    if (r->top < bounds->top)
        offset(0, SInt32(bounds->top) - r->top);
    if (r->left < bounds->left)
        offset(SInt32(bounds->left) - r->left, 0);
    if (r->bottom > bounds->bottom)
        offset(0, SInt32(bounds->bottom) - r->bottom);
    if (r->right > bounds->right)
        offset(SInt32(bounds->right) - r->right, 0);
}

Boolean PointsAreNear(Point a, Point b, SInt16 tolerance)
{
    // The comparisons are strict, so a tolerance of 3 accepts differences up to 2 and a tolerance
    // of 0 accepts nothing, not even equal points.
    return SInt32(b.h) - tolerance < a.h && a.h < SInt32(b.h) + tolerance && SInt32(b.v) - tolerance < a.v
        && a.v < SInt32(b.v) + tolerance;
}

Boolean FixedPointsAreNear(MyFixedPoint a, MyFixedPoint b, Fixed tolerance)
{
    // Widened to 64 bits so that adding the tolerance near the ends of the Fixed range cannot
    // overflow.
    SInt64 t = tolerance;
    return SInt64(b.h) - t < a.h && a.h < SInt64(b.h) + t && SInt64(b.v) - t < a.v && a.v < SInt64(b.v) + t;
}

Boolean FindGridCell(Point p, Rect* cell, const Rect* grid, SInt16* column, SInt16* row)
{
    // QuickDraw's half-open rule: the grid's bottom and right edges are outside it.
    if (!(p.v >= grid->top && p.v < grid->bottom && p.h >= grid->left && p.h < grid->right))
        return false;
    // Only the size of the incoming cell is used; its position is replaced below. With grid left
    // 10, cell width 20 and p.h = 55, the column is 45 / 20 = 2 and the cell spans 50 to 70.
    SInt32 width = SInt32(cell->right) - cell->left, height = SInt32(cell->bottom) - cell->top;
    SInt32 dh = SInt32(p.h) - grid->left, dv = SInt32(p.v) - grid->top;
    *column = low16(safe_div(dh, width));
    *row = low16(safe_div(dv, height));
    cell->left = low16(grid->left + width * *column);
    cell->top = low16(grid->top + height * *row);
    cell->right = low16(cell->left + width);
    cell->bottom = low16(cell->top + height);
    return true;
}

Boolean FindGridCellCG(CGFloat x, CGFloat y, CGRect* cell, const CGRect* grid, SInt32* column, SInt32* row)
{
    // CGRectContainsPoint leaves out the far edges too, and the offsets divided below are never
    // negative once it has passed.
    if (!CGRectContainsPoint(*grid, CGPointMake(x, y)))
        return false;
    // A cell without a size would divide by zero: the point is then in cell 0 of that axis.
    CGFloat width = cell->size.width, height = cell->size.height;
    *column = width == 0 ? 0 : lv::saturating_trunc<SInt32>((x - grid->origin.x) / width);
    *row = height == 0 ? 0 : lv::saturating_trunc<SInt32>((y - grid->origin.y) / height);
    CGRect placed = *cell;
    placed.origin = grid->origin;
    *cell = CGRectOffset(placed, width * *column, height * *row);
    return true;
}

void GetGridCellRect(Rect* result, const Rect* grid, SInt16 columns, SInt16 rows, SInt16 column, SInt16 row)
{
    // The cell size is truncated, so the remainder stays uncovered at the right and bottom: a
    // width of 100 in 3 columns gives cells of 33, the last ending at 99. The column and row are
    // not checked against their counts.
    SInt32 width = safe_div(SInt32(grid->right) - grid->left, SInt32(columns));
    SInt32 height = safe_div(SInt32(grid->bottom) - grid->top, SInt32(rows));
    result->left = low16(grid->left + width * column);
    result->top = low16(grid->top + height * row);
    result->right = low16(result->left + width);
    result->bottom = low16(result->top + height);
}
