// Curve drawing into a QuickDraw port: step counts, pen positions and the pixels of a
// framed outline.
#include "paths/CurveDrawing.h"
#include "paths/CurveSubdivision.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Draws curves and outlines into a 32-bit offscreen GWorld and checks them through step counts,
// the pen position and single pixels. The fixture resets the program state and the shared path
// node list, then makes its GWorld the current port, so drawing calls need no target argument. The
// outline tests first fill the node list, then either frame it directly or copy it to the
// QuickDraw outline list and draw that. Points and rectangles are written v first, while the pixel
// probe takes x, then y.
class CurveDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gFastCurveDrawing = false;
        Rect bounds { 0, 0, 120, 160 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        GetGWorld(&m_savedPort, &m_savedDevice);
        SetGWorld(m_world, nullptr);
        EraseRect(&bounds);
    }
    void TearDown() override
    {
        // The saved port goes back first, so that the world being disposed is no longer the
        // current port.
        SetGWorld(m_savedPort, m_savedDevice);
        DisposeGWorld(m_world);
    }
    bool black(int x, int y)
    {
        PixMapHandle pm = GetGWorldPixMap(m_world);
        // Rows are found through the pixmap's row bytes, because a row may be longer than 160
        // pixels of four bytes.
        auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long(y) * GetPixRowBytes(pm));
        return (row[x] & 0xFFFFFF) == 0;
    }
    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
};

}

TEST_F(CurveDrawingTest, ZeroLengthCubicTakesThirteenStepsAndEndsAtItsEnd)
{
    Point p { 10, 10 };
    DrawCubicCurve(p, p, p, p);
    EXPECT_EQ(gCubicStepCount, 13);
    EXPECT_EQ(gQDCurrentPoint.v, 10);
    // The end is the second argument, ahead of the controls; the last argument has h 0, so a pen
    // at h 50 confirms this order.
    DrawCubicFixedSteps({ 0, 0 }, { 50, 50 }, { 0, 50 }, { 50, 0 });
    EXPECT_EQ(gCubicStepCount, 16);
    EXPECT_EQ(gQDCurrentPoint.h, 50);
}

TEST_F(CurveDrawingTest, FramedOvalTouchesItsBoxAndLeavesTheCentreEmpty)
{
    ResetCurrentStyleSettings();
    DistortionRec rec;
    DistortionRecF recF;
    // Top, left, bottom, right: x runs from 20 to 140 and y from 10 to 110, with the centre at
    // (80, 60).
    Rect box { 10, 20, 110, 140 };
    NewDistortionRecs(&rec, &recF, false, &box);
    gCurShapeKind = kShapeOval;
    BuildShapeOutline(&recF, 1, 0);
    FramePathNodeList();
    EXPECT_TRUE(black(80, 10));  // top
    EXPECT_TRUE(black(20, 60));  // left
    EXPECT_TRUE(black(80, 109) || black(80, 110)); // bottom
    EXPECT_TRUE(black(139, 60) || black(140, 60)); // right
    EXPECT_FALSE(black(80, 60));
    EXPECT_FALSE(black(25, 15)); // outside the curve near the corner
    gCurShapeKind = 0;
}

TEST_F(CurveDrawingTest, IntegerOutlineDrawsTheSameShape)
{
    AppendPathNode(X2Fix(10), X2Fix(10), kPathMove, false);
    AppendPathNode(X2Fix(100), X2Fix(10), kPathLine, false);
    AppendPathNode(X2Fix(100), X2Fix(90), kPathLine, false);
    AppendPathNode(X2Fix(10), X2Fix(10), kPathClose, false);
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    DrawQDOutlineList();
    EXPECT_TRUE(black(50, 10));
    EXPECT_TRUE(black(100, 50));
    EXPECT_TRUE(black(55, 50)); // on the diagonal back to the start
    // This point lies inside the triangle, since the diagonal is near y 72 at x 80, so the outline
    // must not be filled.
    EXPECT_FALSE(black(80, 30));
}
