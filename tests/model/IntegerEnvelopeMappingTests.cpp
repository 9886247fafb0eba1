#include "model/EnvelopeMapping.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "model/ShapeConversions.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/SampledEdges.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/FixMath.h"
#include "styles/TextHeightRatio.h"
#include "support/ProgramState.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Integer envelope on the sides of (t, l, b, r); control points a third of the way in.
DistortionRec box(SInt16 t, SInt16 l, SInt16 b, SInt16 r) { return lv::test::rect_shape(t, l, b, r, lv::test::kInsetThirds); }

void sample(const DistortionRec& d)
{
    FlattenDistortionEdgeToPoints(&d, true, gTopEdgeQDPoints, gTopEdgeQDLengths);
    FlattenDistortionEdgeToPoints(&d, false, gBottomEdgeQDPoints, gBottomEdgeQDLengths);
}

SInt32 add_node(SInt16 v, SInt16 h, SInt16 kind, UInt16 flags = 0)
{
    EXPECT_TRUE(AddQDOutlinePoint(h, v, kind));
    SInt32 i = gQDOutlineCount - 1;
    GetQDOutlineNode(i)->flags = flags;
    return i;
}

class IntegerEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        gEdgeSampleCount = 40;
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gWarpCharacters = gWarpPrecise = 0;
    }
    void TearDown() override
    {
        gCurWarpRec = nullptr;
        ReleasePathNodeArrays();
    }
};

TEST_F(IntegerEnvelopeTest, IdentityEnvelopeAndCorners)
{
    const Rect ref { 0, 0, 100, 200 };
    struct Case {
        bool curved;
        SInt16 v, h;
    } cases[] = { { false, 0, 0 }, { false, 37, 12 }, { false, 100, 200 }, { true, 50, 100 }, { true, 80, 20 },
        { true, 0, 200 }, { false, -10, 250 } };
    for (const Case& c : cases) {
        DistortionRec d = box(0, 0, 100, 200);
        d.curveTop = d.curveBottom = c.curved;
        sample(d);
        Point p { c.v, c.h };
        MapPointIntoDistortion(&p, ref, &d);
        EXPECT_LE(std::abs(p.v - c.v), 1) << c.curved << " " << c.v << "," << c.h;
        EXPECT_LE(std::abs(p.h - c.h), 1) << c.curved << " " << c.v << "," << c.h;
    }

    // Corners land on the envelope's corners; the far corner is botPt2_B with double edges.
    DistortionRec d = box(0, 0, 100, 200);
    d.topPt1 = { -10, 5 };
    d.botPt2 = { 120, 190 };
    d.botPt2_B = { 130, 260 };
    const SInt32 wide[4] = { 0, 0, 100, 200 };
    Point p { 0, 0 };
    MapPointIntoDistortionLong(&p, wide, &d);
    EXPECT_EQ(p.v, -10);
    EXPECT_EQ(p.h, 5);
    p = { 100, 200 };
    MapPointIntoDistortionLong(&p, wide, &d);
    EXPECT_EQ(p.v, 120);
    EXPECT_EQ(p.h, 190);
    d.set_doubleBeziers(1);
    p = { 100, 200 };
    MapPointIntoDistortionLong(&p, wide, &d);
    EXPECT_EQ(p.v, 130);
    EXPECT_EQ(p.h, 260);
}

TEST_F(IntegerEnvelopeTest, CurvedEdgeIsFollowedByArcLength)
{
    // An asymmetric top arch: the point at half the width lands at half the sampled
    // length, which is not the cubic's parameter 0.5.
    DistortionRec d = box(0, 0, 100, 200);
    d.curveTop = 1;
    d.topCtlPt1 = { -120, 0 };
    d.topCtlPt2 = { -20, 150 };
    sample(d);
    Point expected {};
    PointAtEdgeFraction(&expected, gTopEdgeQDLengths, gTopEdgeQDPoints, d.topCtlPt1, d.topCtlPt2, 1, 2);
    Point p { 0, 100 };
    MapPointIntoDistortion(&p, Rect { 0, 0, 100, 200 }, &d);
    EXPECT_EQ(p.v, expected.v);
    EXPECT_EQ(p.h, expected.h);
    EXPECT_LT(p.v, -30); // well above the straight chord
    // Half-way down lies half-way between that top point and the straight bottom.
    p = { 50, 100 };
    MapPointIntoDistortion(&p, Rect { 0, 0, 100, 200 }, &d);
    EXPECT_NEAR(p.v, (expected.v + 100) / 2, 1);
    EXPECT_NEAR(p.h, (expected.h + 100) / 2, 1);
}

