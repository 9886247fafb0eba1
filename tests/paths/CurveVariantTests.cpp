// The alternative curve routines kept beside the drawing calls: forward differencing, the
// flatness step count, the two-cubic line, and the drawing variants in a real port.
#include "paths/CurveDrawing.h"
#include "paths/CurveSubdivision.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the curve routines against independent results: direct evaluation for forward
// differencing, worked values for the step count, and expected nodes for a line stored as two
// cubics. The drawing variants run in an offscreen port, where snapshots of the whole image show
// whether two routines paint identical pixels. A scripted mouse drives the interactive check. The
// tests share the global path list, current points and port, so each sets up the state it needs
// before calling.
Fixed F(double x) { return X2Fix(x); }

// Points stand in curve order, start, controls, end, unlike the drawing calls below, which take
// the end before the controls. Each Point is written v, then h.
struct CubicCase {
    Point p0, p1, p2, p3;
};

// Evaluates one coordinate in Bernstein form, as a reference that carries no error from one step
// to the next.
double bezier(double a, double b, double c, double d, double t)
{
    double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

}

TEST(ForwardDifferencing, MatchesDirectEvaluationToTheNearestUnit)
{
    // The cases go from a single repeated point to coordinates near the 16-bit limits. In the last
    // one v falls from 32000 to -32000, a difference of -64000 that would not fit in 16 bits.
    const CubicCase cubics[] = {
        { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { { 0, 0 }, { 0, 10 }, { 0, 20 }, { 0, 30 } },
        { { 200, 20 }, { 40, 60 }, { 40, 160 }, { 200, 200 } },
        { { -300, 500 }, { 900, -700 }, { -800, 600 }, { 250, -250 } },
        { { 32000, -32000 }, { -32000, 32000 }, { 32000, 32000 }, { -32000, -32000 } },
    };
    for (const CubicCase& c : cubics) {
        for (SInt32 n : { 1, 2, 7, 16, 64, 200 }) {
            // n steps give n + 1 points, as both ends are written.
            std::vector<Point> out(std::size_t(n) + 1);
            ASSERT_EQ(ForwardDifferenceCubicPoints(c.p0, c.p1, c.p2, c.p3, n, out.data()), n + 1);
            for (SInt32 i = 0; i < n; ++i) {
                double t = double(i) / n;
                // Rounded to the nearest unit, with next to no error carried along.
                EXPECT_NEAR(out[i].v, bezier(c.p0.v, c.p1.v, c.p2.v, c.p3.v, t), 0.501) << n << " " << i;
                EXPECT_NEAR(out[i].h, bezier(c.p0.h, c.p1.h, c.p2.h, c.p3.h, t), 0.501) << n << " " << i;
            }
            // The end has to match exactly, not just within rounding, so it is checked apart from
            // the loop.
            EXPECT_EQ(out[n].v, c.p3.v);
            EXPECT_EQ(out[n].h, c.p3.h);
        }
    }
    Point none[1];
    // With no steps the count is 0, not the 1 that n + 1 would give.
    EXPECT_EQ(ForwardDifferenceCubicPoints({}, {}, {}, {}, 0, none), 0);
}

// The third difference is p3 - 3 p2 + 3 p1 - p0, per coordinate. In the capped case it is 20000 +
// 60000 = 80000; the cube root of half of that is about 34.2, which would need 35 steps.
TEST(FlatnessStepCount, CubeRootOfHalfTheThirdDifferenceRoundedUp)
{
    struct Case {
        double third; // the end point's h with the other three at the origin
        SInt32 steps;
    };
    // The pairs sit on both sides of a change in the count: 16 halves to 8, whose root is exactly
    // 2, while 16.5 halves to 8.25 and needs 3. Zero still gives one step, and the sign makes no
    // difference.
    const Case cases[] = {
        { 0, 1 }, { 0.25, 1 }, { 2, 1 }, { 3, 2 }, { 16, 2 }, { 16.5, 3 }, { 17, 3 }, { 54, 3 }, { 55, 4 },
        { 10000, 18 }, { 30000, 25 }, { -30000, 25 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubicFlatnessStepCount({ 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, F(c.third) }), c.steps) << c.third;
    // The third difference of a cubic with far-flung controls is capped at 30 steps.
    EXPECT_EQ(CubicFlatnessStepCount({ 0, 0 }, { 0, 0 }, { 0, F(-20000) }, { 0, F(20000) }), 30);
    // A straight, evenly parametrised line has no third difference at all.
    EXPECT_EQ(CubicFlatnessStepCount({ 0, 0 }, { F(10), F(10) }, { F(20), F(20) }, { F(30), F(30) }), 1);
}

TEST(LineAsTwoCubics, TwoStraightCubicsSplitAtTheMidpointWithASmoothJoin)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    // AppendPathNode takes h before v, so the line starts at h 4, v 2.
    AppendPathNode(F(4), F(2), kPathMove, false);
    AppendLineAsTwoCubics(F(16), F(8));
    // The move, then three nodes for each of the two cubics.
    ASSERT_EQ(CountPathNodes(), 7);
    const UInt16 kinds[6] = { kPathControl1, kPathControl2, kPathCurveEnd, kPathControl1, kPathControl2, kPathCurveEnd };
    // The smooth flag belongs to the join and the control on either side of it; the outer controls
    // and the final end stay unmarked.
    const bool smooth[6] = { false, true, true, true, false, false };
    std::vector<MyFixedPoint> pts;
    // Starts after the move, which is not part of either cubic.
    SInt32 node = PathNodeNext(FirstPathNode());
    for (int k = 0; k < 6; ++k, node = PathNodeNext(node)) {
        const PathNode* n = GetPathNode(node);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, kinds[k]);
        EXPECT_EQ((n->flags & kPathNodeSmooth) != 0, smooth[k]) << k;
        pts.push_back({ n->v, n->h });
    }
    // Midpoint (5, 10), the thirds of each half, and the end.
    EXPECT_EQ(pts[2].v, F(5));
    EXPECT_EQ(pts[2].h, F(10));
    EXPECT_EQ(pts[5].v, F(8));
    EXPECT_EQ(pts[5].h, F(16));
    // The first half runs from h 4 to 10, so its first third is 6; the second runs from 10 to 16,
    // so its second third is 14. The tolerance leaves room for the rounding of thirds in Fixed.
    EXPECT_NEAR(Fix2X(pts[0].h), 6.0, 1e-4);
    EXPECT_NEAR(Fix2X(pts[4].h), 14.0, 1e-4);
    EXPECT_TRUE(IsCubicStraight({ F(2), F(4) }, pts[0], pts[1], pts[2]));
    EXPECT_TRUE(IsCubicStraight(pts[2], pts[3], pts[4], pts[5]));
    EXPECT_EQ(gPathCurrentPoint.v, F(8));
    EXPECT_EQ(gPathCurrentPoint.h, F(16));
}

