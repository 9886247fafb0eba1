// The trackball's orientation: angles to quaternion and back, turns by keys, wheel and
// drags, and a drag that never produces a NaN.
#include "panels/TrackBall.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TrackBall, AnglesSurviveTheQuaternionAndComeBackInOneTurn)
{
    struct Case {
        float x, y, z, ex, ey, ez;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0 },
        { 30, 0, 0, 30, 0, 0 },
        { 0, 45, 0, 0, 45, 0 },
        { 0, 0, 120, 0, 0, 120 },
        { 10, 20, 30, 10, 20, 30 },
        { -30, -20, -10, 330, 340, 350 },
        { 370, 0, 0, 10, 0, 0 },
    };
    TrackBall ball;
    for (const Case& c : cases) {
        ball.setOrientation(c.x, c.y, c.z);
        const TrackBallAngles a = ball.orientation();
        EXPECT_NEAR(a.x, c.ex, 1e-3) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(a.y, c.ey, 1e-3);
        EXPECT_NEAR(a.z, c.ez, 1e-3);
        EXPECT_LT(a.x, 360.0f);
    }
    // At the pole (where arcsin is flattest, so single precision gives less) the x angle
    // takes the whole turn.
    ball.setOrientation(0, 90, 0);
    EXPECT_NEAR(ball.yRotation(), 90, 0.05);
}

TEST(TrackBall, KeysAndWheelTurnAboutTheirAxes)
{
    TrackBall ball;
    for (int i = 0; i < 12; ++i)
        ball.keyDown(TrackBall::Arrow::right, false);
    EXPECT_NEAR(ball.yRotation(), 45, 1e-2) << "12 steps of π/48 are an eighth of a turn";
    ball.setOrientation(0, 0, 0);
    ball.keyDown(TrackBall::Arrow::up, true);
    EXPECT_NEAR(ball.zRotation(), 360 - 3.75f, 1e-2);
    ball.setOrientation(0, 0, 0);
    EXPECT_FALSE(ball.scrollWheel(0, 0, 0));
    EXPECT_TRUE(ball.scrollWheel(0, -2, 0));
    EXPECT_NEAR(ball.xRotation(), 15, 1e-2);
}

TEST(TrackBall, DragsTurnTheBallUnderThePointerAndNeverGiveANaN)
{
    TrackBall ball(50, 50, 50);
    ball.mouseDown(200, 200);
    EXPECT_FALSE(ball.mouseDragged(60, 50)) << "a press outside the ball starts no drag";
    ball.mouseDown(50, 50);
    EXPECT_FALSE(ball.mouseDragged(50, 50)) << "no movement, no turn";
    EXPECT_TRUE(ball.mouseDragged(85.355f, 50)); // 45° round the ball towards +x
    EXPECT_NEAR(ball.yRotation(), 45, 0.5);
    EXPECT_NEAR(ball.xRotation(), 0, 0.5);
    // Far outside the ball the pointer slides along its rim; every step stays finite.
    for (int i = 0; i < 200; ++i) {
        const float a = float(i) * 0.37f;
        ball.mouseDragged(50 + 400 * std::cos(a), 50 + 400 * std::sin(a));
        const TrackBallQuaternion& q = ball.rotation();
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) << i;
    }
    ball.mouseUp();
    EXPECT_FALSE(ball.mouseDragged(10, 10));
}

TEST(TrackBall, OneAngleIsReplacedAndAPressTakesTheFocusBackToTheBall)
{
    TrackBall ball(50, 50, 50);
    ball.setOrientation(10, 20, 30);
    ball.setAngleForIndex(-45, 1);
    EXPECT_NEAR(ball.xRotation(), 10, 1e-3);
    EXPECT_NEAR(ball.yRotation(), 315, 1e-3) << "brought into 0 … 360";
    EXPECT_NEAR(ball.zRotation(), 30, 1e-3);
    ball.setAngleForIndex(99, 3); // no such angle: nothing changes
    EXPECT_NEAR(ball.xRotation(), 10, 1e-3);
    EXPECT_NEAR(ball.zRotation(), 30, 1e-3);

    ball.setFocusedPortion(3);
    EXPECT_EQ(ball.focusedPortion(), 3);
    ball.setFocusedPortion(4); // only the ball and the three fields
    EXPECT_EQ(ball.focusedPortion(), 3);
    ball.mouseDown(200, 200); // outside: the focus stays
    EXPECT_EQ(ball.focusedPortion(), 3);
    ball.mouseDown(50, 50);
    EXPECT_EQ(ball.focusedPortion(), 0);
}

TEST(TrackBall, TabWalksTheAngleFieldsAndPassesOnAtEitherEnd)
{
    TrackBall ball;
    // From each focus, what tab and back-tab do: the new focus, or -1 where the key passes on.
    const struct {
        int from, afterTab, afterBackTab;
    } cases[] = { { 0, 1, -1 }, { 1, 2, 0 }, { 2, 3, 1 }, { 3, -1, 2 } };
    for (const auto& k : cases) {
        for (bool back : { false, true }) {
            ball.setFocusedPortion(k.from);
            const int expected = back ? k.afterBackTab : k.afterTab;
            EXPECT_EQ(ball.tabKey(back), expected >= 0) << k.from << (back ? " back-tab" : " tab");
            EXPECT_EQ(ball.focusedPortion(), expected >= 0 ? expected : k.from) << k.from;
        }
    }
}
