// The tables behind the zoom commands, the window tiling and the rulers.
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/Rulers.h"
#include "shell/menus/WindowCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The ends hold: 0.25 stays at 25 going out, and 8.0 stays at 800 going in. A factor above the
// range, 9.0, gives 800 both ways. Between steps, 1.2 gives the same pair as 1.5.
TEST(ZoomSteps, InAndOutFromEveryFactor)
{
    struct Case {
        double factor;
        SInt32 in, out;
    };
    const Case cases[] = {
        { 0.25, 50, 25 }, { 0.5, 75, 25 }, { 0.75, 100, 50 }, { 1.0, 150, 75 }, { 1.2, 200, 100 }, { 1.5, 200, 100 },
        { 2.0, 250, 150 }, { 4.5, 500, 400 }, { 7.0, 750, 650 }, { 7.5, 800, 700 }, { 8.0, 800, 750 }, { 9.0, 800, 800 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextZoomStepIn(c.factor), c.in) << c.factor;
        EXPECT_EQ(NextZoomStepOut(c.factor), c.out) << c.factor;
    }
}

TEST(ZoomSteps, StepAtOrBelowAndCommandCodes)
{
    // Rounding is downwards even one short of a step: 749 gives 700. Below the lowest step the
    // result is raised to 25, so 10 gives 25, and above the highest it stays at 800.
    const std::pair<SInt32, SInt32> below[] = { { 10, 25 }, { 49, 25 }, { 50, 50 }, { 99, 75 }, { 120, 100 },
        { 749, 700 }, { 810, 800 } };
    for (auto [percent, step] : below)
        EXPECT_EQ(ZoomStepAtOrBelow(percent), step) << percent;
    // Converting a step to its command and back must return the same percent, for each entry of
    // the table.
    for (SInt32 step : kZoomSteps)
        EXPECT_EQ(PercentForZoomCommand(ZoomCommandForPercent(step)), step);
    // The code is an S and the percent in three digits, so 25 needs a leading zero to fill the
    // four characters.
    EXPECT_EQ(ZoomCommandForPercent(25), FOUR_CHAR_CODE("S025"));
    EXPECT_EQ(ZoomCommandForPercent(800), FOUR_CHAR_CODE("S800"));
    // A percent that is not a step has no command, which is reported as 0.
    EXPECT_EQ(ZoomCommandForPercent(120), 0u);
}

TEST(WindowTiling, GridForTheWindowCount)
{
    struct Case {
        SInt16 n;
        bool inRows;
        SInt16 rows, columns;
    };
    // The flag decides which way a small count is laid out: two windows make 2 by 1 or 1 by 2.
    // Larger grids may leave cells empty: 5 windows get 2 x 3 = 6 cells, and 10 get 4 x 3 = 12.
    const Case cases[] = { { 2, true, 2, 1 }, { 2, false, 1, 2 }, { 3, true, 3, 1 }, { 4, false, 2, 2 },
        { 5, false, 2, 3 }, { 10, false, 4, 3 }, { 16, false, 4, 4 } };
    for (const Case& c : cases) {
        SInt16 rows = 0, columns = 0;
        TileGrid(c.n, c.inRows, &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.n;
        EXPECT_EQ(columns, c.columns) << c.n;
        // Whatever the shape, there must be a cell for each window.
        EXPECT_GE(rows * columns, c.n);
    }
}

std::vector<RulerTick> numbered(const std::vector<RulerTick>& ticks)
{
    std::vector<RulerTick> out;
    for (const RulerTick& t : ticks)
        if (t.numbered)
            out.push_back(t);
    return out;
}

TEST(RulerTicks, InchesAtOneHundredPercent)
{
    // Numbered ticks are 72 pixels apart, at 0, 72 and 144, so a range ending at 145 just takes in
    // the third.
    const auto ticks = RulerTicksForRange(kUnitInches, 100, 0, 0, 145);
    const auto labels = numbered(ticks);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].at - labels[0].at, 72);
    EXPECT_EQ(labels[1].label, 1);
    // The fifteen minor ticks between two numbered ones.
    const std::vector<SInt16> pattern { 2, 4, 2, 6, 2, 4, 2, 9, 2, 4, 2, 6, 2, 4, 2 };
    // Index 0 is the numbered tick, so the minor ones start at 1. Sixteen intervals share 72
    // pixels, 4.5 each, and the longest minor tick, 9, marks the half inch.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        EXPECT_EQ(ticks[1 + i].length, pattern[i]) << i;
    EXPECT_EQ(ticks[0].length, 15);
}

TEST(RulerTicks, UnitsZoomsAndLabels)
{
    struct Case {
        SInt32 unit, zoom;
        SInt32 spacing; // between numbered ticks, rounded
        SInt32 secondLabel;
    };
    const Case cases[] = {
        { kUnitCentimeters, 50, 71, 5 },   // five true centimetres at half size
        { kUnitCentimeters, 75, 21, 1 },
        { kUnitPicas, 100, 72, 6 },
        { kUnitPoints, 100, 100, 1 },
        { kUnitInches, 25, 18, 1 },
        { kUnitInches, 120, 576, 1 },      // not a step: drawn as at 800 %
    };
    for (const Case& c : cases) {
        // Three spacings and one pixel leave room for the two labels compared below, even when
        // rounding shifts a tick. Five centimetres at half size are 5 x 72 / 2.54 / 2 = 70.9,
        // hence 71.
        const auto labels = numbered(RulerTicksForRange(c.unit, c.zoom, 0, 0, 3 * c.spacing + 1));
        ASSERT_GE(labels.size(), 2u) << c.unit << " " << c.zoom;
        EXPECT_NEAR(labels[1].at - labels[0].at, c.spacing, 1) << c.unit << " " << c.zoom;
        EXPECT_EQ(labels[1].label, c.secondLabel) << c.unit << " " << c.zoom;
    }
}

