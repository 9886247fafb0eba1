// The colour layers of the fills: series colours by letter, image fills stretched and
// tiled, patterns magnified with the output scale.
#include "model/ObjectAccess.h"
#include "model/ObjectOutlines.h"
#include "render/RenderFixture.h"
#include "render/DrawObject.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "paths/PathNodeList.h"
#include "platform/core/FixMath.h"
#include "render/composite/ShaderLayers.h"
#include "render/composite/StyledLayers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace lv::test;

constexpr RGBColor kBlue { 0x1000, 0x3000, 0xE000 };
constexpr RGBColor kGreen { 0x1000, 0xC000, 0x2000 };

UInt32 pixel(const Image& img, int x, int y) { return img.pixels[std::size_t(y * img.width + x)] & 0xFFFFFF; }

bool near(UInt32 p, const RGBColor& c, int tolerance = 12)
{
    const int d[3] = { int((p >> 16) & 0xFF) - (c.red >> 8), int((p >> 8) & 0xFF) - (c.green >> 8),
        int(p & 0xFF) - (c.blue >> 8) };
    return std::abs(d[0]) <= tolerance && std::abs(d[1]) <= tolerance && std::abs(d[2]) <= tolerance;
}

TEST(FillSeries, ItemsFollowStartOffsetAndRepeat)
{
    struct Case {
        SInt32 glyph, count, start, offset;
        bool repeat;
        SInt32 item;
    } cases[] = {
        { 4, 3, 5, 0, false, 2 }, // before the start: the last item
        { 8, 3, 5, 0, false, 2 }, // past the items: the last item
        { 8, 3, 5, 0, true, 0 },  // repeating: round again
        { 6, 3, 5, 0, false, 1 },
        { 6, 3, 5, 14, false, 0 }, // the offset wraps at 15 items
        { 2, 3, 5, 0, true, 0 },   // repeating before the start counts back
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillSeriesItemIndex(c.glyph, c.count, c.start, c.offset, c.repeat), c.item) << c.glyph;
}

class FillLayers : public RenderTest {
protected:
    // A picture of `r`'s size: its left half blue, its right half green.
    PicHandle two_colour_picture(Rect r)
    {
        OpenCPicParams params { r, 72 << 16, 72 << 16, -2, 0, 0 };
        PicHandle pic = OpenCPicture(&params);
        Rect left = r, right = r;
        left.right = right.left = SInt16((r.left + r.right) / 2);
        RGBForeColor(&kBlue);
        PaintRect(&left);
        RGBForeColor(&kGreen);
        PaintRect(&right);
        ForeColor(blackColor);
        ClosePicture();
        return pic;
    }
    // A panel whose main fill shows `pic`; tiled across `columns` copies when above 1.
    ObjectRecHandle image_panel(Rect r, PicHandle pic, SInt32 columns)
    {
        StyleSpec s;
        s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        ObjectRecHandle h = panel(r, s);
        StyleRecord& style = lv::styled_prefix(h)->style;
        style.mainFillTextureType.set_fillKind(2);
        style.mainFillTextureType.set_tileKind(2);
        style.mainFillImage = SInt32(Handle(pic).ref());
        if (columns > 1) {
            style.mainFillTileInfo.tileScale = 100;
            style.mainFillTileInfo.numHorTiles = columns;
            style.mainFillTileInfo.numVertTiles = 1;
            style.mainFillTileInfo.set_tilingMethod(2);
        }
        MarkObjectChanged(h, true);
        return h;
    }
};

TEST_F(FillLayers, AnImageFillIsStretchedOverTheObjectOrTiledByItsSettings)
{
    struct Case {
        SInt32 columns;
        // Sample points across the middle row: expected colours, blue or green.
        std::vector<std::pair<int, bool>> blueAt;
    } cases[] = {
        { 1, { { 40, true }, { 70, true }, { 110, false }, { 150, false } } },
        { 2, { { 40, true }, { 70, false }, { 110, true }, { 150, false } } },
    };
    for (const Case& c : cases) {
        PageWorld page({ 0, 0, 80, 200 });
        PicHandle pic = two_colour_picture({ 0, 0, 20, 40 });
        image_panel({ 20, 20, 60, 180 }, pic, c.columns);
        draw_all(page.world);
        const Image img = page.image();
        write_png(test_output_dir() + "/image-fill-" + std::to_string(c.columns) + ".png", img.view());
        for (auto [x, blue] : c.blueAt)
            EXPECT_TRUE(near(pixel(img, x, 40), blue ? kBlue : kGreen))
                << c.columns << " column(s), x " << x << ": " << std::hex << pixel(img, x, 40);
        dispose_current_list();
        KillPicture(pic);
    }
}

