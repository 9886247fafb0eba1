// Image exports at higher resolutions show the page as the 72 dpi export does, only with
// more pixels: every width, offset and softness grows with the resolution. Each file is
// read back and brought down to 72 dpi by ImageMagick, then compared with the 72 dpi
// export of the same document.
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "model/ObjectList.h"
#include "platform/media/RasterFiles.h"
#include "render/page/DocumentRendering.h"
#include "render/DrawObjectRegistry.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kGrey { 0x4000, 0x4000, 0x4000 };

class RasterScaling : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        lv::reset_photoshop_layers();
    }
    void TearDown() override
    {
        lv::reset_photoshop_layers();
        RenderTest::TearDown();
    }
    // A gold rectangle with an 8 pt navy outline and a soft grey drop shadow 8 pt away.
    ObjectRecHandle outlined_box(Rect r)
    {
        StyleSpec s;
        s.fill = { 1, kGold, kGold, 0 };
        s.outline = { 1, kNavy, kNavy, 8 };
        s.shadow = { 1, kGrey, kGrey, 0 };
        s.shadowDistance = 8;
        s.shadowFuzz = 6;
        return panel(r, s);
    }
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }
    OSErr export_file(OSType type, const std::string& name, SInt32 dpi)
    {
        FSSpec fsSpec {};
        const OSErr specErr = lv::spec_from_path(out(name), &fsSpec);
        EXPECT_TRUE(specErr == noErr || specErr == fnfErr) << specErr;
        return ExportImageFileViaImageIO(type, &fsSpec, false, dpi, MapResolutionToScalePercent(dpi), 0);
    }
    // The exported file put where it lies on the page (its bounds are the layers' union,
    // in page pixels at the export's scale), flattened on white and brought to the page's
    // size at 72 dpi with a box filter (each pixel the mean of the pixels it covers), all
    // by ImageMagick.
    bool page_at_72(const std::string& file, const Rect& bounds, double factor, Image& img)
    {
        const int w = int(std::lround(gPageSize.h * factor)), h = int(std::lround(gPageSize.v * factor));
        const std::string png = file + ".page.png";
        const std::vector<std::string> args { "convert", "-size", std::to_string(w) + "x" + std::to_string(h), "xc:white",
            file, "-geometry", "+" + std::to_string(bounds.left) + "+" + std::to_string(bounds.top), "-composite",
            "-filter", "Box", "-resize", std::to_string(gPageSize.h) + "x" + std::to_string(gPageSize.v) + "!", "-alpha",
            "off", "-depth", "8", "PNG32:" + png };
        return run_program(args) == 0 && read_png(png, img);
    }
};

// The run of outline-coloured pixels that starts where the artwork does on the middle
// row: the outline's width in pixels.
int outline_run(const lv::RasterImage& img)
{
    const std::size_t y = img.height / 2;
    std::size_t x = 0;
    auto navy = [&](std::size_t at) {
        const UInt32 p = img.pixels[y * img.width + at];
        const int a = int(p >> 24), r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        // Dark blue, JPEG's ringing at the edges included.
        return a > 128 && b > r + 0x30 && g < 0x80;
    };
    while (x < img.width && !navy(x))
        ++x;
    int run = 0;
    while (x < img.width && navy(x)) {
        ++run;
        ++x;
    }
    return run;
}

// An 8 pt outline and an 8 pt soft shadow at 72, 150 and 300 dpi in PNG, TIFF and JPEG:
// the outline is 8 pt of pixels at each resolution, and each file brought down to 72 dpi
// shows what the 72 dpi file shows.
TEST_F(RasterScaling, WidthsOffsetsAndSoftnessGrowWithTheResolution)
{
    use_output_page(200, 280);
    outlined_box({ 40, 40, 140, 200 });
    render_page(gPageViewRect, "screen");
    const struct {
        OSType type;
        const char* extension;
        // JPEG's own losses (quality 90) come on top of the resampling's.
        double meanTolerance;
    } formats[] = { { FOUR_CHAR_CODE("PNGf"), "png", 1.5 }, { FOUR_CHAR_CODE("TIFF"), "tif", 1.5 },
        { FOUR_CHAR_CODE("JPEG"), "jpg", 2.5 } };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        Image reference;
        for (SInt32 dpi : { 72, 150, 300 }) {
            SCOPED_TRACE(dpi);
            const std::string name = "box-" + std::to_string(dpi) + "." + f.extension;
            ASSERT_EQ(export_file(f.type, name, dpi), noErr);
            const Rect bounds = gPhotoshopDocBounds;
            lv::RasterImage img;
            ASSERT_EQ(lv::read_raster_file(out(name), img), noErr);
            EXPECT_NEAR(img.dpiX, dpi, 0.5);
            const double factor = MapResolutionToScalePercent(dpi) / 100.0;
            // 8 pt at 300 dpi is 33 pixels.
            EXPECT_NEAR(outline_run(img), 8 * factor, 1 + factor / 2);
            Image page;
            ASSERT_TRUE(page_at_72(out(name), bounds, factor, page));
            if (dpi == 72) {
                reference = page;
                continue;
            }
            // Edges resampled from a finer grid differ by up to half a step of colour in a
            // line one pixel wide; a hairline outline or an unscaled shadow differs in a
            // band dozens of pixels long.
            EXPECT_TRUE(ImagesClose(std::string("box-") + f.extension + "-" + std::to_string(dpi), page.view(),
                reference.view(), 96, f.meanTolerance, 12));
        }
    }
    EXPECT_EQ(gRenderScalePercent, 100);
}

