// Help > Text on a Circle: the glyphs lie on the circle in reading order, later lines
// further in; the animation turns by the time that passed and never runs twice or while
// its window is gone.
#include "cocoa/CircleView.h"
#include "cocoa/CocoaServices.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CircleViewTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(CircleViewTest, GlyphsGoRoundTheCircleClockwiseFromTheRight)
{
    EXPECT_EQ(CircleView::sharedCircleView(), nullptr);
    EXPECT_EQ(DrawCircleViewIntoContext(nullptr), 0) << "nothing to draw before a view exists";
    ShowCircleViewWindow();
    CircleView* view = CircleView::sharedCircleView();
    ASSERT_TRUE(view);
    view->stopAnimation();
    view->setCenter({ 230, 230 });
    view->setString(u"ABCD\nEF");
    const std::vector<CircleView::Placement> p = view->placements();
    ASSERT_EQ(p.size(), 7u);
    // The starting angle (a quarter turn) puts the first glyph right of the centre.
    EXPECT_GT(p[0].x, 230 + 100);
    EXPECT_NEAR(p[0].y, 230, 20);
    // Clockwise with y down: the next glyphs go down the right side.
    EXPECT_GT(p[1].y, p[0].y);
    EXPECT_GT(p[2].turn, p[1].turn);
    // The second line lies inside the first.
    const auto distance = [](const CircleView::Placement& q) { return std::hypot(q.x - 230, q.y - 230); };
    EXPECT_LT(distance(p[5]) + 10, distance(p[0]));

    view->setString(u"");
    EXPECT_TRUE(view->placements().empty());

    // Drawn into a bitmap: white where no glyph is, ink right of the centre.
    view->setString(u"WWWW");
    std::vector<UInt32> pixels(460 * 460);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), 460, 460, 8, 460 * 4, space, kCGImageAlphaPremultipliedFirst);
    CGColorSpaceRelease(space);
    ASSERT_TRUE(c);
    // y grows down, as in a view.
    CGContextTranslateCTM(c, 0, 460);
    CGContextScaleCTM(c, 1, -1);
    view->drawTheGlyphs(c, CGRectMake(0, 0, 460, 460));
    CGContextRelease(c);
    int dark = 0, darkLeft = 0;
    for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 460; ++x) {
            const UInt32 px = pixels[std::size_t(y) * 460 + std::size_t(x)];
            if (((px >> 8) & 0xFF) < 100) {
                ++dark;
                if (x < 200)
                    ++darkLeft;
            }
        }
    EXPECT_GT(dark, 100);
    EXPECT_EQ(darkLeft, 0) << "four glyphs cover a little of the circle's right side only";
}

TEST_F(CircleViewTest, TheAnimationTurnsByTheTimeThatPassedAndRunsOnce)
{
    ShowCircleViewWindow();
    CircleView* view = CircleView::sharedCircleView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->animating()) << "the window starts turning when shown";
    view->startAnimation();
    EXPECT_TRUE(view->animating());
    view->toggleAnimation();
    EXPECT_FALSE(view->animating());
    view->toggleAnimation();
    view->toggleAnimation();
    EXPECT_FALSE(view->animating());

    view->setAngularVelocity(0.5f);
    view->setStartingAngle(1.0f);
    view->startAnimation();
    view->stopAnimation();
    // A long pause turns the circle by the whole time.
    const double start = 1000.0;
    view->performAnimation(start); // sets the last time (from whenever it was)
    view->setStartingAngle(1.0f);
    view->performAnimation(start + 10.0);
    EXPECT_NEAR(view->startingAngle(), 1.0 + 0.5 * 10.0, 1e-4);

    // Closing the window ends the view and its timer.
    view->startAnimation();
    lv::test::reset_program_state();
    EXPECT_EQ(CircleView::sharedCircleView(), nullptr);
}

}
