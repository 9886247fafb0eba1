#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "export/ui/DocumentPreviewWindow.h"
#include "export/ImageFileWrappers.h"
#include "foundation/ParallelBands.h"
#include "foundation/QDStateSavers.h"
#include "platform/core/PascalStrings.h"
#include "postscript/PrintLayout.h"
#include "foundation/SmallStateRoutines.h"
#include "model/ObjectBounds.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/files/SafeWrite.h"
#include "platform/media/RasterFiles.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/CacheServices.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "shell/pageview/PageZoom.h"
#include "shell/window/ProgressDialog.h"
#include "styles/StyleRecord.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kGrey { 0x6000, 0x6000, 0x6000 };

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

UInt32 be32(const std::string& b, std::size_t at)
{
    return UInt32(UInt8(b[at])) << 24 | UInt32(UInt8(b[at + 1])) << 16 | UInt32(UInt8(b[at + 2])) << 8 | UInt8(b[at + 3]);
}
UInt16 be16(const std::string& b, std::size_t at) { return UInt16(UInt8(b[at]) << 8 | UInt8(b[at + 1])); }

// What a Photoshop file says of itself, read by its published layout.
struct PsdFacts {
    UInt32 rows = 0, columns = 0;
    double resolution = 0;
    SInt16 layerCount = 0;
    bool mergedTransparency = false; // a negative count: the merged image's fourth channel is its transparency
    std::vector<Rect> bounds;
    std::vector<std::string> names;
    std::vector<UInt32> channelTotal; // bytes of each layer's channel data
    bool layerInfoEven = false;
    bool ok = false;
};

PsdFacts read_psd(const std::string& b)
{
    PsdFacts f;
    if (b.size() < 34 || b.compare(0, 4, "8BPS") != 0 || be16(b, 4) != 1 || be16(b, 12) != 4)
        return f;
    f.rows = be32(b, 14);
    f.columns = be32(b, 18);
    std::size_t at = 26;
    at += 4 + be32(b, at); // colour mode data
    const UInt32 resources = be32(b, at);
    const std::size_t resourcesEnd = at + 4 + resources;
    for (std::size_t r = at + 4; r + 12 <= resourcesEnd;) {
        const UInt16 id = be16(b, r + 4);
        const UInt32 size = be32(b, r + 8);
        if (id == 0x03ED)
            f.resolution = be32(b, r + 12) / 65536.0;
        r += 12 + size + (size & 1);
    }
    at = resourcesEnd;
    const UInt32 sectionLength = be32(b, at);
    const UInt32 infoLength = be32(b, at + 4);
    f.layerInfoEven = infoLength % 2 == 0 && sectionLength == infoLength + 8;
    f.layerCount = SInt16(be16(b, at + 8));
    f.mergedTransparency = f.layerCount < 0;
    f.layerCount = SInt16(std::abs(f.layerCount));
    std::size_t r = at + 10;
    for (int i = 0; i < f.layerCount; ++i) {
        Rect rect { SInt16(be32(b, r)), SInt16(be32(b, r + 4)), SInt16(be32(b, r + 8)), SInt16(be32(b, r + 12)) };
        f.bounds.push_back(rect);
        const UInt16 channels = be16(b, r + 16);
        UInt32 total = 0;
        for (int c = 0; c < channels; ++c)
            total += be32(b, r + 18 + 6 * std::size_t(c) + 2);
        f.channelTotal.push_back(total);
        r += 18 + 6 * std::size_t(channels);
        if (b.compare(r, 8, "8BIMnorm") != 0)
            return f;
        const UInt32 extra = be32(b, r + 12);
        const std::size_t nameAt = r + 16 + 4 + 4 + 40;
        f.names.push_back(b.substr(nameAt + 1, UInt8(b[nameAt])));
        r += 16 + extra;
    }
    f.ok = true;
    return f;
}

// ImageMagick's view of a file: one line per image, "width height label".
std::vector<std::string> magick_lines(const std::string& path, const std::string& format)
{
    std::string text;
    if (run_program({ "identify", "-format", format, path }, &text) != 0)
        return {};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void set_name(ObjectRecHandle h, const std::u16string& name)
{
    UniStr23& n = (*h)->objectName;
    n.length = UInt16(std::min<std::size_t>(name.size(), kUniStr23Capacity));
    for (int i = 0; i < n.length; ++i)
        n.unicode[i] = name[std::size_t(i)];
}

// A 32-bit world of the rectangle filled with one straight-alpha colour.
GWorldPtr flat_world(Rect r, UInt32 pixel)
{
    GWorldPtr w = nullptr;
    EXPECT_EQ(NewGWorld(&w, 32, &r, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(w);
    for (SInt32 y = 0; y < r.bottom - r.top; ++y)
        for (SInt32 x = 0; x < r.right - r.left; ++x)
            std::memcpy(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + x * 4, &pixel, 4);
    return w;
}

class RasterExport : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        lv::reset_photoshop_layers();
        use_output_page(160, 240);
    }
    void TearDown() override
    {
        lv::set_file_fault_hook(nullptr);
        gCancelLatched = 0;
        lv::reset_photoshop_layers();
        RenderTest::TearDown();
    }
    // Two panels: the lower with a shadow, the upper overlapping it.
    void make_document()
    {
        StyleSpec a;
        a.fill = { 1, kRed, kGold, 0 };
        a.outline = { 1, kNavy, kNavy, 4 };
        a.shadow = { 1, kGrey, kGrey, 0 };
        a.shadowDistance = 6;
        set_name(panel({ 20, 20, 90, 130 }, a), u"Crimson");
        StyleSpec b;
        b.fill = { 1, kGold, kGold, 0 };
        b.outline = { 1, kRed, kRed, 2 };
        set_name(panel({ 70, 120, 140, 220 }, b), u"Gold");
        PageWorld page(gPageViewRect);
        draw_all(page.world);
    }
    // A red panel at 50 %, and a navy panel whose soft grey shadow is at 60 %.
    void make_see_through_document()
    {
        StyleSpec faint;
        faint.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        faint.opacityStart[0] = faint.opacityEnd[0] = 50;
        set_name(panel({ 20, 20, 80, 100 }, faint), u"Faint");
        StyleSpec soft;
        soft.fill = { 1, kNavy, {}, 0 };
        soft.shadow = { 1, kGrey, {}, 0 };
        soft.shadowDistance = 12;
        soft.shadowAngle = 315;
        soft.shadowFuzz = 3;
        ObjectRecHandle shadowed = panel({ 20, 130, 60, 170 }, soft);
        set_name(shadowed, u"Soft");
        StyleRecord& style = lv::styled_prefix(shadowed)->style;
        style.shadowFillOpacityInfo.set_startValue(60);
        style.shadowFillOpacityInfo.set_endValue(60);
        MarkObjectChanged(shadowed, true);
        PageWorld page(gPageViewRect);
        draw_all(page.world);
    }
    FSSpec spec_for(const std::string& name)
    {
        FSSpec fsSpec {};
        // A file not made yet is named all the same.
        const OSErr err = lv::spec_from_path(out(name), &fsSpec);
        EXPECT_TRUE(err == noErr || err == fnfErr) << err;
        return fsSpec;
    }
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }
};

