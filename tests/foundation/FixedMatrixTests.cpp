/*
 * Checks the 16.16 fixed-point matrix, vector and projection routines, then the double-precision
 * ray, plane, rotation and spherical ones. Matrices are flat arrays stored row by row and applied
 * to row vectors, so a 4x4 translation sits in entries 12 to 14. Several fixed-point routines take
 * their input from globals and leave their result there, which is why tests set the current point,
 * the projection values or the orthographic switch before a call. Results that must match to the
 * last bit are compared with memcmp or EXPECT_EQ, while those that pass through sines and cosines
 * get a tolerance.
 */
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FloatVectors.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

class FixedMatrixTest : public ::testing::Test {
protected:
    // The reset comes first, so the matrix globals that a test sees are those set up by
    // InitMatrixGlobals.
    void SetUp() override { lv::test::reset_program_state(); InitMatrixGlobals(); }
};

TEST_F(FixedMatrixTest, RotationByZeroFormsNoProduct)
{
    // These are raw units, not whole numbers: tiny, negative and maximal entries make the bitwise
    // comparison sensitive to a change of a single unit.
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
    // 90 × 1144 = 102960 units, while π/2 is about 102944. The turn overshoots by some 16 units,
    // so its cosine is about -16 units: negative, but well above -200.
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
    // Row 0 of a is (3, 3, 0) raw units and column 0 of b is (0.5, 0.5, 0), so entry 0 is the sum
    // of two products of 1.5 units.
    FixedMatrix3 a = { 3, 3, 0, 0, fixed1, 0, 0, 0, fixed1 };
    FixedMatrix3 b = { 0x8000, 0, 0, 0x8000, fixed1, 0, 0, 0, fixed1 };
    FixedMatrix3 r;
    MultiplyMatrix3(a, b, r);
    EXPECT_EQ(r[0], 2); // 1.5 units truncated, twice: not the exact 3
    FixedMatrix3 alias;
    std::memcpy(alias, a, sizeof(a));
    // The output is also the left operand here. Writing entries straight into it would spoil
    // values still needed for the rest of the row, so the product has to be complete before it is
    // stored.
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
    // The x factor acts on column 0, entries 0, 3 and 6: 1, 4 and 7 become 2, 8 and 14, while
    // entry 1 in the next column stays 2.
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
    // The point is transformed in place, so this second call starts from the first one's output.
    // The identity left (1, -2, 3) alone, and adding (10, 20, 30) gives (11, 18, 33).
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
    // The return value is the length before normalising: (3, 0, 4) has length 5 and becomes (0.6,
    // 0, 0.8).
    EXPECT_EQ(NormalizeFixedVector3(&v), Long2Fix(5));
    EXPECT_NEAR(Fix2X(v.x), 0.6, 1e-4);
    FixedVector3 zero { 0, 0, 0 };
    NormalizeFixedVector3(&zero); // no trap on a zero length
    MidpointVector3(&a, &b, &c);
    EXPECT_EQ(c.x, fixed1 / 2);
    wide w;
    SquaredDistanceWide3D(0, Long2Fix(3), 0, Long2Fix(4), 0, 0, &w);
    // Multiplying two 16.16 values gives 32 fraction bits, so 3² + 4² = 25 appears as 25 shifted
    // left by 32, with the whole part in hi.
    EXPECT_EQ((SInt64(w.hi) << 32) | w.lo, SInt64(25) << 32);
}

TEST(FloatVectors, RayAndSphere)
{
    Sphere3d s { { 0, 0, 0 }, 2.0 };
    double t = -1;
    Ray3d outside { { -10, 0, 0 }, { 1, 0, 0 } };
    // The result counts the hits ahead of the origin and t is the nearest of them. From x = -10
    // the sphere of radius 2 is entered at 8 and left at 12.
    EXPECT_EQ(IntersectRayWithSphere(&outside, &s, &t), 2);
    EXPECT_DOUBLE_EQ(t, 8.0);
    Ray3d centre { { 0, 0, 0 }, { 0, 1, 0 } };
    // From the centre one crossing lies behind the origin, at -2, and is not counted.
    EXPECT_EQ(IntersectRayWithSphere(&centre, &s, &t), 1);
    EXPECT_DOUBLE_EQ(t, 2.0);
    Ray3d tangent { { -5, 2, 0 }, { 1, 0, 0 } };
    EXPECT_EQ(IntersectRayWithSphere(&tangent, &s, &t), 1);
    EXPECT_DOUBLE_EQ(t, 5.0);
    t = 42;
    Ray3d away { { -10, 0, 0 }, { -1, 0, 0 } };
    // Without a hit t keeps its old value, so callers must look at the count first.
    EXPECT_EQ(IntersectRayWithSphere(&away, &s, &t), 0);
    EXPECT_EQ(t, 42);
}

