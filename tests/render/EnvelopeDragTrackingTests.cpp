/*
 * Runs the envelope and circle drag loops on scripted mouse input and checks the envelope they
 * leave in gCurDistortion. Each drag test loads that global, sets a handle or a rotation centre,
 * queues the press, moves and release with script(), then calls a tracking function with the same
 * starting point. The fixture clears the link, mirror, parallel and square options beforehand and
 * puts them back afterwards. The last test needs no fixture: it checks the arithmetic that keeps
 * arc angles and ring thickness in range.
 */
#include "model/CurrentObject.h"
#include "model/ShapeHandles.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "render/feedback/EnvelopeDragTracking.h"
#include "render/EnvelopeTransforms.h"
#include "render/RenderFixture.h"
#include "render/feedback/SelectionFeedback.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace lv::test;

constexpr EventMask kInputMask = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;

// A straight rectangle envelope (100, 50)-(200, 250).
DistortionRec rectangle_envelope()
{
    // Points list v before h. Zeroing leaves the flags off, the controls sit at thirds of the
    // 200-pixel width (50 + 67 = 117), and the bounds come last because they are computed from the
    // points.
    DistortionRec d {};
    d.topPt1 = { 100, 50 };
    d.topCtlPt1 = { 100, 117 };
    d.topCtlPt2 = { 100, 183 };
    d.topPt2 = { 100, 250 };
    d.botPt1 = { 200, 50 };
    d.botCtlPt1 = { 200, 117 };
    d.botCtlPt2 = { 200, 183 };
    d.botPt2 = { 200, 250 };
    GetDistortionRecBounds(&d, &d.boundsR);
    return d;
}

class EnvelopeDragTracking : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        lv::input::begin_script();
        // TearDown reads these back by index, so both lists must keep the same order.
        m_options = { gLinkTopAndBot, gLinkLeftAndRight, gMirrorTopAndBot, gMirrorLeftAndRight, gParallelCharacters,
            gSquareShapeSides };
        gLinkTopAndBot = gLinkLeftAndRight = gMirrorTopAndBot = gMirrorLeftAndRight = 0;
        gParallelCharacters = gSquareShapeSides = 0;
    }
    void TearDown() override
    {
        lv::input::end_script();
        gLinkTopAndBot = m_options[0];
        gLinkLeftAndRight = m_options[1];
        gMirrorTopAndBot = m_options[2];
        gMirrorLeftAndRight = m_options[3];
        gParallelCharacters = m_options[4];
        gSquareShapeSides = m_options[5];
        // A drag changes the tool and can change the handle index, so both go back to 0 for the
        // next test.
        gCurrentTool = gEffectiveTool = 0;
        gDragHandleIndex = 0;
        RenderTest::TearDown();
    }
    // The button pressed at `from` (its press already taken by the caller's dispatcher),
    // moved along `path`, then released.
    void script(Point from, std::initializer_list<Point> path, std::initializer_list<UInt16> keys = {})
    {
        // Keys go down before the press, so a modifier is already held when the drag starts. They
        // are not released here; that is left to the caller.
        for (UInt16 k : keys)
            lv::input::key_down(k);
        lv::input::mouse_down(from);
        EventRecord e {};
        // Takes events up to and including the press, leaving the moves and the release for the
        // tracking loop.
        while (GetNextEvent(kInputMask, &e) && e.what != mouseDown) { }
        Point last = from;
        for (Point p : path)
            lv::input::mouse_move(last = p);
        lv::input::mouse_up(last);
    }
    std::array<UInt8, 6> m_options {};
};

TEST_F(EnvelopeDragTracking, AHandleFollowsTheMouseAndTheOutlineIsErasedAfterwards)
{
    PageWorld page({ 0, 0, 300, 320 });
    const Image blank = page.image();
    const DistortionRec start = rectangle_envelope();
    gCurDistortion = start;
    gDragHandleIndex = 2; // the top-right corner
    script({ 100, 250 }, { { 95, 255 }, { 90, 262 } });
    TrackEnvelopeHandleDrag({ 100, 250 }, true);
    EXPECT_EQ(gCurDistortion.topPt2.v, 90);
    EXPECT_EQ(gCurDistortion.topPt2.h, 262);
    EXPECT_EQ(gCurDistortion.topPt1.h, start.topPt1.h) << "unlinked corners stay";
    EXPECT_EQ(gCurDistortion.botPt2.h, start.botPt2.h);
    EXPECT_EQ(gSavedDistortion.topPt2.h, 250) << "the state the drag began with";
    EXPECT_EQ(gCurrentTool, kShaperTool) << "the shaper is back";
    EXPECT_TRUE(ImagesMatch("envelope-drag-erased", page.image().view(), blank.view(), 0))
        << "the feedback outline is taken away";
}

