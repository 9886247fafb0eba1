/*
 * Checks fixed-point rotation and projection of a 3D point, then some small helpers. Point,
 * angles, translation and viewer distance are globals, and the calls write results back into them,
 * so the point is set afresh between steps. ComputeRotationSines has to follow each change of
 * angle.
 */
#include "render/Point3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

TEST(Point3D, RotationAndProjection)
{
    gRotAngleA = gRotAngleB = gRotAngleC = 0;
    ComputeRotationSines();
    gPoint3DX = Long2Fix(100);
    gPoint3DY = Long2Fix(200);
    gPoint3DZ = Long2Fix(50);
    gTranslateX = gTranslateY = gTranslateZ = 0;
    gViewerDistance = 400;
    ProjectRotatedPoint3D();
    EXPECT_EQ(gPoint3DX, Long2Fix(100)) << "no angles, no movement";
    // The divisor is y: 100 * 400 / 200 = 200 across and 50 * 400 / 200 = 100 down.
    EXPECT_EQ(gProjectedH, 200);
    EXPECT_EQ(gProjectedV, 100);

    // A quarter turn about the depth axis (angle B) takes x onto y.
    gRotAngleB = X2Fix(M_PI / 2);
    ComputeRotationSines();
    gPoint3DX = Long2Fix(10);
    gPoint3DY = 0;
    gPoint3DZ = 0;
    RotatePoint3D();
    EXPECT_NEAR(Fix2X(gPoint3DY), 10.0, 0.01);
    EXPECT_NEAR(Fix2X(gPoint3DX), 0.0, 0.01);

    // A point in the viewer's plane is taken as 1/65536 in front of it instead of dividing
    // by zero.
    gViewerDistance = 400;
    gRotAngleB = 0;
    ComputeRotationSines();
    gPoint3DX = Long2Fix(5);
    gPoint3DY = 0;
    gPoint3DZ = Long2Fix(-5);
    ProjectRotatedPoint3D();
    EXPECT_EQ(gProjectedH, 5 * 65536 * 400);
    EXPECT_EQ(gProjectedV, -5 * 65536 * 400);
    gViewerDistance = 100000;
    gPoint3DX = Long2Fix(5000);
    gPoint3DY = 0;
    ProjectTranslatedPoint3D();
    EXPECT_EQ(gProjectedH, INT32_MAX) << "saturates";
}

TEST(Point3D, SmallHelpers)
{
    Rect a { 0, 0, 10, 10 }, b { 3, 4, 10, 10 };
    // The top left corners lie 3 and 4 apart, hence 5; the bottom right corners coincide.
    EXPECT_EQ(MaxCornerDistance(&a, &b), 5);
    Ptr block = NewPtr(8);
    std::memcpy(block, "abcdefgh", 8);
    ASSERT_TRUE(GrowPtrArray(&block, 4, 4));
    EXPECT_EQ(std::memcmp(block, "abcdefgh", 8), 0);
    DisposePtr(block);
    Str255 s { 0 };
    for (int i = 0; i < 300; ++i)
        AppendCharToString(s, 'x');
    // The length byte cannot count beyond 255, so the last 45 characters are dropped.
    EXPECT_EQ(s[0], 255);
    EXPECT_TRUE(IsBrowserPictureNumber(2000));
    EXPECT_FALSE(IsBrowserPictureNumber(32500));
}

} // namespace
