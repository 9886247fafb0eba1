#include "foundation/FixedMatrix.h"
#include "foundation/FloatVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class FixedMatrixTest : public ::testing::Test {
protected:
    void SetUp() override { InitMatrixGlobals(); }
};

TEST_F(FixedMatrixTest, RotationByZeroFormsNoProduct)
{
    FixedMatrix3 m = { 3, 0x18000, -7, 1, 2, 3, 0x7FFFFFFF, 5, 6 };
    FixedMatrix3 before;
    std::memcpy(before, m, sizeof(m));
    RotateMatrix3(m, 0, 0, 0);
    EXPECT_EQ(std::memcmp(m, before, sizeof(m)), 0);
}

TEST_F(FixedMatrixTest, QuarterTurnAboutZ)
{
    FixedMatrix3 m;
    SetIdentityMatrix3(m);
    RotateMatrix3(m, 0, 0, Long2Fix(90));
    // 90 × 1144 units of radians is slightly more than π/2.
    EXPECT_LT(m[0], 0);
    EXPECT_GT(m[0], -200);
    EXPECT_NEAR(Fix2X(m[1]), -1.0, 1e-4);
    EXPECT_NEAR(Fix2X(m[3]), 1.0, 1e-4);
    EXPECT_LT(m[4], 0);
    EXPECT_EQ(m[8], fixed1);
    FixedMatrix4 m4;
    SetIdentityMatrix4(m4);
    RotateMatrix4(m4, 0, 0, Long2Fix(90));
    EXPECT_NEAR(Fix2X(m4[1]), -1.0, 1e-4);
    EXPECT_EQ(m4[10], fixed1);
    EXPECT_EQ(m4[15], fixed1);
}

TEST_F(FixedMatrixTest, ProductTruncatesEachTermAndAllowsAliasing)
{
    FixedMatrix3 a = { 3, 3, 0, 0, fixed1, 0, 0, 0, fixed1 };
    FixedMatrix3 b = { 0x8000, 0, 0, 0x8000, fixed1, 0, 0, 0, fixed1 };
    FixedMatrix3 r;
    MultiplyMatrix3(a, b, r);
    EXPECT_EQ(r[0], 2); // 1.5 units truncated, twice: not the exact 3
    FixedMatrix3 alias;
    std::memcpy(alias, a, sizeof(a));
    MultiplyMatrix3(alias, b, alias);
    EXPECT_EQ(std::memcmp(alias, r, sizeof(r)), 0);
}

TEST_F(FixedMatrixTest, ScalingAndTransforms)
{
    FixedMatrix3 m = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    FixedMatrix3 before;
    std::memcpy(before, m, sizeof(m));
    ScaleMatrix3(m, fixed1, fixed1, fixed1);
    EXPECT_EQ(std::memcmp(m, before, sizeof(m)), 0);
    ScaleMatrix3(m, 2 * fixed1, fixed1, fixed1);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[3], 8);
    EXPECT_EQ(m[6], 14);
    EXPECT_EQ(m[1], 2);

    gCurrentPointX = Long2Fix(1);
    gCurrentPointY = Long2Fix(-2);
    gCurrentPointZ = Long2Fix(3);
    FixedMatrix4 t;
    SetIdentityMatrix4(t);
    TransformCurrentPoint4(t);
    EXPECT_EQ(gCurrentPointX, Long2Fix(1));
    EXPECT_EQ(gCurrentPointY, Long2Fix(-2));
    EXPECT_EQ(gCurrentPointZ, Long2Fix(3));
    SetMatrix4Translation(t, Long2Fix(10), Long2Fix(20), Long2Fix(30));
    TransformCurrentPoint4(t);
    EXPECT_EQ(gCurrentPointX, Long2Fix(11));
    EXPECT_EQ(gCurrentPointY, Long2Fix(18));
    EXPECT_EQ(gCurrentPointZ, Long2Fix(33));
}

