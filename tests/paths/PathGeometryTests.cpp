// Bounds, point helpers, step counts and the subdividing appends.
#include "paths/CurveSubdivision.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Fixed holds 16 fraction bits, so F(1) is 65536 and F(0.5) is 0x8000.
Fixed F(double x) { return X2Fix(x); }

class PathGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program state is reset before the arrays are allocated and both lists emptied, so
        // each test starts from lists with no nodes. The last three settings are globals that the
        // step count tests change, and they are put back here so that no test depends on the one
        // before it.
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        ResetQDOutlineList();
        gCubicStepCount = 16;
        gFastCurveDrawing = false;
        gCurveStepBeepCount = 0;
    }
};

}

TEST_F(PathGeometryTest, BoundsOfASingleMoveAndOfAnEmptyList)
{
    ComputePathBounds();
    // An empty list gives a zero rectangle, without the extra unit that even a single point
    // receives.
    EXPECT_EQ(PathBounds.boundsRect.top, 0);
    EXPECT_EQ(PathBounds.boundsRect.right, 0);
    // AppendPathNode takes h before v: this point lies at h = 20, v = 10, so the bounds run from
    // 20 to 21 across and from 10 to 11 down.
    AppendPathNode(F(20), F(10), kPathMove, false);
    ComputePathBounds();
    EXPECT_EQ(PathBounds.boundsRect.top, F(10));
    EXPECT_EQ(PathBounds.boundsRect.left, F(20));
    EXPECT_EQ(PathBounds.boundsRect.bottom, F(11));
    EXPECT_EQ(PathBounds.boundsRect.right, F(21));
}

// The bounds reach one unit past the largest point; at the top of the Fixed range they
// stop at its largest value instead of wrapping to the most negative one.
TEST_F(PathGeometryTest, BoundsAtTheTopOfTheFixedRangeSaturate)
{
    // Here h is 32767.5 and v is the largest Fixed value, so adding 0x10000 to either would
    // overflow. The left edge has nothing added and stays exact.
    AppendPathNode(0x7FFF8000, 0x7FFFFFFF, kPathMove, false);
    ComputePathBounds();
    EXPECT_EQ(PathBounds.boundsRect.bottom, 0x7FFFFFFF);
    EXPECT_EQ(PathBounds.boundsRect.right, 0x7FFFFFFF);
    EXPECT_EQ(PathBounds.boundsRect.left, 0x7FFF8000);
}

TEST_F(PathGeometryTest, IntegerBoundsOfALine)
{
    Rect empty = GetQDOutlineBounds();
    EXPECT_EQ(empty.right, 0);
    AddQDOutlinePoint(0, 0, kPathMove);
    // The arguments are h = 5 and v = 10; with the extra unit, right becomes 6 and bottom 11.
    AddQDOutlinePoint(5, 10, kPathLine);
    Rect r = GetQDOutlineBounds();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 11);
}

TEST_F(PathGeometryTest, SampledCurveBoundsStayWithinTheTrueExtreme)
{
    // A cubic bulging up to v = -75 exactly at t = 1/2.
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(0, F(-100), kPathControl1, false);
    AppendPathNode(F(100), F(-100), kPathControl2, false);
    AppendPathNode(F(100), 0, kPathCurveEnd, false);
    ComputePathBounds();
    EXPECT_EQ(PathBounds.minV, F(-75));
    // The control points at v = -100 only steer the curve and must not widen the bounds.
    EXPECT_GT(PathBounds.minV, F(-100));
}

TEST_F(PathGeometryTest, PointHelpers)
{
    MyFixedPoint out;
    // The weight 0x8000 is one half. Half of a raw -1 must come out as 0; a plain arithmetic shift
    // would round it down to -1.
    InterpolateFixedPoint(0, 0, -1, -1, &out, 0x8000);
    EXPECT_EQ(out.v, 0);
    // The fields run top, left, bottom, right, so this rectangle is 10 high but has no width, and
    // one missing dimension is enough to be empty.
    MyFixedRect r { 0, 0, F(10), 0 };
    EXPECT_TRUE(IsFixedRectEmpty(&r));
    // All four points lie on the line v = h; the next check moves only the first control point off
    // it.
    EXPECT_TRUE(IsCubicStraight({ 0, 0 }, { F(1), F(1) }, { F(2), F(2) }, { F(3), F(3) }));
    EXPECT_FALSE(IsCubicStraight({ 0, 0 }, { F(1), F(2) }, { F(2), F(2) }, { F(3), F(3) }));
}

TEST_F(PathGeometryTest, StepCountsUseThirtyTwoBitPolygonLengths)
{
    struct Case {
        SInt16 length;
        bool fast;
        UInt16 steps;
        UInt32 beeps;
    };
    // The expected count is the polygon length shifted right by 6, plus 13: 12000 gives 187 + 13 =
    // 200, and 12100 gives 189 + 13 = 202. Fast drawing halves 202 to 101. The beep is counted at
    // 202 but not at 200, nor at the halved 101.
    const Case table[] = {
        { 0, false, 13, 0 },
        { 12000, false, 200, 0 },
        { 12100, false, 202, 1 },
        { 12100, true, 101, 0 },
    };
    for (const Case& c : table) {
        gFastCurveDrawing = c.fast;
        gCurveStepBeepCount = 0;
        // Only the first leg has any length, so the polygon is exactly c.length long.
        CubicStepCountFromPoints({ 0, 0 }, { 0, c.length }, { 0, c.length }, { 0, c.length });
        EXPECT_EQ(gCubicStepCount, c.steps) << c.length;
        EXPECT_EQ(gCurveStepBeepCount, c.beeps) << c.length;
    }
    // Three legs of 30000 units: 90000 would wrap in 16 bits; 32-bit sums give 1419.
    gFastCurveDrawing = false;
    CubicStepCountFromPoints({ 0, -15000 }, { 0, 15000 }, { 0, -15000 }, { 0, 15000 });
    EXPECT_EQ(gCubicStepCount, (90000 >> 6) + 13);
}

