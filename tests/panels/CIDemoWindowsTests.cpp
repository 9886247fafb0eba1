// The image-filter demonstrations: the Core Image window's scene answers its gamma slider,
// and the bevel view picks, drags and re-strokes its points as the Part's rules say.
#include "panels/coreimage/CIDemoWindows.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct CIDemoWindowsTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

// A white image of the view's size, as a light for the material.
CIImageRef white_light()
{
    std::vector<std::uint8_t> px(32 * 32 * 4, 255);
    return CIImage::imageWithRGBA8(px.data(), 32, 32, 32 * 4, false);
}

std::vector<std::uint32_t> scene(int w, int h)
{
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h), 0);
    lv::DrawCICarbonScene(words.data(), w, h, std::size_t(w) * 4);
    return words;
}

}

TEST_F(CIDemoWindowsTest, TheGammaSliderChangesTheTextureAtOnce)
{
    constexpr int kW = 400, kH = 420;
    EXPECT_EQ(lv::ci_carbon_gamma_power(), lv::kCICarbonGammaInitial);
    const std::vector<std::uint32_t> before = scene(kW, kH);
    for (std::uint32_t w : { before[0], before[std::size_t(kH - 1) * kW + kW - 1] })
        EXPECT_EQ(w >> 24, 0xFFu) << "the scene is opaque";
    // A corner of the texture, away from the title and the ribbon.
    const std::size_t corner = std::size_t(8) * kW + 8;

    lv::set_ci_carbon_gamma_power(250);
    const std::vector<std::uint32_t> after = scene(kW, kH);
    const auto luma = [](std::uint32_t w) { return ((w >> 16) & 0xFF) + ((w >> 8) & 0xFF) + (w & 0xFF); };
    EXPECT_LT(luma(after[corner]), luma(before[corner])) << "a higher power darkens the texture";
    lv::set_ci_carbon_gamma_power(lv::kCICarbonGammaInitial);
    EXPECT_EQ(scene(kW, kH), before) << "the cached title and texture draw the same scene again";
}

TEST_F(CIDemoWindowsTest, TheBevelViewPicksTheNearestPointWithinReach)
{
    lv::CIBevelView view(600, 440, white_light());
    struct Case {
        double x, y;
        unsigned chosen;
    };
    // The points: (300, 340), (150, 100), (450, 100), (345, 268).
    const Case cases[] = {
        { 160, 110, 1 },  // beside the second
        { 440, 90, 2 },   // beside the third
        { 20, 420, 2 },   // out of reach of all: the choice before stays
        { 340, 300, 3 },  // nearer the fourth than the first
    };
    for (const Case& c : cases) {
        view.mouseDown(c.x, c.y);
        EXPECT_EQ(view.currentPoint(), c.chosen) << c.x << "," << c.y;
        EXPECT_EQ(view.points()[c.chosen].x, c.x) << "the press drags the chosen point";
    }
    lv::CIBevelView fresh(600, 440, white_light());
    fresh.mouseDown(10, 10);
    EXPECT_EQ(fresh.currentPoint(), 0u) << "with none in reach the first point is dragged";
}

TEST_F(CIDemoWindowsTest, TheRibbonIsStrokedAgainOnlyAfterAPointMoved)
{
    lv::CIBevelView view(300, 240, white_light());
    view.updateImage();
    ASSERT_TRUE(view.hasLineImage());
    ASSERT_TRUE(view.image());
    const auto before = CIContext::renderRGBA8(view.image(), { 0, 0, 300, 240 });
    view.mouseDragged(40, 200);
    EXPECT_FALSE(view.hasLineImage()) << "the drag drops the line";
    view.changeTwirlAngle(1.0 / 30);
    EXPECT_TRUE(view.hasLineImage()) << "the next tick strokes it again";
    EXPECT_NEAR(view.twirlAngle(), std::sin(5.0 / 30) * -0.2, 1e-12);
    EXPECT_NE(CIContext::renderRGBA8(view.image(), { 0, 0, 300, 240 }), before);
    lv::CIBevelView dark(300, 240, nullptr);
    dark.updateImage();
    EXPECT_FALSE(dark.image()) << "without its light the view has no picture";
}

TEST_F(CIDemoWindowsTest, WindowsOpenOnceAndTheBevelTimerEndsWithItsWindow)
{
    CreateCICarbonWindow();
    WindowRef carbon = lv::ci_carbon_window();
    ASSERT_TRUE(carbon);
    CreateCICarbonWindow();
    EXPECT_EQ(lv::ci_carbon_window(), carbon);
    OpenBevelViewWindow();
    ASSERT_TRUE(lv::bevel_view_window());
    ASSERT_TRUE(lv::bevel_view());
    lv::close_bevel_view_window();
    EXPECT_FALSE(lv::bevel_view());
    lv::close_ci_carbon_window();
    EXPECT_FALSE(lv::ci_carbon_window());
}
