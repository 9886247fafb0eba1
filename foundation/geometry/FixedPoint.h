// The program's fixed-point number formats and the conversions between them.
//
// Product rule: wherever two Fixed values are multiplied (matrices, vectors, the outline
// matrix), both are converted exactly to double, multiplied, scaled by 2^-16 and truncated
// toward zero, saturating at the 32-bit bounds (NaN becomes 0x80000000). Sums of several
// products are formed afterwards in wrapping 32-bit arithmetic, each product truncated on
// its own. The quotient rule is the same with a division.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

struct CGRect;

// An affine transform of six Fixed values.
struct FixedAffineMatrix {
    Fixed a, b, c, d, tx, ty;
};

// Filled by the outline and style code; read by MapPointThroughOutlineMatrix.
extern FixedAffineMatrix gOutlineMatrix;

// Extended precision for the string conversions of Fixed values.
using LongDouble = long double;

void RectToFixedRect(const Rect* r, MyFixedRect* fr);
// Each side rounded with FixRound; coordinates keep the low 16 bits.
void FixedRectToRect(const MyFixedRect* fr, Rect* r);
void PointToFixedPoint(Point pt, MyFixedPoint* fp);
void PointPtrToFixedPoint(const Point* pt, MyFixedPoint* fp);
void FixedPointToPoint(const MyFixedPoint* fp, Point* pt);
// Nearest integer with halves away from zero on both signs (−1.5 → −2, 1.5 → 2).
void FixedToPointRounded(Fixed v, Fixed h, Point* pt);
// Centre by (a + b) >> 1 on wrapping sums: the shift floors (−3 .. 0 gives −2 units).
void GetFixedRectCenter(MyFixedPoint* center, const MyFixedRect* fr);
void GetRectCenterFixed(MyFixedPoint* center, const Rect* r);
void MapPointThroughOutlineMatrix(Point* pt);
// Origin at (left, top), size right − left by bottom − top, each taken through a 32-bit
// float; a null destination does nothing.
void FixedRectToCGRect(const MyFixedRect* fr, CGRect* rect);

long AbsLong(long x);
Fixed FixedMultiply(Fixed a, Fixed b);
Fixed FixedSquareRoot(Fixed x);
Fixed FixedTanDegrees(Fixed degrees);
LongDouble FixedToLongDouble(Fixed x);
Fixed LongDoubleToFixed(const LongDouble* x);
void AddWide64(wide a, wide b, wide* result);
void SubtractWide64(wide a, wide b, wide* result);
short CompareWide64(wide a, wide b);

namespace lv {
// The product rule: exact product, scaled by 2^-16, truncated toward zero, saturated.
Fixed fixed_product(Fixed a, Fixed b);
// The quotient rule: a / b as Fixed, truncated toward zero, saturated (b = 0 saturates).
Fixed fixed_quotient(Fixed a, Fixed b);
// 1 / x as Fixed by the quotient rule.
Fixed fixed_reciprocal(Fixed x);
// Fixed degrees to Fixed radians with the factor 1144 (the matrix rotations' rule).
Fixed fixed_degrees_to_radians(Fixed degrees);
// Fixed degrees to Fixed radians by dividing by 3754936 (the point rotations' rule).
Fixed fixed_degrees_to_radians_precise(Fixed degrees);
// Radians to degrees in floating-point code.
constexpr double kRadiansToDegrees = 57.2957795;
}
