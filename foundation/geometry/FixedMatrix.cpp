/*
 * Does matrix and vector arithmetic in Fixed and runs a small viewing pipeline on top of it. The
 * transform setters rebuild the global model or view matrix from the identity by multiplying
 * rotations and scales onto its right side. A caller passes a matrix to TransformCurrentPoint3 or
 * TransformCurrentPoint4, which rewrites the current point in the globals, and a projection
 * function then derives the screen pair from that point. Rotation and scaling start from the
 * identity templates, so InitMatrixGlobals has to run before them.
 */
#include "foundation/geometry/FixedMatrix.h"
#include "platform/core/SafeMath.h"

#include <cmath>
#include <cstring>

using lv::fixed_product;

// A rotation step fills only four entries of its copy, so a template still at zero would wipe out
// the coordinate along the rotation axis.
FixedMatrix3 gIdentityMatrix3;
FixedMatrix4 gIdentityMatrix4;
FixedMatrix3 gModelMatrix3;
FixedMatrix3 gViewMatrix3;
FixedMatrix3 gSpareMatrix3;
FixedMatrix4 gModelMatrix4;
FixedMatrix4 gViewMatrix4;
Fixed gCurrentPointX;
Fixed gCurrentPointY;
Fixed gCurrentPointZ;
SInt32 gCurrentPointH;
SInt32 gCurrentPointV;
Fixed gProjectionDistance;
SInt32 gProjectionOriginH;
SInt32 gProjectionOriginV;
Boolean gOrthographicProjection;
FixedVector3 gCameraAngles;
FixedVector3 gCameraScale;
FixedVector3 gCameraPosition;

namespace {

// Sums of individually truncated products wrap in 32 bits.
Fixed wrap_add(Fixed a, Fixed b) { return Fixed(UInt32(a) + UInt32(b)); }
Fixed wrap_sub(Fixed a, Fixed b) { return Fixed(UInt32(a) - UInt32(b)); }

Fixed dot3(Fixed a0, Fixed b0, Fixed a1, Fixed b1, Fixed a2, Fixed b2)
{
    return wrap_add(wrap_add(fixed_product(a0, b0), fixed_product(a1, b1)), fixed_product(a2, b2));
}

template<int N>
void multiply(const Fixed* a, const Fixed* b, Fixed* result)
{
    // The product is built aside because the rotation and scaling routines pass m as both a and
    // result; writing straight into result would feed new entries into later sums.
    Fixed tmp[N * N];
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            // Truncation happens per product, not on the sum: two products of raw 1 by 0.5 each
            // give 0, so they add up to 0 and not to 1.
            Fixed sum = 0;
            for (int k = 0; k < N; ++k)
                sum = wrap_add(sum, fixed_product(a[N * i + k], b[N * k + j]));
            tmp[N * i + j] = sum;
        }
    }
    std::memcpy(result, tmp, sizeof(tmp));
}

template<int N>
void transpose(Fixed* m)
{
    Fixed tmp[N * N];
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            tmp[N * j + i] = m[N * i + j];
    std::memcpy(m, tmp, sizeof(tmp));
}

struct SinCos {
    Fixed c;
    Fixed s;
};

SinCos sin_cos_of_degrees(Fixed degrees)
{
    // The coarse degree factor carries over into the matrices: 90.0 degrees becomes 102960 raw
    // radians, a little more than pi/2, so the cosine comes out slightly negative instead of 0.
    Fixed radians = lv::fixed_degrees_to_radians(degrees);
    return { Frac2Fix(FracCos(radians)), Frac2Fix(FracSin(radians)) };
}

// Overwrites four entries of an identity copy: ic and ic2 are the diagonal places of the two
// turning axes, is_neg and is_pos the places of -sin and sin. Since r stands on the right, the
// turn acts after whatever m already does. With the indices 0, 1, 3, 4 and 90 degrees, the row
// vector (1, 0, 0) goes to about (0, -1, 0).
void rotate3_step(FixedMatrix3 m, Fixed degrees, int ic, int is_neg, int is_pos, int ic2)
{
    FixedMatrix3 r;
    std::memcpy(r, gIdentityMatrix3, sizeof(r));
    auto [c, s] = sin_cos_of_degrees(degrees);
    r[ic] = c;
    r[is_neg] = -s;
    r[is_pos] = s;
    r[ic2] = c;
    MultiplyMatrix3(m, r, m);
}

