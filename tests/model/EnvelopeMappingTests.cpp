/*
 * Checks how points, rectangles and path nodes placed in a reference rectangle are carried into an
 * envelope with straight, curved or circular edges. Each test fills an envelope record, runs a
 * mapping and compares the result with hand-worked positions or with a second route to the same
 * answer. For curved edges PrepareEnvelopeEdges has to run after the record is filled, because the
 * sampled edges live in globals. The path tests share one global node list, which the fixture
 * allocates and empties. Points are written vertical first, as { v, h }, while path nodes are
 * appended horizontal first.
 */
#include "model/CurrentObject.h"
#include "model/EnvelopeMapping.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ShapeConversions.h"
#include "paths/EnvelopeEdges.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/SampledEdges.h"
#include "paths/StoredPaths.h"
#include "platform/core/FixMath.h"
#include "styles/TextHeightRatio.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// Sixteen fraction bits, so F(0.5) is 32768. The cast truncates toward zero, so a value such as
// 200/3 loses less than one unit.
constexpr Fixed F(double x) { return Fixed(x * 65536.0); }

// An envelope whose edges are the sides of (t, l, b, r), optionally with curved edges
// whose control points sit on the edges a third of the way in.
DistortionRecF box(double t, double l, double b, double r)
{
    // Zeroing the record leaves the curve flags off, so the edges count as straight until a test
    // sets curveTop or curveBottom.
    DistortionRecF d {};
    d.boundsF = { F(t), F(l), F(b), F(r) };
    d.topPt1 = { F(t), F(l) };
    d.topPt2 = { F(t), F(r) };
    d.botPt1 = { F(b), F(l) };
    d.botPt2 = { F(b), F(r) };
    // Control points at exact thirds make the cubic run along the side at even speed. For a side
    // from 0 to 200 they sit at 66.67 and 133.33, so a curved box still maps like a straight one.
    d.topCtlPt1 = { F(t), F(l + (r - l) / 3) };
    d.topCtlPt2 = { F(t), F(r - (r - l) / 3) };
    d.botCtlPt1 = { F(b), F(l + (r - l) / 3) };
    d.botCtlPt2 = { F(b), F(r - (r - l) / 3) };
    return d;
}

double X(Fixed f) { return Fix2X(f); }

// Gives each test its own program state and node arrays, since the code under test works on
// globals that would otherwise carry over from one test to the next.
class EnvelopeMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that it cannot undo the settings made below it.
        lv::test::reset_program_state();
        // Forty samples per edge: the extended-shape test reads edge points 0 to 40 and takes the
        // whole length from entry 39.
        gEdgeSampleCount = 40;
        AllocatePathNodeArrays();
        // Tests fetch nodes by number, which works only if the list starts empty and the first
        // appended node gets index 0.
        ResetPathNodeList();
    }
    void TearDown() override { ReleasePathNodeArrays(); }
};

TEST_F(EnvelopeMappingTest, IdentityEnvelopeAndCorners)
{
    // The reference has the same sides as the envelope, so the expected result of each case is its
    // own input. The last case, (-10, 250), lies outside both and shows that straight edges
    // extrapolate.
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    struct Case {
        bool curved;
        double v, h;
    } cases[] = { { false, 0, 0 }, { false, 37.5, 12.25 }, { false, 100, 200 }, { true, 50, 100 }, { true, 80, 20 },
        { false, -10, 250 } };
    for (const Case& c : cases) {
        DistortionRecF d = box(0, 0, 100, 200);
        // The flags must be set before the edges are prepared, and both steps are repeated for
        // each case because the record is rebuilt each time.
        d.curveTop = d.curveBottom = c.curved;
        PrepareEnvelopeEdges(&d);
        MyFixedPoint p { F(c.v), F(c.h) };
        MapPointIntoShape(&p, ref, &d);
        EXPECT_NEAR(X(p.v), c.v, 0.02) << c.curved << " " << c.v << "," << c.h;
        EXPECT_NEAR(X(p.h), c.h, 0.02) << c.curved << " " << c.v << "," << c.h;
    }

    // Corners land on the envelope's corners, the far ones on the second set with double edges.
    DistortionRecF d = box(0, 0, 100, 200);
    d.topPt1 = { F(-10), F(5) };
    d.botPt2 = { F(120), F(190) };
    d.botPt2_B = { F(130), F(260) };
    MyFixedPoint p { F(0), F(0) };
    MapPointIntoShape(&p, ref, &d);
    // At the reference's origin both fractions are zero, so the corner comes back exactly; the far
    // corner is allowed a little rounding.
    EXPECT_EQ(p.v, d.topPt1.v);
    EXPECT_EQ(p.h, d.topPt1.h);
    p = { F(100), F(200) };
    MapPointIntoShape(&p, ref, &d);
    EXPECT_NEAR(X(p.v), 120, 0.001);
    EXPECT_NEAR(X(p.h), 190, 0.001);
    // Until this flag is set the _B corner is ignored, which is why the same input gave (120, 190)
    // above and gives (130, 260) now.
    d.set_doubleBeziers(1);
    p = { F(100), F(200) };
    MapPointIntoShape(&p, ref, &d);
    EXPECT_NEAR(X(p.v), 130, 0.001);
    EXPECT_NEAR(X(p.h), 260, 0.001);
}