// The library's styles let lines and shadows scale with the object: exported at 300 dpi
// they grow with the resolution as much as lines of a fixed width do.
TEST_F(RasterScaling, LinesThatScaleWithTheObjectGrowWithTheResolutionToo)
{
    use_output_page(200, 280);
    // 120 points high: the size at which lines that scale with the object keep the widths
    // they are given, so whole-pixel widths at 72 dpi carry no rounding the 300 dpi
    // widths do not.
    ObjectRecHandle h = outlined_box({ 30, 40, 150, 200 });
    StyleRecord& style = lv::styled_prefix(h)->style;
    style.set_ScaleLinesSwitch(1);
    style.set_ScaleShadowSwitch(1);
    MarkObjectChanged(h, true);
    render_page(gPageViewRect, "screen");
    Image reference;
    for (SInt32 dpi : { 72, 300 }) {
        SCOPED_TRACE(dpi);
        const std::string name = "scaling-" + std::to_string(dpi) + ".png";
        ASSERT_EQ(export_file(FOUR_CHAR_CODE("PNGf"), name, dpi), noErr);
        const Rect bounds = gPhotoshopDocBounds;
        lv::RasterImage img;
        ASSERT_EQ(lv::read_raster_file(out(name), img), noErr);
        const double factor = MapResolutionToScalePercent(dpi) / 100.0;
        const int at72 = dpi == 72 ? outline_run(img) : 0;
        if (dpi == 72) {
            EXPECT_GT(at72, 0);
        }
        Image page;
        ASSERT_TRUE(page_at_72(out(name), bounds, factor, page));
        if (dpi == 72) {
            reference = page;
            continue;
        }
        EXPECT_TRUE(ImagesClose("scaling-300", page.view(), reference.view(), 96, 1.5, 12));
    }
}

// What an exported image shows of a gold box with a navy outline and a soft grey drop
// shadow down and to the right, along its middle row and column, in pixels to a fraction
// of one (each pixel counted by how much of it is the part measured, so a finer file's
// anti-aliased edges do not round): the outline's width, how far the shadow reaches past
// the box on the right and below (a blurred edge's coverage adds up to its distance), how
// wide the shadow's fade is, and how far anything reaches out above or to the left of the
// box (a shadow softened further than it is moved peeks out there).
struct ShadowedBox {
    double outline = 0, right = 0, below = 0, fade = 0, peek = 0;
};

