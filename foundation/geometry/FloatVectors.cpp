/*
 * Works on triples of doubles, building the larger operations from a few small ones: lengths come
 * from the dot product, normalising and distances from lengths, and angles from both. Rotation
 * about an axis builds a matrix from the normalised axis and hands it to the general rotation
 * about a centre. The two intersection routines solve for a parameter t along the line or ray and
 * tell by their return code whether a crossing was found.
 */
#include "foundation/geometry/FloatVectors.h"

#include <algorithm>
#include <cmath>

namespace {
// Crossings at t of 1e-6 or less do not count as ahead, so a ray that starts on the sphere does
// not report its own starting point.
constexpr double kAheadEpsilon = 1e-6;
}

// The braces build the whole triple before it is assigned, so result may be the same record as v.
void ScaleVector3d(double factor, const Vector3d* v, Vector3d* result)
{
    *result = { factor * v->x, factor * v->y, factor * v->z };
}

void SubtractVector3d(const Vector3d* a, const Vector3d* b, Vector3d* result)
{
    *result = { a->x - b->x, a->y - b->y, a->z - b->z };
}

void SubtractVector3dReversed(const Vector3d* a, const Vector3d* b, Vector3d* result)
{
    SubtractVector3d(b, a, result);
}

void AddVector3d(const Vector3d* a, const Vector3d* b, Vector3d* result)
{
    *result = { a->x + b->x, a->y + b->y, a->z + b->z };
}

double DotProduct3d(const Vector3d* a, const Vector3d* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

double LengthVector3d(const Vector3d* v) { return std::sqrt(DotProduct3d(v, v)); }

void NormalizeVector3d(const Vector3d* v, Vector3d* result) { ScaleVector3d(1.0 / LengthVector3d(v), v, result); }

double DistanceVector3d(const Vector3d* a, const Vector3d* b)
{
    Vector3d d;
    SubtractVector3d(a, b, &d);
    return LengthVector3d(&d);
}

void CrossProduct3d(const Vector3d* a, const Vector3d* b, Vector3d* result)
{
    *result = { a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x };
}

double AngleBetweenVectors3d(const Vector3d* a, const Vector3d* b)
{
    return std::acos(DotProduct3d(a, b) / (LengthVector3d(a) * LengthVector3d(b)));
}

double AngleBetweenVectors3D(const Vector3d* a, const Vector3d* b)
{
    return AngleBetweenVectors3d(a, b) * lv::kRadiansToDegrees;
}

Fixed AngleBetweenFixedVectors3D(const FixedVector3* a, const FixedVector3* b)
{
    Vector3d da { Fix2X(a->x), Fix2X(a->y), Fix2X(a->z) };
    Vector3d db { Fix2X(b->x), Fix2X(b->y), Fix2X(b->z) };
    return X2Fix(AngleBetweenVectors3D(&da, &db));
}

void SphericalToCartesian(double r, double theta, double phi, Vector3d* result)
{
    double st = std::sin(theta);
    *result = { r * st * std::cos(phi), r * st * std::sin(phi), r * std::cos(theta) };
}

void CartesianToSpherical(const Vector3d* v, double* length, double* angle, double* azimuth)
{
    double len = LengthVector3d(v);
    *length = len;
    *azimuth = std::atan2(v->y, v->x);
    const Vector3d zAxis { 0, 0, 1 };
    // Rounding can push the cosine a hair past ±1, where acos has no value.
    *angle = len > 0 ? std::acos(std::clamp(DotProduct3d(v, &zAxis) / len, -1.0, 1.0)) : 0.0;
}

void RotatePointsAboutCenter3d(const double m[9], int count, const Vector3d* points, const Vector3d* center,
    Vector3d* results)
{
    for (int i = 0; i < count; ++i) {
        // The offset is taken before results[i] is written, so results may be the same array as
        // points.
        Vector3d d;
        SubtractVector3d(&points[i], center, &d);
        results[i] = { center->x + m[0] * d.x + m[1] * d.y + m[2] * d.z,
            center->y + m[3] * d.x + m[4] * d.y + m[5] * d.z, center->z + m[6] * d.x + m[7] * d.y + m[8] * d.z };
    }
}

void RotatePointsAboutAxis(int count, const Vector3d* points, const Vector3d* center, const Vector3d* axis,
    double radians, Vector3d* results)
{
    Vector3d u;
    NormalizeVector3d(axis, &u);
    double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    // Row-major with the sine terms transposed. For the axis (0, 0, 1) and a quarter turn, c = 0,
    // s = 1 and t = 1, so the rows are (0, 1, 0), (-1, 0, 0), (0, 0, 1) and the offset (1, 0, 0)
    // goes to (0, -1, 0).
    const double m[9] = {
        c + t * u.x * u.x, t * u.x * u.y + s * u.z, t * u.x * u.z - s * u.y,
        t * u.x * u.y - s * u.z, c + t * u.y * u.y, t * u.y * u.z + s * u.x,
        t * u.x * u.z + s * u.y, t * u.y * u.z - s * u.x, c + t * u.z * u.z,
    };
    RotatePointsAboutCenter3d(m, count, points, center, results);
}

int IntersectLineWithPlane(const Plane3d* line, const Plane3d* plane, double* t, Vector3d* point)
{
    double den = DotProduct3d(&line->normal, &plane->normal);
    // Also taken when the line lies in the plane; point is left unwritten.
    if (den == 0) {
        *t = 0;
        return 0;
    }
    Vector3d qp;
    SubtractVector3d(&plane->point, &line->point, &qp);
    *t = DotProduct3d(&qp, &plane->normal) / den;
    *point = { line->point.x + *t * line->normal.x, line->point.y + *t * line->normal.y,
        line->point.z + *t * line->normal.z };
    return 1;
}

int IntersectRayWithSphere(const Ray3d* ray, const Sphere3d* sphere, double* t)
{
    Vector3d ok;
    SubtractVector3d(&ray->origin, &sphere->center, &ok);
    // The quadratic t² + b·t + c = 0 needs no leading coefficient because the direction has unit
    // length. From (0, 0, -5) along (0, 0, 1) to a unit sphere at the origin, b = -10, c = 24 and
    // disc = 4, giving t = 4 and t = 6.
    double b = 2.0 * DotProduct3d(&ray->direction, &ok);
    double c = DotProduct3d(&ok, &ok) - sphere->radius * sphere->radius;
    double disc = b * b - 4.0 * c;
    if (disc < 0)
        return 0;
    if (disc == 0) {
        *t = -b / 2.0;
        return *t > kAheadEpsilon ? 1 : 0;
    }
    double root = std::sqrt(disc);
    double t1 = (-b - root) / 2.0, t2 = (-b + root) / 2.0;
    // t1 is the smaller root, so it must be tried first. With the origin inside the sphere t1 is
    // negative and t2 is the way out.
    if (t1 > kAheadEpsilon) {
        *t = t1;
        return 2;
    }
    if (t2 > kAheadEpsilon) {
        *t = t2;
        return 1;
    }
    return 0;
}

void BoxAroundSegment(const Vector3d segment[2], struct BoxAroundSegment* result)
{
    Vector3d sum;
    AddVector3d(&segment[0], &segment[1], &sum);
    ScaleVector3d(0.5, &sum, &result->center);
    // Half the segment's length serves on all three axes, so the box is a cube that holds the
    // segment in any direction: (0, 0, 0) to (6, 8, 0) gives centre (3, 4, 0) and r = 5.
    double r = DistanceVector3d(&result->center, &segment[0]);
    result->halfExtents = { r, r, r };
}