TEST(RulerTicks, FractionalStepsDoNotDriftAndLeftOfZeroIsNegative)
{
    // Centimetres at 100 %: 100 numbered ticks later the position is still exact.
    const auto labels = numbered(RulerTicksForRange(kUnitCentimeters, 100, 0, 0, 2900));
    ASSERT_GE(labels.size(), 100u);
    // The exact place is 2834.6. Adding a step rounded to 28 pixels a hundred times would end at
    // 2800, far outside the tolerance of 0.5.
    EXPECT_NEAR(labels[100].at, 100 * 72.0 / 2.54, 0.5);
    const auto left = numbered(RulerTicksForRange(kUnitInches, 100, 200, 0, 200));
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.front().label, 0) << "drawn as its absolute value";
}

TEST(RulerTicks, LabelsTooWideForTheirInchAreShownEveryOtherOrLess)
{
    // A label ends 2 pixels left of its tick and must start past the tick before it.
    const struct {
        double spacing;
        SInt32 width, every;
    } cases[] = {
        { 72, 17, 1 },  // three digits at 100 %
        { 18, 12, 1 },  // two digits at 25 %: 18 - 2 - 12 = 4 pixels clear
        { 18, 14, 1 },  // 2 pixels clear
        { 18, 15, 2 },  // 1 pixel, the tick's own: the next label but one
        { 18, 18, 2 },  // three digits at 25 %
        { 18, 40, 4 },
        { 0.1, 10, 64 }, // never more than every 64th
    };
    // At least 2 pixels must stay clear after the gap of 2. For spacing 18 and width 40, every
    // second label gives 36 - 2 - 40, which is negative; every third would fit, yet 4 is expected,
    // as the interval doubles.
    for (const auto& c : cases)
        EXPECT_EQ(HorizontalRulerLabelEvery(c.spacing, c.width), c.every) << c.spacing << " " << c.width;
}

// The guide tables are globals, so they are reset before each test and again after it, to keep
// guides from leaking into other tests.
struct Guides : ::testing::Test {
    void SetUp() override { lv::reset_rulers(); }
    void TearDown() override { lv::reset_rulers(); }
};

TEST_F(Guides, NearRuleTakesTheLowerSlotWithinThreePixels)
{
    gHorGuidesZoomed[4] = 100;
    gHorGuidesZoomed[2] = 102;
    EXPECT_EQ(GuideNear(gHorGuidesZoomed, 104), 2) << "lower slot first, not the nearest";
    // 97 is exactly three pixels from the 100 in slot 4, which still counts, and five from the 102
    // in slot 2. The result is a slot number, with -1 for none.
    EXPECT_EQ(GuideNear(gHorGuidesZoomed, 97), 4);
    EXPECT_EQ(GuideNear(gHorGuidesZoomed, 96), -1) << "four pixels away";
    EXPECT_EQ(GuideNear(gHorGuidesZoomed, 106), -1);
}

TEST_F(Guides, SnappingPointsAndRectangles)
{
    gHorGuidesZoomed[0] = 50;
    gVertGuidesZoomed[0] = 80;
    Point p { 52, 300 };
    SnapPointToGuides(&p);
    EXPECT_EQ(p.v, 50);
    EXPECT_EQ(p.h, 300) << "no vertical guide near";
    Point offset;
    // A Rect is top, left, bottom, right. The bottom and right edges lie just outside the
    // rectangle, so its last pixel, one less, is what meets a guide.
    SnapRectToGuides(&offset, Rect { 10, 60, 48, 78 });
    EXPECT_EQ(offset.v, 3) << "bottom - 1 = 47 snaps to 50";
    EXPECT_EQ(offset.h, 3) << "right - 1 = 77 snaps to 80";

    // Guides in later slots and none near: each guide is tested on its own value only.
    gHorGuidesZoomed[0] = 500;
    gHorGuidesZoomed[7] = 12;
    gVertGuidesZoomed[0] = 900;
    SnapRectToGuides(&offset, Rect { 10, 60, 48, 78 });
    EXPECT_EQ(offset.v, 2) << "top 10 snaps to the guide at 12 in slot 7";
    // The offset still held 3 from the call before, so this also shows that an axis without a near
    // guide is written as 0.
    EXPECT_EQ(offset.h, 0);
}

TEST_F(Guides, FreeSlotsAndClearing)
{
    for (int i = 0; i < kGuideSlots; ++i)
        gHorGuidesZoomed[i] = SInt16(10 * i);
    // Slot 0 holds the position 0 here and still counts as taken, so 0 can't be the mark of a free
    // slot.
    EXPECT_EQ(FindFreeHorizGuide(), -1);
    EXPECT_EQ(FindFreeVertGuide(), 0);
    EXPECT_TRUE(HasHorizGuideAt(30));
    // This lookup wants the exact position, unlike GuideNear with its three pixels.
    EXPECT_FALSE(HasHorizGuideAt(31));
    ClearAllGuides();
    EXPECT_EQ(FindFreeHorizGuide(), 0);
}

}