namespace {

// Gives each test a white 480 by 320 port and an empty path list. The port stays current until
// TearDown, which erase() relies on, since EraseRect paints into the current port.
class CurveVariantDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gFastCurveDrawing = false;
        Rect bounds { 0, 0, 320, 480 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        GetGWorld(&m_savedPort, &m_savedDevice);
        SetGWorld(m_world, nullptr);
        erase();
    }
    void TearDown() override
    {
        SetGWorld(m_savedPort, m_savedDevice);
        DisposeGWorld(m_world);
    }
    void erase()
    {
        Rect bounds { 0, 0, 320, 480 };
        EraseRect(&bounds);
    }
    UInt32 pixel(int x, int y)
    {
        PixMapHandle pm = GetGWorldPixMap(m_world);
        auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long(y) * GetPixRowBytes(pm));
        return row[x] & 0xFFFFFF;
    }
    bool black(int x, int y) { return pixel(x, y) == 0; }
    // Copies the image row by row so that two drawings can be compared as vectors. The loop limits
    // must agree with the bounds given to NewGWorld in SetUp.
    std::vector<UInt32> snapshot()
    {
        std::vector<UInt32> all;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
                all.push_back(pixel(x, y));
        return all;
    }
    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
};

}

TEST_F(CurveVariantDrawing, StraightCubicsDrawTheirLineAndEndThere)
{
    // The Fixed move and straight curve take h, then v, so this is the horizontal line y = 20 from
    // x 10 to 110.
    FixedMoveTo(F(10), F(20));
    FixedStraightCurveTo(F(110), F(20));
    for (int x = 10; x <= 110; x += 5)
        EXPECT_TRUE(black(x, 20)) << x;
    EXPECT_FALSE(black(60, 22));
    // The Fixed calls keep their position in gPathCurrentPoint, whereas the integer call below is
    // checked through gQDCurrentPoint.
    EXPECT_EQ(gPathCurrentPoint.h, F(110));

    TrackedMoveTo(10, 40);
    // The Point is v first: the line goes down the column x = 10, from y 40 to 140.
    DrawStraightCubicTo({ 140, 10 });
    for (int y = 40; y <= 140; y += 5)
        EXPECT_TRUE(black(10, y)) << y;
    EXPECT_EQ(gQDCurrentPoint.v, 140);
}