TEST_F(EnvelopeDragTracking, SquareSidesAndParallelCharactersHoldThroughTheDrag)
{
    PageWorld page({ 0, 0, 300, 320 });
    // Square sides: dragging the top-left corner sideways keeps every corner square.
    DistortionRec square = rectangle_envelope();
    square.set_squareShapeSides(1);
    gSquareShapeSides = 1;
    gCurDistortion = square;
    gDragHandleIndex = 1;
    script({ 100, 50 }, { { 90, 40 }, { 80, 30 } });
    TrackEnvelopeHandleDrag({ 100, 50 }, false);
    const DistortionRec& d = gCurDistortion;
    // The cosine of the angle between a side and the bottom edge, 0 when they are square. The 0.03
    // allowed below is about 1.7 degrees, which leaves room for points rounded to whole pixels.
    auto cosine = [&](Point a, Point b) {
        const double sx = b.h - a.h, sy = b.v - a.v, ex = d.botPt2.h - d.botPt1.h, ey = d.botPt2.v - d.botPt1.v;
        return (sx * ex + sy * ey) / (std::hypot(sx, sy) * std::hypot(ex, ey));
    };
    EXPECT_LT(std::abs(cosine(d.topPt1, d.botPt1)), 0.03) << "left side square to the bottom";
    EXPECT_LT(std::abs(cosine(d.topPt2, d.botPt2)), 0.03) << "right side square to the bottom";
    // The rectangle starts out square, so without this a drag that did nothing would pass the two
    // checks above.
    EXPECT_NE(d.topPt1.h, 50) << "the dragged corner moved";

    // A whole top edge dragged up: the edge moves, the bottom stays.
    gSquareShapeSides = 0;
    gCurDistortion = rectangle_envelope();
    gDragHandleIndex = kTopCurveHandle;
    script({ 100, 150 }, { { 80, 150 }, { 70, 150 } });
    TrackEnvelopeHandleDrag({ 100, 150 }, false);
    EXPECT_EQ(gCurDistortion.topPt1.v, 70);
    EXPECT_EQ(gCurDistortion.topPt2.v, 70);
    EXPECT_EQ(gCurDistortion.botPt1.v, 200);
    EXPECT_EQ(gDragHandleIndex, 4) << "the edge handle becomes its control's";
}

TEST_F(EnvelopeDragTracking, CircleArcAndSizeFollowTheMouse)
{
    PageWorld page({ 0, 0, 300, 320 });
    DistortionRec circle {};
    circle.IsCircleRec = 1;
    circle.boundsR = { 50, 50, 250, 250 };
    circle.topPt1 = { 10, 90 }; // start 10, extent 90
    // Ring thickness in ten-thousandths of the radius: 2000 is a fifth of it.
    circle.topPt2 = { 2000, 0 };
    const Point centre { 150, 150 };
    gRotationCenter = centre;
    gRotationCentreInView = centre;

    // From straight above the centre (0) to its left (90): the arc turns by 90.
    gCurDistortion = circle;
    // Angles grow anticlockwise from straight above, so the start goes from 10 to 100 and the
    // extent stays 90.
    script({ 50, 150 }, { { 100, 100 }, { 150, 50 } });
    TrackCircleArcDrag({ 50, 150 }, 0, false);
    EXPECT_EQ(gCurDistortion.topPt1.v, 100);
    EXPECT_EQ(gCurDistortion.topPt1.h, 90);
    // Shift held: the end follows, the extent grows by the turn.
    gCurDistortion = circle;
    script({ 50, 150 }, { { 150, 50 } }, { 0x38 });
    TrackCircleArcDrag({ 50, 150 }, 0, false);
    // script() leaves Shift down, and the size drags below are meant to run without it.
    lv::input::key_up(0x38);
    EXPECT_EQ(gCurDistortion.topPt1.v, 10);
    EXPECT_EQ(gCurDistortion.topPt1.h, 180);

    // Size: 20 pixels further out grows the circle by 20 on every side.
    gCurDistortion = circle;
    // The mouse goes from 100 to 120 pixels from the centre, so left becomes 50 - 20 and bottom
    // 250 + 20.
    script({ 150, 250 }, { { 150, 270 } });
    TrackCircleSizeDrag({ 150, 250 }, false, false);
    EXPECT_EQ(gCurDistortion.boundsR.left, 30);
    EXPECT_EQ(gCurDistortion.boundsR.bottom, 270);
    // Thickness: the ring's inner edge at the mouse, half-way out.
    gCurDistortion = circle;
    script({ 150, 250 }, { { 150, 200 } });
    TrackCircleSizeDrag({ 150, 250 }, true, false);
    EXPECT_EQ(gCurDistortion.topPt2.v, 5000);
}

TEST(EnvelopeArcNumbers, StartAnglesAndExtentsStayInRangeAndRingsWithinTheirLimits)
{
    struct Arc {
        SInt32 start, extent, wantStart, wantExtent;
    };
    // A full extent of 360 is kept and not folded to 0, while 400 becomes 40. Starts wrap by whole
    // turns: 725 - 720 = 5.
    for (const Arc& a : { Arc { -35, 90, 325, 90 }, Arc { 725, -30, 5, 330 }, Arc { 359, 360, 359, 360 },
             Arc { 0, 400, 0, 40 } }) {
        SInt32 s = a.start, e = a.extent;
        lv::normalise_arc(&s, &e);
        EXPECT_EQ(s, a.wantStart);
        EXPECT_EQ(e, a.wantExtent);
    }
    // The arguments are the radius and the inner edge's distance from the centre: (100 - 50) / 100
    // of 10000 is 5000. A distance of 99 would give 100 and is raised to 400; 0 would give 10000
    // and is lowered to 9000.
    EXPECT_EQ(lv::ring_thickness_for(100, 50), 5000);
    EXPECT_EQ(lv::ring_thickness_for(100, 99), 400) << "never thinner than 4 %";
    EXPECT_EQ(lv::ring_thickness_for(100, 0), 9000) << "never thicker than 90 %";
    EXPECT_EQ(lv::ring_thickness_for(0, 10), 9000) << "no division by a zero radius";
}

}