// A stored path may span the whole Fixed range (a damaged or hostile document): loading it
// through an envelope still places every point by its true fraction of the path's bounds.
TEST_F(EnvelopeMappingTest, StoredPathSpanningTheWholeFixedRangeLoadsWithoutOverflow)
{
    // The span between these two is 65534.0, twice what a signed 16.16 number can hold, so a plain
    // 32-bit subtraction of the bounds would overflow.
    constexpr Fixed kLow = -0x7FFF0000, kHigh = 0x7FFF0000;
    ResetPathNodeList();
    AppendPathNode(kLow, kLow, kPathMove, false);
    AppendPathNode(0, 0, kPathLine, false); // the middle of the bounds
    AppendPathNode(kHigh, kHigh, kPathLine, false);
    AppendPathNode(kHigh, kLow, kPathLine, false);
    AppendPathNode(kLow, kLow, kPathClose, false);
    // The handle starts with no bytes; storing the node list has to give it its size before bounds
    // can be written through it.
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*record)->bounds = { kLow, kLow, kHigh, kHigh }; // as a damaged document may hold them

    const DistortionRecF envelope = box(0, 0, 100, 200);
    // Emptying the list ensures that the nodes compared below come from the record and are not the
    // ones appended above.
    ResetPathNodeList();
    ASSERT_EQ(LoadCustomPath(record, &envelope, nullptr), 1);
    // Pairs are { v, h }. The node at 0 has the fraction 32767 / 65534 = 0.5 both ways, giving
    // (50, 100). The node appended as (kHigh, kLow) has h high and v low, giving (0, 200).
    const double expected[][2] = { { 0, 0 }, { 50, 100 }, { 100, 200 }, { 0, 200 }, { 0, 0 } };
    SInt32 i = FirstPathNode();
    for (const auto& e : expected) {
        // A negative index marks the end of the list, so stop here rather than look up a node that
        // does not exist when too few were loaded.
        ASSERT_GE(i, 0);
        EXPECT_NEAR(X(GetPathNode(i)->v), e[0], 0.01);
        EXPECT_NEAR(X(GetPathNode(i)->h), e[1], 0.01);
        i = PathNodeNext(i);
    }
    DisposeHandle(record);
}

