/*
 * Does 16.16 and 2.30 fixed-point arithmetic in a 64-bit integer or a double, then narrows to 32
 * bits. Integer results that can overflow are mostly saturated by clamp32, floating-point ones by
 * saturating_round.
 */
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"

#include <cmath>

using lv::saturating_round;

namespace {
constexpr double kTwo16 = 65536.0;
constexpr double kTwo30 = 1073741824.0;

SInt32 clamp32(SInt64 v)
{
    if (v > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (v < -0x80000000LL)
        return SInt32(0x80000000);
    return SInt32(v);
}

// (a·b + half) >> shift, saturated: the rounded product with `shift` fraction bits dropped.
SInt32 rounded_product(SInt32 a, SInt32 b, int shift)
{
    // The largest product, 2^62 from two operands of -2^31, leaves room in 64 bits for the added
    // half.
    SInt64 p = SInt64(a) * SInt64(b);
    return clamp32((p + (SInt64(1) << (shift - 1))) >> shift);
}
}

Fixed Long2Fix(long x) { return clamp32(SInt64(x) * 65536); }

long Fix2Long(Fixed x) { return long(x >> 16); }

// Widening first keeps the added half from overflowing; the result wraps, so 0x7FFFFFFF gives
// 0x8000, which is -32768.
short FixRound(Fixed x) { return short(SInt16(UInt16(UInt32((SInt64(x) + 0x8000) >> 16)))); }

double Fix2X(Fixed x) { return double(x) / kTwo16; }

Fixed X2Fix(double x) { return saturating_round<SInt32>(x * kTwo16); }

Fixed FixRatio(short numer, short denom)
{
    if (denom == 0)
        return numer < 0 ? SInt32(0x80000000) : 0x7FFFFFFF;
    // Only -32768 / -1 needs the clamp: it yields 2^31, one past the maximum.
    return clamp32((SInt64(numer) << 16) / denom);
}

Fixed FixMul(Fixed a, Fixed b) { return rounded_product(a, b, 16); }

Fixed FixDiv(Fixed a, Fixed b)
{
    if (b == 0)
        return a < 0 ? SInt32(0x80000000) : 0x7FFFFFFF;
    return saturating_round<SInt32>(double(a) / double(b) * kTwo16);
}

Fract FracSin(Fixed x) { return saturating_round<SInt32>(std::sin(Fix2X(x)) * kTwo30); }
Fract FracCos(Fixed x) { return saturating_round<SInt32>(std::cos(Fix2X(x)) * kTwo30); }
Fract FracMul(Fract a, Fract b) { return rounded_product(a, b, 30); }

Fract FracDiv(Fract a, Fract b)
{
    if (b == 0)
        return a < 0 ? SInt32(0x80000000) : 0x7FFFFFFF;
    return saturating_round<SInt32>(double(a) / double(b) * kTwo30);
}

Fract FracSqrt(Fract x)
{
    // The argument is read as an unsigned 2.30 value, as the platform does.
    return saturating_round<SInt32>(std::sqrt(double(UInt32(x)) / kTwo30) * kTwo30);
}

Fixed Frac2Fix(Fract x) { return clamp32((SInt64(x) + 0x2000) >> 14); }
// Fixed 2.0 (0x20000) scales to 2^31, just beyond a Fract, and saturates to 0x7FFFFFFF.
Fract Fix2Frac(Fixed x) { return clamp32(SInt64(x) * 16384); }
double Frac2X(Fract x) { return double(x) / kTwo30; }
Fract X2Frac(double x) { return saturating_round<SInt32>(x * kTwo30); }

wide* WideMultiply(long a, long b, wide* result)
{
    // A long may be 64 bits wide; keeping the low 32 bits of each operand makes the product fit.
    SInt64 p = SInt64(SInt32(a)) * SInt64(SInt32(b));
    result->hi = SInt32(p >> 32);
    result->lo = UInt32(UInt64(p));
    return result;
}
