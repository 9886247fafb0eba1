/*
 * Pins the results of 16.16 fixed-point arithmetic, where 0x10000 is one: products, quotients,
 * angle factors, rounding, centres, and conversions to and from integer and floating types. Most
 * checks compare exact bits, because truncation, flooring and saturation differ only in the last
 * unit or at the range limits. Tolerances appear where a decimal value is approximated. The tests
 * share only gOutlineMatrix, which one of them replaces and puts back.
 */
#include "foundation/geometry/FixedPoint.h"
#include "platform/quartz/CGGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(FixedPoint, ProductRuleTruncatesTowardZeroAndSaturates)
{
    struct Case {
        Fixed a, b, product;
    };
    // The pair 3 and -3 separates truncation from flooring: -3 × 0.5 is -1.5 units, which must
    // give -1, where an arithmetic shift would give -2.
    const Case cases[] = {
        { 0x18000, -0x8000, -0xC000 }, // 1.5 × −0.5 = −0.75 exactly
        { 3, 0x8000, 1 },              // 1.5 units truncated
        { -3, 0x8000, -1 },
        { Long2Fix(200), Long2Fix(200), 0x7FFFFFFF }, // beyond 32767.99 saturates
        { Long2Fix(-200), Long2Fix(200), SInt32(0x80000000) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lv::fixed_product(c.a, c.b), c.product) << c.a << " × " << c.b;
        EXPECT_EQ(FixedMultiply(c.a, c.b), c.product);
    }
    EXPECT_EQ(lv::fixed_quotient(Long2Fix(3), Long2Fix(2)), 0x18000);
    // With a zero divisor the sign of the numerator picks the limit, and 0 / 0 lands on the
    // negative one.
    EXPECT_EQ(lv::fixed_quotient(Long2Fix(1), 0), 0x7FFFFFFF);
    EXPECT_EQ(lv::fixed_quotient(Long2Fix(-1), 0), SInt32(0x80000000));
    EXPECT_EQ(lv::fixed_quotient(0, 0), SInt32(0x80000000)); // NaN
    EXPECT_EQ(lv::fixed_reciprocal(0x20000), 0x8000);
}

TEST(FixedPoint, AngleFactors)
{
    EXPECT_EQ(lv::fixed_degrees_to_radians(Long2Fix(90)), 90 * 1144);
    EXPECT_NEAR(Fix2X(lv::fixed_degrees_to_radians(Long2Fix(90))), 1.571, 1e-3);
    // The coarse factor of 1144 per degree would give 180 × 1144 = 205920 here.
    EXPECT_EQ(lv::fixed_degrees_to_radians_precise(Long2Fix(180)), 205887); // π in Fixed, truncated
    EXPECT_DOUBLE_EQ(lv::kRadiansToDegrees, 57.2957795);
}

TEST(FixedPoint, RoundedPointsAndRects)
{
    Point p;
    FixedToPointRounded(-0x18000, 0x18000, &p);
    EXPECT_EQ(p.v, -2);
    EXPECT_EQ(p.h, 2);
    MyFixedPoint fp { -0x18000, 0x18000 };
    FixedPointToPoint(&fp, &p);
    EXPECT_EQ(p.v, FixRound(-0x18000));
    EXPECT_EQ(p.h, 2);

    // The last rectangle holds the extremes of a 16-bit side: -32768 × 65536 is exactly the lowest
    // 32-bit value, so the round trip must not overflow.
    const Rect rects[] = { { 0, 0, 0, 0 }, { -5, 10, 300, 400 }, { -32768, -32768, 32767, 32767 } };
    for (const Rect& r : rects) {
        MyFixedRect fr;
        Rect back;
        RectToFixedRect(&r, &fr);
        EXPECT_EQ(fr.left, r.left * 65536);
        FixedRectToRect(&fr, &back);
        EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
    }

    Point q { -7, 12 };
    PointToFixedPoint(q, &fp);
    EXPECT_EQ(fp.v, -7 * 65536);
    EXPECT_EQ(fp.h, 12 * 65536);
    PointPtrToFixedPoint(&q, &fp);
    EXPECT_EQ(fp.v, -7 * 65536);
}

