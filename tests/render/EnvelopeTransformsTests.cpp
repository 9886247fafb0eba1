#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "paths/ShapeEnvelopes.h"
#include "render/EnvelopeMirroring.h"
#include "render/EnvelopeTransforms.h"
#include "render/RenderFixture.h"
#include "styles/CurrentStyle.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lv::test;

bool same_point(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// A two-segment envelope with distinct points everywhere, inside (100, 100)-(205, 305).
DistortionRec two_segment_envelope()
{
    DistortionRec r {};
    r.curveTop = 1;
    r.topPt1 = { 110, 100 };
    r.topCtlPt1 = { 100, 140 };
    r.topCtlPt2 = { 102, 170 };
    r.topPt2 = { 105, 200 };
    r.topCtlPt1_B = { 108, 230 };
    r.topCtlPt2_B = { 101, 260 };
    r.topPt2_B = { 112, 305 };
    r.botPt1 = { 200, 100 };
    r.botCtlPt1 = { 205, 140 };
    r.botCtlPt2 = { 203, 170 };
    r.botPt2 = { 201, 200 };
    r.botCtlPt1_B = { 204, 230 };
    r.botCtlPt2_B = { 202, 260 };
    r.botPt2_B = { 199, 305 };
    r.extraPt1 = { 1, 1 };
    r.set_doubleBeziers(1);
    GetDistortionRecBounds(&r, &r.boundsR);
    return r;
}

class EnvelopeTransforms : public RenderTest {
protected:
    // The active styled panel with the given envelope.
    ObjectRecHandle active_panel(const DistortionRec& envelope)
    {
        ObjectRecHandle h = panel(Rect { 100, 100, 205, 305 }, StyleSpec {});
        SetActiveObject(h);
        lv::styled_prefix(h)->shape = envelope;
        return h;
    }
};

TEST_F(EnvelopeTransforms, RotatingAnEnvelopeTurnsItsEdgePointsOnly)
{
    DistortionRec r = two_segment_envelope();
    const Point centre = { 150, 200 };
    DistortionRec turned = r;
    RotateDistortionRec(&turned, centre, 90.7); // whole degrees: 90
    // A quarter turn clockwise on screen: right of the centre becomes below it.
    EXPECT_EQ(turned.topPt2_B.v, 150 + (305 - 200));
    EXPECT_EQ(turned.topPt2_B.h, 200 - (112 - 150));
    EXPECT_TRUE(same_point(turned.extraPt1, r.extraPt1)) << "the spare points stay";

    r.set_doubleBeziers(0);
    turned = r;
    RotateDistortionRec(&turned, centre, 90);
    EXPECT_TRUE(same_point(turned.topPt2_B, r.topPt2_B)) << "the unused second set stays";
    EXPECT_FALSE(same_point(turned.topPt1, r.topPt1));

    DistortionRec arc {};
    arc.IsCircleRec = 1;
    arc.topPt1 = { 10, 90 };
    const DistortionRec before = arc;
    RotateDistortionRec(&arc, centre, 45);
    EXPECT_EQ(std::memcmp(&arc, &before, sizeof arc), 0);
}

TEST_F(EnvelopeTransforms, RotatingAnObjectTurnsItsShapeAndFillDirections)
{
    ObjectRecHandle h = panel(Rect { 100, 100, 200, 300 }, StyleSpec {});
    StyleRecord& style = lv::styled_prefix(h)->style;
    style.mainFillDirection = 300;
    style.ShadowFillDirection = 10;
    gRotationCenter = { 150, 200 };
    RotateObjectShape(h, 90);
    EXPECT_EQ(+style.mainFillDirection, 30);
    EXPECT_EQ(+style.ShadowFillDirection, 100);
    EXPECT_EQ(gCurMainFillDirection, 30);
    // A 200 x 100 rectangle turned a quarter about its centre stands 100 x 200.
    const Rect r = (*h)->rect;
    EXPECT_NEAR(r.right - r.left, 100, 1);
    EXPECT_NEAR(r.bottom - r.top, 200, 1);
    EXPECT_EQ(std::memcmp(&r, &lv::styled_prefix(h)->shape.boundsR, sizeof r), 0);
}

TEST_F(EnvelopeTransforms, AnArcRotatesItsStartAngleAndMovesItsCentre)
{
    ASSERT_EQ(NewObject(Rect { 100, 100, 200, 200 }, kCirclePanelObject, Handle(), true, 0), 1);
    ObjectRecHandle h = gCurObjectHandle;
    DistortionRecF* f = lv::shape_f_of(h);
    f->arcStartAngle = 10;
    gRotationCenter = { 150, 250 }; // 100 to the right of the circle's centre
    RotateObjectShape(h, -45);
    EXPECT_EQ(f->arcStartAngle, -35) << "the remainder keeps the sign";
    RotateObjectShape(h, 45 + 90); // a quarter turn in all
    const MyFixedRect& b = f->boundsF;
    EXPECT_NEAR(Fix2X(b.right - b.left), 100, 0.01) << "the circle keeps its size";
    const double ch = Fix2X(b.left / 2 + b.right / 2), cv = Fix2X(b.top / 2 + b.bottom / 2);
    EXPECT_NEAR(ch, 250, 0.5) << "a quarter turn clockwise puts the centre above the pivot";
    EXPECT_NEAR(cv, 50, 0.5);
}

TEST_F(EnvelopeTransforms, FlipsMirrorExactlyAndRearrangeTheEdges)
{
    DistortionRec odd = two_segment_envelope();
    ObjectRecHandle h = active_panel(odd);
    const DistortionRec& shape = lv::styled_prefix(h)->shape;
    Rect b;
    GetDistortionRecBounds(&odd, &b);
    const SInt32 axisV = b.top + b.bottom, axisH = b.left + b.right;
    // An odd-sized envelope flipped twice is back where it was, point for point.
    FlipActiveShapeVertically(0);
    EXPECT_EQ(shape.topPt1.v, axisV - 110);
    FlipActiveShapeVertically(0);
    FlipActiveShapeHorizontally(0);
    FlipActiveShapeHorizontally(0);
    for (auto field : { &DistortionRec::topPt1, &DistortionRec::topCtlPt2, &DistortionRec::botPt2_B })
        EXPECT_TRUE(same_point(shape.*field, odd.*field));

    // With exchange the bottom edge becomes the top one, curve flags and direction too.
    FlipActiveShapeVertically(1);
    EXPECT_EQ(shape.topPt1.v, axisV - odd.botPt1.v);
    EXPECT_EQ(shape.botPt1.v, axisV - odd.topPt1.v);
    EXPECT_EQ(shape.curveBottom, 1);
    EXPECT_EQ(shape.curveTop, 0);
    EXPECT_EQ(shape.buildFromTop, 1);
    EXPECT_NEAR(shape.boundsR.top, b.top, 1);
    EXPECT_NEAR((*h)->rect.bottom, b.bottom, 1);

    // Reversed about the join: the ends and the controls beside the join swap sides.
    const ObjectRecHandle second = active_panel(odd);
    const DistortionRec& reversed = lv::styled_prefix(second)->shape;
    FlipActiveShapeHorizontally(1);
    EXPECT_EQ(reversed.topPt1.h, axisH - odd.topPt2_B.h);
    EXPECT_EQ(reversed.topPt1.v, odd.topPt2_B.v);
    EXPECT_EQ(reversed.topCtlPt2.v, odd.topCtlPt1_B.v);
    EXPECT_EQ(reversed.topPt2.h, axisH - odd.topPt2.h) << "the join stays the join";
    EXPECT_EQ(Fix2Long(lv::shape_f_of(second)->topPt1.h), reversed.topPt1.h) << "the Fixed envelope follows";
}

TEST_F(EnvelopeTransforms, HandleConstraintsKeepSmoothJoinsSmooth)
{
    DistortionRec r = two_segment_envelope();
    r.set_smoothCurveJoins(1);
    // A smooth top join: the controls on both sides on one line through it.
    r.topCtlPt2 = { 105, 170 };
    r.topCtlPt1_B = { 105, 230 };
    r.squareShapeSides() ? void() : r.set_squareShapeSides(1);
    gSavedDistortion = r;
    gCurDistortion = r;
    gCurDistortion.topCtlPt2 = { 75, 170 }; // handle 4 dragged the control up by 30
    gDragHandleIndex = 4;
    ApplyEnvelopeHandleConstraints();
    EXPECT_EQ(gCurDistortion.topCtlPt1_B.v, 135) << "the other control turns the other way";
    EXPECT_EQ(gCurDistortion.topCtlPt1_B.h, 230);
    EXPECT_TRUE(same_point(gCurDistortion.botCtlPt1_B, r.botCtlPt1_B)) << "the bottom edge is not linked";

    // Linked edges: the bottom join is made smooth as well; with a left-right option the
    // join moves onto the line between its controls instead.
    gLinkTopAndBot = 1;
    gLinkLeftAndRight = 1;
    gCurDistortion = r;
    gCurDistortion.topCtlPt2 = { 75, 170 };
    gCurDistortion.topCtlPt1_B = { 75, 230 };
    ApplyEnvelopeHandleConstraints();
    EXPECT_EQ(gCurDistortion.topPt2.v, 75);
    EXPECT_EQ(gCurDistortion.topPt2.h, 200);
    EXPECT_EQ(gCurDistortion.botPt2.v, (203 + 204) / 2) << "the bottom join between its controls";

    // Handles 12 and 16 of a square-sided double envelope change nothing.
    for (SInt16 handle : { 12, 16 }) {
        gLinkTopAndBot = gLinkLeftAndRight = 0;
        gCurDistortion = r;
        gDragHandleIndex = handle;
        ApplyEnvelopeHandleConstraints();
        EXPECT_EQ(std::memcmp(&gCurDistortion, &r, sizeof r), 0);
    }
}

}
