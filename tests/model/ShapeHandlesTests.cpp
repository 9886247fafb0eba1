/*
 * Checks how the handles of a shape are hit, dragged and constrained. Hit testing turns a mouse
 * point into a handle code and a pointer to the field in the record; dragging then changes a
 * working record, using the untouched start record as its reference. The drag tests set
 * gCurDistortion and call ComputeShapeHandleMidpoints first, then choose the handle through
 * gShaperHandleCode and the partner's behaviour through the link and mirror globals. Points are
 * written v first, whereas DragShapeHandle takes the horizontal movement first. The constraint
 * tests measure angles, since the results are rounded to whole pixels.
 */
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "model/ShapeHandles.h"
#include "support/ModelFixture.h"
#include "foundation/ToolSelection.h"
#include "support/ProgramState.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A rectangle-shaped record: straight edges, every control point on its edge.
DistortionRec rect_rec(SInt16 t, SInt16 l, SInt16 b, SInt16 r)
{
    DistortionRec d = lv::test::rect_shape(t, l, b, r, 30);
    d.topCtlPt1 = d.topPt1; // coincides with the corner on purpose
    return d;
}

bool same(Point a, Point b) { return a.v == b.v && a.h == b.h; }

class ShapeHandlesTest : public lv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The hit cases below depend on this value: a point 2 pixels off a corner hits it and one
        // 4 pixels off does not.
        gHandleTolerance = 3;
        gShaperHandleCode = 0;
        gControlPointsOnly = 0;
        // All link and mirror switches start off, as they are globals that a previous test may
        // have left on.
        gLinkTopAndBot = gMirrorTopAndBot = gLinkLeftAndRight = gMirrorLeftAndRight = 0;
    }
};

TEST_F(ShapeHandlesTest, HandleHitOrderAndExistence)
{
    DistortionRec d = rect_rec(0, 0, 100, 100);
    Point* field = nullptr;
    // The corner wins over a control point lying on it.
    d.curveTop = 1;
    EXPECT_EQ(HitTestShapeHandles({ 0, 0 }, &field, &d), 1);
    EXPECT_EQ(field, &d.topPt1);

    // Control points count as handles only when their edge is curved, and the _B points only with
    // double edges. A _B control point such as code 13 needs both, which is why the last two rows
    // differ only in curveTop.
    struct Case {
        UInt8 curveTop, curveBottom, doubles;
        Point mouse;
        SInt16 code;
    } cases[] = {
        { 0, 0, 0, { 1, 70 }, 0 },   // topCtlPt2 of a straight top is not a handle
        { 1, 0, 0, { 1, 70 }, 4 },   // ... but it is on a curved one
        { 0, 0, 0, { 99, 31 }, 0 },  // botCtlPt1, straight bottom
        { 0, 1, 0, { 99, 31 }, 7 },  // botCtlPt1, curved bottom
        { 0, 0, 0, { 102, 98 }, 6 }, // within the tolerance of botPt2
        { 0, 0, 0, { 104, 100 }, 0 },
        { 0, 0, 0, { 50, 200 }, 0 }, // topPt2_B only exists with double edges
        { 0, 0, 1, { 50, 200 }, 12 },
        { 1, 0, 1, { 20, 150 }, 13 },
        { 0, 0, 1, { 20, 150 }, 0 },
    };
    for (const Case& c : cases) {
        DistortionRec r = rect_rec(0, 0, 100, 100);
        r.curveTop = c.curveTop;
        r.curveBottom = c.curveBottom;
        r.set_doubleBeziers(c.doubles);
        r.topPt2_B = { 50, 200 };
        r.topCtlPt1_B = { 20, 150 };
        EXPECT_EQ(HitTestShapeHandles(c.mouse, &field, &r), c.code) << c.mouse.v << "," << c.mouse.h;
        if (c.code) {
            // The field is compared only on a hit, and must be the one that ShapeHandleField gives
            // for the same code.
            EXPECT_EQ(field, ShapeHandleField(&r, c.code));
        }
    }
}