TEST_F(EnvelopeMappingTest, CurvedTopFollowsArcLength)
{
    DistortionRecF d = box(0, 0, 100, 200);
    d.curveTop = 1;
    // Asymmetric control points: the parameter midpoint is not the length midpoint.
    d.topCtlPt1 = { F(-80), F(10) };
    // Both controls sit near the left end, so at parameter 0.5 the curve has only reached h = 10 *
    // 3/8 + 60 * 3/8 + 200 / 8 = 51.25, with v = -37.5.
    d.topCtlPt2 = { F(-20), F(60) };
    PrepareEnvelopeEdges(&d);
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    // With v at the reference's top the result lies on the top edge itself and the straight bottom
    // edge has no share in it. The horizontal fraction is 100 / 200 = 0.5.
    MyFixedPoint p { F(0), F(100) };
    MapPointIntoShape(&p, ref, &d);

    // Walk the cubic densely to find the point at half its length.
    auto at = [&](double t, double* v, double* h) {
        double u = 1 - t;
        const MyFixedPoint pts[4] = { d.topPt1, d.topCtlPt1, d.topCtlPt2, d.topPt2 };
        // The cubic Bernstein weights, which add up to 1 for each t.
        double w[4] = { u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t };
        *v = *h = 0;
        for (int i = 0; i < 4; ++i) {
            *v += w[i] * X(pts[i].v);
            *h += w[i] * X(pts[i].h);
        }
    };
    const int n = 20000;
    // len[i] is the summed chord length from the start to step i. It never decreases, so the first
    // entry to reach half of len[n] marks the length midpoint.
    std::vector<double> len(n + 1, 0.0);
    double pv, ph;
    at(0, &pv, &ph);
    for (int i = 1; i <= n; ++i) {
        double v, h;
        at(double(i) / n, &v, &h);
        len[i] = len[i - 1] + std::hypot(v - pv, h - ph);
        pv = v;
        ph = h;
    }
    int k = 0;
    while (len[k] < len[n] / 2)
        ++k;
    double mv, mh, tv, th;
    at(double(k) / n, &mv, &mh);
    at(0.5, &tv, &th);
    // A whole unit of tolerance, because the mapping measures length on far fewer samples than the
    // 20000 steps used here.
    EXPECT_NEAR(X(p.v), mv, 1.0);
    EXPECT_NEAR(X(p.h), mh, 1.0);
    EXPECT_GT(std::hypot(X(p.v) - tv, X(p.h) - th), 3.0); // not the parameter midpoint
}

TEST_F(EnvelopeMappingTest, ParallelModeMatchesPlainOnStraightEdges)
{
    DistortionRecF d = box(0, 0, 100, 200);
    d.topPt1 = { F(0), F(20) };
    d.botPt2 = { F(140), F(230) };
    d.set_parallelCharacters(1);
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    // The parallel mapping is handed the side on which the bottom-left corner lies of the line
    // from top right to top left. It depends on the envelope alone, so one value serves all the
    // points.
    const SInt16 side = PointSideOfLineSign(d.topPt2.v, d.topPt2.h, d.topPt1.v, d.topPt1.h, d.botPt1.v, d.botPt1.h);
    for (double h : { 0.0, 50.0, 133.0, 200.0 }) {
        for (double v : { 0.0, 40.0, 100.0 }) {
            // The points carry a factor of 256 that ref does not; the Scaled mappings take it out
            // again. Both start from the same point, so any difference comes from the mapping.
            MyFixedPoint a { F(v * 256), F(h * 256) }, b = a;
            MapScaledPointIntoShape(&a, &ref, &d);
            MapScaledPointIntoShapeParallel(&b, &ref, &d, side);
            EXPECT_NEAR(X(a.v), X(b.v), 0.01);
            EXPECT_NEAR(X(a.h), X(b.h), 0.01);
        }
    }
}

TEST_F(EnvelopeMappingTest, RepairWalkerPlacesImpliedPointsAtMidpoints)
{
    DistortionRecF d = box(0, 0, 100, 200);
    // Moving two opposite corners makes the edges unparallel. The mapped middle of two points is
    // then in general not the middle of the mapped points, so the two ways of placing a node can
    // be told apart.
    d.topPt1 = { F(-10), F(0) };
    d.botPt2 = { F(130), F(240) };
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    auto s = [](double x) { return F(x * 256); };
    // Two quadratic-style cubics joined at an implied on-curve point.
    ASSERT_TRUE(AppendPathNodeWithFlags(s(10), s(50), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(30), s(20), kPathControl1, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(60), s(30), kPathControl2, kPathNodeSmooth));
    // The smooth flag on this end point and on both neighbouring controls marks it as implied. Its
    // stored v of 40 is deliberately not the mean of 30 and 70, so mapping it directly would not
    // give the midpoint.
    ASSERT_TRUE(AppendPathNodeWithFlags(s(70), s(40), kPathCurveEnd, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(80), s(70), kPathControl1, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(120), s(60), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(150), s(90), kPathCurveEnd, 0));
    WarpPathNodeListIntoShape(&ref, &d);
    PathNode* c2 = GetPathNode(2);
    PathNode* end = GetPathNode(3);
    PathNode* c1 = GetPathNode(4);
    EXPECT_EQ(end->kind, kPathCurveEnd);
    // Compared exactly: the expected value is formed from the already warped controls, so both
    // neighbours must be mapped before node 3 is placed.
    EXPECT_EQ(end->h, X2Fix((Fix2X(c1->h) + Fix2X(c2->h)) * 0.5));
    EXPECT_EQ(end->v, X2Fix((Fix2X(c1->v) + Fix2X(c2->v)) * 0.5));
    // An unflagged node is mapped normally: the last end point.
    MyFixedPoint last { s(90), s(150) };
    MapScaledPointIntoShape(&last, &ref, &d);
    EXPECT_EQ(GetPathNode(6)->h, last.h);
    EXPECT_EQ(GetPathNode(6)->v, last.v);
}

