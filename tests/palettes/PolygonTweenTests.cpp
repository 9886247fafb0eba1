// The polygon tween: side counts and morph fraction of every part of the index range,
// the wrapping last segment, indexes outside the range, the index of each exact side
// count and the polygon tool's presets.
#include "paths/PolygonShape.h"

#include "documents/records/PolygonSides.h"
#include "model/CurrentObject.h"
#include "palettes/shapes/PolygonPalette.h"

#include "platform/core/FixMath.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Runs the polygon tween from index to side count and back, and the presets built on it.
// ComputePolygonTween writes its result to gPolygonTween and the current style,
// PolygonTweenIndexForSides goes the other way, and ApplyPolygonPreset stores a side count
// together with the matching index. These results live in globals that later calls may leave
// untouched, so the program is reset before and after each test.
struct PolygonTweenTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(PolygonTweenTest, IndexesGiveSideCountsAndFractions)
{
    struct Case {
        SInt16 index;
        UInt16 lower, upper, sides;
        double fraction;
    };
    // From 700 to 800 the count climbs from 12 to 18, so one side takes about 16.7 steps: 13 sides
    // fall at 717. A fraction of 0.5 already shows the upper count, as at 50 and 575. In the last
    // segment the fraction runs downward, so at 810 a fraction of 0.45 still shows 17, the upper
    // count.
    const Case cases[] = {
        { 0, 3, 4, 3, 0 }, { 50, 3, 4, 4, 0.5 }, { 100, 4, 5, 4, 0 }, { 300, 6, 7, 6, 0 },
        { 550, 9, 10, 9, 0 }, { 575, 9, 10, 10, 0.5 }, { 600, 10, 11, 10, 0 }, { 700, 12, 13, 12, 0 },
        { 717, 13, 14, 13, 0 }, { 799, 17, 18, 18, 0.96 },
        // The last segment runs from 18 sides back toward the triangle.
        { 800, 18, 19, 18, 0 }, { 810, 16, 17, 17, 0.45 },
    };
    for (const Case& c : cases) {
        ComputePolygonTween(c.index, Long2Fix(30));
        EXPECT_EQ(gPolygonTween.tweenIndex, c.index);
        EXPECT_EQ(gPolygonTween.lowerSides, c.lower) << c.index;
        EXPECT_EQ(gPolygonTween.upperSides, c.upper) << c.index;
        EXPECT_EQ(gPolygonTween.sides, c.sides) << c.index;
        EXPECT_NEAR(Fix2X(gPolygonTween.fraction), c.fraction, 0.01) << c.index;
        EXPECT_EQ(gPolygonTween.rotation, Long2Fix(30));
        EXPECT_EQ(gCurrentStyleSettings.numOfSides, c.sides);
    }
}

TEST_F(PolygonTweenTest, IndexesOutsideTheRangeOnlyRecordTheIndex)
{
    // Leaves six sides and rotation 0 behind. The calls below pass 90 degrees, so a rotation still
    // at 0 shows that they stopped after storing the index.
    ComputePolygonTween(300, 0);
    for (SInt16 index : { SInt16(900), SInt16(4000), SInt16(-1) }) {
        ComputePolygonTween(index, Long2Fix(90));
        EXPECT_EQ(gPolygonTween.tweenIndex, index);
        EXPECT_EQ(gPolygonTween.sides, 6);
        EXPECT_EQ(gPolygonTween.rotation, 0);
    }
}

TEST_F(PolygonTweenTest, EveryExactSideCountHasAnIndexThatShowsIt)
{
    for (SInt32 sides = 3; sides <= 18; ++sides) {
        const SInt16 index = PolygonTweenIndexForSides(sides);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 800) << "on the palette's strip";
        ComputePolygonTween(index, 0);
        EXPECT_EQ(gPolygonTween.sides, sides) << index;
    }
    EXPECT_EQ(PolygonTweenIndexForSides(14), 733);
    // Counts without a key give 0, which is also a valid index that shows a triangle, so a caller
    // cannot tell the two apart by the result.
    for (SInt32 other : { -1, 0, 2, 19, 255 })
        EXPECT_EQ(PolygonTweenIndexForSides(other), 0) << other;
}

TEST_F(PolygonTweenTest, PresetsSetTheKindSidesAndRotation)
{
    struct Case {
        SInt32 preset;
        UInt8 sides;
        SInt16 rotation;
    };
    // 22.5 degrees rounds half up.
    const Case cases[] = { { 0, 3, 0 }, { 3, 3, 270 }, { 4, 4, 45 }, { 8, 6, 30 }, { 12, 8, 23 }, { 14, 9, 20 },
        { 15, 5, 0 } };
    for (const Case& c : cases) {
        // Cleared for each row, so the 3 must come from this preset and not from the one before.
        gCurPanelShapeKind = 0;
        ApplyPolygonPreset(c.preset);
        EXPECT_EQ(gCurPanelShapeKind, 3) << c.preset;
        EXPECT_EQ(gCurrentStyleSettings.numOfSides, c.sides) << c.preset;
        EXPECT_EQ(gCurrentStyleSettings.polygonTweenIndex, PolygonTweenIndexForSides(c.sides)) << c.preset;
        EXPECT_EQ(gCurrentStyleSettings.polygonRotation, c.rotation) << c.preset;
        EXPECT_EQ(gPolygonPresetIndex[0], c.preset);
        EXPECT_EQ(gPolygonPresetIndex[1], c.preset);
    }
    // Beyond the table only the rotation is read back from the tween.
    gCurPanelShapeKind = 1;
    // The 5 sides expected below are left over from preset 15, the last row of the table; a row
    // added after it would change them. The preset number is recorded even though the table has no
    // such entry.
    ApplyPolygonPreset(20);
    EXPECT_EQ(gCurPanelShapeKind, 1);
    EXPECT_EQ(gCurrentStyleSettings.numOfSides, 5);
    EXPECT_EQ(gPolygonPresetIndex[0], 20);
}

}
