#include "foundation/OutputState.h"
#include "render/page/RenderScale.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleWidthScaling.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class StyleWidthScalingTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); ResetCurrentStyleSettings(); }
    void TearDown() override { ResetCurrentStyleSettings(); }
};

TEST_F(StyleWidthScalingTest, WidthsAndOffsetsFollowTheirPercentages)
{
    struct Case {
        SInt16 linePercent, shadowPercent, thickness, offset;
        SInt16 width, scaledOffset;
    };
    const Case cases[] = {
        { 100, 100, 6, -4, 6, -4 },
        { 150, 50, 7, -5, 10, -2 },  // truncation toward zero, also for negatives
        { 10, 300, 5, 7, 1, 21 },    // 0.5 becomes the least width of 1
        { 100, 100, 0, 0, 1, 0 },    // an absent stroke still gets width 1; offsets are not limited
        { 1000, 1000, 3000, 3000, 30000, 30000 },
    };
    for (const Case& c : cases) {
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.lineWidthPercent = c.linePercent;
        s.shadowOffsetPercent = c.shadowPercent;
        for (CurrentStylePart& part : s.parts)
            part.thickness = c.thickness;
        s.shadowHorOffset = c.offset;
        s.shadowVertOffset = SInt16(-c.offset);
        s.fillIsStroke = 1;
        s.shadowFillIsStroke = 1;
        ScaleCurrentStyleWidths();
        SCOPED_TRACE(testing::Message() << c.linePercent << "% of " << c.thickness);
        for (SInt16 w : { s.scaledMainFillWidth, s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth,
                 s.scaledShadowFillWidth, s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth })
            EXPECT_EQ(w, c.width);
        EXPECT_EQ(s.scaledShadowHorOffset, c.scaledOffset);
        EXPECT_EQ(s.scaledShadowVertOffset, SInt16(-c.scaledOffset));
    }
}

TEST_F(StyleWidthScalingTest, FillWidthIsOnlyScaledWhileTheFillIsAStroke)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.parts[kPartMainFill].thickness = 8;
    s.parts[kPartShadowFill].thickness = 8;
    s.lineWidthPercent = 200;
    s.fillIsStroke = 1;
    ScaleCurrentStyleWidths();
    EXPECT_EQ(s.scaledMainFillWidth, 16);
    EXPECT_EQ(s.scaledShadowFillWidth, 1) << "not a stroke: left as it was, then held at 1";
    s.fillIsStroke = 0;
    s.lineWidthPercent = 100;
    ScaleCurrentStyleWidths();
    EXPECT_EQ(s.scaledMainFillWidth, 16) << "the earlier value stays while the fill is no stroke";
}

// The output flags and the render scale are program-wide; each case sets them and the
// fixture puts them back.
class RenderScaleStepTest : public StyleWidthScalingTest {
protected:
    void TearDown() override
    {
        gRenderScalePercent = 100;
        gTenfoldOutputScale = gEPSOutput = gPrintingInProgress = gDrawingForOutput = 0;
        StyleWidthScalingTest::TearDown();
    }
};

