/*
 * Numeric helpers on doubles and integers: line fitting, a point-on-segment test, vectors,
 * matrices, a greatest common divisor and root finding. Nearly all are pure functions without
 * shared state, and the vector operations build on a few others, CombineVector3 and the length
 * functions above all. Matrices are flat row-by-row arrays applied to row vectors, so translation
 * sits in the last row. The New and Duplicate functions return objects made with new, which the
 * caller has to delete.
 */
#include "paths/TracerMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void FitLineDirection(const double* x, const double* y, SInt32 n, double* a, double* b)
{
    *a = 1, *b = 0;
    if (n <= 0)
        return;
    double mx = 0, my = 0;
    for (SInt32 i = 0; i < n; ++i)
        mx += x[i], my += y[i];
    mx /= n, my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (SInt32 i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
    }
    if (sxy == 0)
        return;
    // The larger eigenvalue of the scatter matrix; its eigenvector is the direction, not scaled to
    // unit length. For (0,0), (1,1), (2,2) all three sums are 2, so l = (4 + 4) / 2 = 4 and b = (4
    // - 2) / 2 = 1, giving direction (1, 1).
    const double l = (sxx + syy + std::sqrt((sxx - syy) * (sxx - syy) + 4 * sxy * sxy)) / 2;
    if (sxx != l)
        *a = 1, *b = (l - sxx) / sxy;
    else if (syy != l)
        *a = (l - syy) / sxy, *b = 1;
    else
        *a = 1, *b = 1;
}

double DoublePointDistance(const DoubleVector2& p, const DoubleVector2& q) { return std::hypot(p.x - q.x, p.y - q.y); }

namespace {

template<typename T>
bool strictly_between(T v, T lo, T hi)
{
    // The bounds may come in either order. Equality does not count, which lets c coincide with an
    // end of the segment.
    return (v > lo && v < hi) || (v > hi && v < lo);
}

template<typename T>
SInt16 on_short_segment(T ax, T ay, T bx, T by, T cx, T cy)
{
    // The cross product grows with c's distance from the line. For a = (0,0), b = (4,0), the point
    // (2,0) gives 0 < 4 and passes, while (2,1) gives 4 and fails. With a equal to b both sides
    // are 0, so the answer is 0.
    const T cross = (by - ay) * (cx - ax) - (cy - ay) * (bx - ax);
    using std::abs;
    if (abs(cross) >= std::max(abs(bx - ax), abs(by - ay)))
        return 0;
    // An end lying between the other end and c means that c is past that end.
    if (strictly_between(ax, bx, cx) || strictly_between(ay, by, cy) || strictly_between(bx, ax, cx)
        || strictly_between(by, ay, cy))
        return 0;
    return 2;
}

}

SInt16 IsPointOnShortSegment64(double ax, double ay, double bx, double by, double cx, double cy)
{
    if (std::fabs(bx - ax) + std::fabs(by - ay) > 10)
        return 0;
    // Works in 64ths, so the tolerance of about one unit shrinks to about 1/64; the length limit
    // of 10 above applies before scaling.
    const auto r = [](double v) { return SInt64(std::lround(v * 64)); };
    return on_short_segment<SInt64>(r(ax), r(ay), r(bx), r(by), r(cx), r(cy));
}

SInt16 IsPointOnShortSegmentInt(SInt32 ax, SInt32 ay, SInt32 bx, SInt32 by, SInt32 cx, SInt32 cy)
{
    // Widened before subtracting, because the difference of two SInt32 values can overflow.
    if (std::llabs(SInt64(bx) - ax) + std::llabs(SInt64(by) - ay) > 10)
        return 0;
    return on_short_segment<SInt64>(ax, ay, bx, by, cx, cy);
}

DoubleVector2* NewVector2(double x, double y) { return new DoubleVector2 { x, y }; }
DoubleVector2* DuplicateVector2(const DoubleVector2& v) { return new DoubleVector2(v); }
double Vector2LengthSquared(const DoubleVector2& v) { return v.x * v.x + v.y * v.y; }
double Vector2Length(const DoubleVector2& v) { return std::sqrt(Vector2LengthSquared(v)); }

void ScaleVector2ToLength(DoubleVector2* v, double length)
{
    // A zero vector has no direction and stays zero. (3, 4) scaled to length 10 has l = 5 and
    // becomes (6, 8).
    const double l = Vector2Length(*v);
    if (l != 0)
        v->x *= length / l, v->y *= length / l;
}

void NormalizeVector2(DoubleVector2* v) { ScaleVector2ToLength(v, 1); }
void PerpendicularVector2(const DoubleVector2& v, DoubleVector2* result) { *result = { -v.y, v.x }; }

DoubleVector2 TransformPointByMatrix3(const DoubleVector2& p, const DoubleMatrix3 m)
{
    double x = p.x * m[0] + p.y * m[3] + m[6];
    double y = p.x * m[1] + p.y * m[4] + m[7];
    const double w = p.x * m[2] + p.y * m[5] + m[8];
    // The homogeneous divide; with w at 0 the undivided point is returned.
    if (w != 0)
        x /= w, y /= w;
    return { x, y };
}

DoubleVector3* NewVector3(double x, double y, double z) { return new DoubleVector3 { x, y, z }; }
DoubleVector3* DuplicateVector3(const DoubleVector3& v) { return new DoubleVector3(v); }
double Vector3LengthSquared(const DoubleVector3& v) { return DotVector3(v, v); }