TEST(FloatVectors, PlanesAndRotation)
{
    // A Plane3d also serves as a line here: a point followed by a direction. This line runs
    // parallel to the plane at height 1, so there is no crossing, and t is set to 0 rather than
    // left at 7.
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

    // The axis has length 2 on purpose: the rotation must depend on its direction and not on its
    // length.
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
    // The reversed form subtracts its first argument from its second, so (a, b) here equals (b, a)
    // in the plain form: (3, 4, 5).
    SubtractVector3dReversed(&a, &b, &r1);
    SubtractVector3d(&b, &a, &r2);
    EXPECT_EQ(r1.x, r2.x);
    EXPECT_EQ(r1.z, r2.z);
}


TEST_F(FixedMatrixTest, LoopProductsEqualTheDirectProducts)
{
    // A fixed seed repeats the same matrices from run to run with a given library, so the round
    // number printed on failure is enough to find the case again.
    std::mt19937 rng(20261214);
    // Entries up to ±4.0 keep the sums inside 32 bits; a few huge ones saturate.
    std::uniform_int_distribution<Fixed> small(-4 * fixed1, 4 * fixed1);
    std::uniform_int_distribution<Fixed> any(INT32_MIN, INT32_MAX);
    for (int round = 0; round < 200; ++round) {
        // One round in ten may draw from the full range, at indices divisible by 5. The shifted
        // index used for b moves those entries: in the 3x3 case a gets them at 0 and 5, b at 4.
        auto pick = [&](int i) { return (round % 10 == 9 && i % 5 == 0) ? any(rng) : small(rng); };
        FixedMatrix3 a3, b3, direct3, loop3;
        FixedMatrix4 a4, b4, direct4, loop4;
        for (int i = 0; i < 9; ++i) {
            a3[i] = pick(i);
            b3[i] = pick(i + 1);
        }
        for (int i = 0; i < 16; ++i) {
            a4[i] = pick(i);
            b4[i] = pick(i + 2);
        }
        MultiplyMatrix3(a3, b3, direct3);
        MultiplyMatrix3Loop(a3, b3, loop3);
        EXPECT_EQ(std::memcmp(direct3, loop3, sizeof(loop3)), 0) << round;
        MultiplyMatrix4(a4, b4, direct4);
        MultiplyMatrix4Loop(a4, b4, loop4);
        EXPECT_EQ(std::memcmp(direct4, loop4, sizeof(loop4)), 0) << round;
        // The result may be one of the operands.
        MultiplyMatrix3Loop(a3, b3, a3);
        // The direct product was taken before a3 was overwritten, so it still serves as the
        // reference. The 3x3 call reuses the left operand and the 4x4 call the right one, which
        // covers both kinds of aliasing.
        EXPECT_EQ(std::memcmp(direct3, a3, sizeof(a3)), 0) << round;
        MultiplyMatrix4Loop(a4, b4, b4);
        EXPECT_EQ(std::memcmp(direct4, b4, sizeof(b4)), 0) << round;
    }
}

