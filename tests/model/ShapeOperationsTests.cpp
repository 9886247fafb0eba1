/*
 * Checks the shape routines that move an outline, drag one edge, turn circles into Bezier edges
 * and do small rectangle work. Shapes come from two builders, one for rectangles and one for
 * circles, and are read back point by point after each call. The mirror, link and full-circle
 * settings are globals shared with the routines, so the fixture resets the program state before
 * and after each case. Where a routine has both an integer and a fixed-point form, the two results
 * are compared.
 */
#include "model/CurrentObject.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "support/ProgramState.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DistortionRec rect_rec(SInt16 t, SInt16 l, SInt16 b, SInt16 r) { return lv::test::rect_shape(t, l, b, r, 10); }

// A circle record reuses edge points as raw arc values: topPt1 holds the start angle and the sweep
// in degrees, topPt2.v the band. In this 100-unit box a band of 2000 puts the inner arc 10 units
// inside the outer one.
DistortionRec circle_rec(SInt16 start, SInt16 sweep, SInt16 band, bool fromTop)
{
    DistortionRec d {};
    d.boundsR = { 0, 0, 100, 100 };
    d.IsCircleRec = 1;
    d.buildFromTop = fromTop;
    d.topPt1 = { start, sweep };
    d.topPt2 = { band, 0 };
    d.set_parallelCharacters(1);
    d.set_squareShapeSides(1);
    return d;
}

class ShapeOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(ShapeOperationsTest, OffsetMovesBothEdgesWhateverTheMirrorSetting)
{
    // Both settings are on because a whole-shape offset must ignore them: mirroring would send the
    // bottom edge up instead of down. They must also still be 1 afterwards.
    gMirrorTopAndBot = 1;
    gLinkTopAndBot = 1;
    DistortionRec d = rect_rec(10, 20, 30, 60);
    OffsetDistortion(&d, 5, 7);
    EXPECT_EQ(d.topPt1.v, 17);
    EXPECT_EQ(d.topPt1.h, 25);
    EXPECT_EQ(d.botPt2.v, 37);
    // The builder sets control points 10 in from the ends, so 20 + 10 + 5 gives 35.
    EXPECT_EQ(d.botCtlPt1.h, 35);
    EXPECT_EQ(d.boundsR.bottom, 37);
    EXPECT_EQ(gMirrorTopAndBot, 1);
    EXPECT_EQ(gLinkTopAndBot, 1);

    DistortionRec c = circle_rec(0, 90, 1000, false);
    DistortionRec before = c;
    OffsetDistortion(&c, 3, 4);
    EXPECT_EQ(c.topPt1.v, before.topPt1.v); // the raw arc values do not move
    EXPECT_EQ(c.boundsR.left, 3);

    // The same move in both formats must agree after rounding back: the top goes from 10 to 3 and
    // the left from 20 to 25.
    DistortionRec i = rect_rec(10, 20, 30, 60);
    DistortionRecF f {};
    ConvertDistortionRecToF(&i, &f, nullptr);
    OffsetFixedShape(&f, Long2Fix(5), Long2Fix(-7));
    OffsetDistortion(&i, 5, -7);
    DistortionRec back {};
    ConvertDistortionRecFToRec(&f, &back);
    EXPECT_EQ(back.botCtlPt2.v, i.botCtlPt2.v);
    EXPECT_EQ(back.topPt1.h, i.topPt1.h);
}

TEST_F(ShapeOperationsTest, MirroredEdgeDragMovesTheOtherEdgeOpposite)
{
    gMirrorTopAndBot = 1;
    DistortionRec d = rect_rec(10, 20, 30, 60);
    OffsetDistortionEdges(&d, 0, 4, true);
    EXPECT_EQ(d.topPt1.v, 14);
    EXPECT_EQ(d.botPt1.v, 26);
    DistortionRec e = rect_rec(10, 20, 30, 60);
    gMirrorTopAndBot = 0;
    OffsetDistortionEdges(&e, 0, 4, true);
    EXPECT_EQ(e.topPt1.v, 14);
    EXPECT_EQ(e.botPt1.v, 30);
}