TEST_F(FillLayers, EachGlyphOfATextTakesItsFillSeriesColour)
{
    PageWorld page({ 0, 0, 60, 220 });
    StyleSpec s;
    s.fill = { 1, { 0, 0, 0 }, {}, 0 };
    ObjectRecHandle h = text_object({ 10, 8, 50, 210 });
    apply_style(h, s);
    StyleRecord& style = lv::styled_prefix(h)->style;
    style.set_useFillSeriesSpec(1);
    style.fillSeriesType = 1;
    MarkObjectChanged(h, true);
    draw_all(page.world);
    CDrawObject* d = GetObjectDrawObject(h);
    ASSERT_TRUE(d);
    // Three glyphs as the text outline gives them: one part each.
    AllocatePathNodeArrays();
    Handle saved = gOutlinePointList;
    ResetCurrentOutline();
    for (int g = 0; g < 3; ++g) {
        ResetPathNodeList();
        const double left = 10 + 40 * g;
        ASSERT_TRUE(AppendPathNodeWithFlags(X2Fix(left), X2Fix(10), kPathMove, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(X2Fix(left + 30), X2Fix(10), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(X2Fix(left + 30), X2Fix(40), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(X2Fix(left), X2Fix(40), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(0, 0, kPathClose, 0));
        ASSERT_TRUE(NodeListToPointList(gOutlinePointList));
    }
    FinishCurrentOutline();
    std::swap(d->outlineList, gOutlinePointList);
    DisposeOutlineList(gOutlinePointList);
    gOutlinePointList = saved;
    ReleasePathNodeArrays();

    PageWorld layer({ 0, 0, 60, 160 });
    PaintMainFillLayer(d, layer.world, false);
    const Image img = layer.image();
    write_png(test_output_dir() + "/series.png", img.view());
    // The preset series by glyph: deep red (85, 0, 14 %), dark green (0, 50, 20 %), purple
    // (50, 0, 60 %).
    const RGBColor expected[3] = { { 0xD999, 0, 0x23D7 }, { 0, 0x8000, 0x3333 }, { 0x8000, 0, 0x9999 } };
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(near(pixel(img, 25 + 40 * g, 25), expected[g], 3)) << g << ": " << std::hex << pixel(img, 25 + 40 * g, 25);

    // Another text laid out by line last leaves this one's series by letter.
    gFillSeriesUnit = 2;
    PageWorld again({ 0, 0, 60, 160 });
    PaintMainFillLayer(d, again.world, false);
    const Image second = again.image();
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(pixel(second, 25 + 40 * g, 25), pixel(img, 25 + 40 * g, 25)) << g;
}

TEST(FillSeries, EachSeriesTypeCountsInItsOwnUnit)
{
    const struct {
        UInt16 type;
        SInt16 unit;
    } cases[] = { { 1, 0 }, { 4, 0 }, { 2, 1 }, { 5, 1 }, { 3, 2 }, { 6, 2 }, { 0, 7 }, { 9, 7 } };
    for (const auto& c : cases)
        EXPECT_EQ(FillSeriesUnitOfType(c.type, 7), c.unit) << c.type;
}

TEST_F(FillLayers, AShaderFillIsAReliefLitFromTheUpperLeftInThePartColour)
{
    // Without a shading picture to light it with, a shader fill is a relief of its own colour.
    const auto pictures = lv::shader_picture_path.install(nullptr);
    struct Case {
        const char* name;
        bool fill, outline;
    } cases[] = { { "fill", true, false }, { "outline", false, true } };
    for (const Case& c : cases) {
        PageWorld page({ 0, 0, 100, 160 });
        StyleSpec s;
        s.fill = { 1, { 0xC000, 0x2000, 0x2000 }, {}, 0 };
        s.outline = { 1, { 0x2000, 0x4000, 0xC000 }, {}, 8 };
        ObjectRecHandle h = panel({ 20, 30, 80, 130 }, s);
        ShaderFillInfo& shader = lv::styled_prefix(h)->style.shaderFillInfo;
        shader.set_fillShader_OnOff(c.fill);
        shader.set_outlineShader_OnOff(c.outline);
        MarkObjectChanged(h, true);
        draw_all(page.world);
        const Image img = page.image();
        write_png(test_output_dir() + "/shader-" + c.name + ".png", img.view());
        auto grey = [&](int x, int y) {
            UInt32 p = pixel(img, x, y);
            return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
        };
        // Just inside the shaded part's upper-left and lower-right edges.
        const int in = c.fill ? 3 : -4;
        EXPECT_GT(grey(80, 20 + in), grey(80, 80 - in) + 60) << c.name;
        EXPECT_GT(grey(30 + in, 50), grey(130 - in, 50) + 60) << c.name;
        // The part keeps its hue in the middle of its slopes.
        const UInt32 mid = c.fill ? pixel(img, 80, 50) : pixel(img, 80, 20 - 4);
        if (c.fill)
            EXPECT_GT((mid >> 16) & 0xFF, (mid & 0xFF) + 40) << c.name << std::hex << mid;
        else
            EXPECT_GT(mid & 0xFF, ((mid >> 16) & 0xFF) + 40) << c.name << std::hex << mid;
        dispose_current_list();
    }
    lv::shader_picture_path.install(pictures);
}

TEST_F(FillLayers, PatternCellsGrowWithTheOutputScale)
{
    // A checkerboard one pixel a cell at 100 %: at 250 % the runs along a row average 2.5.
    const Pattern checker { { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 } };
    for (SInt16 percent : { 100, 250 }) {
        lv::ScopedRenderScale scale(percent, true);
        PageWorld page({ 0, 0, 8, 100 });
        Rect r { 0, 0, 8, 100 };
        FillRectAtRenderScale(&r, &checker);
        const Image img = page.image();
        int runs = 1;
        for (int x = 1; x < 100; ++x)
            runs += pixel(img, x, 0) != pixel(img, x - 1, 0);
        EXPECT_NEAR(100.0 / runs, percent / 100.0, 0.15) << percent;
    }
}

} // namespace