TEST_F(EnvelopeMappingTest, ImpliedPointIsPlacedOnlyOnce)
{
    DistortionRecF d = box(0, 0, 100, 200);
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    auto s = [](double x) { return F(x * 256); };
    ASSERT_TRUE(AppendPathNodeWithFlags(s(10), s(50), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(30), s(20), kPathControl1, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(60), s(30), kPathControl2, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(70), s(40), kPathCurveEnd, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(80), s(70), kPathControl1, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(120), s(60), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(150), s(90), kPathCurveEnd, 0));
    // A later smooth first control point of an ordinary curve.
    ASSERT_TRUE(AppendPathNodeWithFlags(s(160), s(10), kPathControl1, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(180), s(20), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(190), s(50), kPathCurveEnd, 0));
    WarpPathNodeListIntoShape(&ref, &d);
    PathNode* end = GetPathNode(3);
    // The envelope equals the reference, so the controls at (60, 30) and (80, 70) in h, v put node
    // 3 at (70, 50), not at its stored (70, 40).
    EXPECT_EQ(end->h, X2Fix((Fix2X(GetPathNode(4)->h) + Fix2X(GetPathNode(2)->h)) * 0.5));
    EXPECT_EQ(end->v, X2Fix((Fix2X(GetPathNode(4)->v) + Fix2X(GetPathNode(2)->v)) * 0.5));
}

