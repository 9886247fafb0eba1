/*
 * Checks how a fold-up template's size is worked out from the box or bag described in the global
 * document template, and where the label regions lie on it. The tests fill that global, call
 * ComputeFoldUpTemplateGeometry and read the results from the same description, so input and
 * output share one record. Sizes are turned into bounds at 72 pixels to a unit. A template that
 * cannot be computed becomes a document of kind 1 and keeps its old totals and bounds. The label
 * regions are fractions of the computed template and depend on its dimensions.
 */
#include "model/CurrentDocument.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Saves the global template before a test and puts it back afterwards. The test itself starts from
// an empty one, so results do not depend on which tests ran earlier.
class FoldUpTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = gCurDocTemplate;
        gCurDocTemplate = {};
    }
    void TearDown() override { gCurDocTemplate = m_saved; }

    // A reference into the global and not a copy, so a call after the computation reads the new
    // results.
    ConstructionDescription& c() { return gCurDocTemplate.foldUpDescription; }

    // Sets the kind, the type and the three sizes and leaves the rest alone. Ratios, totals and
    // bounds from earlier steps of the same test stay, and several checks rely on that.
    void set(UInt8 kind, SInt32 type, Float32 w, Float32 h, Float32 d)
    {
        gCurDocTemplate.docSetupDocKind = kind;
        c().templateType = type;
        c().foldUpWidth = w;
        c().foldUpHeight = h;
        c().foldUpDepth = d;
    }

    DocTemplate m_saved {};
};

// The inputs are width, height and depth. The expected total width is the glue tab plus 2 * (w +
// d), and the total height is h + 2 * d plus two tuck tabs. For 3 by 5 by 1 that gives 0.31 + 8 =
// 8.31 and 5 + 2 + 1.5 = 8.5.
struct BoxCase {
    Float32 w, h, d;
    Float32 tuck, glue, width, height;
    SInt16 pixelsWide, pixelsHigh;
};

TEST_F(FoldUpTemplate, TuckEndBoxesByWidthAndHeightSteps)
{
    const BoxCase cases[] = {
        { 3, 5, 1, 0.75f, 0.31f, 8.31f, 8.5f, 598, 612 },        // r = 3 takes the 2.5 row; h = 5 no factor
        { 2, 8, 2, 0.8f, 0.6f, 8.6f, 13.6f, 619, 979 },          // r = 1 takes 0.4; glue tab capped at 0.6
        { 13, 0.5f, 2, 0.5f, 0.6f, 30.6f, 5.5f, 2203, 396 },     // the tuck tab never exceeds the height
        { 1, 30, 1, 0.68f, 0.31f, 4.31f, 33.36f, 310, 2402 },    // tall box: factor 1.7
        { 1, 1, 0.5f, 0.25f, 0.3f, 3.3f, 2.5f, 238, 180 },       // glue tab raised to 0.3; 237.6 rounds up
        { 0.3f, 2, 1, 0.35f, 0.31f, 2.91f, 4.7f, 210, 338 },     // r below 0.4
    };
    for (const BoxCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.w << " x " << k.h << " x " << k.d);
        set(6, 7, k.w, k.h, k.d);
        // Opacity and grid are set to the opposite of what is expected in each pass, since the
        // pass before has already left the right values there.
        c().templateOpacity = 0;
        gCurDocTemplate.set_showLayoutGrid(1);
        ComputeFoldUpTemplateGeometry();
        // Type 7 went in and 1 comes out: the computation also settles the type.
        EXPECT_EQ(c().templateType, 1);
        EXPECT_NEAR(c().actualTuckTabLength, k.tuck, 1e-4);
        EXPECT_NEAR(c().actualGlueTabLength, k.glue, 1e-4);
        EXPECT_NEAR(c().totalTemplateWidth, k.width, 1e-4);
        EXPECT_NEAR(c().totalTemplateHeight, k.height, 1e-4);
        // The tongue is the smaller of two limits. For the first box 0.49 * 3 = 1.47 and 0.8 * 1 =
        // 0.8 give 0.8; for the width of 0.3 the first limit wins with 0.147.
        EXPECT_NEAR(c().actualClosureFlapTongueLength, std::fmin(0.49f * k.w, 0.8f * k.d), 1e-5);
        // Pixels are rounded to the nearest: 8.31 * 72 = 598.32 becomes 598.
        EXPECT_EQ(c().templateBounds.right, k.pixelsWide);
        EXPECT_EQ(c().templateBounds.bottom, k.pixelsHigh);
        EXPECT_EQ(c().templateOpacity, 100);
        EXPECT_EQ(gCurDocTemplate.showLayoutGrid(), 0u);
    }
}