TEST_F(PathGeometryTest, SubdividedLineIsTwelveNodesWithNineSmooth)
{
    AppendPathNode(0, 0, kPathMove, false);
    AppendSubdividedLine(F(1), 0);
    // One move plus four cubic pieces of three nodes each makes 13.
    ASSERT_EQ(CountPathNodes(), 13);
    int smooth = 0;
    std::vector<Fixed> ends;
    // The walk starts after the move, so only the twelve appended nodes are counted. The test
    // fixes how many are smooth, not which ones. The curve ends fall at quarters of 65536.
    for (SInt32 i = PathNodeNext(FirstPathNode()); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        smooth += (n->flags & kPathNodeSmooth) != 0;
        if (n->kind == kPathCurveEnd)
            ends.push_back(n->h);
    }
    EXPECT_EQ(smooth, 9);
    EXPECT_EQ(ends, (std::vector<Fixed> { 16384, 32768, 49152, 65536 }));
}

TEST_F(PathGeometryTest, SubdividedCubicEndsAtItsEnd)
{
    AppendPathNode(F(3), F(4), kPathMove, false);
    // This call takes v before h, unlike AppendPathNode and AppendSubdividedLine: the end point is
    // v = 100, h = -7. Swapping the pair would still compile, as both are Fixed.
    AppendSubdividedCubic(F(100), F(-7), F(50), F(13), F(-20), F(70));
    EXPECT_EQ(gPathCurrentPoint.v, F(100));
    EXPECT_EQ(gPathCurrentPoint.h, F(-7));
    EXPECT_EQ(CountPathNodes(), 13);
}

TEST_F(PathGeometryTest, EdgeFractionsHitTheEndsAndContinueBeyond)
{
    // Two samples need three points and two lengths, and the lengths are running totals from the
    // start of the edge: 10, then 20.
    gEdgeSampleCount = 2;
    Point points[3] = { { 0, 0 }, { 0, 10 }, { 0, 20 } };
    SInt16 lengths[2] = { 10, 20 };
    Point out;
    PointAtEdgeFraction(&out, lengths, points, { 0, 5 }, { 0, 15 }, 1, 1);
    EXPECT_EQ(out.h, 20);
    PointAtEdgeFraction(&out, lengths, points, { 0, 5 }, { 0, 15 }, 0, 1);
    EXPECT_EQ(out.h, 0);
    // The last two arguments are a numerator and a denominator. 3/2 of the 20 unit edge continues
    // to 30, and 1/-1 runs back to -20, so fractions outside 0 to 1 are extended and not clamped.
    PointAtEdgeFraction(&out, lengths, points, { 0, 5 }, { 0, 15 }, 3, 2);
    EXPECT_EQ(out.h, 30);
    PointAtEdgeFraction(&out, lengths, points, { 0, 5 }, { 0, 15 }, 1, -1);
    EXPECT_EQ(out.h, -20);
    // The sample count is a global that outlives this test, so it goes back to 40.
    gEdgeSampleCount = 40;
}

TEST_F(PathGeometryTest, NearestPointOnACubic)
{
    const double x[4] = { 0, 0, 100, 100 }, y[4] = { 0, 100, 100, 0 };
    double px = 50, py = 200;
    // px and py carry the query point in and the nearest point out: (50, 200) becomes (50, 75),
    // the top of the arch at t = 1/2, where y is (300 + 300) / 8.
    double t = NearestPointOnCubic(x, y, &px, &py);
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_NEAR(px, 50, 1e-6);
    EXPECT_NEAR(py, 75, 1e-6);
    // Beyond the start of the curve: split at t = 0, the left half a single point.
    double lx[4], ly[4], rx[4], ry[4];
    EXPECT_EQ(SplitCubicAtNearestPoint(x, y, lx, ly, rx, ry, -50, -10), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(lx[i], 0);
        EXPECT_DOUBLE_EQ(ly[i], 0);
    }
    EXPECT_DOUBLE_EQ(rx[3], 100);
}

TEST_F(PathGeometryTest, LineCrossesASampledEdge)
{
    gEdgeSampleCount = 2;
    MyFixedPoint edge[3] = { { 0, 0 }, { F(-10), F(10) }, { 0, F(20) } };
    MyFixedPoint out;
    // The line is given as v, h pairs, so it runs along h = 5. It meets the first segment, from
    // (0, 0) to v = -10, h = 10, halfway, at v = -5.
    IntersectEdgeWithLine(&out, edge, F(-100), F(5), F(100), F(5), 1);
    EXPECT_EQ(out.h, F(5));
    EXPECT_EQ(out.v, F(-5));
    gEdgeSampleCount = 40;
}