TEST_F(ShapeHandlesTest, CurveHitReturnsEdgeAndOffset)
{
    DistortionRec d = rect_rec(0, 0, 100, 100);
    d.curveTop = 1;
    d.topCtlPt1 = { -40, 30 };
    d.topCtlPt2 = { -40, 70 };
    // The curve passes v = -30 at h = 50.
    Point* field = nullptr;
    // Handles must miss here, so that the hit that follows can only come from the curve: the
    // nearest control points are 10 pixels up and 20 to the side.
    ASSERT_EQ(HitTestShapeHandles({ -30, 50 }, &field, &d), 0);
    EXPECT_EQ(HitTestShapeCurves({ -30, 50 }, &field, &d), kTopCurveHandle);
    EXPECT_EQ(field, &d.topCtlPt1);
    // The offset is the mouse minus the first control point: -30 less -40 gives 10, and 50 less 30
    // gives 20.
    EXPECT_TRUE(same(gShapeHitOffset, Point { 10, 20 }));
    EXPECT_EQ(HitTestShapeCurves({ -34, 50 }, &field, &d), 0); // 3 pixels clear of the drawn curve
    // A straight edge can be grabbed too: the bottom is hit along v = 100 without curveBottom
    // being set.
    EXPECT_EQ(HitTestShapeCurves({ 100, 50 }, &field, &d), kBottomCurveHandle);
    EXPECT_EQ(field, &d.botCtlPt1);
}

TEST_F(ShapeHandlesTest, LinkedAndMirroredDragOfACorner)
{
    struct Case {
        UInt8 link, mirror;
        SInt16 expectBottomV;
    } cases[] = { { 1, 0, 90 }, { 0, 1, 110 } };
    // The top-left corner moves up by 10. Linked, the bottom moves the same way, from 100 to 90;
    // mirrored, it moves the opposite way, to 110.
    for (const Case& c : cases) {
        DistortionRec start = rect_rec(0, 0, 100, 100);
        gCurDistortion = start;
        ComputeShapeHandleMidpoints();
        DistortionRec w = start;
        gLinkTopAndBot = c.link;
        gMirrorTopAndBot = c.mirror;
        gShaperHandleCode = 1;
        DragShapeHandle(&w, &start, 0, -10, false);
        EXPECT_TRUE(same(w.topPt1, Point { -10, 0 }));
        EXPECT_TRUE(same(w.botPt1, Point { c.expectBottomV, 0 })) << int(c.link) << int(c.mirror);
        // The whole bottom edge follows, its right corner included, while the other top corner
        // stays where it was.
        EXPECT_TRUE(same(w.botPt2, Point { c.expectBottomV, 100 }));
        EXPECT_TRUE(same(w.topPt2, start.topPt2));
    }
}

TEST_F(ShapeHandlesTest, DragStepsDoNotAccumulate)
{
    DistortionRec start = rect_rec(0, 0, 100, 100);
    gCurDistortion = start;
    ComputeShapeHandleMidpoints();
    gLinkLeftAndRight = 1;
    gShaperHandleCode = 5;
    DistortionRec w = start;
    DragShapeHandle(&w, &start, 7, 0, false);
    // The dragged corner adds up in w, from 0 to 7 to 14. The partner is the start value 100 plus
    // the whole movement of 14, hence 114; adding 14 to the already moved 107 would give 121.
    DragShapeHandle(&w, &start, 7, 0, false); // the partner again follows from the start shape
    EXPECT_TRUE(same(w.botPt1, Point { 100, 14 }));
    EXPECT_TRUE(same(w.botPt2, Point { 100, 114 })) << w.botPt2.v << "," << w.botPt2.h;
}

TEST_F(ShapeHandlesTest, DraggedJointCarriesItsNeighbouringControls)
{
    DistortionRec start = rect_rec(0, 0, 100, 100);
    start.set_doubleBeziers(1);
    start.topPt2_B = { 0, 200 };
    start.botPt2_B = { 100, 200 };
    start.topCtlPt2 = { 0, 80 };
    start.topCtlPt1_B = { 0, 120 };
    gCurDistortion = start;
    ComputeShapeHandleMidpoints();
    gLinkLeftAndRight = 1;
    gShaperHandleCode = 2;
    DistortionRec w = start;
    // Both controls beside the joint keep their distance of 20 from it, as 80 and 120 become 86
    // and 126, so the curve keeps its form around the joint. The outer ends stay put even though
    // left and right are linked.
    DragShapeHandle(&w, &start, 6, 0, false);
    EXPECT_TRUE(same(w.topPt2, Point { 0, 106 }));
    EXPECT_TRUE(same(w.topCtlPt2, Point { 0, 86 }));
    EXPECT_TRUE(same(w.topCtlPt1_B, Point { 0, 126 }));
    EXPECT_TRUE(same(w.topPt1, start.topPt1));
    EXPECT_TRUE(same(w.topPt2_B, start.topPt2_B));
}

