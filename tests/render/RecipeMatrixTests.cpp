// The styled-object matrix rendered through DrawAllObjects and compared with reviewed
// golden images: every fill kind against every part mix, drop shadows, and a styled text,
// at 100 % and at the 300 dpi output scale. Each page is also written to the test output
// folder as a contact sheet to look at.
#include "render/composite/CompositeRecipes.h"
#include "render/DrawObject.h"
#include "render/RenderFixture.h"
#include "support/GoldenImages.h"

#include "model/ObjectAccess.h"

#include <gtest/gtest.h>

#include <set>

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
    EXPECT_TRUE(MatchesGolden("render/" + name + ".png", actual.view(), kGoldenTolerance));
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


// One cell of the recipe page: the parts drawn and the stroke mode that choose the recipe.
struct RecipeCell {
    const char* recipe;
    bool fill, pin, outline;
    bool fillIsStroke;
    UInt8 type;
    bool outlineIsStroke;
    bool fused;
};
constexpr RecipeCell kRecipeCells[] = {
    { "A", 1, 1, 1, 0, 0, 0, 0 }, { "B", 1, 1, 1, 1, 0, 0, 0 }, { "B2", 1, 1, 1, 1, 0, 0, 1 },
    { "C", 1, 1, 1, 0, 1, 0, 0 }, { "D", 1, 1, 1, 0, 1, 1, 0 }, { "E", 1, 1, 1, 0, 2, 0, 0 },
    { "G", 1, 1, 1, 0, 0, 0, 1 }, { "H", 1, 1, 0, 0, 0, 0, 0 }, { "J", 1, 1, 0, 1, 0, 0, 0 },
    { "J2", 1, 1, 0, 1, 0, 0, 1 }, { "K", 1, 1, 0, 0, 1, 0, 0 }, { "L", 1, 1, 0, 0, 2, 0, 0 },
    { "M", 1, 1, 0, 0, 0, 0, 1 }, { "N", 1, 0, 1, 0, 0, 0, 0 }, { "Q", 1, 0, 1, 1, 0, 0, 0 },
    { "R", 1, 0, 1, 0, 0, 1, 0 }, { "S", 1, 0, 0, 0, 0, 0, 0 }, { "U", 0, 1, 1, 0, 0, 0, 0 },
    { "V", 0, 1, 1, 1, 0, 0, 0 }, { "W", 0, 1, 1, 0, 1, 0, 0 }, { "X", 0, 1, 1, 0, 1, 1, 0 },
    { "Y", 0, 1, 1, 0, 2, 0, 0 }, { "Z", 0, 1, 0, 0, 0, 0, 0 }, { "Z2", 0, 1, 0, 1, 0, 0, 0 },
    { "Z3", 0, 1, 0, 0, 2, 0, 0 }, { "AA", 0, 0, 1, 0, 0, 0, 0 }, { "AB", 0, 0, 1, 0, 0, 1, 0 },
};

// The style of a recipe cell; the cell's index varies fill kind, fuzz, opacity and noise
// so that each of them meets several recipes.
StyleSpec recipe_style(const RecipeCell& c, int index)
{
    StyleSpec s;
    const FillKind& f = kFills[index % 5];
    if (c.fill)
        s.fill = { f.selector, kRed, kGold, SInt16(c.fillIsStroke ? 6 : 0) };
    if (c.outline)
        s.outline = { 1, kNavy, kNavy, 3 };
    if (c.pin)
        s.pin = { 1, kTeal, kTeal, 2 };
    s.fillType = f.type;
    s.fillDirection = f.direction;
    s.fillIsStroke = c.fillIsStroke;
    s.outlineIsStroke = c.outlineIsStroke;
    s.inlineStrokeType = c.type;
    if (c.fillIsStroke) {
        // A fill drawn as a stroke carries its pinstripe and outline outside it.
        s.outlineIsStroke = true;
        s.inlineStrokeType = 1;
    }
    switch (index % 4) {
    case 1: // soft outline and pinstripe
        s.fuzz[1] = 3;
        s.fuzz[2] = 2;
        s.fuzz[0] = 3;
        break;
    case 2: // see-through parts
        s.opacityStart[0] = s.opacityEnd[0] = 60;
        s.opacityStart[1] = s.opacityEnd[1] = 75;
        break;
    case 3: // grainy fill and an opacity ramp on the outline
        s.noise[0] = 40;
        s.opacityRamp[1] = 3;
        s.opacityStart[1] = 100;
        s.opacityEnd[1] = 10;
        break;
    }
    return s;
}