TEST(FixedPoint, CentresFloor)
{
    MyFixedRect fr { -3, -3, 0, 0 };
    MyFixedPoint c;
    // The sides sum to -3 units and half of that is -1.5, so flooring gives -2 where truncation
    // would give -1.
    GetFixedRectCenter(&c, &fr);
    EXPECT_EQ(c.v, -2);
    EXPECT_EQ(c.h, -2);
    Rect r { 0, 0, 5, 10 };
    GetRectCenterFixed(&c, &r);
    EXPECT_EQ(c.v, 0x28000);
    EXPECT_EQ(c.h, Long2Fix(5));
}

TEST(FixedPoint, FixedRectToCGRect)
{
    // The sides run top, left, bottom, right, so the width is -4 - 1.5 = -5.5: an inverted
    // rectangle keeps its negative size.
    MyFixedRect fr { Long2Fix(10), 0x18000, Long2Fix(30), Long2Fix(-4) };
    CGRect r {};
    FixedRectToCGRect(&fr, &r);
    EXPECT_EQ(r.origin.x, 1.5);
    EXPECT_EQ(r.origin.y, 10.0);
    EXPECT_EQ(r.size.width, -5.5);
    EXPECT_EQ(r.size.height, 20.0);
    FixedRectToCGRect(&fr, nullptr); // nothing happens
}

TEST(FixedPoint, OutlineMatrixSubtractsVerticalTranslation)
{
    FixedAffineMatrix saved = gOutlineMatrix;
    // A Point lists v first, so h is 5 × 2 + 10 = 20 and v is 3 × 1 - 4 = -1.
    gOutlineMatrix = { fixed1 * 2, 0, 0, fixed1, Long2Fix(10), Long2Fix(4) };
    Point p { 3, 5 };
    MapPointThroughOutlineMatrix(&p);
    EXPECT_EQ(p.h, 20);
    EXPECT_EQ(p.v, -1);
    gOutlineMatrix = saved;
}

TEST(FixedPoint, SmallNumericRoutines)
{
    EXPECT_EQ(AbsLong(-5), 5);
    // The lowest 32-bit value has no positive counterpart and comes back unchanged, even where
    // long is wider.
    EXPECT_EQ(AbsLong(long(SInt32(0x80000000))), long(SInt32(0x80000000)));
    EXPECT_NEAR(Fix2X(FixedSquareRoot(Long2Fix(16))), 4.0, 1e-4);
    EXPECT_NEAR(Fix2X(FixedTanDegrees(Long2Fix(45))), 1.0, 2e-3);
    EXPECT_GT(std::abs(Fix2X(FixedTanDegrees(Long2Fix(90)))), 1000.0); // near the pole
    LongDouble x = FixedToLongDouble(0x18000);
    EXPECT_EQ(double(x), 1.5);
    LongDouble y = -2.75L;
    EXPECT_EQ(LongDoubleToFixed(&y), -0x2C000);
    wide a { 0, 0xFFFFFFFF }, b { 0, 1 }, r;
    AddWide64(a, b, &r);
    EXPECT_EQ(r.hi, 1);
    EXPECT_EQ(r.lo, 0u);
    // 1 - 0xFFFFFFFF borrows from the high word, which becomes -1; the comparison below must
    // therefore treat that word as signed.
    SubtractWide64(b, a, &r);
    EXPECT_EQ(r.hi, -1);
    EXPECT_EQ(CompareWide64(a, b), 1);
    EXPECT_EQ(CompareWide64(r, b), -1);
    EXPECT_EQ(CompareWide64(b, b), 0);
}

}
