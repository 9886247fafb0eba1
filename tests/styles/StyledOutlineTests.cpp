// Sample outlines of previews in the integer list: the glyph of a character while glyph
// outlines are available, the current shape in a 1000-unit box otherwise.
#include "paths/GlyphOutlines.h"
#include "model/FixedGeometry.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "styles/CurrentStyleSettings.h"
#include "paths/ShapeEnvelopes.h"
#include "styles/RegionPainting.h"
#include "styles/StyledOutlines.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class GlyphSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        ResetQDOutlineList();
        ResetCurrentStyleSettings();
        gCurShapeKind = kShapeEnvelope;
        gGlyphSampleFallback = false;
        m_savedSource = gGlyphOutlineSource;
        m_savedChar = gGlyphSampleChar;
    }
    void TearDown() override
    {
        gGlyphOutlineSource = m_savedSource;
        gGlyphSampleChar = m_savedChar;
        gGlyphSampleFallback = false;
        gCurShapeKind = kShapeEnvelope;
    }
    void use_font(const char* name)
    {
        Str255 pname;
        CopyCStringToPascal(name, pname);
        ASSERT_TRUE(SetUpGlyphOutlineFont(pname, 0)) << name;
        ASSERT_EQ(gGlyphOutlineSource, kGlyphSourceATSUI);
    }
    SInt32 m_savedSource = 1;
    SInt16 m_savedChar = 0;
};

}

TEST_F(GlyphSampleTest, WithoutGlyphOutlinesTheCurrentShapeFillsTheBox)
{
    gGlyphOutlineSource = 1;
    struct Case {
        SInt32 kind;
        SInt32 nodes;
    };
    for (Case c : { Case { kShapeEnvelope, 5 }, Case { kShapeOval, 14 }, Case { kShapeDiamond, 6 } }) {
        gGlyphOutlineSource = 1;
        gCurShapeKind = c.kind;
        EXPECT_TRUE(BuildGlyphSampleQDOutline('A', false));
        EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceFallback);
        EXPECT_EQ(CountQDOutlineNodes(), c.nodes) << c.kind;
        Rect r = GetQDOutlineBounds();
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.bottom, 1001);
        EXPECT_EQ(r.right, 1001);
    }
}

TEST_F(GlyphSampleTest, GlyphsCountOnlyWithASegmentAfterTheirFirstNode)
{
    use_font("DejaVu Sans");
    EXPECT_TRUE(BuildGlyphSampleQDOutline('A', false));
    EXPECT_EQ(gLastOutlinedCharacter, 'A');
    EXPECT_GT(CountQDOutlineNodes(), 4);
    // The integer list holds the same glyph as the working path.
    EXPECT_EQ(CountQDOutlineNodes(), CountPathNodes());
    EXPECT_FALSE(BuildGlyphSampleQDOutline(' ', false));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceATSUI);
    // The text setting that asks for the default shape wins over the glyph source.
    gGlyphSampleFallback = true;
    EXPECT_TRUE(BuildGlyphSampleQDOutline('A', false));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceFallback);
    EXPECT_EQ(CountQDOutlineNodes(), 5);
}

TEST_F(GlyphSampleTest, SampleTestRecordsTheGlyphsTopOrResetsTheSize)
{
    use_font("Liberation Serif");
    gGlyphSampleChar = 'H';
    ASSERT_TRUE(TestGlyphSampleOutline());
    EXPECT_EQ(gGlyphSampleRemembered, 'H');
    // Ascenders have negative v: the top of an H is well above the baseline.
    EXPECT_LT(gGlyphSampleSize[0], -500);
    EXPECT_EQ(gGlyphSampleSize[0], GetQDOutlineBounds().top);

    gGlyphSampleChar = ' ';
    EXPECT_FALSE(TestGlyphSampleOutline());
    EXPECT_EQ(gGlyphSampleSize[0], 100);
    EXPECT_EQ(gGlyphSampleSize[1], 100);
    EXPECT_EQ(gGlyphSampleRemembered, 'H');

    gGlyphSampleChar = 0;
    EXPECT_FALSE(TestGlyphSampleOutline());
    EXPECT_EQ(gGlyphSampleRemembered, 0);

    // Setting up the font retries with "A" when the sample character has no outline.
    gGlyphSampleChar = ' ';
    use_font("Liberation Serif");
    EXPECT_EQ(gGlyphSampleChar, 'A');
    // With the default shape asked for, no sample keeps the glyph source.
    gGlyphSampleFallback = true;
    Str255 name;
    CopyCStringToPascal("Liberation Serif", name);
    EXPECT_FALSE(SetUpGlyphOutlineFont(name, 0));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceFallback);
}

TEST_F(GlyphSampleTest, WhileAnArcRecordIsPaintedTheSampleIsItsBand)
{
    gGlyphOutlineSource = 1;
    DistortionRec painted {};
    const SInt16 saved[3] = { gArcStartAngle, gArcExtent, gArcThickness };
    gArcStartAngle = 0;
    gArcExtent = 180;
    gArcThickness = 5000; // a quarter of the width
    gCurrentArcRecord = &painted;
    gArcOutlineRequest = 1;
    EXPECT_TRUE(BuildGlyphSampleQDOutline('A', false));
    gArcOutlineRequest = 0;
    gCurrentArcRecord = nullptr;
    gArcStartAngle = saved[0];
    gArcExtent = saved[1];
    gArcThickness = saved[2];
    ASSERT_GT(CountQDOutlineNodes(), 4);
    // The right half of a ring around the centre of the 1000-unit box.
    Rect r = GetQDOutlineBounds();
    EXPECT_NEAR(r.left, 500, 2);
    EXPECT_NEAR(r.right, 1001, 2);
    EXPECT_NEAR(r.top, 0, 2);
    EXPECT_NEAR(r.bottom, 1001, 2);
}

TEST_F(GlyphSampleTest, TheWorkingPathSampleHonoursTheDefaultShapeSetting)
{
    use_font("DejaVu Sans");
    EXPECT_TRUE(BuildGlyphSampleOutline('A', false));
    EXPECT_GT(CountPathNodes(), 4);
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceATSUI);
    gGlyphSampleFallback = true;
    EXPECT_TRUE(BuildGlyphSampleOutline('A', false));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceFallback);
    EXPECT_EQ(CountPathNodes(), 5);
}
