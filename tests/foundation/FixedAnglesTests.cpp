// The arctangent of fixed-point vectors.
#include "foundation/geometry/FixedAngles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The quadrants and axes by table; whole-number and Fixed arguments agree; whole degrees
// as the shell takes them (the factor 3754936 / 65536, then truncated).
TEST(FixedAngles, FixATan2ByQuadrant)
{
    struct Case {
        long x, y;
        double radians;
    };
    const Case cases[] = {
        { 1, 0, 0 },
        { 1, 1, M_PI / 4 },
        { 0, 1, M_PI / 2 },
        { -1, 1, 3 * M_PI / 4 },
        { -1, 0, M_PI },
        { -1, -1, -3 * M_PI / 4 },
        { 0, -1, -M_PI / 2 },
        { 3, -4, std::atan2(-4.0, 3.0) },
        { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const Fixed expected = Fixed(std::lround(c.radians * 65536));
        EXPECT_EQ(FixATan2(c.x, c.y), expected) << c.x << ", " << c.y;
        EXPECT_EQ(FixATan2(c.x << 16, c.y << 16), expected) << "as Fixed";
    }
    EXPECT_EQ(FixATan2(0x7FFFFFFF, 0x7FFFFFFF), FixATan2(1, 1)) << "no overflow at the ends of the range";
    const auto degrees = [](Fixed radians) { return Fix2Long(Fixed(SInt64(radians) * 3754936 / 65536)); };
    EXPECT_EQ(degrees(FixATan2(0, 10)), 90);
    EXPECT_EQ(degrees(FixATan2(10, 0)), 0);
    EXPECT_EQ(degrees(FixATan2(-10, 0)), 179) << "pi is a little short of 180 degrees in Fixed: truncated";
}

}
