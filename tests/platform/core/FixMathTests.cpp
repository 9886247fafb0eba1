/*
 * Pins fixed-point conversions, products and guarded integer arithmetic to exact results,
 * including the direction of rounding and the outcome of overflow, zero divisors and NaN. Fixed
 * has 16 fraction bits, so 0x10000 is 1.0; Fract has 30. The rotation test at the end relies on
 * the flooring that the conversion table establishes for Fix2Long.
 */
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One raw Fixed value with its floor (fix2long) and its nearest integer with halves going up
// (fixRound).
struct FixCase {
    const char* what;
    Fixed in;
    long fix2long;
    short fixRound;
};

class FixConversions : public ::testing::TestWithParam<FixCase> { };

TEST_P(FixConversions, RoundingDecisions)
{
    const FixCase& c = GetParam();
    EXPECT_EQ(Fix2Long(c.in), c.fix2long) << c.what;
    EXPECT_EQ(FixRound(c.in), c.fixRound) << c.what;
    EXPECT_EQ(Fix2X(c.in), double(c.in) / 65536.0) << c.what;
}

// For -2.5, the floor is -3, while adding 0x8000 gives -2.0 and so -2. For the maximum, rounding
// reaches 32768, which wraps to -32768 in a short.
INSTANTIATE_TEST_SUITE_P(Table, FixConversions,
    ::testing::Values(FixCase { "2.5", 0x28000, 2, 3 }, FixCase { "-2.5", -0x28000, -3, -2 },
        FixCase { "1.5", 0x18000, 1, 2 }, FixCase { "-1.5", -0x18000, -2, -1 },
        FixCase { "4.5", 0x48000, 4, 5 }, FixCase { "-3.5", -0x38000, -4, -3 },
        FixCase { "0.25", 0x4000, 0, 0 }, FixCase { "-0.25", -0x4000, -1, 0 },
        FixCase { "1 unit", 1, 0, 0 }, FixCase { "max", 0x7FFFFFFF, 32767, short(-32768) },
        FixCase { "min", SInt32(0x80000000), -32768, -32768 }));

TEST(FixMath, ConversionsAndSaturation)
{
    EXPECT_EQ(Long2Fix(3), 3 * 65536);
    EXPECT_EQ(Long2Fix(-32768), SInt32(0x80000000));
    // Fixed ends just below 32768, so 40000 sticks at the largest value instead of wrapping to a
    // negative one.
    EXPECT_EQ(Long2Fix(40000), 0x7FFFFFFF);
    EXPECT_EQ(Long2Fix(-40000), SInt32(0x80000000));
    EXPECT_EQ(X2Fix(1.5), 0x18000);
    EXPECT_EQ(X2Fix(-1.5), -0x18000);
    EXPECT_EQ(X2Fix(1.0 / 131072.0), 1); // half a unit rounds away from zero
    EXPECT_EQ(X2Fix(1e12), 0x7FFFFFFF);
    EXPECT_EQ(X2Fix(-1e12), SInt32(0x80000000));
    EXPECT_EQ(X2Fix(std::numeric_limits<double>::quiet_NaN()), SInt32(0x80000000));
    EXPECT_EQ(FixRatio(1, 2), 0x8000);
    EXPECT_EQ(FixRatio(-7, 2), -0x38000);
    EXPECT_EQ(FixRatio(1, 3), 21845); // truncated
    EXPECT_EQ(FixRatio(5, 0), 0x7FFFFFFF);
    EXPECT_EQ(FixRatio(-5, 0), SInt32(0x80000000));
    EXPECT_EQ(FixMul(0x18000, 0x20000), 0x30000);
    EXPECT_EQ(FixMul(0x7FFFFFFF, 0x20000), 0x7FFFFFFF);
    EXPECT_EQ(FixDiv(0x30000, 0x20000), 0x18000);
    EXPECT_EQ(FixDiv(1, 0), 0x7FFFFFFF);
}