TEST_F(FixedMatrixTest, RotationAboutACoordinateAxisMatchesTheAxisRotation)
{
    struct Case {
        FixedVector3 axis;
        int which; // 0 x, 1 y, 2 z
        Fixed degrees;
        // In raw units of 1/65536, because the comparison below is made on the Fixed entries
        // themselves.
        Fixed tolerance;
    } cases[] = {
        { { fixed1, 0, 0 }, 0, Long2Fix(30), 1 },
        { { 0, fixed1, 0 }, 1, Long2Fix(30), 1 },
        { { 0, 0, fixed1 }, 2, Long2Fix(30), 1 },
        { { 0, 0, fixed1 }, 2, Long2Fix(90), 1 },
        // A longer axis is normalised first; its truncated reciprocal leaves the unit
        // axis a unit or two short of 1.0.
        { { 0, Long2Fix(7), 0 }, 1, Long2Fix(-45), 3 },
        { { Long2Fix(3), 0, 0 }, 0, 0x4B8000, 3 }, // 75.5 degrees
    };
    for (const Case& c : cases) {
        FixedMatrix3 m, expected;
        RotationMatrixAboutAxis(m, &c.axis, c.degrees);
        SetIdentityMatrix3(expected);
        // Two of the three angles are zero, so the expected matrix holds a turn about a single
        // axis and the order of the axes cannot matter.
        RotateMatrix3(expected, c.which == 0 ? c.degrees : 0, c.which == 1 ? c.degrees : 0,
            c.which == 2 ? c.degrees : 0);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m[i], expected[i], c.tolerance) << "axis " << c.which << " entry " << i;
    }

    // A third of a turn about (1, 1, 1) carries the x axis onto the z axis (row vectors)
    // and leaves the axis itself in place.
    FixedVector3 diagonal { fixed1, fixed1, fixed1 };
    FixedMatrix3 m;
    RotationMatrixAboutAxis(m, &diagonal, Long2Fix(120));
    EXPECT_NEAR(Fix2X(m[0]), 0.0, 2e-3);
    EXPECT_NEAR(Fix2X(m[1]), 0.0, 2e-3);
    EXPECT_NEAR(Fix2X(m[2]), 1.0, 2e-3);
    FixedVector3 out;
    // An output near 1.0 also shows that building the matrix did not normalise the caller's axis
    // in place; a unit diagonal would give about 0.577.
    TransformVector3(&diagonal, m, &out);
    EXPECT_NEAR(Fix2X(out.x), 1.0, 2e-3);
    EXPECT_NEAR(Fix2X(out.y), 1.0, 2e-3);
    EXPECT_NEAR(Fix2X(out.z), 1.0, 2e-3);
}