TEST_F(EnvelopeMappingTest, FlatCubicBecomesALineAndItsControlsLeaveTheList)
{
    DistortionRecF d = box(0, 0, 100, 200);
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    auto s = [](double x) { return F(x * 256); };
    ASSERT_TRUE(AppendPathNodeWithFlags(s(10), s(50), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(60), s(50), kPathControl1, 0)); // on the chord
    ASSERT_TRUE(AppendPathNodeWithFlags(s(120), s(50), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(190), s(50), kPathCurveEnd, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(150), s(10), kPathControl1, 0)); // a real curve
    ASSERT_TRUE(AppendPathNodeWithFlags(s(40), s(5), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(s(10), s(50), kPathCurveEnd, 0));
    MapPathNodeListIntoShapeScaled(&ref, &d);
    // The end point keeps its slot and only changes kind. The dropped controls also keep theirs,
    // marked as removed, so the indices of later nodes do not shift.
    EXPECT_EQ(GetPathNode(3)->kind, kPathLine);
    EXPECT_EQ(GetPathNode(1)->kind, kPathNodeRemoved);
    EXPECT_EQ(GetPathNode(2)->kind, kPathNodeRemoved);
    EXPECT_EQ(GetPathNode(6)->kind, kPathCurveEnd);
    std::vector<UInt16> kinds;
    // Following the links, not the indices, shows that the removed nodes were really unhooked; the
    // check on PathNodePrev covers the backward link.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        kinds.push_back(GetPathNode(i)->kind);
    EXPECT_EQ(kinds, (std::vector<UInt16> { kPathMove, kPathLine, kPathControl1, kPathControl2, kPathCurveEnd }));
    EXPECT_EQ(PathNodePrev(3), 0);
}

TEST_F(EnvelopeMappingTest, CircleAnglesStayBelow720)
{
    // A circular envelope turns the horizontal fraction into an angle: start + sweep * fraction
    // from the top, start + sweep * (1 - fraction) otherwise. With 0, 360 and h = 25 of 100 the
    // second gives 270.
    DistortionRecF d {};
    d.IsCircleRec = 1;
    const MyFixedRect ref { F(0), F(0), F(10), F(100) };
    struct Case {
        SInt16 start, sweep;
        double h;
        bool fromTop;
        double expect;
    } cases[] = {
        { 700, 30, 0, true, 700 },
        { 700, 30, 100, true, 370 },   // 730 reduces to 370, not to 10
        { 700, 30, 100, false, 700 },
        { 10, 180, 50, true, 100 },
        { 10, 180, 50, false, 100 },
        { 0, 360, 25, false, 270 },
    };
    for (const Case& c : cases) {
        d.arcStartAngle = c.start;
        d.arcExtent = c.sweep;
        Fixed angle = 0;
        GetShapeAngleAtPoint({ 0, F(c.h) }, &ref, &d, &angle, c.fromTop);
        EXPECT_NEAR(X(angle), c.expect, 0.01) << c.start << "+" << c.sweep << " at " << c.h;
        DistortionRec i {};
        i.IsCircleRec = 1;
        // The integer record has the start angle in topPt1.v and the sweep in topPt1.h, and must
        // yield exactly the same angle as the Fixed record.
        i.topPt1 = { c.start, c.sweep };
        Fixed integerAngle = 0;
        GetDistortionAngleAtPoint({ 0, F(c.h) }, &ref, &i, &integerAngle, c.fromTop);
        EXPECT_EQ(integerAngle, angle);
    }
    // A zero-width reference saturates the fraction: the angle is left alone.
    const MyFixedRect flat { F(0), F(5), F(10), F(5) };
    // An arbitrary starting value that lets the check below notice any write to the angle.
    Fixed angle = F(42);
    GetShapeAngleAtPoint({ 0, F(6) }, &flat, &d, &angle, true);
    EXPECT_EQ(angle, F(42));
}

TEST_F(EnvelopeMappingTest, CircleQuadSitsOnTheInnerCircleWhenBuiltFromTop)
{
    DistortionRecF d {};
    d.IsCircleRec = 1;
    d.boundsF = { F(0), F(0), F(200), F(200) };
    d.arcStartAngle = 0;
    d.arcExtent = 90;
    // Bounds of 200 by 200 give a radius of 100, so the band is 20 deep and the inner circle has
    // radius 80.
    d.arcThickness = 2000; // band 20 % of the radius
    const MyFixedRect ref { F(0), F(0), F(10), F(90) };
    // The middle of this rectangle is h = 45 of 90, half of the sweep, so its quad is centred on
    // 45 degrees.
    const MyFixedRect rect { F(0), F(30), F(10), F(60) };
    UInt8 saved = gBuildFromTop;
    gBuildFromTop = 1;
    MyFixedPoint tl, bl, tr, br;
    GetShapeQuadOfRect(&d, rect, ref, &tl, &bl, &tr, &br, true);
    // The global is put back before the checks, so a failing one cannot leave it changed.
    gBuildFromTop = saved;
    const double cx = 100, cy = 100, inner = 100 - 20;
    double mh = (X(bl.h) + X(br.h)) / 2, mv = (X(bl.v) + X(br.v)) / 2;
    EXPECT_NEAR(std::hypot(mh - cx, mv - cy), inner, 0.05);
    // Tangent there: the bottom edge is perpendicular to the radius through its midpoint.
    double eh = X(br.h) - X(bl.h), ev = X(br.v) - X(bl.v);
    // The dot product of edge and radius, divided by both lengths, is the cosine of the angle
    // between them and vanishes at a right angle.
    EXPECT_NEAR((eh * (mh - cx) + ev * (mv - cy)) / std::hypot(eh, ev) / inner, 0, 0.001);
    // The rectangle grows outwards by the band depth.
    double th = (X(tl.h) + X(tr.h)) / 2, tv = (X(tl.v) + X(tr.v)) / 2;
    EXPECT_NEAR(std::hypot(th - cx, tv - cy), 100, 0.1);
}

TEST_F(EnvelopeMappingTest, CircleQuadOfCharactersTakesTheTextHeightRatioAsDepth)
{
    DistortionRecF d {};
    d.IsCircleRec = 1;
    d.boundsF = { F(0), F(0), F(200), F(200) };
    d.arcExtent = 90;
    d.arcThickness = 2000; // band 20 % of the radius
    const MyFixedRect ref { F(0), F(0), F(10), F(90) };
    const MyFixedRect rect { F(0), F(30), F(10), F(60) };
    const UInt8 savedFromTop = gBuildFromTop;
    const SInt16 savedNum = gTextHeightRatioNumerator, savedDen = gTextHeightRatioDenominator;
    gBuildFromTop = 1;
    gTextHeightRatioNumerator = 50;
    gTextHeightRatioDenominator = 100;
    MyFixedPoint tl, bl, tr, br;
    // With the last argument false the depth is the band times the ratio, 20 * 50 / 100 = 10, so
    // the far edge lies at 80 + 10 = 90 from the centre.
    GetShapeQuadOfRect(&d, rect, ref, &tl, &bl, &tr, &br, false);
    gBuildFromTop = savedFromTop;
    gTextHeightRatioNumerator = savedNum;
    gTextHeightRatioDenominator = savedDen;
    // Half the band deep: the far edge's midpoint sits 10 units outside the inner circle.
    double th = (X(tl.h) + X(tr.h)) / 2, tv = (X(tl.v) + X(tr.v)) / 2;
    EXPECT_NEAR(std::hypot(th - 100, tv - 100), 90, 0.1);
}

TEST_F(EnvelopeMappingTest, FixedRectIntoRectWithAThinFrame)
{
    const MyFixedRect frame { F(0), F(0), F(10), F(20) };
    const MyFixedRect a { F(0), F(0), F(10), F(20) };
    const Rect c { 0, 0, 100, 200 };
    SInt32 r[4];
    // The four results come out as top, left, bottom, right. Here the frame grows tenfold each
    // way, so 10 by 20 becomes 100 by 200.
    MapFixedRectIntoRect(r, &a, &frame, &c);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 100);
    EXPECT_EQ(r[3], 200);
    const MyFixedRect flat { F(0), F(0), F(0.5), F(0.5) }; // under one unit each way: no trap
    // Only the return from this call matters; the numbers it leaves in r are not checked.
    MapFixedRectIntoRect(r, &a, &flat, &c);
    SUCCEED();
}

