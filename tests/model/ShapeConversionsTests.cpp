/*
 * Checks the conversion of shape records between whole-number and Fixed coordinates, and the code
 * that samples their edges and sets the character warp switches. Most of the tests start from one
 * straight-edged record, convert it with ConvertDistortionRecToF and examine the result or convert
 * it back. Sampling yields points along an edge together with running lengths. The warp and
 * outline tests read their results from globals, so the warp test resets the program state before
 * and after.
 */
#include "model/CurrentObject.h"
#include "model/ShapeConversions.h"
#include "paths/SampledEdges.h"
#include "support/ProgramState.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes v before h, the order of the fields in the point.
MyFixedPoint fp(double v, double h) { return { X2Fix(v), X2Fix(h) }; }

DistortionRec straight_rec()
{
    // The control points lie at thirds of the edge, h 30 and 60 on a width of 90. A cubic with
    // such controls moves evenly along the line, which the sampling test depends on.
    DistortionRec r = lv::test::rect_shape(0, 0, 30, 90, lv::test::kInsetThirds);
    r.distortChars = 1;
    r.curveTop = 1;
    r.set_precisionMapping(1);
    r.set_shapeHeightChar(0x41);
    return r;
}

TEST(ShapeConversions, PointsFloorWhileBoundsRound)
{
    DistortionRec r = straight_rec();
    r.topPt1 = { -3, -3 };
    DistortionRecF f {};
    ConvertDistortionRecToF(&r, &f, nullptr);
    EXPECT_EQ(f.topPt1.v, Long2Fix(-3));
    EXPECT_EQ(f.topCtlPt2.h, Long2Fix(60));
    EXPECT_EQ(f.precisionMapping(), 1u);
    EXPECT_EQ(f.shapeHeightChar(), 0x41u);
    EXPECT_EQ(f.curveTop, 1);

    DistortionRec back {};
    ConvertDistortionRecFToRec(&f, &back);
    EXPECT_EQ(back.topPt1.v, -3);
    EXPECT_EQ(back.botCtlPt1.h, 30);

    // A value halfway between two integers separates the two rules: the point must go down to -3,
    // while the bounds take whatever FixRound gives.
    f.topPt1.v = X2Fix(-2.5);
    f.boundsF.top = X2Fix(-2.5);
    ConvertDistortionRecFToRec(&f, &back);
    EXPECT_EQ(back.topPt1.v, -3);              // toward negative infinity
    EXPECT_EQ(back.boundsR.top, FixRound(X2Fix(-2.5))); // rounded by FixRound
}

TEST(ShapeConversions, CircleRecordsKeepTheirRawArc)
{
    DistortionRec r {};
    r.boundsR = { 0, 0, 100, 100 };
    r.IsCircleRec = 1;
    r.buildFromTop = 1;
    r.topPt1 = { 45, 270 };
    // With IsCircleRec set, these fields hold arc values and not corners; 3000 lies far outside
    // the bounds of 100, yet must come back unchanged.
    r.topPt2 = { 3000, 7 };
    DistortionRecF f {};
    ConvertDistortionRecToF(&r, &f, nullptr);
    DistortionRec back {};
    ConvertDistortionRecFToRec(&f, &back);
    EXPECT_EQ(back.IsCircleRec, 1);
    EXPECT_EQ(back.buildFromTop, 1);
    EXPECT_EQ(back.topPt1.v, 45);
    EXPECT_EQ(back.topPt1.h, 270);
    EXPECT_EQ(back.topPt2.v, 3000);
    EXPECT_EQ(back.topPt2.h, 7);
    EXPECT_EQ(back.boundsR.right, 100);
}