void rotate4_step(FixedMatrix4 m, Fixed degrees, int ic, int is_neg, int is_pos, int ic2)
{
    FixedMatrix4 r;
    std::memcpy(r, gIdentityMatrix4, sizeof(r));
    auto [c, s] = sin_cos_of_degrees(degrees);
    r[ic] = c;
    r[is_neg] = -s;
    r[is_pos] = s;
    r[ic2] = c;
    MultiplyMatrix4(m, r, m);
}

}

// The templates are filled before the copies are taken from them. The 4×4 model and view matrices
// are left alone here and stay zero until their own setters run.
void InitMatrixGlobals()
{
    SetIdentityMatrix3(gIdentityMatrix3);
    // The 4×4 template is filled here too so that the 4×4 rotation and scaling never
    // start from an all-zero template.
    SetIdentityMatrix4(gIdentityMatrix4);
    std::memcpy(gModelMatrix3, gIdentityMatrix3, sizeof(FixedMatrix3));
    std::memcpy(gViewMatrix3, gIdentityMatrix3, sizeof(FixedMatrix3));
    std::memcpy(gSpareMatrix3, gIdentityMatrix3, sizeof(FixedMatrix3));
}

void SetIdentityMatrix3(FixedMatrix3 m)
{
    // The diagonal of a row-major 3×3 matrix sits at 0, 4 and 8, the multiples of 4; in the 4×4
    // form it sits at the multiples of 5.
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? fixed1 : 0;
}

void SetIdentityMatrix4(FixedMatrix4 m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? fixed1 : 0;
}

void TransposeMatrix3(FixedMatrix3 m) { transpose<3>(m); }
void TransposeMatrix4(FixedMatrix4 m) { transpose<4>(m); }

void AddMatrix3(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result)
{
    for (int i = 0; i < 9; ++i)
        result[i] = wrap_add(a[i], b[i]);
}

void MultiplyMatrix3(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result) { multiply<3>(a, b, result); }
void MultiplyMatrix4(const FixedMatrix4 a, const FixedMatrix4 b, FixedMatrix4 result) { multiply<4>(a, b, result); }
void MultiplyMatrix3Loop(const FixedMatrix3 a, const FixedMatrix3 b, FixedMatrix3 result) { multiply<3>(a, b, result); }
void MultiplyMatrix4Loop(const FixedMatrix4 a, const FixedMatrix4 b, FixedMatrix4 result) { multiply<4>(a, b, result); }

// Multiplying on the right scales the columns of m, so the factors act after what m already does:
// with (2.0, 1.0, 1.0) entries 0, 3 and 6 double. Three factors of 1.0 would change nothing, hence
// the early return.
void ScaleMatrix3(FixedMatrix3 m, Fixed sx, Fixed sy, Fixed sz)
{
    if (sx == fixed1 && sy == fixed1 && sz == fixed1)
        return;
    FixedMatrix3 s;
    std::memcpy(s, gIdentityMatrix3, sizeof(s));
    s[0] = sx;
    s[4] = sy;
    s[8] = sz;
    MultiplyMatrix3(m, s, m);
}

// Entry 15 of the scale matrix stays 1.0, so the last column is kept. A translation already held
// in entries 12 to 14 is scaled along with the rest.
void ScaleMatrix4(FixedMatrix4 m, Fixed sx, Fixed sy, Fixed sz)
{
    if (sx == fixed1 && sy == fixed1 && sz == fixed1)
        return;
    FixedMatrix4 s;
    std::memcpy(s, gIdentityMatrix4, sizeof(s));
    s[0] = sx;
    s[5] = sy;
    s[10] = sz;
    MultiplyMatrix4(m, s, m);
}

void ScaleMatrixEntries3(FixedMatrix3 m, Fixed factor)
{
    for (int i = 0; i < 9; ++i)
        m[i] = fixed_product(m[i], factor);
}