TEST_F(EnvelopeMappingTest, RectCornersIntoShape)
{
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    DistortionRecF d = box(0, 0, 100, 200);
    // All four corners move by different amounts, so two outputs returned in the wrong order would
    // not pass.
    d.topPt1 = { F(-10), F(5) };
    d.topPt2 = { F(0), F(210) };
    d.botPt1 = { F(110), F(-5) };
    d.botPt2 = { F(120), F(190) };
    struct Case {
        bool curved;
        MyFixedPoint tl, br;
    } cases[] = {
        { false, { F(0), F(0) }, { F(100), F(200) } },
        { false, { F(25), F(50) }, { F(75), F(150) } },
        { true, { F(10), F(30) }, { F(90), F(170) } },
        { false, { F(-20), F(-10) }, { F(130), F(260) } }, // beyond the reference
    };
    for (const Case& c : cases) {
        d.curveTop = d.curveBottom = c.curved;
        PrepareEnvelopeEdges(&d);
        MyFixedPoint out[4];
        MapRectCornersIntoShape(c.tl, c.br, ref, &d, &out[0], &out[1], &out[2], &out[3]);
        // Each corner is the point mapping of that corner of the rectangle.
        const MyFixedPoint corners[4] = { c.tl, { c.br.v, c.tl.h }, { c.tl.v, c.br.h }, c.br };
        for (int i = 0; i < 4; ++i) {
            MyFixedPoint e = corners[i];
            MapPointIntoShape(&e, ref, &d);
            // Exact equality, so the four-corner routine must round just as the single-point
            // mapping does, outside the reference too.
            EXPECT_EQ(out[i].v, e.v) << "corner " << i;
            EXPECT_EQ(out[i].h, e.h) << "corner " << i;
        }
    }
    // The reference rectangle's own corners land on the envelope's corners.
    d.curveTop = d.curveBottom = 0;
    MyFixedPoint tl, bl, tr, br;
    MapRectCornersIntoShape({ F(0), F(0) }, { F(100), F(200) }, ref, &d, &tl, &bl, &tr, &br);
    const std::pair<MyFixedPoint, MyFixedPoint> ends[] = { { tl, d.topPt1 }, { bl, d.botPt1 }, { tr, d.topPt2 },
        { br, d.botPt2 } };
    for (const auto& [got, want] : ends) {
        EXPECT_NEAR(X(got.v), X(want.v), 0.001);
        EXPECT_NEAR(X(got.h), X(want.h), 0.001);
    }
}

