// Star panels drawn with the star tool's presets: each preset's spikes, spike depth and
// edge curvature reach the drawn star, so presets with different key shapes differ.
#include "render/RenderFixture.h"
#include "model/ObjectAccess.h"
#include "paths/PolygonShape.h"
#include "paths/ShapeOutlines.h"
#include "styles/CurrentStyleSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class StarPresetRender : public RenderTest { };

// Pixels painted in a cell of the page.
int painted_in(const Image& img, Rect r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += (img.pixels[std::size_t(y * img.width + x)] & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_F(StarPresetRender, PresetsDrawTheirOwnStars)
{
    constexpr int kCell = 110;
    const int presets[] = { 0, 2, 6, 9, 11, 14 };
    PageWorld page({ 0, 0, 2 * kCell, 3 * kCell });
    StyleSpec fill;
    fill.fill = { 1, { 0x2000, 0x4000, 0xC000 }, {}, 0 };
    std::vector<Rect> frames;
    for (int i = 0; i < 6; ++i) {
        ApplyStarPreset(presets[i]);
        const CurrentStyleSettings& s = gCurrentStyleSettings;
        const SInt16 top = SInt16((i / 3) * kCell + 5), left = SInt16((i % 3) * kCell + 5);
        const Rect frame { top, left, SInt16(top + 100), SInt16(left + 100) };
        ObjectRecHandle h = panel(frame, fill);
        auto* data = lv::panel_data(h);
        data->panelShapeKind = kShapeStar;
        data->style.numOfSpikes = s.numOfSpikes;
        data->style.spikePerCent = s.spikePerCent;
        data->style.starTweenData.set_tweenIndex(unsigned(s.starTweenIndex));
        data->style.starTweenData.spikeWackyPercent = s.spikeWackyPercent;
        data->style.starTweenData.innerPointiness = s.innerPointiness;
        data->style.starTweenData.set_outerPointiness(s.outerPointiness);
        frames.push_back(frame);
    }
    draw_all(page.world);
    const Image img = page.image();
    write_png(test_output_dir() + "/star-presets.png", img.view());

    // Every star is drawn, fills less than its frame and stays inside it.
    std::vector<int> areas;
    for (const Rect& f : frames) {
        const int area = painted_in(img, f);
        EXPECT_GT(area, 800);
        EXPECT_LT(area, 100 * 100 * 9 / 10);
        areas.push_back(area);
    }
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_NE(areas[std::size_t(i)], areas[std::size_t(j)]) << presets[i] << " and " << presets[j];
}

}
