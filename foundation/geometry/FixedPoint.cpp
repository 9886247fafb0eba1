/*
 * Converts points and rectangles between whole, Fixed and floating-point coordinates and supplies
 * the scalar and 64-bit arithmetic beneath them. The scalar helpers in lv compute in double and
 * narrow through saturating_trunc, while coordinate sums and the wide routines wrap instead. The
 * matrix code builds on the same product, reciprocal and degree helpers, so a change in their
 * rounding shifts its results too.
 */
#include "foundation/geometry/FixedPoint.h"
#include "platform/core/SafeMath.h"
#include "platform/quartz/CGGeometry.h"

#include <cmath>

using lv::saturating_trunc;

FixedAffineMatrix gOutlineMatrix = { fixed1, 0, 0, fixed1, 0, 0 };

namespace lv {

constexpr double kTwoMinus16 = 1.52587890625e-5;

// Truncates toward zero: raw -1 times 0.5 gives 0, where a shifted integer product would give -1.
Fixed fixed_product(Fixed a, Fixed b) { return saturating_trunc<SInt32>(double(a) * double(b) * kTwoMinus16); }

Fixed fixed_quotient(Fixed a, Fixed b) { return saturating_trunc<SInt32>(double(a) / double(b) * 65536.0); }

// 2.0 gives raw 32768, which is 0.5; raw inputs of 1 and 2 exceed the range and saturate.
Fixed fixed_reciprocal(Fixed x) { return saturating_trunc<SInt32>(65536.0 / double(x) * 65536.0); }

// 180.0 degrees gives raw 205920 here but 205887 in the precise form; rotations and
// FixedTanDegrees use this coarser factor.
Fixed fixed_degrees_to_radians(Fixed degrees) { return saturating_trunc<SInt32>(double(degrees) * 1144.0 * kTwoMinus16); }

Fixed fixed_degrees_to_radians_precise(Fixed degrees)
{
    return saturating_trunc<SInt32>(double(degrees) / 3754936.0 * 65536.0);
}

}

namespace {
SInt16 low16(long x) { return SInt16(UInt16(UInt32(x) & 0xFFFF)); }
SInt32 wrapping_add(SInt32 a, SInt32 b) { return SInt32(UInt32(a) + UInt32(b)); }
}

void RectToFixedRect(const Rect* r, MyFixedRect* fr)
{
    // Shifting as unsigned keeps negative coordinates well defined: -1 becomes 0xFFFF0000, which
    // is -1.0.
    fr->top = SInt32(UInt32(SInt32(r->top)) << 16);
    fr->left = SInt32(UInt32(SInt32(r->left)) << 16);
    fr->bottom = SInt32(UInt32(SInt32(r->bottom)) << 16);
    fr->right = SInt32(UInt32(SInt32(r->right)) << 16);
}

void FixedRectToRect(const MyFixedRect* fr, Rect* r)
{
    // Same stores as SetRect(r, left, top, right, bottom).
    r->left = FixRound(fr->left);
    r->top = FixRound(fr->top);
    r->right = FixRound(fr->right);
    r->bottom = FixRound(fr->bottom);
}

void PointToFixedPoint(Point pt, MyFixedPoint* fp)
{
    // The point travels as one word, v in the high half: clearing the low half gives v·65536.
    UInt32 packed = (UInt32(UInt16(pt.v)) << 16) | UInt16(pt.h);
    fp->v = SInt32(packed & 0xFFFF0000u);
    fp->h = SInt32(packed << 16);
}

void PointPtrToFixedPoint(const Point* pt, MyFixedPoint* fp)
{
    fp->h = Long2Fix(pt->h);
    fp->v = Long2Fix(pt->v);
}

void FixedPointToPoint(const MyFixedPoint* fp, Point* pt)
{
    pt->h = FixRound(fp->h);
    pt->v = FixRound(fp->v);
}

void FixedToPointRounded(Fixed v, Fixed h, Point* pt)
{
    auto round_away = [](Fixed x) -> SInt16 {
        if (x >= 0)
            return FixRound(x);
        // Negating around the rounding sends halves away from zero: -1.5 becomes 1.5, then 2, then
        // -2. The most negative value has no positive counterpart and is clamped first.
        return low16(-long(FixRound(Fixed(-SInt64(x) > 0x7FFFFFFF ? 0x7FFFFFFF : -SInt64(x)))));
    };
    pt->h = round_away(h);
    pt->v = round_away(v);
}