TEST(PhotoshopLayerNames, PaddedWithSpacesToAMultipleOfFour)
{
    DetachedObjects objects;
    ObjectRecHandle h = objects.make(kPanelObject);
    const struct {
        std::u16string name;
        bool shadow;
        std::string expected;
    } cases[] = {
        { u"Ab", false, std::string("\x03" "Ab ") },
        { u"Abc", false, std::string("\x07" "Abc    ") },
        { u"", false, std::string("\x03" "   ") },
        { u"Ab", true, std::string("\x0B" "Ab shadow  ") },
        // Past 23 units the rest is dropped; other characters keep their low byte.
        { u"abcdefghijklmnopqrstuvwxyz", false, std::string("\x1B" "abcdefghijklmnopqrstuvw    ") },
        { u"\u0141\u00e9", false, std::string("\x03" "A\xe9 ") },
    };
    for (const auto& c : cases) {
        set_name(h, c.name);
        const std::string field = lv::photoshop_layer_name(h, c.shadow);
        EXPECT_EQ(field, c.expected);
        EXPECT_EQ(field.size() % 4, 0u);
    }
}

TEST(RasterExportScale, ResolutionGivesThePercentThatRendersIt)
{
    const struct {
        SInt32 dpi, percent;
    } cases[] = { { 72, 100 }, { 144, 200 }, { 150, 208 }, { 216, 300 }, { 300, 417 }, { 360, 500 }, { 96, 133 },
        { 0, 100 }, { -5, 100 }, { 2400, kMaxExportScalePercent } };
    for (const auto& c : cases)
        EXPECT_EQ(MapResolutionToScalePercent(c.dpi), c.percent) << c.dpi;
}

// A layered copy prints at the document's size whatever resolution was chosen: past the
// largest scale the pixels are fewer than the resolution asks, and the file then says
// the resolution they have (1200 dpi rendered at 1000 % is 720 dpi), not the one asked.
TEST_F(RasterExport, PhotoshopFileSaysTheResolutionItsPixelsHave)
{
    make_document();
    const struct {
        SInt32 asked;
        double stated;
    } cases[] = { { 144, 144 }, { 360, 360 }, { 1200, 720 } };
    double width72 = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const FSSpec fsSpec = spec_for("resolution.psd");
        ASSERT_EQ(ExportPhotoshopDocument(&fsSpec, MapResolutionToScalePercent(c.asked), c.asked, 1), noErr);
        const PsdFacts f = read_psd(file_bytes(out("resolution.psd")));
        ASSERT_TRUE(f.ok);
        EXPECT_NEAR(f.resolution, c.stated, 0.01);
        // The printed width in points: the same at every resolution.
        const double width = double(f.columns) * 72 / f.resolution;
        if (width72 == 0)
            width72 = width;
        EXPECT_NEAR(width, width72, 2) << f.columns << " columns at " << f.resolution << " dpi";
    }
}

// So does an image file: 1200 dpi renders at the largest scale, whose pixels are 720 dpi.
TEST_F(RasterExport, ImageFilesSayTheResolutionTheirPixelsHave)
{
    make_document();
    const struct {
        OSType type;
        const char* name;
    } formats[] = { { FOUR_CHAR_CODE("PNGf"), "resolution.png" }, { FOUR_CHAR_CODE("TIFF"), "resolution.tif" },
        { FOUR_CHAR_CODE("JPEG"), "resolution.jpg" } };
    const struct {
        SInt32 asked;
        double stated;
    } cases[] = { { 144, 144 }, { 1200, 720 } };
    for (const auto& f : formats) {
        double width72 = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(c.asked));
            const FSSpec fsSpec = spec_for(f.name);
            ASSERT_EQ(ExportImageFileViaImageIO(f.type, &fsSpec, false, c.asked, MapResolutionToScalePercent(c.asked), 0),
                noErr);
            lv::RasterImage img;
            ASSERT_EQ(lv::read_raster_file(out(f.name), img), noErr);
            EXPECT_NEAR(img.dpiX, c.stated, 0.5);
            const double width = double(img.width) * 72 / img.dpiX;
            if (width72 == 0)
                width72 = width;
            EXPECT_NEAR(width, width72, 2) << img.width << " columns at " << img.dpiX << " dpi";
        }
    }
}

TEST_F(RasterExport, LayersAreCountedWithTheirShadows)
{
    make_document();
    EXPECT_EQ(CountPhotoshopLayers(false), 3);
    // Marked only: nothing is marked yet.
    EXPECT_EQ(CountPhotoshopLayers(true), 0);
    MarkObjectsForOutput(0, 0, true);
    EXPECT_EQ(CountPhotoshopLayers(true), 3);
}