TEST_F(IntegerEnvelopeTest, ParallelWithStraightEdgesMatchesPlainMapping)
{
    DistortionRec d = box(10, 20, 110, 220);
    d.topPt2 = { 0, 230 };
    d.botPt1 = { 120, 5 };
    const SInt32 wide[4] = { 0, 0, 100, 200 };
    const SInt16 side = PointSideOfLine(d.topPt2, d.topPt1, d.botPt1);
    for (Point q : { Point { 0, 0 }, Point { 30, 70 }, Point { 100, 200 }, Point { 55, 199 } }) {
        Point a = q, b = q;
        MapPointIntoDistortionLong(&a, wide, &d);
        MapPointIntoDistortionParallel(&b, wide, &d, side);
        EXPECT_EQ(a.v, b.v) << q.v << "," << q.h;
        EXPECT_EQ(a.h, b.h) << q.v << "," << q.h;
    }
}

TEST_F(IntegerEnvelopeTest, ListWalkersRepairImpliedPointsAndStraightenCurves)
{
    // A stretched envelope: every point doubles horizontally.
    DistortionRec d = box(0, 0, 100, 400);
    gCurWarpRec = &d;
    const SInt32 wide[4] = { 0, 0, 100, 200 };

    // Warped walk: the implied curve end (flagged) sits at the midpoint of the mapped
    // second control point before it and first control point after it.
    add_node(10, 10, kPathMove);
    add_node(0, 20, kPathControl1);
    add_node(30, 40, kPathControl2, kPathNodeSmooth);
    SInt32 implied = add_node(99, 99, kPathCurveEnd, kPathNodeSmooth);
    add_node(50, 60, kPathControl1, kPathNodeSmooth);
    add_node(90, 70, kPathControl2);
    add_node(80, 90, kPathCurveEnd);
    gWarpCharacters = 1;
    MapQDOutlineListIntoCurrentDistortion(wide);
    const QDOutlineNode* e = GetQDOutlineNode(implied);
    EXPECT_EQ(e->h, (80 + 120) >> 1);
    EXPECT_EQ(e->v, (30 + 50) >> 1);
    EXPECT_EQ(e->kind, kPathCurveEnd);
    EXPECT_EQ(GetQDOutlineNode(implied + 3)->h, 180);

    // Plain walk: a cubic whose control points lie on its chord becomes a line, its
    // control nodes are unlinked and marked removed.
    ResetPathNodeList();
    SInt32 start = add_node(0, 0, kPathMove);
    SInt32 c1 = add_node(10, 10, kPathControl1);
    SInt32 c2 = add_node(20, 20, kPathControl2);
    SInt32 end = add_node(30, 30, kPathCurveEnd);
    gWarpCharacters = 0;
    MapQDOutlineListIntoCurrentDistortion(wide);
    EXPECT_EQ(GetQDOutlineNode(end)->kind, kPathLine);
    EXPECT_EQ(GetQDOutlineNode(end)->h, 60);
    EXPECT_EQ(GetQDOutlineNode(c1)->kind, SInt16(kPathNodeRemoved));
    EXPECT_EQ(GetQDOutlineNode(c2)->kind, SInt16(kPathNodeRemoved));
    EXPECT_EQ(QDOutlineNext(start), end);

    // The Rect form maps every node, without clean-up.
    ResetPathNodeList();
    add_node(0, 0, kPathMove);
    SInt32 c = add_node(10, 10, kPathControl1);
    add_node(20, 20, kPathControl2);
    add_node(30, 30, kPathCurveEnd);
    MapQDOutlineListIntoDistortion(Rect { 0, 0, 100, 200 }, &d);
    EXPECT_EQ(GetQDOutlineNode(c)->kind, kPathControl1);
    EXPECT_EQ(GetQDOutlineNode(c)->h, 20);
}

TEST_F(IntegerEnvelopeTest, QuadOfRectLandsOnEnvelopeCorners)
{
    DistortionRec d = box(0, 0, 100, 200);
    d.topPt1 = { -10, 5 };
    d.topPt2 = { 0, 210 };
    d.botPt1 = { 110, -5 };
    d.botPt2 = { 120, 190 };
    const MyFixedRect ref { 0, 0, Long2Fix(100), Long2Fix(200) };
    Point tl {}, bl {}, tr {}, br {};
    for (Boolean parallel : { Boolean(0), Boolean(1) }) {
        d.set_parallelCharacters(parallel);
        GetDistortionQuadOfRect(&d, ref, ref, &tl, &bl, &tr, &br, parallel);
        EXPECT_EQ(tl.v, -10);
        EXPECT_EQ(tl.h, 5);
        EXPECT_EQ(bl.v, 110);
        EXPECT_EQ(bl.h, -5);
        EXPECT_EQ(tr.v, 0);
        EXPECT_EQ(tr.h, 210);
        EXPECT_EQ(br.v, 120);
        EXPECT_EQ(br.h, 190);
    }
}

