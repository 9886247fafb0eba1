// A block that changes the output state for itself (printing under way, the Illustrator
// form, painting as PostScript) leaves it as it found it on every way out, but what the
// block reports, the writers' error code and the picture-drawn flag, survives it.
#include "foundation/OutputStateSaver.h"
#include "render/page/OutputRenderState.h"
#include "render/page/RenderScale.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class OutputStateSaverTests : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

SInt16 print_for_a_while(bool leaveEarly)
{
    const lv::OutputStateSaver saved;
    gPrintJobActive = 1;
    gIllustratorForm = 1;
    gPrintSourceRect = { 1, 2, 3, 4 };
    if (leaveEarly)
        return 1;
    gOutputErrorCode = 2;
    gPictureDrawnToOutput = 1;
    return gPrintJobActive;
}

TEST_F(OutputStateSaverTests, PutsTheSettingsBackAndKeepsTheResults)
{
    gPSOutputActive = 1;
    gPrintTileOffset = { 7, 8 };
    EXPECT_EQ(print_for_a_while(false), 1);
    EXPECT_EQ(gPrintJobActive, 0);
    EXPECT_EQ(gIllustratorForm, 0);
    EXPECT_EQ(gPrintSourceRect.right, 0);
    EXPECT_EQ(gPSOutputActive, 1);
    EXPECT_EQ(gPrintTileOffset.h, 8);
    // The block's report is still there for its caller.
    EXPECT_EQ(gOutputErrorCode, 2);
    EXPECT_EQ(gPictureDrawnToOutput, 1);

    // Left early or by an exception, the same.
    gOutputErrorCode = 0;
    EXPECT_EQ(print_for_a_while(true), 1);
    EXPECT_EQ(gPrintJobActive, 0);
    EXPECT_EQ(gOutputErrorCode, 0);
    EXPECT_THROW(
        {
            const lv::OutputStateSaver saved;
            gEPSOutput = 1;
            throw std::runtime_error("out");
        },
        std::runtime_error);
    EXPECT_EQ(gEPSOutput, 0);
}

// Savers nest: the inner block's change is gone at its end, the outer one's at the outer end.
TEST_F(OutputStateSaverTests, NestedBlocksEachPutBackTheirOwn)
{
    {
        const lv::OutputStateSaver outer;
        gPrintJobActive = 1;
        {
            const lv::OutputStateSaver inner;
            gPSOutputActive = 1;
            gPrintJobActive = 0;
            EXPECT_EQ(inner.saved().printingInProgress, 1);
        }
        EXPECT_EQ(gPrintJobActive, 1);
        EXPECT_EQ(gPSOutputActive, 0);
    }
    EXPECT_EQ(gPrintJobActive, 0);
}

}

// The scale and paint kind of the drawing in progress are part of the output state: a
// block that keeps it keeps them, and the reset brings them back to full size on screen.
TEST_F(OutputStateSaverTests, TheDrawingsScaleAndPaintKindAreKeptAndReset)
{
    EXPECT_EQ(gRenderScalePercent, 100);
    EXPECT_EQ(gOutputMode, 1);
    EXPECT_EQ(gDrawingForOutput, 0);
    {
        const lv::OutputStateSaver saved;
        gPrintJobActive = 1;
        const lv::ScopedRenderScale scale(417, 1);
        EXPECT_EQ(gRenderScalePercent, 417);
        gOutputMode = 3;
        gDrawingThumbnail = 1;
        // The renders' own record is no setting: what they leave stays.
        gCacheRenderPercent = 250;
    }
    EXPECT_EQ(gRenderScalePercent, 100);
    EXPECT_EQ(gDrawingForOutput, 0);
    EXPECT_EQ(gOutputMode, 1);
    EXPECT_EQ(gDrawingThumbnail, 0);
    EXPECT_EQ(gCacheRenderPercent, 250);

    // A scale of nothing is drawn at the least, 1 %.
    {
        const lv::ScopedRenderScale scale(0, 0);
        EXPECT_EQ(gRenderScalePercent, 1);
    }
    gRenderScalePercent = 50;
    gOutputMode = 2;
    gCacheRenderPercent = 300;
    lv::test::reset_program_state();
    EXPECT_EQ(gRenderScalePercent, 100);
    EXPECT_EQ(gOutputMode, 1);
    EXPECT_EQ(gCacheRenderPercent, 100);
}