TEST_F(EnvelopeMappingTest, ExtendedShapeFollowsTheSampledEdgesAndTheirEndSegments)
{
    DistortionRecF d = box(0, 0, 100, 200);
    d.curveTop = d.curveBottom = 1;
    d.topCtlPt1 = { F(-80), F(10) };
    d.topCtlPt2 = { F(-20), F(60) };
    d.botCtlPt1 = { F(140), F(70) };
    d.botCtlPt2 = { F(90), F(190) };
    // Fills the global edge samples. The extended mapping takes no envelope record, so it works
    // from whatever was prepared last.
    PrepareEnvelopeEdges(&d);
    const MyFixedRect ref { F(0), F(0), F(100), F(200) };
    const int n = gEdgeSampleCount;

    // Inside the reference it is the curved mapping, whatever the record's flags say now.
    const MyFixedPoint inside[] = { { F(0), F(0) }, { F(50), F(100) }, { F(12.5), F(170) }, { F(100), F(200) } };
    for (MyFixedPoint p : inside) {
        MyFixedPoint e = p, x = p;
        MapPointIntoShape(&e, ref, &d);
        MapPointIntoExtendedShape(&x, ref);
        EXPECT_EQ(x.v, e.v) << X(p.v) << "," << X(p.h);
        EXPECT_EQ(x.h, e.h) << X(p.v) << "," << X(p.h);
    }
    // This copy has its curve flags off and the samples are not prepared again. It gives the
    // straight-edge position, from which the extended mapping must differ clearly.
    DistortionRecF straight = d;
    straight.curveTop = straight.curveBottom = 0;
    MyFixedPoint mid { F(50), F(100) }, flat = mid;
    MapPointIntoExtendedShape(&mid, ref);
    MapPointIntoShape(&flat, ref, &straight);
    EXPECT_GT(std::hypot(X(mid.v) - X(flat.v), X(mid.h) - X(flat.h)), 1.0);

    // Beyond either end the top edge goes on straight along its end segment, by the
    // length the fraction asks for.
    const double total = X(gTopEdgeLengths[n - 1]);
    struct Beyond {
        double h;
        MyFixedPoint end, inner;
    } beyond[] = { { 250, gTopEdgePoints[n], gTopEdgePoints[n - 1] }, { -50, gTopEdgePoints[0], gTopEdgePoints[1] } };
    for (const Beyond& b : beyond) {
        MyFixedPoint p { F(0), F(b.h) };
        MapPointIntoExtendedShape(&p, ref);
        double ev = X(b.end.v), eh = X(b.end.h);
        double sv = ev - X(b.inner.v), sh = eh - X(b.inner.h); // outward along the end segment
        double pv = X(p.v) - ev, ph = X(p.h) - eh;
        double seg = std::hypot(sv, sh);
        // The projection on the outward direction gives the distance travelled past the end; the
        // cross product below gives the distance off the line, which should be zero.
        EXPECT_NEAR((pv * sv + ph * sh) / seg, 0.25 * total, 0.05) << b.h; // outward, by a quarter
        EXPECT_NEAR((pv * sh - ph * sv) / seg, 0.0, 0.05) << b.h;         // on the segment's line
    }

    // The reference corners land on the ends of the sampled edges.
    MyFixedPoint tl, bl, tr, br;
    // The expected ends are the first and last samples, not the record's corners, because the
    // samples are all this mapping has to go by.
    MapRectCornersIntoExtendedShape({ F(0), F(0) }, { F(100), F(200) }, ref, &tl, &bl, &tr, &br);
    const std::pair<MyFixedPoint, MyFixedPoint> ends[] = { { tl, gTopEdgePoints[0] }, { bl, gBottomEdgePoints[0] },
        { tr, gTopEdgePoints[n] }, { br, gBottomEdgePoints[n] } };
    for (const auto& [got, want] : ends) {
        EXPECT_NEAR(X(got.v), X(want.v), 0.001);
        EXPECT_NEAR(X(got.h), X(want.h), 0.001);
    }
}

} // namespace