// The order of the steps is part of the result, since rotations do not commute. Negating ay gives
// the y step the same sense as RotationMatrixAboutAxis about +y.
void RotateMatrix3(FixedMatrix3 m, Fixed ax, Fixed ay, Fixed az)
{
    if (ay != 0)
        rotate3_step(m, -ay, 0, 2, 6, 8);
    if (az != 0)
        rotate3_step(m, az, 0, 1, 3, 4);
    if (ax != 0)
        rotate3_step(m, ax, 4, 5, 7, 8);
}

// Both the order and the sign of the y step differ from RotateMatrix3, so the same three angles
// generally give another orientation here; the two forms are not interchangeable.
void RotateMatrix4(FixedMatrix4 m, Fixed ax, Fixed ay, Fixed az)
{
    if (ay != 0)
        rotate4_step(m, ay, 0, 2, 8, 10);
    if (ax != 0)
        rotate4_step(m, ax, 5, 6, 9, 10);
    if (az != 0)
        rotate4_step(m, az, 0, 1, 4, 5);
}

void RotationMatrixAboutAxis(FixedMatrix3 result, const FixedVector3* axis, Fixed degrees)
{
    // Normalising a copy leaves the caller's axis untouched. A zero axis stays zero, and the
    // result is then the cosine on the diagonal and 0 elsewhere.
    FixedVector3 u = *axis;
    NormalizeFixedVector3(&u);
    auto [c, s] = sin_cos_of_degrees(degrees);
    Fixed t = wrap_sub(fixed1, c);
    // t·a·b, each product truncated on its own.
    auto tt = [t](Fixed a, Fixed b) { return fixed_product(fixed_product(t, a), b); };
    Fixed sx = fixed_product(s, u.x), sy = fixed_product(s, u.y), sz = fixed_product(s, u.z);
    Fixed m[9] = {
        wrap_add(c, tt(u.x, u.x)), wrap_sub(tt(u.x, u.y), sz), wrap_add(tt(u.x, u.z), sy),
        wrap_add(tt(u.x, u.y), sz), wrap_add(c, tt(u.y, u.y)), wrap_sub(tt(u.y, u.z), sx),
        wrap_sub(tt(u.x, u.z), sy), wrap_add(tt(u.y, u.z), sx), wrap_add(c, tt(u.z, u.z)),
    };
    std::memcpy(result, m, sizeof(m));
}

// Drops the last row and column, so a translation in src is lost.
void CopyUpperMatrix3(const FixedMatrix4 src, FixedMatrix3 dst)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst[3 * i + j] = src[4 * i + j];
}

// Entries 6 and 7 of src land in 8 and 9, so a translation set by SetMatrix3Translation does not
// reach the 4×4 translation row.
void ExpandMatrix3To4(const FixedMatrix3 src, FixedMatrix4 dst)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            dst[4 * i + j] = (i < 3 && j < 3) ? src[3 * i + j] : (i == 3 && j == 3 ? fixed1 : 0);
}

// Treats the matrix as a planar transform: TransformVector3 adds m[6]·z to x and m[7]·z to y, so
// the offset applies in full to vectors with z = 1.0.
void SetMatrix3Translation(FixedMatrix3 m, Fixed tx, Fixed ty)
{
    m[6] = tx;
    m[7] = ty;
}

void SetMatrix4Translation(FixedMatrix4 m, Fixed tx, Fixed ty, Fixed tz)
{
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
}

void SetFixedVector3(FixedVector3* v, Fixed x, Fixed y, Fixed z) { *v = { x, y, z }; }

void TransformVector3(const FixedVector3* v, const FixedMatrix3 m, FixedVector3* out)
{
    // Collecting the result in r lets out be the same vector as v, as TransformCurrentPoint3
    // needs.
    FixedVector3 r;
    r.x = dot3(v->x, m[0], v->y, m[3], v->z, m[6]);
    r.y = dot3(v->x, m[1], v->y, m[4], v->z, m[7]);
    r.z = dot3(v->x, m[2], v->y, m[5], v->z, m[8]);
    *out = r;
}

