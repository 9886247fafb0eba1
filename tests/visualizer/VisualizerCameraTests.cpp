// How a drag in the view and the arrow keys move the visualizer's camera: across turns it
// about the upright axis, up and down tips it about x, and a model turned round and round
// by sideways drags never tips over.
#include "visualizer/ZQVisualizer.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct VisualizerCamera : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

enum : UInt32 { kLeft = 123, kRight = 124, kDown = 125, kUp = 126 };

}

TEST_F(VisualizerCamera, DragsAndArrowKeysMoveOnlyTheirOwnAngle)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> drags; // each a drag from the first point by the second
        std::vector<UInt32> keys;
        float pitch, angle; // expected, from pitch 15 and angle −30
    } cases[] = {
        // Four long sideways drags turn the model more than twice round: it stays upright.
        { "four drags across", { { 200, 0 }, { 200, 0 }, { 200, 0 }, { 200, 0 } }, {}, 15, 50 },
        { "a drag back", { { -100, 0 } }, {}, 15, -130 },
        { "a drag down tips the top towards the viewer", { { 0, 30 } }, {}, 45, -30 },
        { "a slanting drag moves both", { { 40, -20 } }, {}, -5, 10 },
        { "a drag down past a half turn comes round", { { 0, 180 } }, {}, -165, -30 },
        // 48 presses are a half turn.
        { "right 48 times", {}, std::vector<UInt32>(48, kRight), 15, 150 },
        { "left 8 times", {}, std::vector<UInt32>(8, kLeft), 15, -60 },
        { "up 4 times", {}, std::vector<UInt32>(4, kUp), 0, -30 },
        { "down twice", {}, std::vector<UInt32>(2, kDown), 22.5f, -30 },
    };
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->controls().pitch = 15;
        v->controls().angle = -30;
        for (const auto& [dx, dy] : c.drags) {
            // The drag moves in steps, as the pointer reports it.
            v->beginTurn(300, 200);
            for (int step = 1; step <= 10; ++step)
                v->turnTo(300 + dx * step / 10, 200 + dy * step / 10);
            v->endTurn();
        }
        for (UInt32 key : c.keys)
            ASSERT_TRUE(v->turnByKey(key, false));
        EXPECT_NEAR(v->controls().pitch, c.pitch, 0.01);
        EXPECT_NEAR(v->controls().angle, c.angle, 0.01);
    }
}
