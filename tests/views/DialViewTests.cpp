// The workshop's direction dial: the angle a point maps to, a scripted drag, and the face.
#include "views/ClockView.h"
#include "views/DialView.h"

#include "foundation/ui/BusyCursor.h"
#include "palettes/workshop/WorkshopDials.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the dial view and the clock view, first by their arithmetic and then by what they do in a
// window. The dial's angle is kept in its control value, which a scripted drag changes and the
// drawing follows; counters of settings applications record what the drag set off. The clock's
// hand angles are tested without a window, and its view borrows the dial's fixture. Scripted
// events take effect once the event loop runs, so the checks come after it.
class DialViews : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef dial = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 220, 220 };
        // The standard handler is what passes mouse presses in the window on to its controls, and
        // HIViews need a compositing window.
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        const HIRect frame = HIRectMake(10, 10, 48, 48);
        ASSERT_EQ(CreateDialView(&dial, &frame, window), noErr);
        HIViewSetVisible(dial, true);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // A global point at the angle (degrees, clockwise from up) and distance from the centre.
    static Point global_at(double degrees, double distance)
    {
        // The centre is 134 both ways: window at 100, frame at 10, half of 48. Measured clockwise
        // from up, the sine moves right and the cosine moves up, which lowers v. Since a Point
        // holds v first, 90 degrees at distance 18 gives v 134, h 152.
        const double a = degrees * M_PI / 180;
        return { SInt16(std::lround(100 + 34 - distance * std::cos(a))), SInt16(std::lround(100 + 34 + distance * std::sin(a))) };
    }
};

TEST_F(DialViews, PointsMapToSnappedClockwiseAngles)
{
    EXPECT_EQ(GetControl32BitMaximum(dial), 359);
    // Points are local to the dial. Between the windows the angle is kept, as 26 and 349 show.
    struct Case {
        float x, y;
        SInt16 angle;
    } cases[] = {
        { 24, 4, 0 }, { 44, 24, 90 }, { 24, 44, 180 }, { 4, 24, 270 },  // centre (24, 24)
        { 26, 5, 0 },                                                    // 6 degrees right maps to 5, snaps to 0
        { 44, 4, 45 }, { 34, 4, 26 }, { 4, 22, 276 }, { 20, 4, 349 },  // 44 snaps to 45; 276 is past the window
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialAngleForPoint(dial, HIPoint { c.x, c.y }), c.angle) << c.x << "," << c.y;
}

TEST_F(DialViews, ADragSetsTheAngleAndAppliesTheSettingsAtEachStepAndAtTheEnd)
{
    lv::input::mouse_down(global_at(0, 10));
    lv::input::mouse_move(global_at(30, 18));
    lv::input::mouse_move(global_at(90, 18));
    lv::input::mouse_up(global_at(90, 18));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(GetControl32BitValue(dial), 90);
    // The count under true grows by one for a whole press, however many moves it had: 1 after this
    // drag, 2 after the still press below. The count under false also covers the steps on the way.
    EXPECT_EQ(lv::tile_settings_applications(true), 1);
    EXPECT_EQ(lv::tile_settings_applications(false), 3);
    EXPECT_EQ(gBusyCursorEnabled, 1);
    // A press released where it began keeps the angle; the settings are applied once.
    lv::input::mouse_down(global_at(200, 10));
    lv::input::mouse_up(global_at(200, 10));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(GetControl32BitValue(dial), 90);
    EXPECT_EQ(lv::tile_settings_applications(true), 2);
}

TEST_F(DialViews, TheNeedlePointsAtTheAngle)
{
    // The value is set directly, so the picture depends on it alone and not on mouse tracking.
    SetControl32BitValue(dial, 90);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/dial_90.png", shot);
    auto reddish = [&](int x, int y) {
        const UInt32 p = pixels[std::size_t(y * width + x)];
        return ((p >> 16) & 0xFF) > 120 && ((p >> 8) & 0xFF) < 90;
    };
    EXPECT_TRUE(reddish(10 + 24 + 4, 10 + 24)) << "the needle runs to the right";
    EXPECT_FALSE(reddish(10 + 24, 10 + 24 - 12)) << "not up";
    // The face is the light grey disc inside a dark outline.
    const UInt32 face = pixels[std::size_t((10 + 10) * width + 10 + 24)];
    // The sample at (34, 20) lies 14 above the centre, clear of a needle that points right.
    EXPECT_NEAR(double(face & 0xFF), 0.9 * 255, 6);
}

}

namespace {

TEST(ClockView, HandsStandAtTheTimeAndTheClockAnswersOnlyInsideItsCircle)
{
    // The hour hand moves 30 degrees an hour plus half a degree a minute, so 15:30 gives 450 + 15
    // = 465, not reduced below a full turn. The minute hand adds a tenth of a degree for each
    // second. Fractions are dropped: 59.9 seconds counts as 59, giving 59 * 6 = 354, and the
    // minute hand stands at 5.
    struct Case {
        SInt32 hour, minute;
        double second;
        SInt32 h, m, s;
    } cases[] = { { 3, 30, 0, 105, 180, 0 }, { 15, 30, 0, 465, 180, 0 }, { 0, 0, 59.9, 0, 5, 354 }, { 11, 59, 30, 359, 357, 180 } };
    for (const Case& c : cases) {
        const ClockHandAngles a = ClockHandAnglesAt(c.hour, c.minute, c.second);
        EXPECT_EQ(a.hour, c.h);
        EXPECT_EQ(a.minute, c.m);
        EXPECT_EQ(a.second, c.s);
    }
}

TEST_F(DialViews, AClockRedrawsEachSecondAndShowsTheTime)
{
    // A fixed time makes the rendered picture repeatable.
    lv::set_clock_time(15, 30, 0);
    const HIRect frame = HIRectMake(0, 0, 120, 120);
    HIViewRef clock = nullptr;
    ASSERT_EQ(CreateClockView(&clock, &frame, window), noErr);
    HIViewSetVisible(clock, true);
    // The clock's frame covers the dial's, so the dial is hidden to keep it out of the picture.
    HIViewSetVisible(dial, false);
    auto* view = static_cast<TClockView*>(HIObjectDynamicCast(clock, CFSTR("com.brellansoftware.lettrovane.TClockView")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HitTest(HIPoint { 60, 60 }), 1);
    // The corner point is about 82 from the centre (60, 60), well beyond a radius of 60.
    EXPECT_EQ(view->HitTest(HIPoint { 2, 2 }), 0) << "a corner of the bounds lies outside the circle";
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/clock_1530.png", shot);
    // The minute hand points straight down at half past: purple below the centre.
    const UInt32 below = pixels[std::size_t((60 + 30) * width + 60)];
    EXPECT_GT(below & 0xFF, (below >> 16) & 0xFF) << "purple has more blue than red";
    // Its timer marks it for redrawing every second.
    EXPECT_NE(view->timer, nullptr);
    // Calling the timer's routine by hand spares the test a second's wait.
    ClockTimerProc(view->timer, clock);
    EXPECT_TRUE(HIViewGetNeedsDisplay(clock));
    DisposeControl(clock);
}

}