TEST_F(ShapeHandlesTest, EdgeDragMovesTheGrabbedEdge)
{
    DistortionRec start = rect_rec(0, 0, 100, 100);
    start.curveTop = start.curveBottom = 1;
    gCurDistortion = start;
    ComputeShapeHandleMidpoints();
    struct Case {
        UInt8 link, mirror, top;
        SInt16 topDv, botDv;
    } cases[] = {
        { 0, 0, 1, -5, 0 },
        { 0, 0, 0, 0, -5 },
        { 1, 0, 1, -5, -5 },
        { 0, 1, 1, -5, 5 },
    };
    for (const Case& c : cases) {
        gLinkTopAndBot = c.link;
        gMirrorTopAndBot = c.mirror;
        DistortionRec w = start;
        // The mouse goes from v 50 to v 45, a movement of -5. The last argument tells which edge
        // was grabbed; the other one stays, follows, or moves by +5, depending on the switches.
        DragShapeEdges(&w, &start, { 50, 50 }, { 45, 50 }, c.top);
        EXPECT_EQ(w.topPt1.v - start.topPt1.v, c.topDv) << int(c.link) << int(c.mirror) << int(c.top);
        // A control point moves as far as the corners do, so the edge is shifted without changing
        // its curve.
        EXPECT_EQ(w.topCtlPt2.v - start.topCtlPt2.v, c.topDv);
        EXPECT_EQ(w.botPt2.v - start.botPt2.v, c.botDv);
        EXPECT_EQ(w.topPt1.h, start.topPt1.h);
    }
}

