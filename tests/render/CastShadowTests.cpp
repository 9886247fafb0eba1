// The geometry of cast shadows: where the top corners of an upright object fall.
#include "render/CastShadow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 100 x 100 square: top-left, top-right, bottom-left, bottom-right.
void square(Point c[4])
{
    c[0] = { 0, 0 };
    c[1] = { 0, 100 };
    c[2] = { 100, 0 };
    c[3] = { 100, 100 };
}

TEST(CastShadow, PerspectiveBalanceShortensOneSide)
{
    struct Case {
        UInt16 balance;
        bool leftAtBase, rightAtBase;
    } cases[] = { { 100, false, false }, { 0, true, false }, { 200, false, true } };
    for (const Case& c : cases) {
        Point p[4];
        square(p);
        ASSERT_TRUE(ProjectCastShadowCorners(p, 45 << 16, 60 << 16, 3 << 16, c.balance));
        EXPECT_EQ(p[0].h == 0 && p[0].v == 100, c.leftAtBase) << c.balance;
        EXPECT_EQ(p[1].h == 100 && p[1].v == 100, c.rightAtBase) << c.balance;
    }
}

TEST(CastShadow, ALightStraightAboveGivesAShadowWithoutHeight)
{
    Point p[4];
    square(p);
    ASSERT_TRUE(ProjectCastShadowCorners(p, 90 << 16, 0, 3 << 16, 100));
    // Both corners on the line of the bottom edge, moved away from its midpoint.
    EXPECT_NEAR(p[0].v, 100, 1);
    EXPECT_NEAR(p[1].v, 100, 1);
    EXPECT_LT(p[0].h, 0);
    EXPECT_GT(p[1].h, 100);
}

TEST(CastShadow, ABottomEdgeWithoutLengthLeavesTheCornersAlone)
{
    Point p[4] = { { 0, 0 }, { 0, 100 }, { 100, 50 }, { 100, 50 } };
    EXPECT_FALSE(ProjectCastShadowCorners(p, 45 << 16, 60 << 16, 3 << 16, 100));
    EXPECT_EQ(p[0].h, 0);
    EXPECT_EQ(p[1].h, 100);
}

TEST(CastShadow, ALightNearlyLevelWithTheTopThrowsAFiniteShadow)
{
    // The light just above the lifted corners: the shadow is long, but its corners stay
    // within 8 times the object's size (111 here) of the base's midpoint (50, 100).
    for (Fixed distance : { Fixed(59000), Fixed(59040), Fixed(59100), Fixed(1 << 16) / 16 }) {
        Point p[4];
        square(p);
        ASSERT_TRUE(ProjectCastShadowCorners(p, 90 << 16, 90 << 16, distance, 100));
        for (int i = 0; i < 2; ++i)
            EXPECT_LE(std::hypot(p[i].h - 50.0, p[i].v - 100.0), 8 * 111 + 1) << distance;
    }
}

} // namespace
