// Vector arithmetic on triples of doubles: the trackball displays (ray-sphere picking,
// rotation about the sphere's centre) and the line-plane intersection of the renderer.
// Plain functions on caller-owned records; none keeps state.
#pragma once

#include "foundation/geometry/FixedMatrix.h"

struct Vector3d {
    double x;
    double y;
    double z;
};

struct Ray3d {
    Vector3d origin;
    Vector3d direction; // unit length for IntersectRayWithSphere
};

struct Plane3d {
    Vector3d point;
    Vector3d normal;
};

struct Sphere3d {
    Vector3d center;
    double radius;
};

struct BoxAroundSegment {
    Vector3d center;
    Vector3d halfExtents;
};

void ScaleVector3d(double factor, const Vector3d* v, Vector3d* result);
void SubtractVector3d(const Vector3d* a, const Vector3d* b, Vector3d* result);
// result = b − a.
void SubtractVector3dReversed(const Vector3d* a, const Vector3d* b, Vector3d* result);
void AddVector3d(const Vector3d* a, const Vector3d* b, Vector3d* result);
double DotProduct3d(const Vector3d* a, const Vector3d* b);
// A zero vector gives non-finite components.
void NormalizeVector3d(const Vector3d* v, Vector3d* result);
double DistanceVector3d(const Vector3d* a, const Vector3d* b);
double LengthVector3d(const Vector3d* v);
void CrossProduct3d(const Vector3d* a, const Vector3d* b, Vector3d* result);
// Radians between a and b.
double AngleBetweenVectors3d(const Vector3d* a, const Vector3d* b);
// The same in degrees.
double AngleBetweenVectors3D(const Vector3d* a, const Vector3d* b);
// Fixed degrees between two Fixed vectors.
Fixed AngleBetweenFixedVectors3D(const FixedVector3* a, const FixedVector3* b);
// x = r·sin θ·cos φ, y = r·sin θ·sin φ, z = r·cos θ (radians).
void SphericalToCartesian(double r, double theta, double phi, Vector3d* result);
// The inverse: the length, the angle θ from the z axis (acos of the normalised z) and the
// azimuth φ (atan2 of y and x). A zero vector gives length, angle and azimuth 0.
void CartesianToSpherical(const Vector3d* v, double* length, double* angle, double* azimuth);
// result_i = centre + M·(p_i − centre), M a row-major 3×3 of doubles multiplying a column.
void RotatePointsAboutCenter3d(const double m[9], int count, const Vector3d* points, const Vector3d* center,
    Vector3d* results);
// Turns the points about an axis through the centre; for a positive angle a point turns
// clockwise seen from the tip of the axis (the transpose of the right-handed rotation).
void RotatePointsAboutAxis(int count, const Vector3d* points, const Vector3d* center, const Vector3d* axis,
    double radians, Vector3d* results);
// 1 with t and the crossing point; 0 (t = 0) when the line is parallel to the plane.
int IntersectLineWithPlane(const Plane3d* line, const Plane3d* plane, double* t, Vector3d* point);
// 2 when both crossings lie ahead (t the nearer), 1 when the origin is inside or the ray
// is tangent ahead (t the crossing ahead), 0 when there is none ahead (t not written).
int IntersectRayWithSphere(const Ray3d* ray, const Sphere3d* sphere, double* t);
void BoxAroundSegment(const Vector3d segment[2], struct BoxAroundSegment* result);
