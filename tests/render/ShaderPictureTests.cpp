// Shader fills lit by their shading picture: the part embossed from its mask, each pixel
// taking the picture's colour where its surface faces; the picture turned and hue-shifted
// as the style says.
#include "model/ObjectAccess.h"
#include "platform/coreimage/CoreImage.h"
#include "render/RenderFixture.h"
#include "render/composite/ShaderLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace lv::test;

TEST(ShaderSlotGeometry, RadiusAndScaleFollowTheBaseLength)
{
    struct Case {
        SInt32 height, scale, width, boundsW, boundsH;
        float radius, materialScale;
    } cases[] = {
        { 300, 100, 5, 0, 0, 10.f, 15.f * 100 / 450 },   // a stroke: base = width × 3
        { 450, 450, 0, 120, 80, 80.f, 80.f },             // a fill: the smaller side
        { 225, 90, 0, 64, 64, 32.f, 12.8f },              // a square uses its side
        { 0, 0, 0, 120, 80, 0.f, 0.f },                   // a setting of 0: flat
        { 10, 20, 0, 0, 0, 0.1f, 0.1f },                  // no base but a setting: 0.1
    };
    for (const Case& c : cases) {
        const ShaderSlotGeometry g = ShaderSlotGeometryFor(c.height, c.scale, c.width, c.boundsW, c.boundsH);
        EXPECT_NEAR(g.heightRadius, c.radius, 1e-4) << c.height << " " << c.width;
        EXPECT_NEAR(g.materialScale, c.materialScale, 1e-4) << c.scale << " " << c.width;
    }
}

class ShaderPictures : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_dir = testing::TempDir() + "/shader-pictures-" + std::to_string(getpid());
        std::filesystem::create_directories(m_dir);
        // A 30×30 shading picture: green in the middle, red on the left, blue on the right.
        std::vector<std::uint8_t> px(30 * 30 * 4);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                std::uint8_t* p = &px[std::size_t(y * 30 + x) * 4];
                const bool middle = x >= 10 && x < 20 && y >= 10 && y < 20;
                p[0] = x < 10 ? 230 : 20;
                p[1] = middle ? 210 : 20;
                p[2] = x >= 20 ? 230 : 20;
                p[3] = 255;
            }
        ASSERT_TRUE(CIContext::writeTIFF(CIImage::imageWithRGBA8(px.data(), 30, 30, 120, false), { 0, 0, 30, 30 },
            m_dir + "/ball.tiff"));
        g_picture = m_dir + "/ball.tiff";
        m_previous = lv::shader_picture_path.install([](SInt32, SInt32) { return g_picture; });
    }
    void TearDown() override
    {
        lv::shader_picture_path.install(m_previous);
        std::filesystem::remove_all(m_dir);
        RenderTest::TearDown();
    }
    static UInt32 pixel(const Image& img, int x, int y) { return img.pixels[std::size_t(y * img.width + x)] & 0xFFFFFF; }
    static inline std::string g_picture;
    std::string m_dir;
    lv::UpwardCall<std::string(SInt32, SInt32)>::Routine m_previous = nullptr;
};

TEST_F(ShaderPictures, AFillShaderEmbossesThePartWithThePicture)
{
    struct Case {
        const char* name;
        SInt32 rotation, hue;
        // The channel (0 red, 1 green, 2 blue) that leads (or, with `lowest`, is weakest)
        // just inside the left and right edges and in the flat middle.
        int left, right, middle;
        bool lowest = false;
    } cases[] = {
        { "plain", 0, 0, 0, 2, 1 },
        { "turned", 180, 0, 2, 0, 1 },   // turned half round: the sides swap
        { "hue", 0, 100, 0, 2, 1, true }, // a half turn of hue: each colour to its opposite
    };
    for (const Case& c : cases) {
        PageWorld page({ 0, 0, 100, 160 });
        StyleSpec s;
        s.fill = { 1, { 0x8000, 0x8000, 0x8000 }, {}, 0 };
        ObjectRecHandle h = panel({ 10, 20, 90, 140 }, s);
        ShaderFillInfo& shader = lv::styled_prefix(h)->style.shaderFillInfo;
        shader.set_fillShader_OnOff(true);
        shader.set_fillShaderRotation(UInt16(c.rotation));
        shader.set_fillShaderHeight(120);
        shader.fillShaderScale = 200;
        lv::styled_prefix(h)->style.mainFillTileInfo.set_shaderHueAngle(UInt16(c.hue));
        MarkObjectChanged(h, true);
        draw_all(page.world);
        const Image img = page.image();
        write_png(test_output_dir() + "/shader-picture-" + c.name + ".png", img.view());
        auto leading = [&](int x, int y) {
            const UInt32 p = pixel(img, x, y);
            const int v[3] = { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) };
            return int((c.lowest ? std::min_element(v, v + 3) : std::max_element(v, v + 3)) - v);
        };
        EXPECT_EQ(leading(23, 50), c.left) << c.name << std::hex << " " << pixel(img, 23, 50);
        EXPECT_EQ(leading(126, 50), c.right) << c.name << std::hex << " " << pixel(img, 126, 50);
        EXPECT_EQ(leading(80, 50), c.middle) << c.name << std::hex << " " << pixel(img, 80, 50);
        dispose_current_list();
    }
}

} // namespace