TEST_F(RasterExport, PhotoshopFileOpensInImageMagickWithItsLayersAndComposite)
{
    make_document();
    std::vector<Rect> rects;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        rects.push_back((*h)->rect);
    const FSSpec fsSpec = spec_for("document.psd");
    ASSERT_EQ(ExportPhotoshopDocument(&fsSpec, MapResolutionToScalePercent(144), 144, 1), noErr);
    const std::string path = out("document.psd");
    const PsdFacts f = read_psd(file_bytes(path));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.layerCount, 3);
    EXPECT_TRUE(f.layerInfoEven);
    EXPECT_NEAR(f.resolution, 144, 0.01);
    const std::vector<std::string> names { "Crimson shadow  ", "Crimson ", "Gold" };
    ASSERT_EQ(f.names.size(), 3u);
    EXPECT_EQ(f.names[1], "Crimson    ") << "name, space, padding to a multiple of four";
    EXPECT_EQ(f.names[0].rfind("Crimson shadow", 0), 0u);
    EXPECT_EQ(f.names[2].rfind("Gold", 0), 0u);
    // The top-left-most layer starts at the origin; every layer lies in the image.
    SInt16 top = 32767, left = 32767;
    for (const Rect& r : f.bounds) {
        top = std::min(top, r.top);
        left = std::min(left, r.left);
        EXPECT_LE(UInt32(r.bottom), f.rows);
        EXPECT_LE(UInt32(r.right), f.columns);
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    // At 200 % the two panels cover about twice their 200 x 120 point union.
    EXPECT_NEAR(double(f.columns), 400, 30);
    EXPECT_NEAR(double(f.rows), 240, 30);

    // ImageMagick: the composite and three layers, with their names and sizes.
    const std::vector<std::string> lines = magick_lines(path, "%w %h %l\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind(std::to_string(f.columns) + " " + std::to_string(f.rows), 0), 0u);
    for (int i = 0; i < 3; ++i) {
        const Rect& r = f.bounds[std::size_t(i)];
        EXPECT_EQ(lines[std::size_t(i) + 1].rfind(std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top), 0), 0u)
            << lines[std::size_t(i) + 1];
        EXPECT_NE(lines[std::size_t(i) + 1].find(names[std::size_t(i)].substr(0, 4)), std::string::npos);
    }
    // ImageMagick's composite of the file is our merged image: opaque red inside the
    // first panel, gold inside the second, transparent outside both.
    Image merged;
    ASSERT_TRUE(magick_rgba(path + "[0]", int(f.columns), int(f.rows), merged));
    write_png(out("document-merged.png"), merged.view());
    const auto at = [&](int x, int y) { return merged.at(x, y); };
    // Outside the panels the merged image is transparent white.
    EXPECT_EQ(at(int(f.columns) - 1, 0), 0x00FFFFFFu) << "outside the panels";
    const UInt32 inRed = at(60, 60), inGold = at(int(f.columns) - 60, int(f.rows) - 40);
    EXPECT_EQ(inRed >> 24, 0xFFu);
    EXPECT_GT((inRed >> 16) & 0xFF, 0xC0u);
    EXPECT_LT((inRed >> 8) & 0xFF, 0x40u);
    EXPECT_EQ(inGold >> 24, 0xFFu);
    EXPECT_GT((inGold >> 8) & 0xFF, 0xA0u);

    // The shadow layer holds the shadow alone: empty where the panel covers it, grey
    // where it shows beyond the panel's lower right corner.
    const Rect& sb = f.bounds[0];
    Image shadow;
    ASSERT_TRUE(magick_rgba(path + "[1]", sb.right - sb.left, sb.bottom - sb.top, shadow));
    write_png(out("document-shadow-layer.png"), shadow.view());
    EXPECT_EQ(shadow.at((sb.right - sb.left) / 2, (sb.bottom - sb.top) / 2) >> 24, 0u) << "under the panel";
    const Rect& mb = f.bounds[1];
    const UInt32 corner = shadow.at(mb.right - sb.left + 4, mb.bottom - sb.top + 4);
    EXPECT_EQ(corner >> 24, 0xFFu);
    EXPECT_NEAR(int((corner >> 16) & 0xFF), 0x60, 8);

    // The document is as it was.
    std::size_t i = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h), ++i) {
        EXPECT_TRUE(EqualRect(&(*h)->rect, &rects[i]));
        EXPECT_EQ((*h)->marked(), 0);
    }
    EXPECT_EQ(i, rects.size());
    EXPECT_EQ(gRenderScalePercent, 100);
    EXPECT_EQ(gPhotoshopLayerCount, 0) << "the export is closed";
}

// The layers are rendered at the export's scale whatever the view's zoom, one layer per
// object (and its shadow), and the user's selection is as it was afterwards.
TEST_F(RasterExport, LayersFollowTheOutputScaleNotTheZoomAndKeepTheSelection)
{
    make_document();
    std::vector<std::vector<Rect>> boundsByZoom;
    for (SInt32 zoom : { 100, 200 }) {
        SCOPED_TRACE(zoom);
        set_zoom(zoom);
        RegenerateObjectViewGeometry(false);
        // The upper panel is the user's selection.
        for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
            (*h)->set_active(h == gTopObjectHandle ? 1 : 0);
        const std::string name = "zoom-" + std::to_string(zoom) + ".psd";
        const FSSpec fsSpec = spec_for(name);
        ASSERT_EQ(ExportPhotoshopDocument(&fsSpec, MapResolutionToScalePercent(144), 144, 1), noErr);
        const PsdFacts f = read_psd(file_bytes(out(name)));
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.layerCount, 3);
        EXPECT_EQ(magick_lines(out(name), "%l\n").size(), 4u) << "ImageMagick: the composite and three layers";
        boundsByZoom.push_back(f.bounds);
        for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
            EXPECT_EQ((*h)->active(), h == gTopObjectHandle ? 1 : 0) << "the selection is as it was";
        EXPECT_EQ(gZoomPercent, zoom);
    }
    ASSERT_EQ(boundsByZoom.size(), 2u);
    ASSERT_EQ(boundsByZoom[0].size(), boundsByZoom[1].size());
    for (std::size_t i = 0; i < boundsByZoom[0].size(); ++i)
        EXPECT_TRUE(EqualRect(&boundsByZoom[0][i], &boundsByZoom[1][i])) << "layer " << i;
    set_zoom(100);
    RegenerateObjectViewGeometry(false);
}

