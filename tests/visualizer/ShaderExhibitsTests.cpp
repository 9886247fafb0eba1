// The shader demonstrations: their animated values and colour cycle frame by frame, and
// each one drawn in the visualizer's view in place of the package.
#include "visualizer/OpenGLView.h"
#include "visualizer/ShaderExhibits.h"
#include "visualizer/VisualizerCommands.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include "platform/gl/AGL.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

}

TEST(ShaderDemonstrations, GoochHoldsBlendsAndSwitchesItsColours)
{
    Gooch g;
    // Frames 1 to 250 hold entry 0 and send nothing.
    for (int frame = 1; frame <= 250; ++frame)
        ASSERT_FALSE(g.advanceColorCycle()) << frame;
    EXPECT_FLOAT_EQ(g.warm[0], 0.6f);
    EXPECT_FLOAT_EQ(g.cool[2], 0.6f);
    // Frame 265 is halfway between entries 0 and 1.
    for (int frame = 251; frame <= 265; ++frame)
        ASSERT_TRUE(g.advanceColorCycle()) << frame;
    EXPECT_NEAR(g.warm[0], 0.8f, 1e-5);
    EXPECT_NEAR(g.warm[1], 0.65f, 1e-5);
    EXPECT_NEAR(g.cool[0], 0.15f, 1e-5);
    EXPECT_EQ(g.cur_color, 0);
    // Frame 280 switches to entry 1 keeping the last blend (t = 29/30) and holds again.
    for (int frame = 266; frame <= 280; ++frame)
        ASSERT_TRUE(g.advanceColorCycle()) << frame;
    EXPECT_EQ(g.cur_color, 1);
    EXPECT_EQ(g.color_cycle_pause, 250);
    EXPECT_NEAR(g.warm[1], 0.6f + 0.1f * 29 / 30, 1e-5);
    EXPECT_FALSE(g.advanceColorCycle());
    // After entry 2 comes entry 0.
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int frame = 0; frame < 280; ++frame)
            g.advanceColorCycle();
    EXPECT_EQ(g.cur_color, 0);
}

TEST(ShaderDemonstrations, AnimatedValuesStayInsideTheirRanges)
{
    Cloud2 cloud;
    float last = cloud.scale.current[0];
    bool reachedTop = false, turnedDown = false;
    for (int frame = 0; frame < 6000; ++frame) {
        AnimateParameter(&cloud.scale);
        const float s = cloud.scale.current[0];
        ASSERT_GE(s, 0.3f);
        ASSERT_LE(s, 0.9f);
        if (!reachedTop && s < 0.9f) {
            ASSERT_NEAR(s - last, 0.0002f, 1e-5) << "rises by 0.0002 a frame until the top";
        }
        reachedTop = reachedTop || s == 0.9f;
        turnedDown = turnedDown || (reachedTop && s < 0.9f);
        last = s;
    }
    EXPECT_TRUE(reachedTop && turnedDown);
    // The wood shader's graininess starts at its top: the first frame clamps and reverses it.
    WoodShader wood;
    AnimateParameter(&wood.graininess);
    EXPECT_FLOAT_EQ(wood.graininess.current[0], 0.3f);
    EXPECT_FLOAT_EQ(wood.graininess.delta[0], -0.001f);
    AnimateParameter(&wood.graininess);
    EXPECT_NEAR(wood.graininess.current[0], 0.299f, 1e-6);
    // Components without a range never move.
    Eroded eroded;
    for (int frame = 0; frame < 100; ++frame)
        AnimateParameter(&eroded.offset);
    EXPECT_EQ(eroded.offset.current[0], 0.0f);
    EXPECT_EQ(eroded.offset.current[2], 0.0f);
    EXPECT_GE(eroded.offset.current[1], -0.45f);
    EXPECT_LE(eroded.offset.current[1], 0.25f);
}

TEST(ShaderDemonstrations, NamesAndResourcesFollowTheirClasses)
{
    ASSERT_EQ(ShaderDemonstrationCount(), 16);
    for (int i = 0; i < ShaderDemonstrationCount(); ++i) {
        std::unique_ptr<ShaderDemonstration> d = MakeShaderDemonstration(i);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->name(), ShaderDemonstrationName(i));
        EXPECT_EQ(d->descriptionFilename("/r"), std::string("/r/") + d->className() + ".rtf");
    }
    EXPECT_EQ(MakeShaderDemonstration(16), nullptr);
    EXPECT_EQ(MakeShaderDemonstration(-1), nullptr);
    WoodShader wood;
    EXPECT_STREQ(wood.name(), "Wood Shader");
    EXPECT_STREQ(wood.className(), "WoodShader");
    EXPECT_EQ(EarthOrbit().modelIndex, 4);
    // Every demonstration has an item of its own in the Commands menu.
    int count = 0, listed = 0;
    const VisualizerCommandItem* items = VisualizerCommandItems(&count);
    for (int i = 0; i < count; ++i)
        if (items[i].command == VisualizerCommand::shaderDemonstration) {
            EXPECT_STREQ(items[i].title, ShaderDemonstrationName(items[i].demonstration));
            ++listed;
        }
    EXPECT_EQ(listed, 16);
}

class ShaderDemonstrationFrames : public lv::test::DocumentTest { };

TEST_F(ShaderDemonstrationFrames, EachDrawsItsObjectWithItsProgramInTheView)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.floorReflection = false;
    view.mainExhibit()->modelVisible = false;
    ASSERT_TRUE(view.renderFrame(200, 150));
    const std::vector<std::uint32_t> empty = view.frameWords();
    std::vector<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < ShaderDemonstrationCount(); ++i) {
        view.setDemonstration(i);
        ASSERT_EQ(view.demonstration(), i);
        ASSERT_TRUE(view.renderFrame(200, 150));
        EXPECT_NE(view.demonstrationExhibit()->program_object, 0u) << ShaderDemonstrationName(i);
        EXPECT_GT(differing(empty, view.frameWords()), 1000) << ShaderDemonstrationName(i) << " drew nothing";
        frames.push_back(view.frameWords());
    }
    // Demonstrations of the same object differ by their programs.
    EXPECT_GT(differing(frames[1], frames[6]), 1000) << "clouds and fire look alike";
    EXPECT_GT(differing(frames[10], frames[11]), 1000) << "the two woods look alike";
    // The environment map follows the model colour on the next frame.
    view.setDemonstration(4);
    gVisualizerModelColor = { 65535, 0, 0 };
    ASSERT_TRUE(view.renderFrame(200, 150));
    const std::vector<std::uint32_t> red = view.frameWords();
    gVisualizerModelColor = { 0, 0, 65535 };
    ASSERT_TRUE(view.renderFrame(200, 150));
    EXPECT_GT(differing(red, view.frameWords()), 1000);
    // Back to the package.
    view.setDemonstration(-1);
    EXPECT_EQ(view.demonstrationExhibit(), nullptr);
    ASSERT_TRUE(view.renderFrame(200, 150));
    EXPECT_EQ(differing(empty, view.frameWords()), 0);
    view.releaseGL();
}