void GetFixedRectCenter(MyFixedPoint* center, const MyFixedRect* fr)
{
    center->v = wrapping_add(fr->top, fr->bottom) >> 1;
    center->h = wrapping_add(fr->left, fr->right) >> 1;
}

void GetRectCenterFixed(MyFixedPoint* center, const Rect* r)
{
    // Halving as a ratio keeps the half unit: top 10 and bottom 15 give 10 + 2.5 = 12.5.
    center->v = Long2Fix(r->top) + FixRatio(SInt16(r->bottom - r->top), 2);
    center->h = Long2Fix(r->left) + FixRatio(SInt16(r->right - r->left), 2);
}

void MapPointThroughOutlineMatrix(Point* pt)
{
    const FixedAffineMatrix& m = gOutlineMatrix;
    Fixed x = Long2Fix(pt->h);
    Fixed y = Long2Fix(pt->v);
    using lv::fixed_product;
    SInt32 h = wrapping_add(wrapping_add(fixed_product(m.a, x), fixed_product(m.c, y)), m.tx);
    // ty is subtracted although tx is added, so a positive ty moves the point toward smaller v.
    SInt32 v = SInt32(UInt32(wrapping_add(fixed_product(m.b, x), fixed_product(m.d, y))) - UInt32(m.ty));
    pt->h = FixRound(h);
    pt->v = FixRound(v);
}

void FixedRectToCGRect(const MyFixedRect* fr, CGRect* rect)
{
    if (!rect)
        return;
    rect->origin.x = float(Fix2X(fr->left));
    rect->origin.y = float(Fix2X(fr->top));
    rect->size.width = float(Fix2X(fr->right - fr->left));
    rect->size.height = float(Fix2X(fr->bottom - fr->top));
}

long AbsLong(long x)
{
    SInt32 v = SInt32(x);
    return v < 0 ? long(SInt32(0u - UInt32(v))) : v; // the most negative value stays itself
}

Fixed FixedMultiply(Fixed a, Fixed b) { return lv::fixed_product(a, b); }

Fixed FixedSquareRoot(Fixed x)
{
    // Starts Newton's method at (x + 1) / 2: for 4.0 the values run 2.5, 2.05, about 2.0006. The
    // step count is fixed, so accuracy depends on how close this start is to the root.
    SInt32 r = SInt32(SInt64(x) + 65536) >> 1;
    for (int step = 0; step < 6; ++step) {
        SInt32 q = saturating_trunc<SInt32>(double(x) / double(r) * 65536.0);
        r = SInt32((SInt64(q) + r) >> 1);
    }
    return r;
}

Fixed FixedTanDegrees(Fixed degrees)
{
    Fixed radians = lv::fixed_degrees_to_radians(degrees);
    double s = double(Frac2Fix(FracSin(radians)));
    double c = double(Frac2Fix(FracCos(radians)));
    return saturating_trunc<SInt32>(s / c * 65536.0);
}

LongDouble FixedToLongDouble(Fixed x) { return LongDouble(Fix2X(x)); }

Fixed LongDoubleToFixed(const LongDouble* x)
{
    LongDouble p = *x * 65536.0L;
    LongDouble pi = std::trunc(p);
    LongDouble xi = std::trunc(*x);
    // The added fraction of x is below 1 and has the sign of x, so the truncation drops it: 1.5
    // gives 98304.5, then 98304.
    return saturating_trunc<SInt32>(double(pi + (*x - xi)));
}

namespace {
// The sign lives in hi alone; lo is unsigned and must not be sign-extended when the halves are
// joined.
SInt64 to64(wide w) { return SInt64((UInt64(UInt32(w.hi)) << 32) | w.lo); }
wide from64(SInt64 v) { return wide { SInt32(UInt64(v) >> 32), UInt32(UInt64(v)) }; }
}

// Adding as unsigned makes an overflow wrap rather than be undefined.
void AddWide64(wide a, wide b, wide* result) { *result = from64(SInt64(UInt64(to64(a)) + UInt64(to64(b)))); }
void SubtractWide64(wide a, wide b, wide* result) { *result = from64(SInt64(UInt64(to64(a)) - UInt64(to64(b)))); }

short CompareWide64(wide a, wide b)
{
    SInt64 x = to64(a), y = to64(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