TEST_F(RasterExport, ImageFilesAreTheCompositeTaggedWithTheirResolution)
{
    make_document();
    const SInt32 dpi = 150, percent = MapResolutionToScalePercent(dpi);
    const struct {
        OSType type;
        const char* name;
        int tolerance;
        bool alpha;
    } formats[] = { { FOUR_CHAR_CODE("PNGf"), "document.png", 0, true }, { FOUR_CHAR_CODE("TIFF"), "document.tif", 1, true },
        { FOUR_CHAR_CODE("JPEG"), "document.jpg", 40, false } };
    Image reference;
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const FSSpec fsSpec = spec_for(f.name);
        ASSERT_EQ(ExportImageFileViaImageIO(f.type, &fsSpec, false, dpi, percent, 0), noErr);
        lv::RasterImage img;
        ASSERT_EQ(lv::read_raster_file(out(f.name), img), noErr);
        EXPECT_NEAR(img.dpiX, dpi, 0.5);
        // 200 x 120 points of objects, plus the shadow, at 208 %.
        EXPECT_NEAR(double(img.width), 200 * 2.08, 30);
        EXPECT_NEAR(double(img.height), 120 * 2.08, 30);
        const std::vector<std::string> info = magick_lines(out(f.name), "%w %h\n");
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0], std::to_string(img.width) + " " + std::to_string(img.height));
        if (f.type == FOUR_CHAR_CODE("TIFF")) {
            // libtiff's own tool reads the size, the resolution and the alpha channel.
            std::string tiff;
            ASSERT_EQ(run_program({ "tiffinfo", out(f.name) }, &tiff), 0) << "tiffinfo (libtiff-tools)";
            EXPECT_NE(tiff.find("Image Width: " + std::to_string(img.width) + " Image Length: " + std::to_string(img.height)),
                std::string::npos) << tiff;
            EXPECT_NE(tiff.find("Resolution: 150, 150 pixels/inch"), std::string::npos) << tiff;
            EXPECT_NE(tiff.find("Samples/Pixel: 4"), std::string::npos) << tiff;
        }
        Image mine(int(img.width), int(img.height));
        mine.pixels = img.pixels;
        if (f.alpha) {
            if (reference.pixels.empty())
                reference = clear_transparent_colour(mine);
            EXPECT_TRUE(ImagesMatch(std::string("composite-") + f.name, clear_transparent_colour(mine).view(),
                reference.view(), f.tolerance));
        } else {
            // JPEG: flattened on white, within the codec's error inside the panels.
            EXPECT_EQ(mine.at(int(img.width) - 1, 0) & 0xFFFFFF, 0xFFFFFFu & mine.at(int(img.width) - 1, 0));
            EXPECT_GT((mine.at(int(img.width) - 1, 0) >> 16) & 0xFF, 0xF0u) << "white where nothing is drawn";
            const UInt32 a = mine.at(60, 60), b = reference.at(60, 60);
            for (int shift : { 16, 8, 0 })
                EXPECT_NEAR(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), f.tolerance);
        }
    }
    write_png(out("composite.png"), reference.view());
    // The composite covers the page render of the same objects where they are opaque.
    EXPECT_EQ(gRenderScalePercent, 100);
}