TEST(FixMath, FractTrigonometry)
{
    EXPECT_EQ(FracCos(0), fract1);
    EXPECT_EQ(FracSin(0), 0);
    // 90 degrees as Fixed radians with the program's factor 1144.
    Fixed quarter = 90 * 1144;
    // 90 * 1144 is 102960, or about 1.571045 radians, some 0.00025 past a right angle. The sine
    // barely notices, but the cosine is off by that amount, hence its wider tolerance.
    EXPECT_NEAR(Frac2X(FracSin(quarter)), 1.0, 1e-4);
    EXPECT_NEAR(Frac2X(FracCos(quarter)), 0.0, 3e-4); // 1144 is not exactly 65536·π/180
    EXPECT_EQ(Frac2Fix(fract1), fixed1);
    EXPECT_EQ(Fix2Frac(fixed1), fract1);
    EXPECT_EQ(Fix2Frac(0x20000), 0x7FFFFFFF); // 2.0 is beyond Fract's range
    // A Fixed times a Fract is a Fixed.
    EXPECT_EQ(FracMul(Long2Fix(5), fract1), Long2Fix(5));
    EXPECT_EQ(FracMul(Long2Fix(5), fract1 / 2), 0x28000);
    wide w;
    WideMultiply(0x7FFFFFFF, 0x7FFFFFFF, &w);
    // The square of 2^31 - 1 is 2^62 - 2^32 + 1, which splits into these two halves.
    EXPECT_EQ(w.hi, 0x3FFFFFFF);
    EXPECT_EQ(w.lo, 1u);
    WideMultiply(-1, 1, &w);
    EXPECT_EQ(w.hi, -1);
    EXPECT_EQ(w.lo, 0xFFFFFFFFu);
}

TEST(SafeMath, DefinedResults)
{
    EXPECT_EQ(lv::safe_div(7, 0), 0);
    EXPECT_EQ(lv::safe_div(7, 0, -1), -1);
    EXPECT_EQ(lv::safe_div(-7, 2), -3);
    // The true quotient, 2^31, does not fit in an int, so it is clamped.
    EXPECT_EQ(lv::safe_div(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::max());
    EXPECT_EQ(lv::safe_mod(7, 0), 0);
    EXPECT_EQ(lv::saturating_trunc<SInt32>(-2.9), -2);
    EXPECT_EQ(lv::saturating_trunc<SInt32>(3e10), 0x7FFFFFFF);
    EXPECT_EQ(lv::saturating_trunc<SInt16>(-1e6), -32768);
    EXPECT_EQ(lv::saturating_trunc<SInt32>(std::nan("")), SInt32(0x80000000));
    // C++ gives -7 % 3 as -1; the floored result takes the sign of the divisor, so it is -1 + 3 =
    // 2.
    EXPECT_EQ(lv::floor_mod(-7, 3), 2);
    EXPECT_EQ(lv::floor_mod(7, 3), 1);
    EXPECT_EQ(lv::floor_mod(std::numeric_limits<int>::min(), 7), 5);
    EXPECT_EQ(lv::floor_mod(5, 0), 0);
    EXPECT_DOUBLE_EQ(lv::wrap_period(-90.0, 360.0), 270.0);
    EXPECT_DOUBLE_EQ(lv::wrap_period(720.0, 360.0), 0.0);
    // Adding 360 to so small a negative number rounds to exactly 360, which must still not be
    // returned.
    EXPECT_LT(lv::wrap_period(-1e-18, 360.0), 360.0);
    EXPECT_GE(lv::wrap_period(-1e20, 360.0), 0.0);
    EXPECT_EQ(lv::wrap_period(std::numeric_limits<double>::infinity(), 360.0), 0.0);
    EXPECT_EQ(lv::wrap_period(std::nan(""), 360.0), 0.0);
}

}

namespace {

// Point rotation adds one half before Fix2Long; with Fix2Long flooring, a turn by 0
// degrees must give every offset back unchanged (a rounding Fix2Long would move +5 to +6).
TEST(FixMath, HalfThenFix2LongIsIdentityForZeroRotation)
{
    Fract c = FracCos(0);
    Fract s = FracSin(0);
    for (long d = -300; d <= 300; ++d) {
        Fixed dh = Long2Fix(d), dv = Long2Fix(-d);
        // With c at 1.0 and s at 0, only the half is added: 5 becomes 5.5 and floors to 5, and -5
        // becomes -4.5 and floors to -5.
        EXPECT_EQ(Fix2Long(FracMul(dh, c) - FracMul(dv, s) + 32768), d);
        EXPECT_EQ(Fix2Long(FracMul(dh, s) + FracMul(dv, c) + 32768), -d);
    }
}

}