TEST_F(FixedMatrixTest, PerspectiveAndOrthographicProjection)
{
    struct Case {
        // The scale k is the reciprocal of distance × z, and h is originH + k × x. With distance
        // 0.5 and z = 4, k is 1/2, so x = 1 moves h from 10 to 10.5. A larger distance therefore
        // makes the picture smaller.
        Fixed distance, originH, originV;
        FixedVector3 p;
        SInt32 h, v;
    } cases[] = {
        { fixed1, Long2Fix(10), Long2Fix(20), { Long2Fix(2), Long2Fix(3), fixed1 }, Long2Fix(12), Long2Fix(23) },
        { fixed1, Long2Fix(10), Long2Fix(20), { Long2Fix(2), Long2Fix(3), Long2Fix(2) }, Long2Fix(11),
            Long2Fix(20) + 0x18000 },
        { 0x8000, Long2Fix(10), Long2Fix(20), { fixed1, -fixed1, Long2Fix(4) }, Long2Fix(10) + 0x8000,
            Long2Fix(20) - 0x8000 },
        // k = 1/3 truncates to 21845 units before the product: 3 × k is 65535 units.
        { fixed1, 0, 0, { Long2Fix(3), Long2Fix(-3), Long2Fix(3) }, 65535, -65535 },
        // z = 0: the reciprocal saturates instead of trapping.
        { fixed1, 0, 0, { fixed1, 0, 0 }, 0x7FFFFFFF, 0 },
    };
    for (const Case& c : cases) {
        gProjectionDistance = c.distance;
        gProjectionOriginH = c.originH;
        gProjectionOriginV = c.originV;
        // Starting from 1 exposes an output that is never written, since the last case expects v
        // to be 0.
        SInt32 h = 1, v = 1;
        ProjectPoint(&c.p, &h, &v);
        EXPECT_EQ(h, c.h) << Fix2X(c.p.x) << "," << Fix2X(c.p.y) << "," << Fix2X(c.p.z);
        EXPECT_EQ(v, c.v) << Fix2X(c.p.x) << "," << Fix2X(c.p.y) << "," << Fix2X(c.p.z);
        // The second routine does the same projection through globals: it reads the current
        // point's X, Y and Z and leaves the result in H and V.
        gCurrentPointX = c.p.x;
        gCurrentPointY = c.p.y;
        gCurrentPointZ = c.p.z;
        ProjectCurrentPoint();
        EXPECT_EQ(gCurrentPointH, c.h);
        EXPECT_EQ(gCurrentPointV, c.v);
    }

    // The orthographic routines act only with the switch on.
    gProjectionOriginH = Long2Fix(100);
    gProjectionOriginV = Long2Fix(-50);
    gCurrentPointX = Long2Fix(7);
    gCurrentPointY = Long2Fix(9);
    // Marker values, so that a routine that acts with the switch off would be noticed.
    gCurrentPointH = gCurrentPointV = 123;
    SInt32 h = 5, v = 6;
    gOrthographicProjection = false;
    ProjectCurrentPointOrthographic();
    OffsetPointByProjectionOrigin(&h, &v);
    EXPECT_EQ(gCurrentPointH, 123);
    EXPECT_EQ(gCurrentPointV, 123);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(v, 6);
    gOrthographicProjection = true;
    ProjectCurrentPointOrthographic();
    OffsetPointByProjectionOrigin(&h, &v);
    // The origin is simply added, with no division by depth: 100 + 7 = 107 and -50 + 9 = -41.
    EXPECT_EQ(gCurrentPointH, Long2Fix(107));
    EXPECT_EQ(gCurrentPointV, Long2Fix(-41));
    EXPECT_EQ(h, Long2Fix(100) + 5);
    EXPECT_EQ(v, Long2Fix(-50) + 6);
    gOrthographicProjection = false;
}

TEST_F(FixedMatrixTest, ModelAndViewTransforms)
{
    // Model: scaled first, then rotated, so x doubled then turned: row 0 ≈ (0, −2, 0).
    SetModelTransform3(0, 0, Long2Fix(90), 2 * fixed1, fixed1, fixed1);
    EXPECT_NEAR(Fix2X(gModelMatrix3[0]), 0.0, 1e-3);
    EXPECT_NEAR(Fix2X(gModelMatrix3[1]), -2.0, 1e-3);
    // This entry tells the order apart: rotating first and then scaling x would double it to 2.
    EXPECT_NEAR(Fix2X(gModelMatrix3[3]), 1.0, 1e-3);
    EXPECT_EQ(gModelMatrix3[8], fixed1);
    // Setting it again starts from the identity.
    SetModelTransform3(0, 0, 0, fixed1, 3 * fixed1, fixed1);
    const FixedMatrix3 scaledY = { fixed1, 0, 0, 0, 3 * fixed1, 0, 0, 0, fixed1 };
    EXPECT_EQ(std::memcmp(gModelMatrix3, scaledY, sizeof(scaledY)), 0);

    SetModelTransform4(0, 0, Long2Fix(90), 2 * fixed1, fixed1, fixed1, Long2Fix(5), Long2Fix(6), Long2Fix(7));
    EXPECT_NEAR(Fix2X(gModelMatrix4[1]), -2.0, 1e-3);
    EXPECT_NEAR(Fix2X(gModelMatrix4[4]), 1.0, 1e-3);
    // The translation comes through unscaled and unrotated, as it must if it is set after the
    // other two steps.
    EXPECT_EQ(gModelMatrix4[12], Long2Fix(5));
    EXPECT_EQ(gModelMatrix4[13], Long2Fix(6));
    EXPECT_EQ(gModelMatrix4[14], Long2Fix(7));
    EXPECT_EQ(gModelMatrix4[15], fixed1);

    // View: y flipped, then rotated, then scaled.
    const FixedVector3 camera { Long2Fix(1), Long2Fix(2), Long2Fix(-30) };
    SetViewTransform3(0, 0, 0, fixed1, fixed1, fixed1, &camera, Long2Fix(4));
    const FixedMatrix3 flipped = { fixed1, 0, 0, 0, -fixed1, 0, 0, 0, fixed1 };
    EXPECT_EQ(std::memcmp(gViewMatrix3, flipped, sizeof(flipped)), 0);
    EXPECT_EQ(gProjectionDistance, Long2Fix(4));
    EXPECT_EQ(gCameraPosition.z, Long2Fix(-30));
    SetViewTransform3(0, 0, Long2Fix(90), 2 * fixed1, fixed1, fixed1, &camera, Long2Fix(8));
    // Scaling last acts on columns, so the x factor 2 doubles entry 3 below but leaves entry 1 at
    // -1; in the model transform it doubled row 0 instead.
    EXPECT_NEAR(Fix2X(gViewMatrix3[1]), -1.0, 1e-3); // (c, −s, 0) scaled by (2, 1, 1)
    EXPECT_NEAR(Fix2X(gViewMatrix3[3]), -2.0, 1e-3); // (−s, −c, 0) scaled
    EXPECT_EQ(gCameraAngles.z, Long2Fix(90));
    EXPECT_EQ(gCameraScale.x, 2 * fixed1);
    EXPECT_EQ(gProjectionDistance, Long2Fix(8));

    SetViewTransform4(0, 0, 0, fixed1, fixed1, 3 * fixed1, &camera, Long2Fix(2));
    for (int i = 0; i < 16; ++i) {
        // Entries 5 and 10 are multiples of 5 too, so they must be tested before the general
        // diagonal case. Entries 12 to 14 are expected to be 0 although the camera is at (1, 2,
        // -30): its position is kept in gCameraPosition and not in the matrix.
        Fixed expected = (i == 5) ? -fixed1 : (i == 10) ? 3 * fixed1 : (i % 5 == 0) ? fixed1 : 0;
        EXPECT_EQ(gViewMatrix4[i], expected) << i;
    }
    EXPECT_EQ(gCameraPosition.y, Long2Fix(2));
}