// A see-through object keeps its colour in the file: its pixels carry the colour and the
// object's opacity apart, so that over white it looks as the page draws it. (Colours left
// multiplied by their alpha come out darker and greyer the fainter the object is.) A soft
// shadow at 60 % is the same case for the shadow's layer.
TEST_F(RasterExport, SeeThroughObjectsKeepTheirColourInTheFile)
{
    const struct {
        const char* name;
        UInt8 opacity;
        RGBColor colour;
    } cases[] = { { "red at 50", 50, { 0xFFFF, 0, 0 } }, { "blue at 25", 25, { 0x2000, 0x4000, 0xFFFF } },
        { "gold at 80", 80, kGold } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispose_current_list();
        StyleSpec faint;
        faint.fill = { 1, c.colour, {}, 0 };
        faint.opacityStart[0] = faint.opacityEnd[0] = c.opacity;
        panel({ 20, 20, 80, 100 }, faint);
        StyleSpec soft;
        soft.fill = { 1, kNavy, {}, 0 };
        soft.shadow = { 1, kGrey, {}, 0 };
        soft.shadowDistance = 12;
        soft.shadowAngle = 315;
        soft.shadowFuzz = 3;
        ObjectRecHandle shadowed = panel({ 20, 130, 60, 170 }, soft);
        StyleRecord& style = lv::styled_prefix(shadowed)->style;
        style.shadowFillOpacityInfo.set_startValue(60);
        style.shadowFillOpacityInfo.set_endValue(60);
        MarkObjectChanged(shadowed, true);
        const Image screen = render_page({ 0, 0, 160, 240 }, std::string("see-through-screen-") + c.name);

        const FSSpec fsSpec = spec_for("see-through.png");
        ASSERT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 72, 100, 0), noErr);
        Image png;
        ASSERT_TRUE(read_png(out("see-through.png"), png)) << "libpng reads the file";
        const Rect d = gPhotoshopDocBounds;
        // Page points of the object's middle and of the shadow beyond the panel's corner.
        for (const Point at : { Point { 50, 60 }, Point { 16, 126 } }) {
            SCOPED_TRACE(std::to_string(at.h) + "," + std::to_string(at.v));
            const UInt32 file = png.pixels[std::size_t((at.v - d.top) * png.width + at.h - d.left)];
            const UInt32 page = screen.pixels[std::size_t(at.v * screen.width + at.h)];
            const UInt32 a = file >> 24;
            ASSERT_GT(a, 0u);
            if (at.h == 60) {
                ASSERT_LT(a, 255u) << "the pixel is see-through";
            }
            for (int shift : { 16, 8, 0 }) {
                const int over_white = int((((file >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255);
                EXPECT_NEAR(over_white, int((page >> shift) & 0xFF), 3) << "channel at bit " << shift;
            }
        }
        EXPECT_NEAR(double(png.pixels[std::size_t((50 - d.top) * png.width + 60 - d.left)] >> 24), c.opacity * 2.55, 3) << "the object's opacity";
    }
}

// Every way a layered file is written from rendered objects holds straight colours: the
// renderer's colours are multiplied by their alpha, and a layer left so shows a
// see-through object darkened by its alpha once more. A red panel at 50 % and a navy panel
// whose soft grey shadow is at 60 %, each layer read back by ImageMagick.
TEST_F(RasterExport, SeeThroughLayersHoldStraightColoursOnEveryPath)
{
    make_see_through_document();

    // What a layer of the name should hold: among its pixels whose alpha is near `alpha`,
    // the middle colour is `colour` (straight, 8 bits a channel).
    struct Expect {
        const char* name; // the layer name's start
        int alpha;
        UInt32 colour;
    };
    constexpr UInt32 kStraightRed = 0xFF0000, kStraightNavy = 0x102070, kStraightGrey = 0x606060;
    const struct {
        const char* path;
        std::function<OSErr(const std::string&)> write;
        std::vector<Expect> layers; // bottom first
    } cases[] = {
        // The File menu's Photoshop export (and the raster EPS made from a layered file):
        // the shadow is a layer of its own.
        { "document export",
            [&](const std::string& name) {
                const FSSpec fsSpec = spec_for(name);
                return ExportPhotoshopDocument(&fsSpec, 100, 72, 1);
            },
            { { "Faint", 128, kStraightRed }, { "Soft shadow", 153, kStraightGrey }, { "Soft ", 255, kStraightNavy } } },
        // One object rendered alone, its shadow in the same layer.
        { "object by object",
            [&](const std::string& name) {
                BeginPhotoshopLayers();
                OSErr err = noErr;
                for (ObjectRecHandle h = GetLastObject(); err == noErr && h && *h; h = lv::prev_of(h))
                    err = RenderObjectToPhotoshopLayer(h);
                std::string bytes;
                if (err == noErr)
                    err = WritePhotoshopContents(72, bytes);
                if (err == noErr)
                    err = lv::write_file_atomically(out(name), bytes);
                EndPhotoshopLayers();
                return err;
            },
            { { "Faint", 128, kStraightRed }, { "Soft", 153, kStraightGrey } } },
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name = "straight" + std::to_string(file++) + ".psd";
        ASSERT_EQ(c.write(name), noErr);
        const PsdFacts f = read_psd(file_bytes(out(name)));
        ASSERT_TRUE(f.ok);
        ASSERT_EQ(f.names.size(), c.layers.size());
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            const Expect& e = c.layers[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(f.names[i].rfind(e.name, 0), 0u) << f.names[i];
            const Rect& b = f.bounds[i];
            Image layer;
            ASSERT_TRUE(magick_rgba(out(name) + "[" + std::to_string(i + 1) + "]", b.right - b.left, b.bottom - b.top, layer));
            write_png(out(name + "-layer" + std::to_string(i) + ".png"), layer.view());
            std::vector<int> channel[3];
            for (UInt32 p : layer.pixels) {
                const int a = int(p >> 24);
                if (std::abs(a - e.alpha) > 6)
                    continue;
                for (int k = 0; k < 3; ++k)
                    channel[k].push_back(int((p >> (16 - 8 * k)) & 0xFF));
            }
            // A see-through object's area is at its opacity, not some other.
            ASSERT_GE(channel[0].size(), 200u) << "pixels at the layer's opacity";
            for (int k = 0; k < 3; ++k) {
                std::nth_element(channel[k].begin(), channel[k].begin() + channel[k].size() / 2, channel[k].end());
                EXPECT_NEAR(channel[k][channel[k].size() / 2], int((e.colour >> (16 - 8 * k)) & 0xFF), 6)
                    << "channel " << k << " straight, not multiplied by the alpha";
            }
        }
    }
}

// A 300 dpi page is composited and encoded in bands of rows on the worker threads; the
// layers' edges fall anywhere in the bands. The file is what one band on one thread
// makes, pixel for pixel, and a layered file keeps the same layers whether its channels
// are packed or raw (raw layers keep their pixels whole until the file is written).
TEST_F(RasterExport, APageMadeInBandsIsThePageMadeInOne)
{
    make_document();
    const SInt32 dpi = 300, percent = MapResolutionToScalePercent(dpi);
    const FSSpec banded = spec_for("banded.png"), whole = spec_for("one-band.png");
    ASSERT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &banded, false, dpi, percent, 0), noErr);
    {
        const lv::SerialBands oneBand;
        ASSERT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &whole, false, dpi, percent, 0), noErr);
    }
    Image a, b;
    ASSERT_TRUE(read_png(out("banded.png"), a));
    ASSERT_TRUE(read_png(out("one-band.png"), b));
    EXPECT_GT(a.height, 400);
    EXPECT_TRUE(ImagesMatch("page-in-bands", a.view(), b.view()));
    if (std::filesystem::exists("/usr/bin/pngcheck")) {
        EXPECT_EQ(run_program({ "pngcheck", "-q", out("banded.png") }), 0);
    }

    const FSSpec packed = spec_for("packed.psd"), raw = spec_for("raw.psd");
    ASSERT_EQ(ExportPhotoshopDocument(&packed, 100, 72, 1), noErr);
    ASSERT_EQ(ExportPhotoshopDocument(&raw, 100, 72, 0), noErr);
    const PsdFacts p = read_psd(file_bytes(out("packed.psd"))), r = read_psd(file_bytes(out("raw.psd")));
    ASSERT_TRUE(p.ok && r.ok);
    ASSERT_EQ(p.bounds.size(), 3u);
    ASSERT_EQ(r.bounds.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Rect& lb = p.bounds[i];
        ASSERT_TRUE(EqualRect(&lb, &r.bounds[i]));
        Image fromPacked, fromRaw;
        const std::string layer = "[" + std::to_string(i + 1) + "]";
        ASSERT_TRUE(magick_rgba(out("packed.psd") + layer, lb.right - lb.left, lb.bottom - lb.top, fromPacked));
        ASSERT_TRUE(magick_rgba(out("raw.psd") + layer, lb.right - lb.left, lb.bottom - lb.top, fromRaw));
        EXPECT_TRUE(ImagesMatch("raw-layer", fromRaw.view(), fromPacked.view()));
    }
}