// Takes the fourth coordinate of the point as 1.0, ignores the last column of m and does no
// division, so m should be affine.
void TransformPoint4(const FixedVector3* v, const FixedMatrix4 m, FixedVector3* out)
{
    FixedVector3 r;
    r.x = wrap_add(dot3(v->x, m[0], v->y, m[4], v->z, m[8]), m[12]);
    r.y = wrap_add(dot3(v->x, m[1], v->y, m[5], v->z, m[9]), m[13]);
    r.z = wrap_add(dot3(v->x, m[2], v->y, m[6], v->z, m[10]), m[14]);
    *out = r;
}

void TransformCurrentPoint4(const FixedMatrix4 m)
{
    FixedVector3 p { gCurrentPointX, gCurrentPointY, gCurrentPointZ };
    TransformPoint4(&p, m, &p);
    gCurrentPointX = p.x;
    gCurrentPointY = p.y;
    gCurrentPointZ = p.z;
}

void TransformCurrentPoint3(const FixedMatrix3 m)
{
    FixedVector3 p { gCurrentPointX, gCurrentPointY, gCurrentPointZ };
    TransformVector3(&p, m, &p);
    gCurrentPointX = p.x;
    gCurrentPointY = p.y;
    gCurrentPointZ = p.z;
}

void AddVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result)
{
    *result = { wrap_add(a->x, b->x), wrap_add(a->y, b->y), wrap_add(a->z, b->z) };
}

void SubtractVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result)
{
    *result = { wrap_sub(a->x, b->x), wrap_sub(a->y, b->y), wrap_sub(a->z, b->z) };
}

// Halving through double truncates toward zero: a raw sum of -3 gives -1, where a right shift
// would give -2. The sum itself wraps first, so it must fit in 32 bits.
void MidpointVector3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result)
{
    auto mid = [](Fixed p, Fixed q) { return lv::saturating_trunc<SInt32>(double(wrap_add(p, q)) / 2.0); };
    *result = { mid(a->x, b->x), mid(a->y, b->y), mid(a->z, b->z) };
}

void ScaleVector3(FixedVector3* v, Fixed factor) { ScaleVector3To(v, factor, v); }

void ScaleVector3To(const FixedVector3* v, Fixed factor, FixedVector3* result)
{
    *result = { fixed_product(v->x, factor), fixed_product(v->y, factor), fixed_product(v->z, factor) };
}

void CrossProduct3(const FixedVector3* a, const FixedVector3* b, FixedVector3* result)
{
    FixedVector3 r;
    r.x = wrap_sub(fixed_product(a->y, b->z), fixed_product(a->z, b->y));
    r.y = wrap_sub(fixed_product(a->z, b->x), fixed_product(a->x, b->z));
    r.z = wrap_sub(fixed_product(a->x, b->y), fixed_product(a->y, b->x));
    *result = r;
}

Fixed FixedDistance3D(Fixed x1, Fixed x2, Fixed y1, Fixed y2, Fixed z1, Fixed z2)
{
    float dx = float(Fix2X(x2) - Fix2X(x1));
    float dy = float(Fix2X(y2) - Fix2X(y1));
    float dz = float(Fix2X(z2) - Fix2X(z1));
    float sum = dx * dx + dy * dy + dz * dz;
    return X2Fix(std::sqrt(double(sum)));
}

// The reciprocal is truncated before it is multiplied in, so the result tends to fall just short
// of 1.0: (3.0, 4.0, 0) has length 5.0, reciprocal 13107, and becomes raw (39321, 52428, 0). A
// zero vector stays zero and returns 0.
Fixed NormalizeFixedVector3(FixedVector3* v)
{
    Fixed len = FixedDistance3D(0, v->x, 0, v->y, 0, v->z);
    ScaleVector3(v, lv::fixed_reciprocal(len));
    return len;
}

