#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kGrey { 0x6000, 0x6000, 0x6000 };

class StyledRendering : public RenderTest { };

TEST_F(StyledRendering, APanelWithFillOutlineAndShadowIsDrawn)
{
    PageWorld page({ 0, 0, 120, 200 });
    StyleSpec spec;
    spec.fill = { 1, kRed, kGold, 0 };
    spec.outline = { 1, kNavy, kNavy, 4 };
    spec.pin = { 1, kGold, kGold, 2 };
    spec.shadow = { 1, kGrey, kGrey, 0 };
    spec.shadowDistance = 8;
    spec.shadowFuzz = 3;
    spec.fillType = 2;
    spec.fillDirection = 90;
    panel({ 20, 30, 80, 150 }, spec);
    draw_all(page.world);
    Image img = page.image();
    write_png(test_output_dir() + "/panel.png", img.view());
    EXPECT_EQ(lv::render_counters().objectsRendered, 1u);
}

}