class RecipeMatrix : public RenderTest {
protected:
    // Panels in cells of 70 x 44, six across; the fused texts below them, two a row in
    // cells of 210 x 44. Only the cells of `which` are drawn (all when empty), packed.
    void draw_recipe_page(PageWorld& page, std::vector<ObjectRecHandle>& objects, SInt32 scale,
        const std::set<std::string>& which = {})
    {
        auto at = [&](SInt32 v) { return SInt16(v * scale / 100); };
        int panels = 0, texts = 0, index = 0;
        SInt32 panelRows = 0;
        for (const RecipeCell& c : kRecipeCells)
            if (!c.fused && (which.empty() || which.count(c.recipe)))
                ++panels;
        panelRows = (panels + 5) / 6;
        for (const RecipeCell& c : kRecipeCells) {
            if (!which.empty() && !which.count(c.recipe)) {
                ++index;
                continue;
            }
            ObjectRecHandle h;
            if (c.fused) {
                SInt16 left = at((texts % 2) * 210 + 8), top = at((panelRows + texts / 2) * 44 + 8);
                h = text_object({ top, left, SInt16(top + at(30)), SInt16(left + at(190)) });
                lv::text_data(h)->textFlags |= 0x8000;
                apply_style(h, recipe_style(c, index));
                ++texts;
            } else {
                SInt16 left = at((objects.size() - texts) % 6 * 70 + 8), top = at(SInt32(objects.size() - texts) / 6 * 44 + 8);
                h = panel({ top, left, SInt16(top + at(28)), SInt16(left + at(54)) }, recipe_style(c, index));
            }
            objects.push_back(h);
            ++index;
        }
        draw_all(page.world);
    }
    // The recipe named for each object drawn in the order of the cells.
    void expect_recipes(const std::vector<ObjectRecHandle>& objects, const std::set<std::string>& which = {})
    {
        std::size_t i = 0;
        for (const RecipeCell& c : kRecipeCells) {
            if (!which.empty() && !which.count(c.recipe))
                continue;
            ASSERT_LT(i, objects.size());
            CDrawObject* d = GetObjectDrawObject(objects[i++]);
            ASSERT_TRUE(d && d->lastRecipe) << c.recipe;
            EXPECT_STREQ(d->lastRecipe->name, c.recipe);
        }
    }
};

TEST_F(RecipeMatrix, EveryRecipeOfThePartMixesAndStrokeModes)
{
    PageWorld page({ 0, 0, SInt16(44 * 6), SInt16(70 * 6) });
    std::vector<ObjectRecHandle> objects;
    draw_recipe_page(page, objects, 100);
    expect_recipes(objects);
    std::set<std::string> seen;
    for (ObjectRecHandle h : objects)
        seen.insert(GetObjectDrawObject(h)->lastRecipe->name);
    EXPECT_EQ(seen.size(), 27u);
    compare_with_golden("recipes-100", page.image());
}

TEST_F(RecipeMatrix, EmbossBevelTextureAndGlossLighting)
{
    // Panels and a text lit by each effect alone, then by all four in their priorities.
    PageWorld page({ 0, 0, 44 * 2, 70 * 5 });
    for (int effect = 0; effect < 5; ++effect) {
        StyleSpec s;
        s.fill = { 1, kRed, kGold, 0 };
        s.outline = { 1, kNavy, kNavy, 2 };
        s.fillType = 2;
        s.fillDirection = 90;
        for (int i = 0; i < 4; ++i)
            s.lighting[i] = effect == 4 || i == effect;
        s.embossType = 0;
        SInt16 left = SInt16(effect * 70 + 8);
        panel({ 8, left, 36, SInt16(left + 54) }, s);
    }
    StyleSpec t;
    t.fill = { 1, kRed, kGold, 0 };
    t.fillType = 2;
    t.lighting[1] = true;
    t.lighting[3] = true;
    ObjectRecHandle text = text_object({ 50, 8, 82, 200 });
    apply_style(text, t);
    draw_all(page.world);
    compare_with_golden("lighting-100", page.image());
}

TEST_F(RecipeMatrix, BlockAndZoomShadows)
{
    // A drop, a block, a zoom and the two fading zooms: the silhouette swept or stepped
    // from the object to its offset copy; then a cast shadow.
    PageWorld page({ 0, 0, 110, 70 * 6 });
    const UInt16 types[] = { 1, 5, 6, 7, 8, 1 };
    for (int i = 0; i < 6; ++i) {
        StyleSpec s = matrix_style(kFills[0], kMixes[3], 0, 12);
        s.shadowFillType = types[i];
        // The last is a cast shadow, thrown by a light low at the right.
        s.castShadow = i == 5;
        s.castElevation = 40;
        s.castAzimuth = 20;
        SInt16 left = SInt16(i * 70 + 8);
        panel({ 8, left, 36, SInt16(left + 44) }, s);
    }
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().shadowsRendered, 6u);
    compare_with_golden("shadows-100", page.image());
}

TEST_F(RecipeMatrix, StrokeModeRecipesAtThe300DpiOutputScale)
{
    // The recipes whose strokes reach beyond the shape by widths and blurs that scale.
    const std::set<std::string> which { "B", "D", "Q", "V", "X", "AB" };
    lv::ScopedRenderScale scale(417, true);
    PageWorld page({ 0, 0, SInt16(44 * 417 / 100), SInt16(70 * 6 * 417 / 100) });
    std::vector<ObjectRecHandle> objects;
    draw_recipe_page(page, objects, 417, which);
    expect_recipes(objects, which);
    compare_with_golden("recipes-300dpi", page.image());
}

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