void ScaleVector3ToLength(DoubleVector3* v, double length)
{
    const double l = std::sqrt(Vector3LengthSquared(*v));
    if (l != 0)
        *v = CombineVector3(*v, length / l, {}, 0);
}

void NormalizeVector3(DoubleVector3* v) { ScaleVector3ToLength(v, 1); }
void NegateVector3(DoubleVector3* v) { *v = { -v->x, -v->y, -v->z }; }
DoubleVector3 AddVector3(const DoubleVector3& a, const DoubleVector3& b) { return CombineVector3(a, 1, b, 1); }
DoubleVector3 SubtractVector3(const DoubleVector3& a, const DoubleVector3& b) { return CombineVector3(a, 1, b, -1); }
double DotVector3(const DoubleVector3& a, const DoubleVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DoubleVector3 LerpVector3(const DoubleVector3& a, const DoubleVector3& b, double t) { return CombineVector3(a, 1 - t, b, t); }

DoubleVector3 CombineVector3(const DoubleVector3& a, double wa, const DoubleVector3& b, double wb)
{
    return { a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb };
}

DoubleVector3 MultiplyVector3Components(const DoubleVector3& a, const DoubleVector3& b) { return { a.x * b.x, a.y * b.y, a.z * b.z }; }
double Vector3Distance(const DoubleVector3& a, const DoubleVector3& b) { return std::sqrt(Vector3LengthSquared(SubtractVector3(a, b))); }

DoubleVector3 MultiplyVector3ByMatrix3(const DoubleVector3& v, const DoubleMatrix3 m)
{
    return { v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7], v.x * m[2] + v.y * m[5] + v.z * m[8] };
}

DoubleVector3 MultiplyPointByMatrix4(const DoubleVector3& p, const DoubleMatrix4 m)
{
    DoubleVector3 r { p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
        p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14] };
    const double w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    return w != 0 ? CombineVector3(r, 1 / w, {}, 0) : r;
}

namespace {

void multiply_square(const double* a, const double* b, double* result, int n)
{
    // Holds 4 x 4 values, so n must not exceed 4.
    double r[16];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            for (int k = 0; k < n; ++k)
                s += a[i * n + k] * b[k * n + j];
            r[i * n + j] = s;
        }
    std::copy(r, r + n * n, result); // the result may be one of the operands
}

}

void MultiplyMatrix3(const DoubleMatrix3 a, const DoubleMatrix3 b, DoubleMatrix3 result) { multiply_square(a, b, result, 3); }
void MultiplyMatrix4(const DoubleMatrix4 a, const DoubleMatrix4 b, DoubleMatrix4 result) { multiply_square(a, b, result, 4); }

void TransposeMatrix3(const DoubleMatrix3 m, DoubleMatrix3 result)
{
    // Built aside so that a matrix can be transposed onto itself.
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[j * 3 + i] = m[i * 3 + j];
    std::copy(r, r + 9, result);
}

SInt32 BinaryGCD(SInt32 a, SInt32 b)
{
    // A negative argument gives 1. If one argument is zero the other is returned, so two zeros
    // give 0.
    if (a < 0 || b < 0)
        return 1;
    UInt32 u = UInt32(a), v = UInt32(b);
    if (u == 0 || v == 0)
        return SInt32(u | v);
    int shift = 0;
    // Factors of two common to both are counted here and put back at the end. For 12 and 18: 6 and
    // 9 with shift 1, u becomes 3, v goes 9, 6, 3, 0, and 3 << 1 = 6.
    while (((u | v) & 1) == 0)
        u >>= 1, v >>= 1, ++shift;
    while ((u & 1) == 0)
        u >>= 1;
    while (v != 0) {
        while ((v & 1) == 0)
            v >>= 1;
        if (u > v)
            std::swap(u, v);
        // Both are odd here, so the difference is even and the next pass can halve it.
        v -= u;
    }
    return SInt32(u << shift);
}

double SecantStep(DoubleFunction f, double x0, double x1)
{
    const double f0 = f(x0), f1 = f(x1);
    // Equal values give a flat secant that never meets zero, so the midpoint is used instead.
    if (f1 == f0)
        return (x0 + x1) / 2;
    return x1 - f1 * (x1 - x0) / (f1 - f0);
}

double NewtonStep(DoubleFunction f, DoubleFunction derivative, double x)
{
    const double d = derivative(x);
    // On a flat spot the step is a plain move by -1, which avoids dividing by zero.
    return d == 0 ? x - 1 : x - f(x) / d;
}

// Needs low < high with f of opposite sign at the two ends. Stops once |f(x)| is within the
// tolerance, or after 100 steps with the last x, so the result may not have converged.
double NewtonInBracket(DoubleFunction f, DoubleFunction derivative, double x, double low, double high, double tolerance)
{
    for (int i = 0; i < 100 && std::fabs(f(x)) > tolerance; ++i) {
        double next = NewtonStep(f, derivative, x);
        // Written as a negation so that a NaN step also falls back to bisection. For x*x - 2 on
        // 0..2 from x = 0, the step gives -1, which is outside, so 1 is taken and becomes the new
        // low.
        if (!(next > low && next < high))
            next = (low + high) / 2;
        // Keep the root bracketed by the sign of f.
        if ((f(next) < 0) == (f(low) < 0))
            low = next;
        else
            high = next;
        x = next;
    }
    return x;
}