TEST_F(ShapeOperationsTest, FullCircleBecomesClosedDoubleBeziers)
{
    DistortionRec d = circle_rec(0, 360, 2000, false);
    CircleDistortionToBeziers(&d);
    // The conversion reports a 360-degree sweep through this global; the 90-degree arc in the next
    // test leaves it at 0.
    EXPECT_EQ(gCircleWasFullCircle, 1);
    EXPECT_EQ(d.IsCircleRec, 0);
    EXPECT_EQ(d.curveTop, 1);
    EXPECT_EQ(d.curveBottom, 1);
    EXPECT_EQ(d.parallelCharacters(), 0u);
    EXPECT_EQ(d.squareShapeSides(), 0u);
    EXPECT_EQ(d.curveStraightLines(), 1u);
    EXPECT_EQ(d.doubleBeziers(), 1u);
    EXPECT_EQ(d.wasCirclePanel(), 1u);
    // The inner arc (band 10) is the top edge, run against the angle direction.
    EXPECT_EQ(d.topPt1.v, d.topPt2_B.v);
    EXPECT_EQ(d.topPt1.h, d.topPt2_B.h);
    EXPECT_EQ(d.topPt1.v, 10);
    EXPECT_EQ(d.topPt1.h, 50);
    // The first of the two curves ends half a turn on: centre 50 plus inner radius 40 is 90.
    EXPECT_NEAR(d.topPt2.v, 90, 1);
    EXPECT_NEAR(d.topPt2.h, 50, 1);
    // The half from 0 to 180 degrees bulges through (50, 90): controls 4/3 r off its ends.
    EXPECT_NEAR(d.topCtlPt2_B.v, 10, 1);
    // A cubic whose controls are both set off by d reaches 3/4 d at its middle, so 4/3 of 40,
    // about 53.3, bulges by exactly 40.
    EXPECT_NEAR(d.topCtlPt2_B.h, 50 + 40 * 4.0 / 3, 1.5);
    // The outer arc is the bottom edge.
    EXPECT_EQ(d.botPt1.v, 0);
    EXPECT_NEAR(d.botPt2.v, 100, 1);
}

TEST_F(ShapeOperationsTest, ZeroBandMakesBothArcsCoincide)
{
    DistortionRec d = circle_rec(-45, 90, 0, true);
    CircleDistortionToBeziers(&d);
    EXPECT_EQ(gCircleWasFullCircle, 0);
    // Built from the top both arcs run forwards.
    EXPECT_EQ(d.topPt1.v, d.botPt1.v);
    EXPECT_EQ(d.topPt1.h, d.botPt1.h);
    EXPECT_EQ(d.topPt2_B.h, d.botPt2_B.h);
    EXPECT_LT(d.topPt1.h, d.topPt2_B.h); // -45 is left of +45

    DistortionRecF f {};
    DistortionRec c = circle_rec(-45, 90, 0, true);
    ConvertDistortionRecToF(&c, &f, nullptr);
    CircleShapeToBeziers(&f);
    EXPECT_EQ(f.IsCircleRec, 0);
    // The fixed-point conversion leaves this flag clear, unlike the integer one on the full circle
    // above.
    EXPECT_EQ(f.wasCirclePanel(), 0u);
    EXPECT_NEAR(Fix2X(f.topPt1.h), d.topPt1.h, 1);
    EXPECT_NEAR(Fix2X(f.topCtlPt1.v), d.topCtlPt1.v, 1);
}

TEST_F(ShapeOperationsTest, SmallShapeTests)
{
    DistortionRec r = rect_rec(0, 0, 10, 20);
    EXPECT_TRUE(IsRectangularDistortion(&r));
    r.curveTop = 1;
    EXPECT_FALSE(IsRectangularDistortion(&r));
    DistortionRec flipped = rect_rec(0, 20, 10, 0);
    EXPECT_FALSE(IsRectangularDistortion(&flipped));

    // One side measures 0 and the other -2; with the last argument true both are raised to 1.
    MyFixedRect empty { Long2Fix(5), Long2Fix(5), Long2Fix(5), Long2Fix(3) };
    Rect out;
    FixedRectToRectMin(&empty, &out, true);
    EXPECT_EQ(out.bottom - out.top, 1);
    EXPECT_EQ(out.right - out.left, 1);

    DistortionRec plain = rect_rec(0, 0, 10, 20), copy = plain;
    SmoothDoubleJoints(&plain);
    EXPECT_EQ(std::memcmp(&plain, &copy, sizeof(plain)), 0);

    // A width of 10000 makes the control fraction readable: 2761 units in from each end. Only the
    // top edge is asked for.
    DistortionRec s = rect_rec(0, 0, 10, 10000);
    ResetEdgeControlPoints(&s, true, false);
    EXPECT_EQ(s.topCtlPt1.h, 2761);
    EXPECT_EQ(s.topCtlPt2.h, 10000 - 2761);
    EXPECT_EQ(s.botCtlPt1.h, 10); // untouched

    // A circle around a 10-unit square is 10 times the root of 2 across, 14.14, kept as 14.
    Rect sq { 0, 0, 10, 10 };
    CircumscribeSquareAt(&sq, Point { 50, 50 });
    EXPECT_EQ(sq.right - sq.left, 14);
    EXPECT_EQ(sq.bottom - sq.top, 14);
}

}
