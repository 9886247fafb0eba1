// A panel filled with a texture of the installed image library shows that texture's
// pixels, repeated over it, and a background library picture stretched over it.
#include "render/LibraryPictures.h"
#include "render/RenderFixture.h"

#include "model/ObjectAccess.h"

#include "support/InstalledLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using namespace lv::test;

// The colours that fill the rectangle of the image, and how many of its pixels are
// nearly white.
struct Sample {
    std::set<UInt32> colours;
    int white = 0;
};

Sample sample(const Image& img, const Rect& r)
{
    Sample s;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const UInt32 c = img.pixels[std::size_t(y * img.width + x)] & 0xFFFFFF;
            s.colours.insert(c);
            if ((c >> 16 & 0xFF) > 0xF0 && (c >> 8 & 0xFF) > 0xF0 && (c & 0xFF) > 0xF0)
                ++s.white;
        }
    return s;
}

// The colours of the picture drawn at its own size.
std::set<UInt32> picture_colours(PicHandle picture)
{
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    PageWorld world(frame);
    DrawPicture(picture, &frame);
    const Image img = world.image();
    std::set<UInt32> colours;
    for (UInt32 p : img.pixels)
        colours.insert(p & 0xFFFFFF);
    return colours;
}

}

class InstalledTextureFill : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_libraries.emplace();
        ASSERT_TRUE(m_libraries->open());
    }
    void TearDown() override
    {
        m_libraries.reset();
        RenderTest::TearDown();
    }
    // A panel whose fill is part setting `setting`, as the fill-type popup leaves it:
    // an image fill of kind tileKind whose image is 258 - setting.
    Image render_fill(SInt16 setting, SInt16 tileKind, const std::string& name)
    {
        PageWorld page({ 0, 0, 200, 320 });
        StyleSpec s;
        s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        ObjectRecHandle h = panel({ 20, 20, 180, 300 }, s);
        StyleRecord& style = lv::styled_prefix(h)->style;
        style.mainFill = setting;
        style.mainFillTextureType.set_fillKind(2);
        style.mainFillTextureType.set_tileKind(UInt16(tileKind));
        style.mainFillImage = 258 - setting;
        MarkObjectChanged(h, true);
        draw_all(page.world);
        Image img = page.image();
        write_png(test_output_dir() + "/" + name + ".png", img.view());
        return img;
    }
    std::optional<InstalledImageLibraries> m_libraries;
};

// Settings 260 (canvas), 270 (slate) and 281 (the shadow texture): the panel shows the texture's own colours, many of
// them, never the plain red the part's colour would give or white.
TEST_F(InstalledTextureFill, ATextureSettingFillsThePanelWithThatTexture)
{
    const Rect inside { 40, 40, 160, 280 };
    for (SInt16 setting : { SInt16(260), SInt16(270), SInt16(281) }) {
        SCOPED_TRACE(setting);
        SInt16 kind = 0;
        PicHandle picture = GetLibraryPicture(setting - 259, false, false, &kind, nullptr, nullptr);
        ASSERT_NE(picture, nullptr);
        const std::set<UInt32> own = picture_colours(picture);
        ReleaseLibraryPicture(picture);
        const Image img = render_fill(setting, kind, "texture-fill-" + std::to_string(setting));
        const Sample s = sample(img, inside);
        EXPECT_GT(s.colours.size(), 20u) << "a texture, not a flat fill";
        EXPECT_EQ(s.white, 0);
        EXPECT_EQ(s.colours.count(0xE02020), 0u) << "the part's plain colour";
        int shared = 0;
        for (UInt32 c : s.colours)
            shared += own.count(c) ? 1 : 0;
        EXPECT_GT(shared * 10, int(s.colours.size()) * 9) << "the panel's colours are the texture's";
    }
}

// Setting 287 names the background library's second picture (a sunset), stretched over
// the panel: dark at its top, bright at its bottom.
TEST_F(InstalledTextureFill, ALibraryPictureSettingStretchesThatPictureOverThePanel)
{
    const Image img = render_fill(287, 2, "library-picture-fill-287");
    auto level = [&](int x, int y) {
        const UInt32 c = img.pixels[std::size_t(y * img.width + x)];
        return int((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
    };
    EXPECT_LT(level(40, 26), 90) << "the evening sky at the top";
    EXPECT_GT(level(40, 174), 150) << "the glow at the bottom";
    EXPECT_EQ(sample(img, { 30, 30, 170, 290 }).white, 0);
}