TEST_F(IntegerEnvelopeTest, CircleQuadSitsOnTheArc)
{
    // A full-width band on a circle of diameter 200 centred at (100, 100), depth 20%.
    DistortionRec d {};
    d.IsCircleRec = 1;
    d.boundsR = { 0, 0, 200, 200 };
    d.topPt1 = { 0, 90 }; // start angle 0, arc 90 degrees
    d.topPt2 = { 2000, 0 }; // band = R × q / 10000 = 20
    const MyFixedRect ref { 0, 0, Long2Fix(100), Long2Fix(100) };
    const MyFixedRect piece { 0, Long2Fix(40), Long2Fix(100), Long2Fix(60) };
    Point tl {}, bl {}, tr {}, br {};
    for (UInt8 fromTop : { UInt8(0), UInt8(1) }) {
        gBuildFromTop = fromTop;
        GetDistortionQuadOfRect(&d, piece, ref, &tl, &bl, &tr, &br, true);
        // The base corners lie on the outer circle (from the bottom) or the inner one
        // (from the top), up to the chord's sag; the far corners 20 units further in or out.
        auto radius = [](Point p) { return std::hypot(p.v - 100.0, p.h - 100.0); };
        const double base = fromTop ? 80 : 100, far = fromTop ? 100 : 80;
        EXPECT_NEAR(radius(bl), base, 2.5) << int(fromTop);
        EXPECT_NEAR(radius(br), base, 2.5) << int(fromTop);
        EXPECT_NEAR(radius(tl), far, 2.5) << int(fromTop);
        EXPECT_NEAR(radius(tr), far, 2.5) << int(fromTop);
    }
    gBuildFromTop = 0;
}

TEST_F(IntegerEnvelopeTest, RectCornersIntoDistortion)
{
    const Rect ref { 0, 0, 100, 200 };
    DistortionRec d = box(0, 0, 100, 200);
    d.topPt1 = { -10, 5 };
    d.topPt2 = { 0, 210 };
    d.botPt1 = { 110, -5 };
    d.botPt2 = { 120, 190 };
    struct Case {
        bool curved;
        Point tl, br;
    } cases[] = {
        { false, { 0, 0 }, { 100, 200 } },
        { false, { 25, 50 }, { 75, 150 } },
        { true, { 10, 30 }, { 90, 170 } },
    };
    for (const Case& c : cases) {
        d.curveTop = d.curveBottom = c.curved;
        sample(d);
        Point out[4];
        MapRectCornersIntoDistortion(c.tl, c.br, ref, &d, &out[0], &out[1], &out[2], &out[3]);
        const Point corners[4] = { c.tl, { c.br.v, c.tl.h }, { c.tl.v, c.br.h }, c.br };
        for (int i = 0; i < 4; ++i) {
            Point e = corners[i];
            MapPointIntoDistortion(&e, ref, &d);
            EXPECT_EQ(out[i].v, e.v) << "corner " << i;
            EXPECT_EQ(out[i].h, e.h) << "corner " << i;
        }
    }
    d.curveTop = d.curveBottom = 0;
    Point tl, bl, tr, br;
    MapRectCornersIntoDistortion({ 0, 0 }, { 100, 200 }, ref, &d, &tl, &bl, &tr, &br);
    EXPECT_EQ(tl.v, -10);
    EXPECT_EQ(tl.h, 5);
    EXPECT_EQ(bl.v, 110);
    EXPECT_EQ(bl.h, -5);
    EXPECT_EQ(tr.v, 0);
    EXPECT_EQ(tr.h, 210);
    EXPECT_EQ(br.v, 120);
    EXPECT_EQ(br.h, 190);
}

TEST_F(IntegerEnvelopeTest, CircleQuadOfCharactersTakesTheTextHeightRatioAsDepth)
{
    DistortionRec d {};
    d.IsCircleRec = 1;
    d.boundsR = { 0, 0, 200, 200 };
    d.topPt1 = { 0, 90 };
    d.topPt2 = { 2000, 0 }; // band 20
    const MyFixedRect ref { 0, 0, Long2Fix(100), Long2Fix(100) };
    const MyFixedRect piece { 0, Long2Fix(40), Long2Fix(100), Long2Fix(60) };
    const SInt16 savedNum = gTextHeightRatioNumerator, savedDen = gTextHeightRatioDenominator;
    gTextHeightRatioNumerator = 50;
    gTextHeightRatioDenominator = 100;
    gBuildFromTop = 1;
    Point tl {}, bl {}, tr {}, br {};
    GetDistortionQuadOfRect(&d, piece, ref, &tl, &bl, &tr, &br, false);
    gBuildFromTop = 0;
    gTextHeightRatioNumerator = savedNum;
    gTextHeightRatioDenominator = savedDen;
    // Half the band deep: the far corners sit 10 units outside the inner circle.
    auto radius = [](Point p) { return std::hypot(p.v - 100.0, p.h - 100.0); };
    EXPECT_NEAR(radius(tl), 90, 2.5);
    EXPECT_NEAR(radius(tr), 90, 2.5);
}

} // namespace
