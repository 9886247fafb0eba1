#include "styles/CurrentStyleSettings.h"
#include "styles/StyleWidthScaling.h"

#include <gtest/gtest.h>

namespace {

class StyleWidthScalingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCurrentStyleSettings(); }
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

} // namespace
