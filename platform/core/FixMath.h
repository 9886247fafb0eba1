// The platform's fixed-point routines, with the rounding decisions the program relies on.
//
//   Long2Fix(n)     n × 65536, saturated to 0x7FFFFFFF / 0x80000000.
//   Fix2Long(x)     floor(x / 65536) (an arithmetic shift). Callers that want rounding add
//                   one half (32768) first: a rotation by 0 degrees then leaves points where
//                   they are, which a round-to-nearest Fix2Long would not (it rounds twice).
//   FixRound(x)     nearest whole number as a 16-bit value, halves rounded up
//                   (2.5 → 3, −2.5 → −2, −1.5 → −1); the result keeps the low 16 bits.
//   Fix2X(x)        the exact double.
//   X2Fix(d)        nearest Fixed, halves away from zero, saturated; NaN → 0x80000000.
//   FixRatio(n, d)  n/d as Fixed from 16-bit operands, truncated toward zero; d = 0
//                   saturates toward the sign of n (0 → 0x7FFFFFFF).
//   FixMul(a, b)    a·b rounded to nearest, saturated. FixDiv(a, b) a/b rounded, saturated.
//   FracSin(x), FracCos(x)  sine and cosine of x Fixed radians as Fract 2.30, rounded.
//   FracMul(a, b)   a·b / 2^30 rounded to nearest, saturated (a Fixed times a Fract is Fixed).
//   Frac2Fix(f)     f / 2^14 rounded to nearest. Fix2Frac(x) x × 2^14 saturated.
//   WideMultiply(a, b, &w)  the exact 64-bit product.
#pragma once

#include "platform/core/MacTypes.h"

constexpr Fixed fixed1 = 0x00010000;
constexpr Fract fract1 = 0x40000000;
constexpr Fixed kFixedMax = 0x7FFFFFFF;
constexpr Fixed kFixedMin = SInt32(0x80000000);

Fixed Long2Fix(long x);
long Fix2Long(Fixed x);
short FixRound(Fixed x);
double Fix2X(Fixed x);
Fixed X2Fix(double x);
Fixed FixRatio(short numer, short denom);
Fixed FixMul(Fixed a, Fixed b);
Fixed FixDiv(Fixed a, Fixed b);
Fract FracSin(Fixed x);
Fract FracCos(Fixed x);
Fract FracMul(Fract a, Fract b);
Fract FracDiv(Fract a, Fract b);
Fract FracSqrt(Fract x);
Fixed Frac2Fix(Fract x);
Fract Fix2Frac(Fixed x);
double Frac2X(Fract x);
Fract X2Frac(double x);
wide* WideMultiply(long a, long b, wide* result);