TEST_F(CurveVariantDrawing, MoveFirstVariantsDrawTheSamePixelsAsTheirOriginals)
{
    Point s { 20, 20 }, c1 { 200, 60 }, c2 { 0, 300 }, e { 180, 400 };
    DrawCubicCurveFixedMath(s, e, c1, c2);
    // The image must be taken before the erase, as the second routine draws into the same port.
    auto expected = snapshot();
    erase();
    DrawCubicCurveFixed(s, e, c1, c2);
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(gQDCurrentPoint.h, 400);

    erase();
    // FixedCurveTo has no start argument and continues from the current point, so the move comes
    // first. The move takes h, then v; the curve takes v, then h for each point.
    FixedMoveTo(Long2Fix(s.h), Long2Fix(s.v));
    FixedCurveTo(Long2Fix(e.v), Long2Fix(e.h), Long2Fix(c1.v), Long2Fix(c1.h), Long2Fix(c2.v), Long2Fix(c2.h));
    // The Fixed variants get a reference of their own and are not compared with the integer
    // drawing above.
    expected = snapshot();
    erase();
    DrawFixedCubicCurve(Long2Fix(s.v), Long2Fix(s.h), Long2Fix(e.v), Long2Fix(e.h), Long2Fix(c1.v), Long2Fix(c1.h),
        Long2Fix(c2.v), Long2Fix(c2.h));
    EXPECT_EQ(snapshot(), expected);
    erase();
    FixedCurveToWithMove(Long2Fix(s.v), Long2Fix(s.h), Long2Fix(e.v), Long2Fix(e.h), Long2Fix(c1.v), Long2Fix(c1.h),
        Long2Fix(c2.v), Long2Fix(c2.h));
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(gPathCurrentPoint.v, Long2Fix(e.v));
}

TEST_F(CurveVariantDrawing, DeveloperChecksDrawAndTrackTheMouse)
{
    TestDrawSampleCubics();
    int blackPixels = 0;
    for (UInt32 p : snapshot())
        blackPixels += p == 0;
    EXPECT_GT(blackPixels, 300); // three curves of a few hundred pixels each
    EXPECT_NE(pixel(20, 200), 0xFFFFFFu); // the first cubic's start, marked as a sample
    EXPECT_NE(pixel(60, 40), 0xFFFFFFu);  // its first control point
    // Neither white nor black, so the control point has a coloured mark instead of being part of a
    // curve.
    EXPECT_NE(pixel(60, 40), 0u);

    erase();
    lv::input::begin_script();
    EXPECT_EQ(TestNearestPointTracking(), 0); // the button is up: nothing is tracked
    lv::input::mouse_down({ 100, 250 });
    lv::input::mouse_move({ 120, 260 });
    lv::input::mouse_move({ 180, 330 });
    lv::input::mouse_up({ 180, 330 });
    // The click that starts the check has been taken when the check looks at the button.
    EventRecord click;
    // Taking the mouse-down from the queue leaves the two moves and the release for the check to
    // follow.
    ASSERT_TRUE(GetNextEvent(mDownMask, &click));
    SInt32 tracked = TestNearestPointTracking();
    lv::input::end_script();
    EXPECT_EQ(tracked, 2); // two drags, then the release ends the check
    int marked = 0;
    // Counts pixels that are neither black nor white, so black curve pixels cannot satisfy the
    // test.
    for (UInt32 p : snapshot())
        marked += p != 0 && p != 0xFFFFFFu;
    EXPECT_GT(marked, 0); // the nearest points are marked in colour
}
