// The star tween and presets: coefficients between the key stars, the wrap from the last
// key back to the first, the end of the strip, pointiness in c2 and c3, and the presets.
#include "paths/PolygonShape.h"

#include "platform/core/FixMath.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// The code under test works on program-wide globals (gCurrentStyleSettings, gStarSettings,
// gStarPresetIndex), so the state is reset on both sides of each test and no test sees another's
// settings.
struct StarTweenTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(StarTweenTest, IndexesBlendTheirTwoKeys)
{
    struct Case {
        SInt32 index;
        double c[8]; // c2 and c3 are not the tween's
    };
    // An index is a hundred times the key number plus the percentage of the way to the next key:
    // 150 lies halfway between keys 1 and 2. At 1099 only a hundredth of key 10 is left, so its
    // 0.14 becomes 0.0014 and its -0.39 becomes -0.0039.
    const Case cases[] = {
        { 0, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 100, { 0, 0, 0, 0, -0.32, -0.32, 0, 0 } },
        { 150, { 0, 0, 0, 0, -0.515, -0.515, 0.105, 0.105 } },
        // Halfway between keys 5 and 6.
        { 550, { 0.3, 0.3, 0, 0, -0.19, -0.19, 0.29, 0.29 } },
        { 800, { 0.4, 0.4, 0, 0, -0.78, 0.78, 0.78, -0.78 } },
        { 1000, { 0.14, 0.14, 0, 0, -0.39, 0.26, -0.39, 0.26 } },
        // The last stretch runs back toward the plain key 0.
        { 1099, { 0.0014, 0.0014, 0, 0, -0.0039, 0.0026, -0.0039, 0.0026 } },
    };
    for (const Case& c : cases) {
        TweenStarKeys(c.index);
        // All eight coefficients are compared. TweenStarKeys leaves c2 and c3 alone, so the zeros
        // expected there are what the reset left.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(Fix2X(gCurrentStyleSettings.starTween[i]), c.c[i], 0.0005) << c.index << " c" << i;
    }
}

TEST_F(StarTweenTest, TheStripsEndKeepsTheCoefficientsAndPointinessStaysApart)
{
    // A marker value in c2 shows that tweening does not write the pointiness.
    gCurrentStyleSettings.starTween[2] = X2Fix(0.25);
    TweenStarKeys(400);
    EXPECT_EQ(gCurrentStyleSettings.starTween[2], X2Fix(0.25));
    // From 1100 on there is no stretch left to blend, so the coefficients of the earlier call with
    // 400 stay. Wrapping to the plain key 0 would give 0 in c6, not 0.78.
    for (SInt32 index : { SInt32(1100), SInt32(4000) }) {
        TweenStarKeys(index);
        EXPECT_NEAR(Fix2X(gCurrentStyleSettings.starTween[6]), 0.78, 0.0001) << index;
    }

    // SetStarTween does more than TweenStarKeys: it also stores the index and copies the inner and
    // outer sharpness into c2 and c3.
    gCurrentStyleSettings.starInnerSharpness = FixRatio(30, 100);
    gCurrentStyleSettings.starOuterSharpness = FixRatio(70, 100);
    SetStarTween(500);
    EXPECT_EQ(gCurrentStyleSettings.starTweenIndex, 500);
    EXPECT_EQ(gCurrentStyleSettings.starTween[2], FixRatio(30, 100));
    EXPECT_EQ(gCurrentStyleSettings.starTween[3], FixRatio(70, 100));
    EXPECT_NEAR(Fix2X(gCurrentStyleSettings.starTween[4]), -0.78, 0.0001);
}

TEST_F(StarTweenTest, AWackyStarHasAnEvenSpikeCount)
{
    // TweenStarKeys itself corrects numOfSpikes. With wackiness 10, 7 spikes become 8; without
    // wackiness the odd 7 stays, and a count that is already even is not changed.
    for (auto [wacky, spikes, expected] : { std::tuple { 10, 7, 8 }, { 0, 7, 7 }, { -5, 6, 6 } }) {
        gCurrentStyleSettings.spikeWackyPercent = SInt8(wacky);
        gCurrentStyleSettings.numOfSpikes = UInt8(spikes);
        TweenStarKeys(0);
        EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, expected) << wacky << " " << spikes;
    }
}

TEST_F(StarTweenTest, PresetsSetTheCurrentAndToolSettings)
{
    // Starting from 60 makes it visible that the preset overwrites both pointiness values with its
    // own 1.
    gCurrentStyleSettings.innerPointiness = gCurrentStyleSettings.outerPointiness = 60;
    ApplyStarPreset(11);
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    EXPECT_EQ(s.numOfSpikes, 22);
    EXPECT_EQ(s.spikePerCent, 77);
    EXPECT_EQ(s.spikeWackyPercent, -22);
    EXPECT_EQ(s.starTweenIndex, 493);
    EXPECT_EQ(s.innerPointiness, 1);
    EXPECT_EQ(s.outerPointiness, 1);
    // The first six tool settings repeat the values checked above, in the order tween index,
    // spikes, spike depth, wackiness and the two pointiness values.
    const SInt16 tool[kStarSettingCount] = { 493, 22, 77, -22, 1, 1, 5 };
    for (int i = 0; i < kStarSettingCount; ++i)
        EXPECT_EQ(gStarSettings[i], tool[i]) << i;
    // Slot 0 follows the item chosen in the popup and slot 1 the preset last applied, so they
    // agree only while the item is in the table.
    EXPECT_EQ(gStarPresetIndex[0], 11);
    EXPECT_EQ(gStarPresetIndex[1], 11);

    // An item past the table is only the popup's.
    ApplyStarPreset(16);
    EXPECT_EQ(gStarPresetIndex[0], 16);
    EXPECT_EQ(gStarPresetIndex[1], 11);
    EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, 22);
}

}