// The merged image of a layered file is what a reader that draws the file flat shows.
// Its colours lie on white and the file marks its fourth channel as the merged image's
// transparency: a reader of the colours alone sees the 50 % red and the 60 % shadow on
// white, and ImageMagick, which takes the white out, gives the same picture as the PNG
// export. Stored straight, both showed the shadow at full grey and the red at full red.
TEST_F(RasterExport, TheMergedImageShowsSeeThroughObjectsAsAFlatReaderDrawsThem)
{
    make_see_through_document();
    const FSSpec psd = spec_for("merged.psd"), png = spec_for("merged.png");
    ASSERT_EQ(ExportPhotoshopDocument(&psd, 100, 72, 1), noErr);
    ASSERT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &png, false, 72, 100, 0), noErr);
    const PsdFacts f = read_psd(file_bytes(out("merged.psd")));
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(f.mergedTransparency) << "the layer count is negative";
    const int w = int(f.columns), h = int(f.rows);
    Image flat;
    ASSERT_TRUE(read_png(out("merged.png"), flat));
    ASSERT_EQ(flat.width, w);
    ASSERT_EQ(flat.height, h);

    // The colours alone, as stored (ImageMagick told not to take the white out).
    std::string raw;
    ASSERT_EQ(run_program({ "convert", "-define", "psd:alpha-unblend=false", out("merged.psd") + "[0]", "-alpha",
                  "off", "-depth", "8", "rgb:-" },
                  &raw),
        0);
    ASSERT_EQ(raw.size(), std::size_t(w) * std::size_t(h) * 3);
    Image colours(w, h), onWhite(w, h);
    for (int i = 0; i < w * h; ++i) {
        const auto* c = reinterpret_cast<const UInt8*>(raw.data()) + 3 * i;
        colours.pixels[std::size_t(i)] = 0xFF000000u | UInt32(c[0]) << 16 | UInt32(c[1]) << 8 | c[2];
        const UInt32 p = flat.pixels[std::size_t(i)], a = p >> 24;
        UInt32 q = 0xFF000000u;
        for (int shift : { 16, 8, 0 })
            q |= ((((p >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255) << shift;
        onWhite.pixels[std::size_t(i)] = q;
    }
    write_png(out("merged-colours.png"), colours.view());
    // Inside the red panel, and where the shadow shows beside the navy panel at its full
    // 60 % (its softened edge aside).
    const Rect& shadowLayer = f.bounds[1];
    int sx = -1, sy = -1;
    for (int y = shadowLayer.top; y < shadowLayer.bottom && sx < 0; ++y)
        for (int x = shadowLayer.left; x < shadowLayer.right && sx < 0; ++x)
            if (std::abs(int(flat.at(x, y) >> 24) - 153) <= 2)
                sx = x, sy = y;
    ASSERT_GE(sx, 0) << "the shadow shows at 60 %";
    EXPECT_NEAR(int((colours.at(40, 40) >> 8) & 0xFF), 128, 3) << "50 % red on white";
    EXPECT_NEAR(int(colours.at(sx, sy) & 0xFF), 0.6 * 0x60 + 0.4 * 255, 4) << "60 % grey on white";
    EXPECT_TRUE(ImagesMatch("merged-colours", colours.view(), onWhite.view(), 2));

    // ImageMagick's own reading: the white taken out, the transparency kept.
    Image merged;
    ASSERT_TRUE(magick_rgba(out("merged.psd") + "[0]", w, h, merged));
    EXPECT_NEAR(int(merged.at(sx, sy) >> 24), 153, 3);
    EXPECT_NEAR(int(merged.at(sx, sy) & 0xFF), 0x60, 3);
    EXPECT_TRUE(ImagesMatch("merged-unblended", clear_transparent_colour(merged).view(),
        clear_transparent_colour(flat).view(), 3));
}

TEST_F(RasterExport, UnknownTypesEmptyDocumentsAndCancelsWriteNothing)
{
    const FSSpec fsSpec = spec_for("nothing.png");
    std::filesystem::remove(out("nothing.png"));
    EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("GIFf"), &fsSpec, false, 72, 100, 0), paramErr);
    EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 72, 100, 0), paramErr) << "no objects";
    make_document();
    gCancelLatched = 1;
    EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 72, 100, 0), userCanceledErr);
    EXPECT_EQ(ExportPhotoshopDocument(&fsSpec, 100, 72, 1), userCanceledErr);
    gCancelLatched = 0;
    EXPECT_FALSE(std::filesystem::exists(out("nothing.png")));
    EXPECT_EQ(CountLiveObjects(), 2);
}

TEST_F(RasterExport, AFailedWriteKeepsTheOldFile)
{
    make_document();
    const FSSpec fsSpec = spec_for("kept.psd");
    ASSERT_EQ(lv::write_file_atomically(out("kept.psd"), "old contents"), noErr);
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Rename ? 28 : 0; });
    EXPECT_NE(ExportPhotoshopDocument(&fsSpec, 100, 72, 1), noErr);
    lv::set_file_fault_hook(nullptr);
    EXPECT_EQ(file_bytes(out("kept.psd")), "old contents");
    EXPECT_EQ(CountLiveObjects(), 2);
}

// Layers handed in by hand: the blend of straight colours, bands and raw channels. The
// merged image the writer stores reads back through the program's own reader as the
// composite, half-covered pixels included.
TEST_F(RasterExport, CompositeBlendsStraightLayersAndTheReaderGivesItBack)
{
    BeginPhotoshopLayers();
    GWorldPtr bottom = flat_world({ 0, 0, 4, 8 }, 0x00000000u);
    GWorldPtr half = flat_world({ 0, 4, 4, 8 }, 0x80FF0000u);
    ASSERT_EQ(WritePhotoshopLayer(bottom, 0, 0, 0, 1, 0, nullptr, nullptr), noErr);
    ASSERT_EQ(WritePhotoshopLayer(half, 0, 0, 0, 1, 0, nullptr, nullptr), noErr);
    std::vector<UInt32> pixels;
    ASSERT_EQ(CompositePhotoshopLayers(pixels), noErr);
    ASSERT_EQ(pixels.size(), 32u);
    EXPECT_EQ(pixels[0], 0x00FFFFFFu) << "untouched pixels stay transparent white";
    EXPECT_EQ(pixels[5], 0x80FF0000u) << "alpha 128 keeps red 255";
    std::string bytes;
    ASSERT_EQ(WritePhotoshopContents(150, bytes), noErr);
    lv::RasterImage back;
    ASSERT_EQ(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back), noErr);
    EXPECT_EQ(back.width, 8u);
    EXPECT_EQ(back.height, 4u);
    EXPECT_EQ(back.pixels, pixels);
    DisposeGWorld(bottom);
    DisposeGWorld(half);
    EndPhotoshopLayers();
}

