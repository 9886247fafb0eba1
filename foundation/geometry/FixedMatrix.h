// Fixed-point 3×3 and 4×4 matrices and 3-component vectors.
//
// Matrices are row-major (element (i, j) at index 3i + j or 4i + j); points are row
// vectors transformed as p·M, so A·B applied to a point applies A first. Every product
// of two Fixed values follows the product rule (exact, scaled by 2^-16, truncated toward
// zero, saturated); sums of products wrap in 32 bits, each product truncated on its own.
#pragma once

#include "foundation/geometry/FixedPoint.h"

using FixedMatrix3 = Fixed[9];
using FixedMatrix4 = Fixed[16];

struct FixedVector3 {
    Fixed x;
    Fixed y;
    Fixed z;
};

// Templates copied by the rotation and scaling routines; all zero until start-up.
extern FixedMatrix3 gIdentityMatrix3;
extern FixedMatrix4 gIdentityMatrix4;
extern FixedMatrix3 gModelMatrix3;
extern FixedMatrix3 gViewMatrix3;
extern FixedMatrix3 gSpareMatrix3; // the third work matrix, touched only at start-up
extern FixedMatrix4 gModelMatrix4;
extern FixedMatrix4 gViewMatrix4;

// The current point of the viewing pipeline (the trackball display transforms it).
extern Fixed gCurrentPointX;
extern Fixed gCurrentPointY;
extern Fixed gCurrentPointZ;
// Its projection on the screen, in the Fixed units of the point plus the origin below.
extern SInt32 gCurrentPointH;
extern SInt32 gCurrentPointV;

// Viewing parameters: the projection distance, the screen origin of the projection, the
// orthographic switch and the camera (angles, scale factors and position) last given to
// the view transform.
extern Fixed gProjectionDistance;
extern SInt32 gProjectionOriginH;
extern SInt32 gProjectionOriginV;
extern Boolean gOrthographicProjection;
extern FixedVector3 gCameraAngles;
extern FixedVector3 gCameraScale;
extern FixedVector3 gCameraPosition;

// Fills gIdentityMatrix3 (and the 4×4 template) and copies the identity into the three
// 3×3 work matrices. Run once at start-up.
void InitMatrixGlobals();
void SetIdentityMatrix3(FixedMatrix3 m);
void SetIdentityMatrix4(FixedMatrix4 m);
void TransposeMatrix3(FixedMatrix3 m);
void TransposeMatrix4(FixedMatrix4 m);
void AddMatrix3(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result);
// result = A·B; result may be A or B.
void MultiplyMatrix3(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result);
void MultiplyMatrix4(const FixedMatrix4 a, const FixedMatrix4 b, FixedMatrix4 result);
// The same products, named for the loop form; they share the one implementation.
void MultiplyMatrix3Loop(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result);
void MultiplyMatrix4Loop(const FixedMatrix4 a, const FixedMatrix4 b, FixedMatrix4 result);
void ScaleMatrix3(FixedMatrix3 m, Fixed sx, Fixed sy, Fixed sz);
void ScaleMatrix4(FixedMatrix4 m, Fixed sx, Fixed sy, Fixed sz);
void ScaleMatrixEntries3(FixedMatrix3 m, Fixed factor);
// Rotates M in place by Fixed-degree angles: y (negated), then z, then x; a zero angle
// skips its step. Angles become Fixed radians by the factor 1144.
void RotateMatrix3(FixedMatrix3 m, Fixed ax, Fixed ay, Fixed az);
// The 4×4 form: y (not negated), then x, then z.
void RotateMatrix4(FixedMatrix4 m, Fixed ax, Fixed ay, Fixed az);
// The rotation by `degrees` (Fixed) about the axis (normalised first), by the axis-angle
// formula; about a unit coordinate axis it equals the matching RotateMatrix3 step.
void RotationMatrixAboutAxis(FixedMatrix3 result, const FixedVector3* axis, Fixed degrees);
void CopyUpperMatrix3(const FixedMatrix4 src, FixedMatrix3 dst);
void ExpandMatrix3To4(const FixedMatrix3 src, FixedMatrix4 dst);
void SetMatrix3Translation(FixedMatrix3 m, Fixed tx, Fixed ty);
void SetMatrix4Translation(FixedMatrix4 m, Fixed tx, Fixed ty, Fixed tz);

void SetFixedVector3(FixedVector3* v, Fixed x, Fixed y, Fixed z);
void TransformVector3(const FixedVector3* v, const FixedMatrix3 m, FixedVector3* out);
void TransformPoint4(const FixedVector3* v, const FixedMatrix4 m, FixedVector3* out);
// The current point becomes (x, y, z, 1)·M.
void TransformCurrentPoint4(const FixedMatrix4 m);
void TransformCurrentPoint3(const FixedMatrix3 m);
void AddVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result);
void SubtractVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result);
void MidpointVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result);
void ScaleVector3(FixedVector3* v, Fixed factor);
void ScaleVector3To(const FixedVector3* v, Fixed factor, FixedVector3* result);
void CrossProduct3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result);
// Distance between (x1, y1, z1) and (x2, y2, z2): differences in double, squared and
// summed in single precision, root in double, back through X2Fix.
Fixed FixedDistance3D(Fixed x1, Fixed x2, Fixed y1, Fixed y2, Fixed z1, Fixed z2);
// Scales v to unit length in place; returns its former length.
Fixed NormalizeFixedVector3(FixedVector3* v);
void SquaredDistanceWide3D(Fixed x1, Fixed x2, Fixed y1, Fixed y2, Fixed z1, Fixed z2, wide* result);

// ---- Viewing pipeline ----------------------------------------------------------------

// Perspective projection: k = 1/(z·gProjectionDistance), h = x·k + origin h, v = k·y +
// origin v (product and quotient rules; z = 0 saturates instead of trapping).
void ProjectPoint(const FixedVector3* p, SInt32* h, SInt32* v);
// The current point projected into gCurrentPointH and gCurrentPointV.
void ProjectCurrentPoint();
// With the orthographic switch on: screen h = x + origin h, v = y + origin v.
void ProjectCurrentPointOrthographic();
// With the orthographic switch on: adds the projection origin to (h, v).
void OffsetPointByProjectionOrigin(SInt32* h, SInt32* v);
// The model matrix: identity, then scaled, then rotated (the 4×4 form also gets the
// translation row).
void SetModelTransform3(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz);
void SetModelTransform4(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, Fixed tx, Fixed ty, Fixed tz);
// The view matrix: identity with y flipped (−1.0 on the y diagonal), rotated, then scaled;
// the angles, factors, camera position and projection distance are kept in the globals.
void SetViewTransform3(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, const FixedVector3* camera,
    Fixed distance);
void SetViewTransform4(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, const FixedVector3* camera,
    Fixed distance);