TEST_F(FoldUpTemplate, BagsVideoAndInvalidSizes)
{
    set(5, 13, 4, 6, 2);
    c().topFoldOverLengthRatioOfDepth = 0.5f;
    c().closureFlapLengthRatioOfWidth = 0.3f;
    c().closureFlapLengthRatioOfDepth = 0.8f;
    ComputeFoldUpTemplateGeometry();
    // The bottom flap's ratio follows the type: 0.75 for type 13 here, 0.5 for type 12 below. A
    // bag also has no tuck tab.
    EXPECT_FLOAT_EQ(c().bottomFlapLengthRatioOfDepth, 0.75f);
    EXPECT_FLOAT_EQ(c().actualTuckTabLength, 0);
    // The smaller of 0.3 * 4 = 1.2 and 0.8 * 2 = 1.6.
    EXPECT_NEAR(c().actualClosureFlapTongueLength, 1.2f, 1e-5); // ratios as stored
    EXPECT_NEAR(c().totalTemplateWidth, 12.6f, 1e-4);
    // The height 6, the top fold of 0.5 * 2 and the bottom flap of 0.75 * 2 add up to 8.5.
    EXPECT_NEAR(c().totalTemplateHeight, 8.5f, 1e-4);
    EXPECT_EQ(c().templateBounds.right, 907);
    set(5, 12, 2, 6, 2);
    ComputeFoldUpTemplateGeometry();
    EXPECT_FLOAT_EQ(c().bottomFlapLengthRatioOfDepth, 0.5f);

    set(8, 50, 1, 1, 1);
    // The rectangle lists top, left, bottom, right. For this kind the template is the page itself:
    // 720 / 72 = 10 wide, whatever the three sizes say.
    gCurDocTemplate.overallBounds = { 0, 0, 480, 720 };
    ComputeFoldUpTemplateGeometry();
    EXPECT_EQ(c().templateType, 100);
    EXPECT_NEAR(c().totalTemplateWidth, 10.0f, 1e-5);
    EXPECT_EQ(c().templateBounds.bottom, 480);
    EXPECT_EQ(c().templateBounds.right, 720);

    set(6, 1, 3, 5, 0);
    // A marker value. With a depth of 0 nothing can be computed, so the kind falls back to 1 and
    // the 42 must survive.
    c().totalTemplateWidth = 42;
    ComputeFoldUpTemplateGeometry();
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 1);
    EXPECT_EQ(c().totalTemplateWidth, 42);
    set(2, 1, 3, 5, 1);
    ComputeFoldUpTemplateGeometry();
    EXPECT_EQ(c().totalTemplateWidth, 42); // other kinds are left alone
}

TEST_F(FoldUpTemplate, SizesThatAreNoNumbersMakeAPlainPage)
{
    // A damaged document's setup: sizes or a bag's stored ratio that are not finite.
    const Float32 inf = std::numeric_limits<Float32>::infinity(), nan = std::numeric_limits<Float32>::quiet_NaN();
    // Bad numbers in each place they can enter: the width, the height, a bag's depth, and the
    // stored fold ratio for both bag types, where the sizes themselves are fine.
    const struct {
        UInt8 kind;
        SInt32 type;
        Float32 w, h, d, topFold;
    } cases[] = {
        { 6, 1, nan, 5, 1, 0 },
        { 6, 1, 3, inf, 1, 0 },
        { 5, 13, 4, 6, inf, 0.5f },
        { 5, 13, 4, 6, 2, nan },
        { 5, 12, 4, 6, 2, inf },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.kind) << " " << k.w << " x " << k.h << " x " << k.d << " fold " << k.topFold);
        set(k.kind, k.type, k.w, k.h, k.d);
        c().topFoldOverLengthRatioOfDepth = k.topFold;
        // Marker bounds, set anew for each case, so that even a half-finished computation would
        // show as a change.
        c().templateBounds = { 0, 0, 7, 9 };
        ComputeFoldUpTemplateGeometry();
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 1);
        EXPECT_EQ(c().templateBounds.bottom, 7) << "the bounds are left as they were";
        EXPECT_EQ(c().templateBounds.right, 9);
    }
}

TEST_F(FoldUpTemplate, LabelRegionsFollowThePanels)
{
    set(6, 1, 3, 5, 1);
    ComputeFoldUpTemplateGeometry();
    Float32 r[6][4] = {};
    ComputeTemplateLabelRegions(r);
    // U runs from the left across the glue tab, a width, a depth and a width, with the last depth
    // ending at 1. V runs from the bottom over the tuck tab, a depth, the height and a depth. Both
    // are fractions of the total 8.31 by 8.5.
    const Float32 U0 = 0.31f / 8.31f, U1 = U0 + 3 / 8.31f, U2 = U1 + 1 / 8.31f, U3 = U2 + 3 / 8.31f;
    const Float32 V0 = 0.75f / 8.5f, V1 = V0 + 1 / 8.5f, V2 = V1 + 5 / 8.5f, V3 = V2 + 1 / 8.5f;
    // A region is left, bottom, right, top. The first four lie side by side in the band of the
    // height, and the last two above and below it.
    const Float32 expected[6][4] = { { U0, V1, U1, V2 }, { U3, V1, 1, V2 }, { U1, V1, U2, V2 }, { U2, V1, U3, V2 },
        { U0, V2, U1, V3 }, { U2, V0, U3, V1 } };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(r[i][j], expected[i][j], 1e-5) << i << "," << j;
    Float32 px[4];
    // Turns a region into pixels with the origin at the top left, so the region's upper edge V2
    // becomes the distance (1 - V2) * 612 = 126. The fourth number is a height, not an edge: 5 /
    // 8.5 * 612 = 360.
    GetTemplateLabelPixelRect(r[0], 598, 612, px);
    EXPECT_NEAR(px[0], U0 * 598, 1e-3);
    EXPECT_NEAR(px[1], (1 - V2) * 612, 1e-3);
    EXPECT_NEAR(px[3], 5 / 8.5f * 612, 1e-3);

    // A template without dimensions is derived from the page first.
    set(6, 0, 0, 0, 0);
    gCurDocTemplate.overallBounds = { 0, 0, 720, 720 };
    // Asking for the regions writes to the document here: the depth, width and type are filled in
    // from the page of 720 by 720, which is 10 by 10 units.
    ComputeTemplateLabelRegions(r);
    EXPECT_NEAR(c().foldUpDepth, 2.0f, 1e-5);
    EXPECT_NEAR(c().foldUpWidth, 3.0f, 1e-5);
    EXPECT_EQ(c().templateType, 1);
}

}
