// Angle snapping, the Quartz rotation routines and the direction dial.
#include "views/AngleSnapping.h"
#include "views/DirectionDial.h"
#include "views/QuartzRotation.h"

#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/WindowHost.h"
#include "support/HostWindow.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks angle snapping, Quartz rotation and the direction dial, going from plain arithmetic to a
// control in a window. The first tests need no fixture: they pass values or a path to the routines
// and compare what comes back. The dial test queues scripted mouse events, runs the event loop so
// that they are handled, and then reads the dial's angle or its rendered pixels. Its expected
// angles show the same five-degree snapping that the first test pins down.
TEST(AngleSnapping, WindowsAreInclusiveAndGapsKeepTheirValue)
{
    // A multiple of 45 attracts values up to five degrees away, ends included: 40 and 50 become
    // 45, while 39 and 51 stay. Near a full turn the result is 0 and not 360, for 356 as for 365.
    // Values past that, such as 366, are not reduced, and the lowest short comes through
    // unchanged.
    const struct {
        short in, out;
    } cases[] = { { 4, 0 }, { -5, 0 }, { 5, 0 }, { 6, 6 }, { -6, -6 }, { 39, 39 }, { 40, 45 }, { 50, 45 }, { 51, 51 },
        { 89, 90 }, { 135, 135 }, { 176, 180 }, { 229, 225 }, { 266, 270 }, { 320, 315 }, { 356, 0 }, { 360, 0 },
        { 365, 0 }, { 366, 366 }, { -32768, -32768 } };
    for (const auto& c : cases) {
        short a = c.in;
        SnapAngleToMultipleOf45(&a);
        EXPECT_EQ(a, c.out) << c.in;
    }
}

TEST(QuartzRotation, PointsAndRectsTurnClockwiseOnScreen)
{
    const float half = float(M_PI / 2);
    CGPoint p = RotateCGPointAboutCenter(CGPointMake(10, 0), CGPointMake(0, 0), half);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
    const CGRect r = CGRectMake(0, 0, 10, 20);
    // A quarter turn about the rect's own centre (5, 10) swaps width and height, so the new origin
    // is 5 - 10 = -5 and 10 - 5 = 5.
    const CGRect turned = RotateCGRectAboutCenter(&r, CGPointMake(5, 10), half);
    EXPECT_NEAR(turned.origin.x, -5, 1e-4);
    EXPECT_NEAR(turned.origin.y, 5, 1e-4);
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 10, 1e-4);
    CGPoint a = CGPointMake(1, 0), b = CGPointMake(0, 1), c = CGPointMake(-1, 0);
    const CGPoint centre = CGPointMake(0, 0);
    // The three points are changed in place; half a turn about the origin negates them.
    RotateThreePointsAboutCenter(&a, &b, &c, &centre, float(M_PI));
    EXPECT_NEAR(a.x, -1, 1e-5);
    EXPECT_NEAR(b.y, -1, 1e-5);
    EXPECT_NEAR(c.x, 1, 1e-5);
}

TEST(QuartzRotation, TriangleEndsOnItsFirstPointWithoutClosing)
{
    CGMutablePathRef path = CGPathCreateMutable();
    const CGPoint a = CGPointMake(1, 1), b = CGPointMake(5, 1), c = CGPointMake(3, 4);
    AddTriangleToPath(path, &a, &b, &c);
    const CGPoint end = CGPathGetCurrentPoint(path);
    EXPECT_EQ(end.x, 1);
    EXPECT_EQ(end.y, 1);
    // CGPathApply takes a plain function pointer, so the lambda can capture nothing and the tally
    // travels through the info pointer. Three lines, a to b to c and back to a, bring the path
    // home without a close element.
    struct Count {
        int moves = 0, lines = 0, closes = 0;
    } count;
    CGPathApply(path, &count, [](void* info, const CGPathElement* e) {
        auto* n = static_cast<Count*>(info);
        n->moves += e->type == kCGPathElementMoveToPoint;
        n->lines += e->type == kCGPathElementAddLineToPoint;
        n->closes += e->type == kCGPathElementCloseSubpath;
    });
    EXPECT_EQ(count.moves, 1);
    EXPECT_EQ(count.lines, 3);
    EXPECT_EQ(count.closes, 0);
    CGPathRelease(path);
}

class DirectionDial : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef dial = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        lv::reset_beep_count();
        ControlRef root = nullptr;
        ASSERT_TRUE(lv::test::open_host_window({ 100, 100, 200, 200 }, &window, &root));
        const CGPoint origin = CGPointMake(17, 17);
        ASSERT_EQ(CreateDirectionDialControl(window, root, &origin, CFSTR("a"), nullptr, &dial), noErr);
        HIViewSetVisible(dial, true);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        // Events still queued would otherwise reach the next test's window.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // Dial-local to global: the dial sits at (17, 17) of the window at (100, 100).
    static Point at(int h, int v) { return Point { SInt16(v + 117), SInt16(h + 117) }; }
};

TEST_F(DirectionDial, ArrowFollowsTheDragAndSnaps)
{
    EXPECT_EQ(GetControl32BitMaximum(dial), 359);
    struct Case {
        int h, v;  // dial-local release point; the centre is (33, 33)
        short angle;
    };
    const Case cases[] = {
        { 60, 33, 90 },   // straight right
        { 60, 35, 90 },   // 4 degrees below the line: snaps to right
        { 33, 60, 180 },  // below
        { 10, 33, 270 },  // left
        { 33, 5, 0 },     // up
        { 60, 50, 121 },  // between the windows: kept
    };
    // One dial serves all the cases, so a release has to replace the angle left by the case
    // before. The last one, 121, stays because it lies between 95, where the window round 90 ends,
    // and 130, where the one round 135 begins.
    for (const Case& c : cases) {
        lv::input::mouse_down(at(33, 33));
        lv::input::mouse_move(at(c.h, c.v));
        lv::input::mouse_up(at(c.h, c.v));
        RunCurrentEventLoop(kEventDurationNoWait);
        EXPECT_EQ(DirectionDialAngle(dial), c.angle) << c.h << ", " << c.v;
    }
    EXPECT_EQ(lv::beep_count(), 0);
    EXPECT_EQ(GetControl32BitValue(dial), 0) << "the dial keeps its direction only in its drawing";

    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    // The cases above left the dial at 121, so it is turned to the right again before the picture
    // is taken.
    lv::input::mouse_down(at(33, 33));
    lv::input::mouse_move(at(60, 33));
    lv::input::mouse_up(at(60, 33));
    RunCurrentEventLoop(kEventDurationNoWait);
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    const lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/direction_dial_face.png", shot);
    // The arrow points right: red just inside the right edge on the centre line, none
    // at the top.
    const auto red = [](UInt32 p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 120; };
    // Window pixels are the dial's place, 17, plus the dial-local point: (77, 50) here and (50,
    // 22) below.
    EXPECT_TRUE(red(shot.at(17 + 60, 17 + 33)));
    EXPECT_FALSE(red(shot.at(17 + 33, 17 + 5)));
}

}
