// Dimension lines of page sizes and number steppers: the value's text, where the arrows
// and the value go for wide, narrow and short spans, a drawn page with both dimensions,
// and arrows held down stepping slowly, then fast, up to their limit.
#include "render/RenderFixture.h"

#include "foundation/MeasurementUnits.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "render/feedback/DimensionLines.h"
#include "views/NumberSteppers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

std::string text_of(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

using DimensionLines = RenderTest;

TEST_F(DimensionLines, ValuesAreHundredthsFollowedByTheUnit)
{
    const unsigned char saved = gUnitSuffixChar;
    gUnitSuffixChar = '"';
    struct Case {
        const char* digits;
        const char* shown;
    };
    for (const Case& c : { Case { "5", "0.05\"" }, Case { "1250", "12.50\"" }, Case { "42", "0.42\"" },
             Case { "100", "1.00\"" } }) {
        Str255 text;
        text[0] = UInt8(std::strlen(c.digits));
        std::memcpy(text + 1, c.digits, text[0]);
        FormatDimensionValue(text);
        EXPECT_EQ(text_of(text), c.shown);
    }
    gUnitSuffixChar = saved;
}

TEST_F(DimensionLines, ArrowsAndValueByTheRoomTheSpanLeaves)
{
    struct Case {
        SInt16 x1, x2;
        bool wide;
        SInt16 textAt, arrowA, arrowB;
    };
    // A 40-pixel value between outer bounds 0 and 400.
    const Case cases[] = {
        { 100, 200, true, 100 + 30 + 6, 200, 100 },  // outward arrows, gap lines, centred
        { 100, 160, false, 100 + 10 + 2, 100, 160 }, // inward arrows, centred value
        { 100, 130, false, 130 + 16, 100, 130 },     // beside, on the right with more room
        { 300, 330, false, 300 - 40 - 14, 300, 330 }, // beside, on the left with more room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2);
        const lv::DimensionLayout d = lv::horizontal_dimension_layout(c.x1, c.x2, 0, 400, 40);
        EXPECT_EQ(d.wide, c.wide);
        EXPECT_EQ(d.textAt, c.textAt);
        EXPECT_EQ(d.arrowA, c.arrowA);
        EXPECT_EQ(d.arrowB, c.arrowB);
    }
    // Vertical spans need 38 pixels beside the value; a short one puts it below when there
    // is more room there, above otherwise.
    // Wide spans: the lines from the arrows stop short of the value on either side.
    const lv::DimensionLayout across = lv::horizontal_dimension_layout(100, 200, 0, 400, 40);
    EXPECT_EQ(across.gapFromB, 136 - 8);
    EXPECT_EQ(across.gapFromA, 136 + 40 + 4);
    const lv::DimensionLayout down = lv::vertical_dimension_layout(100, 180, 0, 400, 40);
    EXPECT_TRUE(down.wide);
    EXPECT_EQ(down.textAt, 180 - 20 - 9);
    EXPECT_EQ(down.gapFromB, 151 - 40 + 1);
    EXPECT_EQ(down.gapFromA, 151 + 18);
    EXPECT_EQ(lv::vertical_dimension_layout(100, 120, 0, 400, 40).textAt, 120 + 40 + 12);
    EXPECT_EQ(lv::vertical_dimension_layout(300, 320, 0, 340, 40).textAt, 300 - 30);
}

TEST_F(DimensionLines, APageShowsItsWidthAboveAndItsHeightBeside)
{
    const Rect frame { 0, 0, 220, 260 };
    PageWorld page(frame);
    const Rect area { 40, 40, 200, 240 };
    const Rect inner { 50, 60, 190, 230 };
    DrawPageDimensions(&inner, &area, 850, 1100, &area);
    Image img = page.image();
    write_png(test_output_dir() + "/page-dimensions.png", img.view());
    auto inked = [&](int x, int y) { return (img.at(x, y) & 0xFFFFFF) != 0xFFFFFF; };
    // The width's line above the area runs between its bars at the inner left and right.
    const int y = area.top - 14;
    EXPECT_TRUE(inked(inner.left, y - 5) && inked(inner.left, y + 5)) << "the left bar";
    EXPECT_TRUE(inked(inner.right - 3, y - 5)) << "the right bar";
    EXPECT_TRUE(inked(inner.left + 10, y)) << "the gap line";
    int ink = 0;
    for (int x = inner.left + 40; x < inner.right - 40; ++x)
        for (int v = y - 12; v < y + 6; ++v)
            ink += inked(x, v);
    EXPECT_GT(ink, 20) << "the value's text";
    // The height's line left of the area, with its bars at the inner top and bottom.
    const int x = area.left - 14;
    EXPECT_TRUE(inked(x - 5, inner.top) && inked(x + 5, inner.top));
    EXPECT_TRUE(inked(x, inner.top + 10));
    // Shift held: the arrows go, the values stay.
    EraseRect(&frame);
    lv::input::begin_script();
    lv::input::key_down(kVK_Shift);
    EventRecord e {};
    while (GetNextEvent(everyEvent, &e)) { }
    DrawPageDimensions(&inner, &area, 850, 1100, &area);
    lv::input::end_script();
    Image noArrows = page.image();
    EXPECT_FALSE((noArrows.at(inner.left, y - 5) & 0xFFFFFF) != 0xFFFFFF) << "no bar with Shift";
}

TEST_F(DimensionLines, SteppersClampAndAnglesWrap)
{
    EXPECT_EQ(lv::step_clamped(799, 1, 100, 800), 800);
    EXPECT_EQ(lv::step_clamped(800, 1, 100, 800), 800);
    EXPECT_EQ(lv::step_clamped(100, -1, 100, 800), 100);
    EXPECT_EQ(lv::step_angle(1, -1), 360) << "shown as 0";
    EXPECT_EQ(lv::step_angle(360, -1), 359);
    EXPECT_EQ(lv::step_angle(359, 1), 360);
    EXPECT_EQ(lv::step_angle(360, 1), 1);
}

std::vector<bool> g_phases;

TEST_F(DimensionLines, AHeldArrowStepsSlowlySixTimesThenFastUpToItsLimit)
{
    const Rect frame { 0, 0, 40, 120 };
    PageWorld page(frame);
    const Rect field { 10, 10, 26, 110 };
    lv::input::begin_script();
    lv::set_manual_ticks(true);
    lv::input::mouse_down({ 12, 100 });
    EventRecord e {};
    while (GetNextEvent(everyEvent, &e) && e.what != mouseDown) { }
    // Input still to come keeps the button down until the tenth step lets it go.
    lv::input::mouse_move({ 12, 100 });
    g_phases.clear();
    SInt32 value = 0;
    const UInt32 start = TickCount();
    TrackNumberStepper({ 12, 100 }, &value, &field, [] {
        g_phases.push_back(lv::stepper_slow_phase());
        if (g_phases.size() == 10)
            lv::input::end_script();
    }, -5, 8);
    const UInt32 ticks = TickCount() - start;
    lv::set_manual_ticks(false);
    lv::input::end_script();
    EXPECT_EQ(value, 8) << "held past its limit, the value stays at max";
    ASSERT_EQ(g_phases.size(), 10u);
    for (std::size_t i = 0; i < g_phases.size(); ++i)
        EXPECT_EQ(g_phases[i], i < 6) << "step " << i;
    EXPECT_EQ(ticks, 6u * 16 + 4u * 4 + 4) << "16 ticks after each slow step, 4 after the rest and the last redraw";
    EXPECT_FALSE(lv::stepper_slow_phase());
    write_png(test_output_dir() + "/stepper.png", page.image().view());
}

}