// The squares keep all 64 bits, in units of 2^-32: a distance of 1.0 gives hi = 1 and lo = 0. Such
// results can be ranked with CompareWide64 without taking a root.
void SquaredDistanceWide3D(Fixed x1, Fixed x2, Fixed y1, Fixed y2, Fixed z1, Fixed z2, wide* result)
{
    wide sx, sy, sz, sum;
    WideMultiply(wrap_sub(x2, x1), wrap_sub(x2, x1), &sx);
    WideMultiply(wrap_sub(y2, y1), wrap_sub(y2, y1), &sy);
    WideMultiply(wrap_sub(z2, z1), wrap_sub(z2, z1), &sz);
    AddWide64(sx, sy, &sum);
    AddWide64(sum, sz, result);
}

void ProjectPoint(const FixedVector3* p, SInt32* h, SInt32* v)
{
    // With z = 4.0 and a distance of 0.5 the product is 2.0 and k is 0.5, so x = 2.0 gives 65536
    // plus the origin.
    Fixed k = lv::fixed_reciprocal(fixed_product(p->z, gProjectionDistance));
    *h = wrap_add(fixed_product(p->x, k), gProjectionOriginH);
    *v = wrap_add(fixed_product(k, p->y), gProjectionOriginV);
}

void ProjectCurrentPoint()
{
    FixedVector3 p { gCurrentPointX, gCurrentPointY, gCurrentPointZ };
    ProjectPoint(&p, &gCurrentPointH, &gCurrentPointV);
}

// With the switch off the earlier screen pair stays in place, so a call after ProjectCurrentPoint
// replaces the perspective result only in orthographic mode.
void ProjectCurrentPointOrthographic()
{
    if (!gOrthographicProjection)
        return;
    gCurrentPointH = wrap_add(gCurrentPointX, gProjectionOriginH);
    gCurrentPointV = wrap_add(gCurrentPointY, gProjectionOriginV);
}

void OffsetPointByProjectionOrigin(SInt32* h, SInt32* v)
{
    if (!gOrthographicProjection)
        return;
    *h = wrap_add(*h, gProjectionOriginH);
    *v = wrap_add(*v, gProjectionOriginV);
}

void SetModelTransform3(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz)
{
    SetIdentityMatrix3(gModelMatrix3);
    // Scaling comes first so that it stretches along the model's own axes; after the rotation it
    // would stretch along the outer ones.
    ScaleMatrix3(gModelMatrix3, sx, sy, sz);
    RotateMatrix3(gModelMatrix3, ax, ay, az);
}

void SetModelTransform4(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, Fixed tx, Fixed ty, Fixed tz)
{
    SetIdentityMatrix4(gModelMatrix4);
    ScaleMatrix4(gModelMatrix4, sx, sy, sz);
    RotateMatrix4(gModelMatrix4, ax, ay, az);
    // Written last, the translation is neither scaled nor rotated.
    SetMatrix4Translation(gModelMatrix4, tx, ty, tz);
}

namespace {

// Only records the parameters: the camera position does not enter the view matrix, while
// ProjectPoint reads the distance kept here.
void keep_camera(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, const FixedVector3* camera,
    Fixed distance)
{
    gCameraAngles = { ax, ay, az };
    gCameraScale = { sx, sy, sz };
    gCameraPosition = *camera;
    gProjectionDistance = distance;
}

}

void SetViewTransform3(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, const FixedVector3* camera,
    Fixed distance)
{
    SetIdentityMatrix3(gViewMatrix3);
    gViewMatrix3[4] = -fixed1; // screen v grows downward
    // The flip is already in the matrix, so it acts on points before the rotation, and the scale
    // acts last, along the screen axes.
    RotateMatrix3(gViewMatrix3, ax, ay, az);
    ScaleMatrix3(gViewMatrix3, sx, sy, sz);
    keep_camera(ax, ay, az, sx, sy, sz, camera, distance);
}

void SetViewTransform4(Fixed ax, Fixed ay, Fixed az, Fixed sx, Fixed sy, Fixed sz, const FixedVector3* camera,
    Fixed distance)
{
    SetIdentityMatrix4(gViewMatrix4);
    gViewMatrix4[5] = -fixed1;
    RotateMatrix4(gViewMatrix4, ax, ay, az);
    ScaleMatrix4(gViewMatrix4, sx, sy, sz);
    keep_camera(ax, ay, az, sx, sy, sz, camera, distance);
}
