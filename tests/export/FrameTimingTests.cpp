/*
 * Checks the slider curves for frame delay and loop count, and the way back from a delay to a
 * slider position, against tables of values on both sides of the points where the step size
 * changes.
 */
#include "export/FrameTiming.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTiming, DurationBandsAndCap)
{
    const struct {
        SInt16 position, delay;
    } cases[] = { { -3, -3 }, { 0, 0 }, { 12, 12 }, { 25, 25 }, { 26, 30 }, { 40, 100 }, { 41, 150 }, { 60, 1100 },
        { 61, 1600 }, { 70, 6100 }, { 71, 12100 }, { 73, 24100 }, { 74, 30000 }, { 127, 30000 } };
    for (auto c : cases)
        EXPECT_EQ(DurationFromSlider(c.position), c.delay) << "position " << c.position;
}

TEST(FrameTiming, LoopCountBandsAndForever)
{
    const struct {
        SInt16 position, count;
    } cases[] = { { 0, 0 }, { 50, 50 }, { 51, 55 }, { 75, 175 }, { 76, 275 }, { 90, 1675 }, { 91, 2625 },
        { 99, 10625 }, { 100, kLoopForever }, { kDefaultLoopingSlider, kLoopForever }, { 127, kLoopForever } };
    for (auto c : cases)
        EXPECT_EQ(LoopCountFromSlider(c.position), c.count) << "position " << c.position;
}

TEST(FrameTiming, SliderFromDurationInvertsEveryPositionBelowTheCap)
{
    const struct {
        SInt16 delay, position;
    } cases[] = { { 10, 10 }, { 30, 26 }, { 150, 41 }, { 1100, 60 }, { 1600, 61 }, { 6100, 70 }, { 12100, 71 },
        { 30000, 73 }, { 32767, 74 } };
    for (auto c : cases)
        EXPECT_EQ(SliderFromDuration(c.delay), c.position) << "delay " << c.delay;
    // Position 74 gives 30000, but 30000 comes back as 73, so the round trip holds up to 73 and
    // stops there.
    for (SInt16 p = 0; p <= 73; ++p)
        EXPECT_EQ(SliderFromDuration(DurationFromSlider(p)), p);
    // The counter is wider than the argument: 32767 is a multiple of 7 and gets tested, and the
    // next step, 32774, would not fit an SInt16.
    for (SInt32 d = 0; d <= 32767; d += 7)
        EXPECT_LE(SliderFromDuration(SInt16(d)), 74);
}

}