ShadowedBox measure_shadowed_box(const lv::RasterImage& img)
{
    auto at = [&](long x, long y) { return img.pixels[std::size_t(y) * img.width + std::size_t(x)]; };
    auto alpha = [](UInt32 p) { return int(p >> 24); };
    auto channel = [](UInt32 p, int shift) { return double((p >> shift) & 0xFF); };
    auto navy = [](UInt32 p) {
        const int a = int(p >> 24), r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        return a > 128 && b > r + 0x30 && g < 0x80;
    };
    // Navy against gold by the red channel, grey against navy by the blue one.
    auto navy_share = [&](UInt32 p) {
        return alpha(p) / 255.0 * std::clamp((240.0 - channel(p, 16)) / (240.0 - 16.0), 0.0, 1.0);
    };
    auto grey_share = [&](UInt32 p) {
        return alpha(p) / 255.0 * std::clamp((112.0 - channel(p, 0)) / (112.0 - 64.0), 0.0, 1.0);
    };
    struct Line {
        double outline = 0, beyond = 0, fade = 0, peek = 0;
    };
    auto walk = [&](long count, auto pixel) {
        Line l;
        long first = -1, last = -1;
        for (long i = 0; i < count; ++i)
            if (navy(pixel(i))) {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first < 0)
            return l;
        long inner = first;
        while (inner < count && navy(pixel(inner)))
            ++inner;
        // The outline from the page's edge to a pixel into the gold.
        for (long i = 0; i <= std::min(inner, count - 1); ++i)
            l.outline += navy_share(pixel(i));
        // The shadow from a few pixels inside the outline's outer edge on.
        for (long i = std::max(first, last - 3); i < count; ++i) {
            l.beyond += grey_share(pixel(i));
            l.fade += i > last && alpha(pixel(i)) > 16 && alpha(pixel(i)) < 240;
        }
        // Anything covered more than faintly a pixel or more before the box begins.
        for (long i = 0; i + 1 < first; ++i)
            if (alpha(pixel(i)) > 8)
                l.peek = std::max(l.peek, double(first - i));
        return l;
    };
    const long midY = long(img.height / 2), midX = long(img.width / 2);
    const Line row = walk(long(img.width), [&](long x) { return at(x, midY); });
    const Line column = walk(long(img.height), [&](long y) { return at(midX, y); });
    return { row.outline, row.beyond, column.beyond, row.fade, std::max(row.peek, column.peek) };
}

