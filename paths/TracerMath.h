// The small double-precision library under the raster outline tracer: a principal-axis
// line fit, vectors and matrices, collinearity tests and root-finding steps.
#pragma once

#include "platform/core/MacTypes.h"

struct DoubleVector2 {
    double x = 0, y = 0;
};
struct DoubleVector3 {
    double x = 0, y = 0, z = 0;
};
// Matrices by rows.
using DoubleMatrix3 = double[9];
using DoubleMatrix4 = double[16];

// The principal direction (a, b) of n samples (x[i], y[i]); (1, 0) when the centred cross
// sum is zero. The tracer uses b / a as the slope of y against x.
void FitLineDirection(const double* x, const double* y, SInt32 n, double* a, double* b);
double DoublePointDistance(const DoubleVector2& p, const DoubleVector2& q);
// 2 when C lies on the short segment AB (within about 1/64 unit of its line and not
// beyond either end); 0 otherwise, and always 0 when AB is longer than 10 (Manhattan).
SInt16 IsPointOnShortSegment64(double ax, double ay, double bx, double by, double cx, double cy);
// The integer twin, without the rounding to 1/64.
SInt16 IsPointOnShortSegmentInt(SInt32 ax, SInt32 ay, SInt32 bx, SInt32 by, SInt32 cx, SInt32 cy);

// ---- Vectors and matrices ------------------------------------------------------------
// Vectors made here are heap blocks the caller frees with delete.
DoubleVector2* NewVector2(double x, double y);
DoubleVector2* DuplicateVector2(const DoubleVector2& v);
void NormalizeVector2(DoubleVector2* v); // unchanged when its length is 0
void ScaleVector2ToLength(DoubleVector2* v, double length); // unchanged when its length is 0
void PerpendicularVector2(const DoubleVector2& v, DoubleVector2* result); // (-y, x)
double Vector2Length(const DoubleVector2& v);
double Vector2LengthSquared(const DoubleVector2& v);
// The point through a projective 3 by 3 matrix (divided by the third coordinate unless 0).
DoubleVector2 TransformPointByMatrix3(const DoubleVector2& p, const DoubleMatrix3 m);

DoubleVector3* NewVector3(double x, double y, double z);
DoubleVector3* DuplicateVector3(const DoubleVector3& v);
void NormalizeVector3(DoubleVector3* v);
void ScaleVector3ToLength(DoubleVector3* v, double length);
double Vector3LengthSquared(const DoubleVector3& v);
void NegateVector3(DoubleVector3* v);
DoubleVector3 AddVector3(const DoubleVector3& a, const DoubleVector3& b);
DoubleVector3 SubtractVector3(const DoubleVector3& a, const DoubleVector3& b);
double DotVector3(const DoubleVector3& a, const DoubleVector3& b);
DoubleVector3 LerpVector3(const DoubleVector3& a, const DoubleVector3& b, double t);
DoubleVector3 CombineVector3(const DoubleVector3& a, double wa, const DoubleVector3& b, double wb);
DoubleVector3 MultiplyVector3Components(const DoubleVector3& a, const DoubleVector3& b);
double Vector3Distance(const DoubleVector3& a, const DoubleVector3& b);
DoubleVector3 MultiplyVector3ByMatrix3(const DoubleVector3& v, const DoubleMatrix3 m);
// A point (w = 1) through a 4 by 4 matrix, divided by w unless it is 0.
DoubleVector3 MultiplyPointByMatrix4(const DoubleVector3& p, const DoubleMatrix4 m);
void MultiplyMatrix3(const DoubleMatrix3 a, const DoubleMatrix3 b, DoubleMatrix3 result);
void TransposeMatrix3(const DoubleMatrix3 m, DoubleMatrix3 result);
void MultiplyMatrix4(const DoubleMatrix4 a, const DoubleMatrix4 b, DoubleMatrix4 result);

// ---- Integers and roots --------------------------------------------------------------
// Binary greatest common divisor; 1 when either value is negative.
SInt32 BinaryGCD(SInt32 a, SInt32 b);
using DoubleFunction = double (*)(double);
// x1 - f(x1)(x1 - x0) / (f(x1) - f(x0)), or the midpoint when f(x1) = f(x0).
double SecantStep(DoubleFunction f, double x0, double x1);
// x - f(x) / f'(x), or x - 1 when f'(x) = 0.
double NewtonStep(DoubleFunction f, DoubleFunction derivative, double x);
// Newton steps from x, kept inside [low, high] (a step leaving the bracket bisects it),
// until |f(x)| <= tolerance or 100 steps.
double NewtonInBracket(DoubleFunction f, DoubleFunction derivative, double x, double low, double high,
    double tolerance);