TEST_F(RasterExport, BandsJoinIntoTheLayerAWholeWorldGives)
{
    // A world of 9 rows with a pattern, given whole and as three bands of 3 rows each
    // (each band's world is the whole layer; the band rectangle says which rows count).
    const Rect r { 10, 5, 19, 25 };
    GWorldPtr w = flat_world(r, 0);
    PixMapHandle pm = GetGWorldPixMap(w);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x) {
            const UInt32 p = 0xFF000000u | UInt32(x * 12) << 16 | UInt32(y * 25) << 8 | UInt32((x ^ y) & 1 ? 255 : 0);
            std::memcpy(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + x * 4, &p, 4);
        }
    std::vector<UInt32> whole, banded;
    BeginPhotoshopLayers();
    ASSERT_EQ(WritePhotoshopLayer(w, 0, 0, 0, 1, 0, nullptr, nullptr), noErr);
    ASSERT_EQ(CompositePhotoshopLayers(whole), noErr);
    const Rect wholeBounds = PhotoshopLayerRecords().front().bounds;
    BeginPhotoshopLayers();
    for (SInt16 i = 0; i < 3; ++i) {
        const Rect band { SInt16(10 + 3 * i), 5, SInt16(13 + 3 * i), 25 };
        ASSERT_EQ(WritePhotoshopLayer(w, 0, 0, 0, 3, i, &band, nullptr), noErr);
        EXPECT_EQ(PhotoshopLayerRecords().size(), i == 2 ? 1u : 0u);
    }
    ASSERT_EQ(CompositePhotoshopLayers(banded), noErr);
    EXPECT_TRUE(EqualRect(&PhotoshopLayerRecords().front().bounds, &wholeBounds));
    EXPECT_EQ(PhotoshopLayerRecords().front().bandCount, 3);
    EXPECT_EQ(banded, whole);
    // Bands out of order are refused.
    BeginPhotoshopLayers();
    const Rect second { 13, 5, 16, 25 };
    EXPECT_EQ(WritePhotoshopLayer(w, 0, 0, 0, 3, 1, &second, nullptr), paramErr);
    EndPhotoshopLayers();
    DisposeGWorld(w);
}

TEST_F(RasterExport, RawChannelsHoldRowsOfTheLayerWidth)
{
    gPhotoshopCompressLayers = 0;
    BeginPhotoshopLayers();
    GWorldPtr w = flat_world({ 0, 0, 3, 7 }, 0xFF102030u);
    ASSERT_EQ(WritePhotoshopLayer(w, 0, 0, 0, 1, 0, nullptr, nullptr), noErr);
    for (UInt32 length : PhotoshopLayerRecords().front().channelLength)
        EXPECT_EQ(length, 2u + 3 * 7);
    std::string bytes;
    ASSERT_EQ(WritePhotoshopContents(72, bytes), noErr);
    ASSERT_EQ(lv::write_file_atomically(out("raw.psd"), bytes), noErr);
    Image merged;
    ASSERT_TRUE(magick_rgba(out("raw.psd") + "[0]", 7, 3, merged));
    EXPECT_EQ(merged.at(3, 1), 0xFF102030u);
    EndPhotoshopLayers();
    DisposeGWorld(w);
}

}

TEST_F(RasterExport, ThePreviewShowsTheCompositeAtTheOutputResolution)
{
    make_document();
    const UInt16 savedFactor = gOutputResolutionFactor;
    gOutputResolutionFactor = 2;
    ASSERT_EQ(PreviewDocumentAsPhotoshopFile(), noErr);
    gOutputResolutionFactor = savedFactor;
    ASSERT_TRUE(gDocumentPreviewWindow);
    Str255 title {};
    GetWTitle(gDocumentPreviewWindow, title);
    EXPECT_EQ(lv::pstring_to_std(title), "Document Window");
    Rect content {};
    GetWindowBounds(gDocumentPreviewWindow, kWindowContentRgn, &content);
    // Both panels at twice their size, shadow and outlines included.
    EXPECT_GE(content.right - content.left, 2 * (220 - 20));
    EXPECT_GE(content.bottom - content.top, 2 * (140 - 20));
    lv::reset_document_preview();
    EXPECT_FALSE(gDocumentPreviewWindow);
}

TEST_F(RasterExport, WrappersWriteEachTypeAndReencodeKeepsTheResolution)
{
    const Rect r {0, 0, 10, 20};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
    {
        StSaveGWorld saved(world);
        const RGBColor red {0xFFFF, 0, 0};
        RGBForeColor(&red);
        PaintRect(&r);
    }
    const struct {
        OSType type;
        const char* name;
        const char* format;
    } cases[] = {{FOUR_CHAR_CODE("PNGf"), "w.png", "PNG"}, {FOUR_CHAR_CODE("TIFF"), "w.tif", "TIFF"},
        {FOUR_CHAR_CODE("JPEG"), "w.jpg", "JPEG"}};
    for (const auto& c : cases) {
        FSSpec fsSpec = spec_for(c.name);
        ASSERT_EQ(ExportGWorldWithExporter(world, &fsSpec, c.type), noErr) << c.name;
        std::string facts;
        EXPECT_EQ(run_program({"identify", "-format", "%m %w %h", out(c.name)}, &facts), 0);
        EXPECT_EQ(facts, std::string(c.format) + " 20 10");
        lv::RasterImage back;
        ASSERT_EQ(lv::read_raster_file(out(c.name), back), noErr);
        EXPECT_GT((back.pixels[55] >> 16) & 0xFF, 0xF0u) << c.name << ": red";
    }
    FSSpec bmp = spec_for("w.bmp");
    EXPECT_EQ(ExportGWorldWithExporter(world, &bmp, FOUR_CHAR_CODE("BMPf")), paramErr);
    EXPECT_FALSE(std::filesystem::exists(out("w.bmp")));
    DisposeGWorld(world);

    // A 144 dpi PNG written again as TIFF keeps its resolution; another type writes nothing.
    const std::vector<UInt32> pixels(4 * 3, 0x80FF0000u);
    lv::RasterWriteOptions options;
    options.dpi = 144;
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, {pixels.data(), 4, 3, 4}, options, out("s.png")), noErr);
    FSSpec tif = spec_for("s.tif");
    ASSERT_EQ(ReencodeImageFileViaImageIO(FOUR_CHAR_CODE("TIFF"), out("s.png"), &tif), noErr);
    lv::RasterImage back;
    ASSERT_EQ(lv::read_raster_file(out("s.tif"), back), noErr);
    EXPECT_NEAR(back.dpiX, 144, 0.05) << "PNG keeps it in pixels a metre";
    FSSpec other = spec_for("s.bmp");
    EXPECT_EQ(ReencodeImageFileViaImageIO(FOUR_CHAR_CODE("BMPf"), out("s.png"), &other), noErr);
    EXPECT_FALSE(std::filesystem::exists(out("s.bmp")));

    // The importer draws the half-transparent red over a white world: pink.
    OSErr err = noErr;
    FSSpec png = spec_for("s.png");
    GraphicsImportComponent importer = OpenImageFileImporter(&png, &err);
    ASSERT_TRUE(importer) << err;
    const Rect area {0, 0, 6, 8};
    GWorldPtr target = nullptr;
    ASSERT_EQ(NewGWorld(&target, 32, &area, nullptr, nullptr, 0), noErr);
    {
        StSaveGWorld saved(target);
        const RGBColor white {0xFFFF, 0xFFFF, 0xFFFF};
        RGBForeColor(&white);
        PaintRect(&area);
    }
    const Rect into {1, 2, 4, 6};
    EXPECT_EQ(DrawImageFileWithImporter(importer, target, &into, false), noErr);
    PixMapHandle pm = GetGWorldPixMap(target);
    const auto* words = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm));
    const long rowWords = GetPixRowBytes(pm) / 4;
    const UInt32 inside = words[2 * rowWords + 3], outside = words[0];
    EXPECT_GT((inside >> 16) & 0xFF, 0xF0u);
    EXPECT_GT(inside & 0xFF, 0x60u);
    EXPECT_LT(inside & 0xFF, 0xA0u) << std::hex << inside;
    EXPECT_EQ(outside & 0xFFFFFF, 0xFFFFFFu);
    // Following the scrolling of a document that has no window draws nothing.
    const Rect lower {4, 0, 6, 8};
    EXPECT_EQ(DrawImageFileWithImporter(importer, target, &lower, true), noErr);
    EXPECT_EQ(words[5 * rowWords + 1] & 0xFFFFFF, 0xFFFFFFu);
    DisposeGWorld(target);
    EXPECT_EQ(CloseGraphicsImporter(importer), noErr);
    FSSpec missing = spec_for("missing.png");
    EXPECT_FALSE(OpenImageFileImporter(&missing, &err));
    EXPECT_NE(err, noErr);
}