// An outline, a shadow offset and a shadow softness exported at 72, 150 and 300 dpi, with
// the style's lines and shadow fixed or scaling with the box: each is the screen's pixels
// times the resolution over 72 (truncated to whole pixels, as every scaled width is),
// never more or less. The box is 100 points high, so lines and offsets that scale with it
// are five sixths of their size: a 6-point outline and a 6-point offset come to 4.98
// points, drawn as 4 pixels on the screen and so as 4 x 300/72 = 16 at 300 dpi, where
// working them out at the export's size would make them 20.
TEST_F(RasterScaling, OutlineShadowOffsetAndSoftnessScaleOnceWithTheResolution)
{
    const struct {
        const char* name;
        bool scaleWithObject;
        // The outline's width and the shadow's offset on the screen, in pixels.
        int screenPixels;
    } cases[] = { { "fixed", false, 6 }, { "scaling-with-the-box", true, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispose_current_list();
        use_output_page(200, 280);
        StyleSpec look;
        look.fill = { 1, kGold, kGold, 0 };
        look.outline = { 1, kNavy, kNavy, 6 };
        look.shadow = { 1, kGrey, kGrey, 0 };
        // 6 points right and 6 down.
        look.shadowDistance = 8.49f;
        look.shadowFuzz = 4;
        ObjectRecHandle h = panel({ 40, 40, 140, 200 }, look);
        StyleRecord& style = lv::styled_prefix(h)->style;
        style.set_ScaleLinesSwitch(c.scaleWithObject);
        style.set_ScaleShadowSwitch(c.scaleWithObject);
        MarkObjectChanged(h, true);
        render_page(gPageViewRect, std::string("screen-") + c.name);
        ShadowedBox at72;
        for (SInt32 dpi : { 72, 150, 300 }) {
            SCOPED_TRACE(dpi);
            const std::string name = std::string("shadowed-") + c.name + "-" + std::to_string(dpi) + ".png";
            ASSERT_EQ(export_file(FOUR_CHAR_CODE("PNGf"), name, dpi), noErr);
            lv::RasterImage img;
            ASSERT_EQ(lv::read_raster_file(out(name), img), noErr);
            const ShadowedBox m = measure_shadowed_box(img);
            const SInt32 percent = MapResolutionToScalePercent(dpi);
            const double expected = c.screenPixels * percent / 100;
            if (dpi == 72) {
                at72 = m;
                EXPECT_NEAR(m.outline, expected, 0.25);
                // The blurred edge's coverage lies up to a pixel past its place.
                EXPECT_NEAR(m.right, expected + 0.5, 0.5);
                EXPECT_NEAR(m.below, expected + 0.5, 0.5);
                EXPECT_GT(m.fade, 0);
                continue;
            }
            const double factor = percent / 100.0;
            EXPECT_NEAR(m.outline, expected, 0.75) << "outline width";
            EXPECT_NEAR(m.right - expected, at72.right - c.screenPixels, 0.75) << "shadow past the box's right";
            EXPECT_NEAR(m.below - expected, at72.below - c.screenPixels, 0.75) << "shadow below the box";
            EXPECT_NEAR(m.fade, at72.fade * factor, 2 + factor) << "shadow's fade";
            EXPECT_LE(m.peek, at72.peek * factor + 1.5) << "reach above and left of the box";
        }
    }
    EXPECT_EQ(gRenderScalePercent, 100);
}

// Past the output limit the whole page is exported at the one lower scale the limit
// allows, page panel and artwork together, and the file says so by its resolution.
TEST_F(RasterScaling, PastTheOutputLimitThePageScalesAsOne)
{
    use_output_page(360, 612);
    StyleSpec page;
    page.fill = { 1, { 0xE000, 0xF000, 0xFF00 }, { 0xE000, 0xF000, 0xFF00 }, 0 };
    page.outline = { 1, kRed, kRed, 3 };
    panel({ 0, 0, 360, 612 }, page);
    // A blend fill and a shadow: a wide banner that renders through a cache and is wider
    // than the limit's 2303 pixels at 300 dpi.
    StyleSpec banner;
    banner.fill = { 1, kGold, kRed, 0 };
    banner.fillType = 2;
    banner.outline = { 1, kNavy, kNavy, 4 };
    banner.shadow = { 1, kGrey, kGrey, 0 };
    banner.shadowDistance = 6;
    banner.shadowFuzz = 4;
    panel({ 140, 20, 220, 592 }, banner);
    ASSERT_GT(lv::largest_output_dimension(true, false) * MapResolutionToScalePercent(300) / 100, 2303);

    ASSERT_EQ(export_file(FOUR_CHAR_CODE("PNGf"), "page-72.png", 72), noErr);
    const Rect bounds72 = gPhotoshopDocBounds;
    ASSERT_EQ(export_file(FOUR_CHAR_CODE("PNGf"), "page-300.png", 300), noErr);
    const Rect bounds300 = gPhotoshopDocBounds;
    lv::RasterImage at300;
    ASSERT_EQ(lv::read_raster_file(out("page-300.png"), at300), noErr);
    // One lower scale for everything, and the resolution the pixels have.
    EXPECT_LT(at300.dpiX, 300);
    EXPECT_GT(at300.dpiX, 150);
    const double factor = at300.dpiX / 72.0;
    EXPECT_NEAR(double(at300.width), (bounds72.right - bounds72.left) * factor, 3 * factor);
    Image reference, down;
    ASSERT_TRUE(page_at_72(out("page-72.png"), bounds72, 1.0, reference));
    ASSERT_TRUE(page_at_72(out("page-300.png"), bounds300, factor, down));
    EXPECT_TRUE(ImagesClose("page-300", down.view(), reference.view(), 96, 1.5, 12));
}

// An export renders each object once (twice with a shadow layer) whatever the document
// holds, and the screen's renders are there again afterwards: drawing the page after the
// export renders nothing and gives the same pixels.
TEST_F(RasterScaling, ExportRendersEachObjectOnceAndKeepsTheScreensRenders)
{
    use_output_page(400, 400);
    for (int count : { 3, 12 }) {
        SCOPED_TRACE(count);
        dispose_current_list();
        for (int i = 0; i < count; ++i) {
            const SInt16 top = SInt16(10 + (i / 4) * 90), left = SInt16(10 + (i % 4) * 95);
            outlined_box({ top, left, SInt16(top + 60), SInt16(left + 70) });
        }
        const Image before = render_page(gPageViewRect, "before-" + std::to_string(count));
        for (SInt32 dpi : { 72, 300 }) {
            SCOPED_TRACE(dpi);
            lv::render_counters() = {};
            ASSERT_EQ(export_file(FOUR_CHAR_CODE("PNGf"), "many.png", dpi), noErr);
            // A shadowed object renders whole and then without its shadow.
            EXPECT_LE(lv::render_counters().objectsRendered, UInt32(2 * count));
            EXPECT_GE(lv::render_counters().objectsRendered, UInt32(count));
            lv::render_counters() = {};
            const Image after = render_page(gPageViewRect, "after-" + std::to_string(count) + "-" + std::to_string(dpi));
            EXPECT_EQ(lv::render_counters().objectsRendered, 0u) << "the screen's renders were kept";
            EXPECT_TRUE(ImagesMatch("screen-after-export", after.view(), before.view(), 0));
        }
    }
}

}