TEST(FloatVectors, SphericalRoundTrip)
{
    struct Case {
        // theta is measured from the z axis and phi around it from x. The cases keep theta between
        // 0 and π and phi from above -π to π, because outside those ranges the same point comes
        // back with different angles.
        double r, theta, phi;
    } cases[] = { { 1, M_PI / 2, 0 }, { 2.5, 0.3, 1.2 }, { 10, 2.9, -2.0 }, { 0.01, 1.0, M_PI }, { 7, M_PI / 4, -0.5 } };
    for (const Case& c : cases) {
        Vector3d v;
        SphericalToCartesian(c.r, c.theta, c.phi, &v);
        EXPECT_NEAR(LengthVector3d(&v), c.r, 1e-12);
        EXPECT_NEAR(v.z, c.r * std::cos(c.theta), 1e-12);
        double len = -1, angle = -1, azimuth = -1;
        CartesianToSpherical(&v, &len, &angle, &azimuth);
        EXPECT_NEAR(len, c.r, 1e-12) << c.r;
        EXPECT_NEAR(angle, c.theta, 1e-9) << c.theta;
        EXPECT_NEAR(azimuth, c.phi, 1e-9) << c.phi;
    }
    Vector3d x;
    SphericalToCartesian(1, M_PI / 2, 0, &x);
    EXPECT_NEAR(x.x, 1, 1e-15);
    EXPECT_NEAR(x.z, 0, 1e-15);

    // On the z axis the angle is 0 or π; a zero vector gives zeros, not NaN.
    struct Axis {
        Vector3d v;
        double len, angle;
    } axes[] = { { { 0, 0, 2 }, 2, 0 }, { { 0, 0, -3 }, 3, M_PI }, { { 0, 0, 0 }, 0, 0 } };
    for (const Axis& a : axes) {
        double len, angle, azimuth;
        CartesianToSpherical(&a.v, &len, &angle, &azimuth);
        EXPECT_DOUBLE_EQ(len, a.len);
        EXPECT_DOUBLE_EQ(angle, a.angle);
        EXPECT_DOUBLE_EQ(azimuth, 0);
    }
}

}