TEST_F(RenderScaleStepTest, RenderScaleFollowsTheOutputFlagsAndTheScaleSwitches)
{
    struct Case {
        const char* what;
        UInt8 tenfold, eps, printing, forOutput, linesWithObject, shadowWithObject;
        SInt16 width, fillWidth, offset;
    };
    // lineWidthPercent 150 of thickness 3 is 4 (4.5 truncated); the offset 150 % of 7 is 10.
    // At a render scale of 50 those become 2 and 5. The percents are those of the object at
    // its own size whether or not they follow the object, so the render scale applies to
    // widths and offsets that scale with the object as it does to fixed ones: worked out
    // at the object's size first, then scaled (never 4.5 x 50 % truncated once).
    const Case cases[] = {
        { "screen", 0, 0, 0, 0, 0, 0, 2, 2, 5 },
        { "lines scale with the object", 0, 0, 0, 0, 1, 0, 2, 2, 5 },
        { "shadow scales with the object", 0, 0, 0, 0, 0, 1, 2, 2, 5 },
        { "printing", 0, 0, 1, 0, 0, 0, 4, 4, 10 },
        { "printing while drawing for output", 0, 0, 1, 1, 0, 0, 2, 2, 5 },
        { "EPS output", 0, 1, 0, 0, 0, 0, 4, 4, 10 },
        { "EPS while drawing for output", 0, 1, 0, 1, 0, 0, 2, 2, 5 },
        // In tenths of a point the percents are ten times the screen's, and each width or
        // offset is the screen's whole points times ten.
        { "tenfold output, even when drawing for output", 1, 0, 0, 1, 0, 0, 40, 40, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCurrentStyleSettings();
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.lineWidthPercent = c.tenfold ? 1500 : 150;
        s.shadowOffsetPercent = c.tenfold ? 1500 : 150;
        for (CurrentStylePart& part : s.parts)
            part.thickness = 3;
        s.shadowHorOffset = 7;
        s.shadowVertOffset = -7;
        s.fillIsStroke = 1;
        s.shadowFillIsStroke = 0;
        s.scaledShadowFillWidth = 9; // not a stroke: neither scale touches it
        s.scaleLinesWithObject = c.linesWithObject;
        s.scaleShadowWithObject = c.shadowWithObject;
        gRenderScalePercent = 50;
        gTenfoldOutputScale = c.tenfold;
        gEPSOutput = c.eps;
        gPrintingInProgress = c.printing;
        gDrawingForOutput = c.forOutput;
        ScaleCurrentStyleWidths();
        for (SInt16 w : { s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth, s.scaledShadowOutlineWidth,
                 s.scaledShadowPinStripeWidth })
            EXPECT_EQ(w, c.width);
        EXPECT_EQ(s.scaledMainFillWidth, c.fillWidth);
        EXPECT_EQ(s.scaledShadowFillWidth, 9);
        EXPECT_EQ(s.scaledShadowHorOffset, c.offset);
        EXPECT_EQ(s.scaledShadowVertOffset, -c.offset);
    }

    // A 2-point line on a 100-point object (83 %) is one pixel on the screen and one point,
    // not 1.6, in tenths; a thin one is never less than a point.
    struct Tenths {
        SInt16 percent, thickness, screen, tenths;
    };
    for (const Tenths& t : { Tenths { 83, 2, 1, 10 }, Tenths { 83, 1, 1, 10 }, Tenths { 125, 4, 5, 50 }, Tenths { 100, 3, 3, 30 } }) {
        for (UInt8 tenfold : { 0, 1 }) {
            ResetCurrentStyleSettings();
            CurrentStyleSettings& s = gCurrentStyleSettings;
            s.lineWidthPercent = SInt16(tenfold ? t.percent * 10 : t.percent);
            s.parts[kPartMainOutline].thickness = t.thickness;
            gRenderScalePercent = 100;
            gDrawingForOutput = 0;
            gTenfoldOutputScale = tenfold;
            ScaleCurrentStyleWidths();
            EXPECT_EQ(s.scaledMainOutlineWidth, tenfold ? t.tenths : t.screen)
                << t.thickness << " points at " << t.percent << " %" << (tenfold ? " in tenths" : "");
        }
    }
}

TEST_F(RenderScaleStepTest, LeastWidthIsKeptAfterTheRenderScale)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.lineWidthPercent = 100;
    s.shadowOffsetPercent = 100;
    for (CurrentStylePart& part : s.parts)
        part.thickness = 3;
    s.shadowHorOffset = 3;
    s.shadowVertOffset = -3;
    gRenderScalePercent = 10;
    ScaleCurrentStyleWidths();
    EXPECT_EQ(s.scaledMainOutlineWidth, 1) << "0.3 px is held at 1";
    EXPECT_EQ(s.scaledShadowPinStripeWidth, 1);
    EXPECT_EQ(s.scaledShadowHorOffset, 0) << "offsets are not limited";
    EXPECT_EQ(s.scaledShadowVertOffset, 0);
    gRenderScalePercent = 400;
    ScaleCurrentStyleWidths();
    EXPECT_EQ(s.scaledMainOutlineWidth, 12);
    EXPECT_EQ(s.scaledShadowHorOffset, 12);
    EXPECT_EQ(s.scaledShadowVertOffset, -12);
}

// A 100-point box is 83 % of the 120-point size: a 2-point line and a 6-point offset that
// scale with it are 1 and 4 pixels on the screen (1.66 and 4.98 truncated). At 300 dpi
// (417 %) they are those pixels scaled, 4 and 16, as the screen shows them: not 6 and 20,
// which working them out at the export's own 347 % would give. A width that rounds to
// nothing is held at a pixel before it is scaled.
TEST_F(RenderScaleStepTest, WidthsAreWorkedOutAtTheObjectsSizeThenScaledOnce)
{
    const struct {
        SInt16 thickness, offset;
        SInt16 render;
        SInt16 width, scaledOffset;
    } cases[] = {
        { 2, 6, 100, 1, 4 },
        { 2, 6, 208, 2, 8 },
        { 2, 6, 417, 4, 16 },
        { 0, 0, 417, 4, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thickness << " at " << c.render << " %");
        ResetCurrentStyleSettings();
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.scaleLinesWithObject = s.scaleShadowWithObject = 1;
        s.lineWidthPercent = s.shadowOffsetPercent = 83;
        for (CurrentStylePart& part : s.parts)
            part.thickness = c.thickness;
        s.shadowHorOffset = c.offset;
        s.shadowVertOffset = SInt16(-c.offset);
        gRenderScalePercent = c.render;
        ScaleCurrentStyleWidths();
        EXPECT_EQ(s.scaledMainOutlineWidth, c.width);
        EXPECT_EQ(s.scaledShadowPinStripeWidth, c.width);
        EXPECT_EQ(s.scaledShadowHorOffset, c.scaledOffset);
        EXPECT_EQ(s.scaledShadowVertOffset, -c.scaledOffset);
    }
}

} // namespace