namespace {

// More layers than a file's count field holds: the bottom layers share one, so the count
// stays true and a reader opens the whole file. Layers of one pixel each, in rows of 256,
// each its own colour; the first three overlap partly so the merge's order shows.
TEST_F(RasterExport, LayersBeyondWhatAFileHoldsAreMergedAtTheBottom)
{
    struct Case {
        std::size_t given, stored;
        bool merged;
    };
    const Case cases[] = { { 32767, 32767, false }, { 32769, 32767, true } };
    auto colour = [](std::size_t i) { return 0xFF000000u | (UInt32(i * 2654435761u) & 0xFFFFFFu); };
    auto spot = [](std::size_t i) {
        // Layers 0..2: a 2 x 2 square, a pixel on its top-left, a pixel right of it.
        if (i == 0)
            return Rect { 0, 0, 2, 2 };
        if (i == 1)
            return Rect { 0, 0, 1, 1 };
        if (i == 2)
            return Rect { 0, 2, 1, 3 };
        const std::size_t at = i + 1;
        return Rect { SInt16(2 + at / 256), SInt16(at % 256), SInt16(3 + at / 256), SInt16(at % 256 + 1) };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        BeginPhotoshopLayers();
        for (std::size_t i = 0; i < c.given; ++i) {
            GWorldPtr w = flat_world(spot(i), i == 0 ? 0x800000FFu : colour(i));
            ASSERT_EQ(WritePhotoshopLayer(w, 0, 0, 0, 1, 0, nullptr, nullptr), noErr);
            DisposeGWorld(w);
        }
        EXPECT_EQ(gPhotoshopLayerCount, 32767);
        std::vector<UInt32> composite;
        ASSERT_EQ(CompositePhotoshopLayers(composite), noErr);
        std::string bytes;
        ASSERT_EQ(WritePhotoshopContents(72, bytes), noErr);
        const std::string name = "many-" + std::to_string(c.given) + ".psd";
        ASSERT_EQ(lv::write_file_atomically(out(name), bytes), noErr);
        EndPhotoshopLayers();

        const PsdFacts f = read_psd(bytes);
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(std::size_t(f.layerCount), c.stored);
        EXPECT_TRUE(f.mergedTransparency);
        EXPECT_TRUE(f.layerInfoEven);
        const Rect expectedBottom = c.merged ? Rect { 0, 0, 2, 3 } : spot(0);
        EXPECT_TRUE(EqualRect(&f.bounds.front(), &expectedBottom));
        EXPECT_EQ(f.names.front().rfind("Merged layers", 0) == 0, c.merged) << f.names.front();
        const Rect top = spot(c.given - 1);
        EXPECT_TRUE(EqualRect(&f.bounds.back(), &top)) << "the top layer keeps its own place";
        if (!c.merged)
            continue;
        // ImageMagick reads the merged image, the bottom layer and the top one (one run,
        // stacked top to bottom): the bottom layer is the first three as they look
        // together, the top layer the last pixel, and the merged image the page as before.
        const int W = int(f.columns), H = int(f.rows);
        std::string raw;
        ASSERT_EQ(run_program({ "convert", out(name) + "[0,1," + std::to_string(c.stored) + "]", "-background", "none",
                      "-append", "-depth", "8", "rgba:-" },
                      &raw),
            0);
        ASSERT_EQ(raw.size(), std::size_t(W) * std::size_t(H + 3) * 4)
            << "the merged image, a 3 x 2 bottom layer and a 1 x 1 top layer";
        Image seen(W, H + 3);
        for (std::size_t i = 0; i < seen.pixels.size(); ++i) {
            const auto* p = reinterpret_cast<const UInt8*>(raw.data()) + i * 4;
            seen.pixels[i] = UInt32(p[3]) << 24 | UInt32(p[0]) << 16 | UInt32(p[1]) << 8 | p[2];
        }
        EXPECT_EQ(seen.at(0, H), colour(1)) << "the upper of two layers covers the lower";
        EXPECT_EQ(seen.at(2, H), colour(2));
        EXPECT_EQ(seen.at(1, H + 1) >> 24, 0x80u) << "the half-covered square keeps its transparency";
        EXPECT_NEAR(double(seen.at(1, H + 1) & 0xFF), 255, 2) << "and its straight blue";
        EXPECT_EQ(seen.at(2, H + 1) >> 24, 0u);
        EXPECT_EQ(seen.at(0, H + 2), colour(c.given - 1));
        for (const std::size_t i : { std::size_t(3), c.given / 2, c.given - 1 }) {
            const Rect r = spot(i);
            EXPECT_EQ(seen.at(r.left, r.top), colour(i)) << i;
        }
    }
}

}