TEST(ShapeConversions, StraightEdgeSamplesEvenly)
{
    DistortionRec r = straight_rec();
    DistortionRecF f {};
    ConvertDistortionRecToF(&r, &f, nullptr);
    // There is one more point than there are lengths, because 40 steps have 41 ends. The lengths
    // are running sums, so the last one, at index 39, equals the total.
    MyFixedPoint pts[kMaxEdgeSamples + 1];
    Fixed lengths[kMaxEdgeSamples];
    Fixed total = FlattenDistortionRecFEdge(&f, true, pts, lengths);
    EXPECT_NEAR(Fix2X(total), 90.0, 0.01);
    EXPECT_EQ(lengths[39], total);
    for (int i = 0; i <= 40; ++i) {
        EXPECT_NEAR(Fix2X(pts[i].h), 90.0 * i / 40, 0.01) << i;
        EXPECT_EQ(pts[i].v, 0);
    }
    // Two cubics of 20 steps each meet at topPt2.
    r.set_doubleBeziers(1);
    // Each half again has its controls at thirds, 15 and 30 up to the joint at 45, then 60 and 75
    // up to 90, so the total length stays 90.
    r.topPt2 = { 0, 45 };
    r.topCtlPt2 = { 0, 30 };
    r.topCtlPt1 = { 0, 15 };
    r.topPt2_B = { 0, 90 };
    r.topCtlPt1_B = { 0, 60 };
    r.topCtlPt2_B = { 0, 75 };
    ConvertDistortionRecToF(&r, &f, nullptr);
    total = FlattenDistortionRecFEdge(&f, true, pts, lengths);
    EXPECT_EQ(pts[20].h, Long2Fix(45));
    EXPECT_EQ(pts[40].h, Long2Fix(90));
    EXPECT_NEAR(Fix2X(total), 90.0, 0.01);
}

TEST(ShapeConversions, WarpSwitches)
{
    lv::test::reset_program_state();
    DistortionRec r = straight_rec();
    DistortionRecF f {};
    gCurveStraightLines = 1;
    gPrecisionMapping = 1;
    gSuppressPreciseWarp = 0;
    SetCharWarpFlags(&r, &f);
    EXPECT_EQ(gWarpCharacters, 1);
    EXPECT_EQ(gWarpPrecise, 1);
    EXPECT_EQ(gCurWarpRecF, &f);
    // While precise warping is suppressed, only gWarpPrecise is cleared and gWarpCharacters keeps
    // its earlier 1. Once suppression ends, the straight top makes it 0.
    r.curveTop = 0;
    gSuppressPreciseWarp = 1;
    SetCharWarpFlags(&r, &f);
    EXPECT_EQ(gWarpCharacters, 1); // left as it was
    EXPECT_EQ(gWarpPrecise, 0);
    gSuppressPreciseWarp = 0;
    SetCharWarpFlags(&r, &f);
    EXPECT_EQ(gWarpCharacters, 0);
    lv::test::reset_program_state();
}

TEST(ShapeConversions, SquareShapeSidesOnCurvedBottomEdge)
{
    DistortionRecF f {};
    f.curveBottom = 1;
    // The side from p1 to p3 runs from v 60 to v 62. Squaring brings both ends to the mean, 61,
    // and leaves their h alone; p2 lies on an edge that is already level and does not move.
    MyFixedPoint p1 = fp(60, 0), p2 = fp(100, 0), p3 = fp(62, 64), p4 = fp(100, 64);
    SquareShapeSides(&p1, &p2, &p3, &p4, &f);
    EXPECT_NEAR(Fix2X(p1.v), 61, 1.0 / 1024);
    EXPECT_NEAR(Fix2X(p1.h), 0, 1.0 / 1024);
    EXPECT_NEAR(Fix2X(p3.v), 61, 1.0 / 1024);
    EXPECT_NEAR(Fix2X(p3.h), 64, 1.0 / 1024);
    EXPECT_EQ(p2.v, X2Fix(100));
}

// The outline starts at the middle of the top and runs by way of the left side: 5 steps to the
// top-left corner, 10 down, 10 along the bottom, and point 40 closes the loop at the start.
TEST(ShapeConversions, RectOutlineRunsAround)
{
    MyFixedRect r { X2Fix(0), X2Fix(0), X2Fix(40), X2Fix(80) };
    SampleRectOutline(&r);
    EXPECT_EQ(gTopEdgePoints[0].h, X2Fix(40));
    EXPECT_EQ(gTopEdgePoints[5].h, 0); // the top-left corner after 5 steps
    EXPECT_EQ(gTopEdgePoints[15].v, X2Fix(40));
    EXPECT_EQ(gTopEdgePoints[25].h, X2Fix(80));
    EXPECT_EQ(gTopEdgePoints[40].h, X2Fix(40));
    EXPECT_EQ(gTopEdgePoints[40].v, 0);
}

}
