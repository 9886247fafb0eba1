// The styled-object matrix rendered through DrawAllObjects and compared with reviewed
// golden images: every fill kind against every part mix, drop shadows, and a styled text,
// at 100 % and at the 300 dpi output scale. Each page is also written to the test output
// folder as a contact sheet to look at.
#include "render/DrawObject.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kTeal { 0x0000, 0x9000, 0x9000 };
constexpr RGBColor kGrey { 0x5000, 0x5000, 0x5800 };

// Channel tolerance of the golden comparisons: antialiased edges may move by a level or
// two between compilers; anything a person would see is far above it.
constexpr int kGoldenTolerance = 6;

void compare_with_golden(const std::string& name, const Image& actual)
{
    write_png(test_output_dir() + "/" + name + ".png", actual.view());
    std::string golden = fixture_path("render/" + name + ".png");
    if (std::getenv("LV_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(write_png(golden, actual.view()));
    }
    Image expected;
    ASSERT_TRUE(read_png(golden, expected)) << "no golden image " << golden;
    EXPECT_TRUE(ImagesMatch(name, actual.view(), expected.view(), kGoldenTolerance));
}

struct FillKind {
    SInt16 selector;
    UInt16 type;
    SInt32 direction;
};
// Solid pattern, a grey-ramp pattern, linear, radial and mirrored blends.
constexpr FillKind kFills[] = { { 1, 1, 0 }, { 2 + 40, 1, 0 }, { 1, 2, 90 }, { 1, 3, 0 }, { 1, 4, 180 } };

struct PartMix {
    bool fill, outline, pin;
};
constexpr PartMix kMixes[] = {
    { true, false, false }, { false, true, false }, { false, false, true },
    { true, true, false }, { true, false, true }, { true, true, true },
};

StyleSpec matrix_style(const FillKind& f, const PartMix& m, SInt16 shadowFuzz, float shadowDistance)
{
    StyleSpec s;
    if (m.fill)
        s.fill = { f.selector, kRed, kGold, 0 };
    if (m.outline)
        s.outline = { 1, kNavy, kNavy, 3 };
    if (m.pin)
        s.pin = { 1, kTeal, kTeal, 2 };
    s.fillType = f.type;
    s.fillDirection = f.direction;
    if (shadowDistance > 0)
        s.shadow = { 1, kGrey, kGrey, 0 };
    s.shadowDistance = shadowDistance;
    s.shadowFuzz = shadowFuzz;
    return s;
}

class RecipeMatrix : public RenderTest { };

TEST_F(RecipeMatrix, EveryFillKindAndPartMixAt100Percent)
{
    // Cells of 70 x 44: fill kinds across, part mixes down, a last row of shadows.
    PageWorld page({ 0, 0, SInt16(44 * 8), SInt16(70 * 5) });
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 6; ++row) {
            SInt16 left = SInt16(col * 70 + 10), top = SInt16(row * 44 + 8);
            panel({ top, left, SInt16(top + 28), SInt16(left + 50) }, matrix_style(kFills[col], kMixes[row], 0, 0));
        }
    // Drop shadows: sharp, soft and far, on a fill with an outline.
    const SInt16 fuzz[] = { 0, 2, 4, 6, 3 };
    const float distance[] = { 4, 4, 5, 6, 8 };
    for (int col = 0; col < 5; ++col) {
        SInt16 left = SInt16(col * 70 + 10), top = SInt16(6 * 44 + 8);
        panel({ top, left, SInt16(top + 28), SInt16(left + 50) },
            matrix_style(kFills[col], kMixes[3], fuzz[col], distance[col]));
    }
    // A styled text: solid fill, outline and a soft shadow.
    ObjectRecHandle text = make(kTextObject, { SInt16(7 * 44 + 2), 10, SInt16(7 * 44 + 42), 200 }, false);
    (*text)->set_overSampleRate(4);
    StyleSpec t = matrix_style(kFills[2], kMixes[5], 2, 3);
    apply_style(text, t);
    draw_all(page.world);
    compare_with_golden("matrix-100", page.image());
    EXPECT_EQ(lv::render_counters().objectsRendered, 5u * 7u + 1u);
}

TEST_F(RecipeMatrix, TheSameStylesAtThe300DpiOutputScale)
{
    // 300 dpi: geometry and every width, offset and blur at 300 / 72 of their size.
    lv::ScopedRenderScale scale(417, true);
    auto at = [](SInt32 v) { return SInt16(v * 417 / 100); };
    PageWorld page({ 0, 0, at(44 * 2), at(70 * 5) });
    for (int col = 0; col < 5; ++col) {
        SInt16 left = at(col * 70 + 10), top = at(8);
        panel({ top, left, SInt16(top + at(28)), SInt16(left + at(50)) }, matrix_style(kFills[col], kMixes[5], 0, 0));
        SInt16 top2 = at(44 + 8);
        panel({ top2, left, SInt16(top2 + at(28)), SInt16(left + at(50)) },
            matrix_style(kFills[col], kMixes[3], SInt16(col), 5));
    }
    draw_all(page.world);
    compare_with_golden("matrix-300dpi", page.image());
    EXPECT_EQ(gCurrentStyleSettings.lineWidthPercent, 100) << "rendering leaves the style scale as it was";
}

} // namespace
