// The trackballs: projection onto the sphere, drag steps, and composed rotations.
#include "opengl/utility/Trackball.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Tests two trackballs: one that keeps its state between mouse calls, and an angle-axis one that
// hands rotations back to the caller. The first reads time through a clock function, replaced here
// by test_clock, so a test decides how many milliseconds lie between a drag and its release. It
// needs TrackballInit and then TrackballReshape before any drag. Rotations of the second are four
// floats: an angle in degrees, then the axis.
SInt32 g_now = 0;
SInt32 test_clock() { return g_now; }

class Trackballs : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::set_trackball_clock(test_clock);
        g_now = 1000;
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(Trackballs, ProjectionOntoTheHemisphere)
{
    float v[3];
    TrackballProject(50, 50, 100, 100, v);
    EXPECT_FLOAT_EQ(v[0], 0);
    EXPECT_FLOAT_EQ(v[1], 0);
    EXPECT_FLOAT_EQ(v[2], 1);
    // The right edge at middle height lies on the rim of the hemisphere, so x reaches 1 and the
    // depth falls to 0.
    TrackballProject(100, 50, 100, 100, v);
    EXPECT_NEAR(v[0], 1, 1e-6);
    EXPECT_NEAR(v[2], 0, 1e-6);
}

TEST_F(Trackballs, ADragTurnsAboutThePerpendicularAxis)
{
    TrackballInit(0);
    TrackballReshape(100, 100);
    // The second argument is 0 for a press and 1 for a release.
    TrackballMouse(0, 0, 50, 50);
    TrackballMotion(100, 50);
    const lv::TrackballState& s = lv::trackball_state();
    EXPECT_NEAR(s.axis[0], 0, 1e-6);
    EXPECT_NEAR(s.axis[1], 1, 1e-6);
    EXPECT_NEAR(s.axis[2], 0, 1e-6);
    // The drag goes from (0, 0, 1) to (1, 0, 0), whose cross product is the y axis. The angle is
    // 90 times the straight distance between the points, √2, so about 127.3 degrees and not the 90
    // of the arc.
    EXPECT_NEAR(s.angle, 90 * std::sqrt(2.0), 1e-3);
    // A release in the same millisecond keeps turning; a later one stops.
    TrackballMouse(0, 1, 100, 50);
    EXPECT_TRUE(s.idleInstalled);
    EXPECT_NE(s.angle, 0);
    TrackballMouse(0, 0, 100, 50);
    g_now += 40;
    TrackballMouse(0, 1, 100, 50);
    EXPECT_EQ(s.angle, 0);
    EXPECT_FALSE(s.idleInstalled);
    // Another button changes nothing.
    TrackballMouse(2, 0, 10, 10);
    EXPECT_FALSE(s.tracking);
}

TEST_F(Trackballs, CallsBeforeInitAreIgnored)
{
    TrackballReshape(10, 10);
    TrackballMotion(5, 5);
    TrackballMatrix();
    // The width stays 0 although a reshape to 10 was asked for, which shows the call had no
    // effect.
    EXPECT_EQ(lv::trackball_state().width, 0);
}

TEST_F(Trackballs, TheAccumulatedRotationStaysARotation)
{
    TrackballInit(0);
    TrackballReshape(200, 200);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, 199);
    float m[16];
    for (int i = 0; i < 500; ++i) {
        TrackballStartMotion(position(random), position(random), 0, g_now);
        TrackballMotion(position(random), position(random));
        // Each round adds a random drag to the accumulated rotation. Only the last matrix is
        // examined, after 500 rounds of rounding error have had a chance to stretch it.
        lv::advance_trackball_transform(m);
    }
    // Columns of unit length.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2]), 1, 1e-3);
}

TEST_F(Trackballs, AngleAxisDragsAndCompositions)
{
    StartAngleAxisTrackball(100, 50, 0, 0, 200, 100);
    // Filled with -1 so that an untouched array can be told from a written zero.
    float rotation[4] = { -1, -1, -1, -1 };
    RollAngleAxisTrackball(100, 50, rotation);
    EXPECT_EQ(rotation[0], -1) << "no movement writes nothing";
    // 50 pixels is half the shorter side of the 200 x 100 area, and comes out as a quarter turn
    // about y.
    RollAngleAxisTrackball(150, 50, rotation);
    EXPECT_NEAR(rotation[0], 90, 1e-3);
    EXPECT_NEAR(rotation[2], 1, 1e-6);

    // Opposite turns cancel to 0 degrees, where no axis is defined, yet a unit axis must still
    // come back. Two half turns must give 360 about y, not 0.
    const struct {
        float delta[4], rotation[4], expected[4];
    } cases[] = {
        { { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 1, 0, 0 } },
        { { 90, 0, 0, 1 }, { 90, 0, 0, 1 }, { 180, 0, 0, 1 } },
        { { 90, 1, 0, 0 }, { -90, 1, 0, 0 }, { 0, 1, 0, 0 } },
        { { 180, 0, 1, 0 }, { 180, 0, 1, 0 }, { 360, 0, 1, 0 } }, // a whole turn, about the same axis
    };
    for (const auto& c : cases) {
        // The second argument is both input and result, so the constant case is copied first.
        float r[4] = { c.rotation[0], c.rotation[1], c.rotation[2], c.rotation[3] };
        AddToAngleAxisRotation(c.delta, r);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r[i], c.expected[i], 2e-3) << i;
    }
}

TEST_F(Trackballs, ComposedQuaternionsStayUnit)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(-180, 180), component(-1, 1);
    float total[4] = { 0, 1, 0, 0 };
    for (int i = 0; i < 10000; ++i) {
        float axis[3] = { component(random), component(random), component(random) };
        const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // Dividing by a tiny length would give a poor axis, so such draws are skipped.
        if (length < 1e-3f)
            continue;
        const float delta[4] = { angle(random), axis[0] / length, axis[1] / length, axis[2] / length };
        AddToAngleAxisRotation(delta, total);
        ASSERT_TRUE(std::isfinite(total[0])) << i;
        const float axisLength = std::sqrt(total[1] * total[1] + total[2] * total[2] + total[3] * total[3]);
        ASSERT_NEAR(axisLength, 1, 1e-4) << "composition " << i;
        // The quaternion of the result is unit: cos² + sin²·|axis|².
        const double half = total[0] * M_PI / 360;
        // The half angle is in radians, hence the 360: a turn of 90 degrees gives π/4.
        ASSERT_NEAR(std::cos(half) * std::cos(half) + std::sin(half) * std::sin(half) * axisLength * axisLength, 1, 1e-4);
    }
}

}
