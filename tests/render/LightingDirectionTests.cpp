// The light of emboss, bevel and gloss comes from its azimuth: counter-clockwise from the
// right on the page, as the trackball shows it. The edges facing the light get the white
// highlight, the edges facing away the black shadow.
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lv::test;

struct LightCase {
    const char* name;
    int effect; // 0 emboss, 1 bevel, 3 gloss
    SInt32 azimuth;
    // The edge that must be lit brighter than its opposite: 'T'op or 'L'eft, and 'B'ottom
    // or 'R'ight for the opposite sense.
    char brighter, darker;
};

class LightingDirection : public RenderTest, public ::testing::WithParamInterface<LightCase> {
protected:
    // Mean grey of a band of the panel's inside next to one of its edges.
    static double band(const Image& img, const Rect& r, char edge)
    {
        const int depth = 6;
        int top = r.top + 1, bottom = r.bottom - 1, left = r.left + 1, right = r.right - 1;
        switch (edge) {
        case 'T': bottom = top + depth, left += depth, right -= depth; break;
        case 'B': top = bottom - depth, left += depth, right -= depth; break;
        case 'L': right = left + depth, top += depth, bottom -= depth; break;
        case 'R': left = right - depth, top += depth, bottom -= depth; break;
        }
        double sum = 0;
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                UInt32 p = img.pixels[std::size_t(y * img.width + x)];
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                ++count;
            }
        return sum / (3.0 * count);
    }
};

TEST_P(LightingDirection, TheEdgesFacingTheLightAreLit)
{
    const LightCase& c = GetParam();
    PageWorld page({ 0, 0, 100, 160 });
    StyleSpec s;
    s.fill = { 1, { 0x8000, 0x8000, 0x8000 }, {}, 0 };
    s.lighting[c.effect] = true;
    s.embossType = 0;
    s.lightAzimuth = c.azimuth;
    const Rect r { 20, 30, 80, 130 };
    panel(r, s);
    draw_all(page.world);
    const Image img = page.image();
    write_png(test_output_dir() + "/" + c.name + ".png", img.view());
    const double lit = band(img, r, c.brighter), unlit = band(img, r, c.darker);
    EXPECT_GT(lit, unlit + 20) << c.name << ": edge " << c.brighter << " " << lit << ", edge " << c.darker << " "
                               << unlit;
}

const LightCase kCases[] = {
    { "emboss_upper_left_top", 0, 135, 'T', 'B' },
    { "emboss_upper_left_left", 0, 135, 'L', 'R' },
    { "emboss_lower_right", 0, 315, 'B', 'T' },
    { "emboss_right", 0, 0, 'R', 'L' },
    { "emboss_top", 0, 90, 'T', 'B' },
    { "bevel_upper_left_top", 1, 135, 'T', 'B' },
    { "bevel_upper_left_left", 1, 135, 'L', 'R' },
    { "bevel_lower_right", 1, 315, 'R', 'L' },
    { "gloss_upper_left_top", 3, 135, 'T', 'B' },
    { "gloss_upper_left_left", 3, 135, 'L', 'R' },
    { "gloss_lower_right", 3, 315, 'B', 'T' },
};

INSTANTIATE_TEST_SUITE_P(Azimuths, LightingDirection, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

} // namespace