TEST_F(FixedMatrixTest, Vectors)
{
    FixedVector3 a, b, c;
    SetFixedVector3(&a, fixed1, 0, 0);
    SetFixedVector3(&b, 0, fixed1, 0);
    CrossProduct3(&a, &b, &c);
    EXPECT_EQ(c.z, fixed1);
    EXPECT_EQ(c.x, 0);
    FixedVector3 v { Long2Fix(3), 0, Long2Fix(4) };
    EXPECT_EQ(NormalizeFixedVector3(&v), Long2Fix(5));
    EXPECT_NEAR(Fix2X(v.x), 0.6, 1e-4);
    FixedVector3 zero { 0, 0, 0 };
    NormalizeFixedVector3(&zero); // no trap on a zero length
    MidpointVector3(&a, &b, &c);
    EXPECT_EQ(c.x, fixed1 / 2);
    wide w;
    SquaredDistanceWide3D(0, Long2Fix(3), 0, Long2Fix(4), 0, 0, &w);
    EXPECT_EQ((SInt64(w.hi) << 32) | w.lo, SInt64(25) << 32);
}

TEST(FloatVectors, RayAndSphere)
{
    Sphere3d s { { 0, 0, 0 }, 2.0 };
    double t = -1;
    Ray3d outside { { -10, 0, 0 }, { 1, 0, 0 } };
    EXPECT_EQ(IntersectRayWithSphere(&outside, &s, &t), 2);
    EXPECT_DOUBLE_EQ(t, 8.0);
    Ray3d centre { { 0, 0, 0 }, { 0, 1, 0 } };
    EXPECT_EQ(IntersectRayWithSphere(&centre, &s, &t), 1);
    EXPECT_DOUBLE_EQ(t, 2.0);
    Ray3d tangent { { -5, 2, 0 }, { 1, 0, 0 } };
    EXPECT_EQ(IntersectRayWithSphere(&tangent, &s, &t), 1);
    EXPECT_DOUBLE_EQ(t, 5.0);
    t = 42;
    Ray3d away { { -10, 0, 0 }, { -1, 0, 0 } };
    EXPECT_EQ(IntersectRayWithSphere(&away, &s, &t), 0);
    EXPECT_EQ(t, 42);
}

TEST(FloatVectors, PlanesAndRotation)
{
    Plane3d line { { 0, 0, 1 }, { 1, 0, 0 } };
    Plane3d plane { { 0, 0, 0 }, { 0, 0, 1 } };
    double t = 7;
    Vector3d p;
    EXPECT_EQ(IntersectLineWithPlane(&line, &plane, &t, &p), 0);
    EXPECT_EQ(t, 0);
    Plane3d down { { 1, 2, 5 }, { 0, 0, -1 } };
    EXPECT_EQ(IntersectLineWithPlane(&down, &plane, &t, &p), 1);
    EXPECT_DOUBLE_EQ(t, 5.0);
    EXPECT_DOUBLE_EQ(p.z, 0.0);

    Vector3d pts[2] = { { 1, 0, 0 }, { 0, 3, -2 } }, out[2], centre { 0, 0, 0 }, z { 0, 0, 2 };
    RotatePointsAboutAxis(2, pts, &centre, &z, 0.0, out);
    EXPECT_DOUBLE_EQ(out[1].y, 3);
    RotatePointsAboutAxis(2, pts, &centre, &z, 2 * M_PI, out);
    EXPECT_NEAR(out[0].x, 1, 1e-12);
    EXPECT_NEAR(out[1].z, -2, 1e-12);
    // Clockwise seen from the tip of the axis: (1, 0) goes to (0, -1).
    RotatePointsAboutAxis(1, pts, &centre, &z, M_PI / 2, out);
    EXPECT_NEAR(out[0].x, 0, 1e-12);
    EXPECT_NEAR(out[0].y, -1, 1e-12);

    Vector3d a { 1, 2, 3 }, b { 4, 6, 8 }, r1, r2;
    SubtractVector3dReversed(&a, &b, &r1);
    SubtractVector3d(&b, &a, &r2);
    EXPECT_EQ(r1.x, r2.x);
    EXPECT_EQ(r1.z, r2.z);
}

}