// The cosine of the angle between two segments, 0 when they are perpendicular. Dividing by the
// lengths lets one tolerance serve for sides of any size; a segment without length would give NaN
// and fail the comparison.
double side_dot(Point a0, Point a1, Point b0, Point b1)
{
    double ux = a1.h - a0.h, uy = a1.v - a0.v, vx = b1.h - b0.h, vy = b1.v - b0.v;
    return (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
}

// The sine of the angle between two segments, 0 when they are parallel whichever way each one
// points.
double side_cross(Point a0, Point a1, Point b0, Point b1)
{
    double ux = a1.h - a0.h, uy = a1.v - a0.v, vx = b1.h - b0.h, vy = b1.v - b0.v;
    return (ux * vy - uy * vx) / (std::hypot(ux, uy) * std::hypot(vx, vy));
}

// No corner is square and no two opposite sides are parallel, so the constraint tests can pass
// only if points are really moved.
DistortionRec skewed()
{
    DistortionRec d {};
    d.topPt1 = { 10, 20 };
    d.topPt2 = { 0, 220 };
    d.botPt1 = { 160, 0 };
    d.botPt2 = { 190, 260 };
    d.topCtlPt1 = { 5, 80 };
    d.topCtlPt2 = { 0, 160 };
    d.botCtlPt1 = { 170, 80 };
    d.botCtlPt2 = { 180, 180 };
    return d;
}

TEST_F(ShapeHandlesTest, SquareAndParallelConstraints)
{
    DistortionRec d = skewed();
    SquareSidesToBottom(&d, true);
    EXPECT_NEAR(side_dot(d.botPt1, d.botPt2, d.topPt1, d.botPt1), 0, 0.01);
    EXPECT_NEAR(side_dot(d.botPt1, d.botPt2, d.topPt2, d.botPt2), 0, 0.01);

    d = skewed();
    SquareSidesToTop(&d, false);
    EXPECT_NEAR(side_dot(d.topPt1, d.topPt2, d.topPt1, d.botPt1), 0, 0.01);
    EXPECT_NEAR(side_dot(d.topPt1, d.topPt2, d.topPt2, d.botPt2), 0, 0.01);

    d = skewed();
    // Kept for comparison because the right side has to be made parallel by sliding the top corner
    // along the top line, with the bottom corner staying fixed.
    Point bottomFar = d.botPt2;
    ParallelRightSideByTop(&d);
    EXPECT_NEAR(side_cross(d.topPt1, d.botPt1, d.topPt2, d.botPt2), 0, 0.01);
    EXPECT_TRUE(same(d.botPt2, bottomFar));
    EXPECT_NEAR(side_cross(Point { 10, 20 }, Point { 0, 220 }, d.topPt1, d.topPt2), 0, 0.01); // along the top line

    d = skewed();
    ParallelLeftSideByBottom(&d);
    EXPECT_NEAR(side_cross(d.topPt1, d.botPt1, d.topPt2, d.botPt2), 0, 0.01);
}

TEST_F(ShapeHandlesTest, ControlPointsStayBetweenTheSides)
{
    DistortionRec d = rect_rec(0, 0, 100, 100);
    d.curveTop = 1;
    // Only h is pulled back to the nearer side, -15 to 0 and 130 to 100; the height of -20 is
    // kept.
    d.topCtlPt1 = { -20, -15 }; // left of the left side
    d.topCtlPt2 = { -20, 130 }; // right of the right side
    KeepTopControlsBetweenSides(&d);
    EXPECT_TRUE(same(d.topCtlPt1, Point { -20, 0 }));
    EXPECT_TRUE(same(d.topCtlPt2, Point { -20, 100 }));
}

TEST_F(ShapeHandlesTest, ConstrainOnFormerCirclePanelOnlyClearsTheBits)
{
    Handle content = NewHandleClear(sizeof(TextObjectData));
    DistortionRec* d = &reinterpret_cast<TextObjectData*>(*content)->shape;
    *d = skewed();
    d->set_wasCirclePanel(1);
    d->set_parallelCharacters(1);
    d->set_squareShapeSides(1);
    gParallelCharacters = gSquareShapeSides = 1;
    // A full copy of the record, against which the points are compared after the call.
    DistortionRec before = *d;
    ConstrainShapeHandleDrag(true, content);
    // The pointer is fetched again after the call because the handle's block may have moved.
    d = &reinterpret_cast<TextObjectData*>(*content)->shape;
    EXPECT_EQ(d->parallelCharacters(), 0u);
    EXPECT_EQ(d->squareShapeSides(), 0u);
    EXPECT_EQ(gParallelCharacters, 0);
    EXPECT_EQ(gSquareShapeSides, 0);
    // Compares eight consecutive points beginning with topPt1, so a move of even one of them is
    // noticed.
    EXPECT_EQ(std::memcmp(&d->topPt1, &before.topPt1, 8 * sizeof(Point)), 0);

    // With the circle mark gone, the same setting now does reshape: the left side must end up
    // perpendicular to the bottom.
    d->set_wasCirclePanel(0);
    d->set_squareShapeSides(1);
    gSquareShapeSides = 1;
    ConstrainShapeHandleDrag(false, content);
    d = &reinterpret_cast<TextObjectData*>(*content)->shape;
    EXPECT_NEAR(side_dot(d->botPt1, d->botPt2, d->topPt1, d->botPt1), 0, 0.01);
    DisposeHandle(content);
}

// The point keeps its place relative to the segment. It starts 30 along and 20 above a segment of
// length 100; when the length doubles both distances double, giving { -40, 60 }. Results may be
// off by 1 because coordinates are whole numbers.
TEST_F(ShapeHandlesTest, CarryControlPointFollowsRotationAndScale)
{
    struct Case {
        Point a2, b2, expect;
    } cases[] = {
        { { 0, 0 }, { 0, 100 }, { -20, 30 } },  // unchanged segment
        { { 0, 0 }, { 0, 200 }, { -40, 60 } },  // doubled
        { { 0, 0 }, { 100, 0 }, { 30, 20 } },   // turned a quarter clockwise
        { { 10, 10 }, { 10, 110 }, { -10, 40 } }, // moved
    };
    for (const Case& c : cases) {
        Point r {};
        CarryControlPoint(&r, { -20, 30 }, { 0, 0 }, { 0, 100 }, c.a2, c.b2);
        EXPECT_NEAR(r.v, c.expect.v, 1) << c.b2.v << "," << c.b2.h;
        EXPECT_NEAR(r.h, c.expect.h, 1) << c.b2.v << "," << c.b2.h;
    }
    Point r {};
    // The segment is unchanged and the last argument is true, so only the side flips: v goes from
    // -20 to 20 and h stays at 30.
    CarryControlPointMirrored(&r, { -20, 30 }, { 0, 0 }, { 0, 100 }, { 0, 0 }, { 0, 100 }, true);
    EXPECT_NEAR(r.v, 20, 1);
    EXPECT_NEAR(r.h, 30, 1);
    // A point before the segment's start keeps its place behind it.
    CarryControlPoint(&r, { 10, -20 }, { 0, 0 }, { 0, 100 }, { 0, 0 }, { 0, 50 });
    // The segment shrinks to half its length, so both offsets halve: 10 becomes 5 and -20 becomes
    // -10.
    EXPECT_NEAR(r.v, 5, 1);
    EXPECT_NEAR(r.h, -10, 1);
    // Coincident old end points: defined, no division by zero.
    CarryControlPoint(&r, { 7, 7 }, { 3, 3 }, { 3, 3 }, { 0, 0 }, { 0, 10 });
    // No particular result is expected for a segment without length; reaching this line is the
    // whole check.
    SUCCEED();
}

} // namespace
