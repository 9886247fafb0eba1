// A document written as EPS and PostScript: Ghostscript renders it without error and its
// rendering matches the program's own render of the page; the header's box holds the
// artwork; the EPS runs placed inside another page; a failed export leaves the old file.
#include "render/RenderFixture.h"

#include "ImageFillPanel.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/ZQTextStorage.h"
#include "model/ObjectAccess.h"
#include "platform/core/TextEdit.h"
#include "paths/ShapeOutlines.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/TempFolder.h"
#include "export/PhotoshopLayers.h"
#include "postscript/EPSPathReader.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintLayout.h"
#include "foundation/ScopedChange.h"
#include "postscript/RasterEPS.h"
#include "support/OutsideTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

namespace {

using namespace lv::test;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The share of pixels whose channels differ by more than `tolerance` after both images
// are evened out (the two renderers place anti-aliased edges differently).
double differing_share(const Image& a, const Image& b, int tolerance)
{
    const Image x = box_blur(a), y = box_blur(b);
    int differing = 0;
    for (int row = 0; row < x.height; ++row)
        for (int col = 0; col < x.width; ++col) {
            const std::uint32_t p = x.pixels[std::size_t(row * x.width + col)];
            const std::uint32_t q = y.pixels[std::size_t(row * y.width + col)];
            for (int shift : { 0, 8, 16 })
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return double(differing) / double(x.width * x.height);
}

// An image brought to width x height by averaging the pixels whose centres fall in each
// output pixel: a finer rendering compared with one at 72 dpi.
Image resample(const Image& in, int width, int height)
{
    Image out(width, height);
    const double sx = double(in.width) / width, sy = double(in.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum[3] = {};
            int n = 0;
            for (int v = int(y * sy); v < std::min(in.height, int((y + 1) * sy + 0.999)); ++v)
                for (int h = int(x * sx); h < std::min(in.width, int((x + 1) * sx + 0.999)); ++h, ++n)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (in.pixels[std::size_t(v * in.width + h)] >> (8 * c)) & 0xFF;
            std::uint32_t p = 0xFF000000;
            for (int c = 0; c < 3; ++c)
                p |= std::uint32_t(n ? sum[c] / n + 0.5 : 255) << (8 * c);
            out.at(x, y) = p;
        }
    return out;
}

Image crop(const Image& in, const Rect& r)
{
    Image out(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sx = x + r.left, sy = y + r.top;
            out.at(x, y) = (sx >= 0 && sy >= 0 && sx < in.width && sy < in.height)
                ? (in.pixels[std::size_t(sy * in.width + sx)] | 0xFF000000)
                : 0xFFFFFFFF;
        }
    return out;
}

// Every object's content block, byte for byte, in list order: what an export must leave
// as it found it.
std::vector<std::string> document_contents()
{
    std::vector<std::string> contents;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        Handle data = (*h)->dataHandle;
        contents.push_back(data && *data ? std::string(*data, std::size_t(GetHandleSize(data))) : std::string());
    }
    return contents;
}

class EPSExportTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The program's resource file opens on first use and stays open: before handles
        // are counted.
        Str255 item;
        GetIndString(item, 270, 1);
        RenderTest::SetUp();
        m_folder = std::make_unique<lv::test::TempFolder>();
    }
    void TearDown() override
    {
        m_folder.reset();
        RenderTest::TearDown();
    }
    std::string path(const std::string& name) const { return m_folder->path() + "/" + name; }

    // Panels of every shape kind with fills, outlines, pinstripes and shadows.
    void make_artwork()
    {
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        red.outline = { 1, { 0, 0, 0x8000 }, {}, 3 };
        panel({ 20, 30, 90, 150 }, red);

        StyleSpec green;
        green.fill = { 1, { 0, 0xC000, 0 }, {}, 0 };
        green.shadow = { 1, { 0x4000, 0x4000, 0x4000 }, {}, 0 };
        green.shadowDistance = 8;
        green.shadowAngle = 315;
        ObjectRecHandle oval = panel({ 40, 180, 120, 300 }, green);
        lv::panel_data(oval)->panelShapeKind = kShapeOval;

        StyleSpec striped;
        striped.fill = { 1, { 0xFFFF, 0xC000, 0 }, {}, 0 };
        striped.outline = { 1, { 0, 0, 0 }, {}, 4 };
        striped.pin = { 1, { 0xFFFF, 0xFFFF, 0xFFFF }, {}, 1 };
        ObjectRecHandle star = panel({ 130, 40, 230, 160 }, striped);
        lv::panel_data(star)->panelShapeKind = kShapeStar;

        StyleSpec blue;
        blue.fill = { 1, { 0, 0x6000, 0xFFFF }, {}, 0 };
        ObjectRecHandle round = panel({ 140, 200, 220, 320 }, blue);
        lv::panel_data(round)->panelShapeKind = kShapeRoundRect;
    }

    // Ghostscript's rendering of the file at `dpi`, cropped to its bounding box. CMYK
    // colours are turned into RGB the plain way (1 - c, ...) when `plainCMYK`, as the
    // program shows them, rather than through a press profile. With `smooth` the edges of
    // filled shapes are anti-aliased, as the program draws the edges of glyphs.
    bool ghostscript(const std::string& file, const std::string& png, int dpi, Image& out, std::string* log = nullptr,
        bool plainCMYK = false, bool smooth = false)
    {
        std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m",
            "-r" + std::to_string(dpi), "-dEPSCrop", "-sOutputFile=" + png, file };
        if (plainCMYK)
            argv.insert(argv.begin() + 1, "-dUseFastColor");
        if (smooth)
            argv.insert(argv.begin() + 1, "-dGraphicsAlphaBits=4");
        const int rc = run_program(argv, log, true);
        return rc == 0 && read_png(png, out);
    }

    std::unique_ptr<lv::test::TempFolder> m_folder;
};

TEST_F(EPSExportTest, GhostscriptRendersTheEPSAsTheProgramDrawsThePage)
{
    make_artwork();
    PageWorld page({ 0, 0, 260, 360 });
    draw_all(page.world);
    const Image ours = page.image();

    const std::string eps = path("artwork.eps");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    const std::string text = read_file(eps);
    std::ofstream(test_output_dir() + "/artwork.eps", std::ios::binary) << text;
    ASSERT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\r", 0), 0u) << text.substr(0, 80);

    // The box holds the artwork (the union of the objects' image rectangles) with two
    // points to spare on each side.
    const Rect art = lv::output_objects_rect();
    double box[4];
    ASSERT_TRUE(lv::read_eps_bounding_box(text, box));
    EXPECT_EQ(box[0], -2);
    EXPECT_EQ(box[2], art.right - art.left + 2);
    EXPECT_EQ(box[3] - box[1], art.bottom - art.top + 4);

    std::string log;
    Image theirs;
    ASSERT_TRUE(ghostscript(eps, path("artwork.png"), 72, theirs, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Rect frame = art;
    InsetRect(&frame, -2, -2);
    const Image expected = crop(ours, frame);
    write_png(test_output_dir() + "/eps-ghostscript.png", theirs.view());
    ASSERT_EQ(theirs.width, expected.width) << theirs.height << " " << expected.height;
    ASSERT_EQ(theirs.height, expected.height);
    write_png(test_output_dir() + "/eps-ghostscript.png", theirs.view());
    write_png(test_output_dir() + "/eps-ours.png", expected.view());
    // At most 6 percent of the pixels differ by more than 40 levels once edges are evened
    // (the pinstripe of the star lies a little differently on the screen).
    EXPECT_LT(differing_share(theirs, expected, 40), 0.06);

    // At 150 dpi too, without error, and the same page once brought back to 72 dpi.
    Image fine;
    ASSERT_TRUE(ghostscript(eps, path("artwork-150.png"), 150, fine, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_NEAR(fine.width, (art.right - art.left + 4) * 150.0 / 72.0, 2);
    const Image fineAt72 = resample(fine, expected.width, expected.height);
    write_png(test_output_dir() + "/eps-ghostscript-150.png", fine.view());
    EXPECT_LT(differing_share(fineAt72, expected, 40), 0.06);
}

// A part of the page at a scale: the box is the part's size at that scale, and Ghostscript
// shows the objects within the part, scaled, as the program draws them there.
// Without the program's resource file the procedure set cannot be written: the export
// says so and leaves no file, instead of answering noErr with PostScript that fails.
TEST_F(EPSExportTest, AnExportWithoutTheProgramsResourcesFailsAndWritesNothing)
{
    make_artwork();
    const std::string eps = path("no-resources.eps");
    // Reopening the resources drops the ones read and reads some again: those handles are
    // the resource file's, not the export's.
    const std::size_t before = lv::live_handle_count();
    lv::set_bundle_directory(m_folder->path());
    lv::reopen_application_resources();
    const OSErr err = ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program);
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    Str255 item;
    GetIndString(item, 270, 1);
    m_handles = m_handles + lv::live_handle_count() - before;
    EXPECT_EQ(err, resNotFound);
    EXPECT_FALSE(std::filesystem::exists(eps));
}

TEST_F(EPSExportTest, APartOfThePageIsWrittenAtItsScale)
{
    make_artwork();
    PageWorld page({ 0, 0, 260, 360 });
    draw_all(page.world);
    const Rect part { 60, 100, 180, 260 }; // cuts through all four objects
    const Image expected = crop(page.image(), part);

    const std::string eps = path("part.eps");
    const std::vector<std::string> before = document_contents();
    ASSERT_EQ(ExportPageAreaEPS(eps, part, 200), noErr);
    EXPECT_EQ(document_contents(), before) << "the export leaves the objects as they were";
    EXPECT_EQ(gPSOutputArea.active, 0) << "the part is forgotten afterwards";
    const std::string text = read_file(eps);
    std::ofstream(test_output_dir() + "/part.eps", std::ios::binary) << text;
    double box[4];
    ASSERT_TRUE(lv::read_eps_bounding_box(text, box));
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], 320) << "160 points wide at 200 %";
    EXPECT_EQ(box[3] - box[1], 240);

    std::string log;
    Image twice;
    ASSERT_TRUE(ghostscript(eps, path("part-72.png"), 72, twice, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(twice.width, 320);
    EXPECT_EQ(twice.height, 240);
    write_png(test_output_dir() + "/eps-part-ghostscript.png", twice.view());
    // At half the resolution the doubled part is as large as the page's own pixels.
    Image half;
    ASSERT_TRUE(ghostscript(eps, path("part-36.png"), 36, half, &log)) << log;
    ASSERT_EQ(half.width, expected.width);
    ASSERT_EQ(half.height, expected.height);
    write_png(test_output_dir() + "/eps-part-ours.png", expected.view());
    EXPECT_LT(differing_share(half, expected, 40), 0.06);

    for (const auto& [bad, scale] : { std::pair { Rect { 10, 10, 10, 50 }, SInt32(100) }, std::pair { part, SInt32(0) } })
        EXPECT_EQ(ExportPageAreaEPS(path("bad.eps"), bad, scale), paramErr);
    EXPECT_FALSE(std::filesystem::exists(path("bad.eps")));
}

// Text objects are written as the outlines of their glyphs and picture objects as images
// of their pictures: Ghostscript shows them where the program draws them.
TEST_F(EPSExportTest, TextAndPicturesAreWrittenAsTheProgramDrawsThem)
{
    StyleSpec dark;
    dark.fill = { 1, { 0, 0, 0x8000 }, {}, 0 };
    ObjectRecHandle text = text_object({ 20, 20, 100, 260 });
    lv::set_object_text(text, u"LVH");
    TEHandle te(lv::text_data(text)->teHandle);
    (*te)->txSize = 60;
    apply_style(text, dark);
    MarkObjectChanged(text, true);

    // A picture of a red square with a green bar.
    const Rect frame { 0, 0, 40, 60 };
    PicHandle picture;
    {
    PageWorld port(frame);
    picture = OpenPicture(&frame);
    ASSERT_TRUE(picture);
    const RGBColor red { 0xFFFF, 0, 0 }, green { 0, 0xC000, 0 };
    RGBForeColor(&red);
    PaintRect(&frame);
    RGBForeColor(&green);
    const Rect bar { 10, 0, 20, 60 };
    PaintRect(&bar);
    ForeColor(blackColor);
    ClosePicture();
    }
    ObjectRecHandle image = make(kPictureObject, { 120, 40, 200, 160 }, false);
    (*image)->thePicHandle = Handle(picture);
    (*image)->totalImageRect = (*image)->rect;

    PageWorld page({ 0, 0, 240, 300 });
    draw_all(page.world);
    const Image ours = page.image();

    const std::string eps = path("text.eps");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    const std::string text_ps = read_file(eps);
    std::ofstream(test_output_dir() + "/text.eps", std::ios::binary) << text_ps;
    EXPECT_NE(text_ps.find("colorimage"), std::string::npos);
    std::string log;
    Image theirs;
    ASSERT_TRUE(ghostscript(eps, path("text.png"), 72, theirs, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Rect art = lv::output_objects_rect();
    InsetRect(&art, -2, -2);
    const Image expected = crop(ours, art);
    write_png(test_output_dir() + "/text-ghostscript.png", theirs.view());
    write_png(test_output_dir() + "/text-ours.png", expected.view());
    ASSERT_EQ(theirs.width, expected.width);
    ASSERT_EQ(theirs.height, expected.height);
    // The screen lays the glyphs about two points lower in their box than their outlines
    // say: at most 5 percent of the pixels differ, all along the letters' edges.
    EXPECT_LT(differing_share(theirs, expected, 40), 0.05);
    (*image)->thePicHandle = nullptr;
    KillPicture(picture);
}

// A placed EPS is embedded whole, scaled from its box into its place; one whose box is
// missing or empty is written as an image of its preview, never scaled by a zero box.
TEST_F(EPSExportTest, PlacedEPSIsEmbeddedIntoItsPlace)
{
    // Blue on the left half of its box, red on the right.
    const std::string placed = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 10 110 60\n"
                               "0 0 1 setrgbcolor 10 10 50 50 rectfill 1 0 0 setrgbcolor 60 10 50 50 rectfill\n"
                               "showpage\n";
    const std::string boxless = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 0\n0 setgray 0 0 10 10 rectfill\n";
    // Its preview: green.
    const Rect frame { 0, 0, 10, 10 };
    PicHandle preview;
    {
        PageWorld port(frame);
        preview = OpenPicture(&frame);
        const RGBColor green { 0, 0xFFFF, 0 };
        RGBForeColor(&green);
        PaintRect(&frame);
        ForeColor(blackColor);
        ClosePicture();
    }
    auto place = [&](Rect r, const std::string& text, Handle picture) {
        ObjectRecHandle h = make(kImageObjectA, r, false);
        Handle data = (*h)->dataHandle;
        SetHandleSize(data, Size(text.size()));
        std::memcpy(*data, text.data(), text.size());
        (*h)->thePicHandle = picture;
        (*h)->totalImageRect = r;
        return h;
    };
    // Twice the box's size, and a boxless one beside it.
    ObjectRecHandle big = place({ 0, 0, 100, 200 }, placed, nullptr);
    ObjectRecHandle other = place({ 120, 0, 160, 40 }, boxless, Handle(preview));
    const std::string eps = path("placed-inside.eps");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    const std::string text = read_file(eps);
    std::ofstream(test_output_dir() + "/placed-inside.eps", std::ios::binary) << text;
    EXPECT_NE(text.find("%%BeginDocument:Lettrovane Document\r%!PS-Adobe-3.0"), std::string::npos);
    std::string log;
    Image theirs;
    ASSERT_TRUE(ghostscript(eps, path("placed-inside.png"), 72, theirs, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    write_png(test_output_dir() + "/placed-inside.png", theirs.view());
    // The image starts 2 points outside the artwork.
    auto at = [&](int h, int v) { return theirs.pixels[std::size_t((v + 2) * theirs.width + h + 2)] & 0xFFFFFF; };
    EXPECT_EQ(at(50, 50), 0x0000FFu) << "the left half, blue";
    EXPECT_EQ(at(150, 50), 0xFF0000u) << "the right half, red";
    EXPECT_EQ(at(20, 140), 0x00FF00u) << "the boxless one as its preview";
    (*big)->thePicHandle = nullptr;
    (*other)->thePicHandle = nullptr;
    KillPicture(preview);
}

// Zoom shadows, flat and fading either way, are swept on paper as on the screen.
TEST_F(EPSExportTest, ZoomShadowsAreSweptAsOnTheScreen)
{
    for (UInt16 type : { 6, 7, 8 }) {
        StyleSpec zoom;
        zoom.fill = { 1, { 0xFFFF, 0xC000, 0 }, {}, 0 };
        zoom.shadow = { 1, { 0x2000, 0x2000, 0x6000 }, {}, 0 };
        zoom.shadowFillType = type;
        zoom.shadowDistance = 16;
        zoom.shadowAngle = 315;
        panel({ 20, 20, 80, 100 }, zoom);
        PageWorld page({ 0, 0, 200, 240 });
        draw_all(page.world);
        const Image ours = page.image();
        const std::string eps = path("zoom-" + std::to_string(type) + ".eps");
        ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
        std::ofstream(test_output_dir() + "/zoom-" + std::to_string(type) + ".eps", std::ios::binary) << read_file(eps);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(eps, path("zoom.png"), 72, theirs, &log)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        Rect art = lv::output_objects_rect();
        InsetRect(&art, -2, -2);
        const Image expected = crop(ours, art);
        write_png(test_output_dir() + "/zoom-" + std::to_string(type) + "-ghostscript.png", theirs.view());
        write_png(test_output_dir() + "/zoom-" + std::to_string(type) + "-ours.png", expected.view());
        ASSERT_EQ(theirs.width, expected.width);
        ASSERT_EQ(theirs.height, expected.height);
        // FIXME: the fading types sweep as on the screen but fade a little more steeply
        // than its mask composite does: up to 8 percent of their pixels differ.
        EXPECT_LT(differing_share(theirs, expected, 40), type == 6 ? 0.05 : 0.08) << "type " << type;
        dispose_current_list();
    }
}

// A rasterized page: the objects rendered at twice the page's resolution into a layered
// file read back band by band as image data, alone, with the objects' outlines over it, or
// with a clip traced around the artwork: Ghostscript shows the page as the program draws
// it, and the document is left as it was, also for the raster page that follows.
TEST_F(EPSExportTest, RasterizedPagesShowAsTheProgramDrawsThePage)
{
    make_artwork();
    // Under setting 1 a page of vector work alone is written as vectors: no raster under
    // objects that it would show no differently.
    gPrintTileLayout.contentSetting = 1;
    ASSERT_EQ(ExportDocumentPostScript(path("vector.eps"), lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    EXPECT_EQ(read_file(path("vector.eps")).find("colorimage"), std::string::npos);
    std::filesystem::remove(path("vector.eps"));
    // A soft shadow is drawn as pixels: the page takes its raster.
    StyleSpec soft;
    soft.fill = { 1, { 0xC000, 0, 0xC000 }, {}, 0 };
    soft.shadow = { 1, { 0x2000, 0x2000, 0x2000 }, {}, 0 };
    soft.shadowDistance = 5;
    soft.shadowFuzz = 4;
    panel({ 20, 320, 60, 350 }, soft);
    PageWorld page({ 0, 0, 260, 360 });
    draw_all(page.world);
    const Image ours = page.image();
    Rect frame = lv::output_objects_rect();
    InsetRect(&frame, -2, -2);
    const Image expected = crop(ours, frame);
    const std::vector<std::string> before = document_contents();
    // Setting 2, setting 1, and setting 2 with the clip traced around the artwork.
    for (SInt16 pass : { 2, 1, 3 }) {
        SCOPED_TRACE(pass);
        const SInt16 content = pass == 1 ? 1 : 2;
        gPrintTileLayout.contentSetting = content;
        gEPSClipPath = pass == 3 ? 1 : 0;
        const std::string name = "raster-" + std::to_string(pass);
        const std::string eps = path(name + ".eps");
        ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
        const std::string text = read_file(eps);
        std::ofstream(test_output_dir() + "/" + name + ".eps", std::ios::binary) << text;
        EXPECT_NE(text.find("colorimage"), std::string::npos);
        EXPECT_EQ(text.find("closepath eoclip newpath") != std::string::npos, pass == 3) << "the traced clip";
        // Setting 1 writes the objects' outlines over their raster, after it.
        EXPECT_EQ(text.find("/curcharprocs [{", text.rfind("colorimage")) != std::string::npos, pass == 1)
            << "the vector overlay";
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(eps, path(name + ".png"), 72, theirs, &log)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/" + name + "-ghostscript.png", theirs.view());
        write_png(test_output_dir() + "/" + name + "-ours.png", expected.view());
        ASSERT_EQ(theirs.width, expected.width);
        ASSERT_EQ(theirs.height, expected.height);
        EXPECT_LT(differing_share(theirs, expected, 40), 0.06);
        Image fine;
        ASSERT_TRUE(ghostscript(eps, path(name + "-150.png"), 150, fine, &log)) << log;
        write_png(test_output_dir() + "/" + name + "-150.png", fine.view());
        EXPECT_EQ(document_contents(), before) << "the objects are as they were";
    }
    gEPSClipPath = 0;
    {
        PageWorld again({ 0, 0, 260, 360 });
        draw_all(again.world);
        EXPECT_LT(differing_share(again.image(), ours, 10), 0.001) << "the document is as it was";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder->path()), {}), 9)
        << "only the EPS files and their renderings: no layered file is left";
}

// A plate of a rasterized page carries the ink of its colour at each sample point: one
// byte a pixel, 255 where the plate has no ink.
TEST_F(EPSExportTest, RasterizedPlatesCarryTheirInk)
{
    StyleSpec black, red, white;
    black.fill = { 1, { 0, 0, 0 }, {}, 0 };
    red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    white.fill = { 1, { 0xFFFF, 0xFFFF, 0xFFFF }, {}, 0 };
    panel({ 10, 10, 50, 50 }, black);
    panel({ 10, 60, 50, 100 }, red);
    panel({ 10, 110, 50, 150 }, white);
    gPrintTileLayout.contentSetting = 2;
    gPSImageHexData = 1;
    gUndercolorRemovalPercent = 60;
    gBlackGenerationPercent = 75;
    // ink = 255 - the plate's byte at the centre of each square: black gives
    // c = m = y = 255 - 153 = 102 and k = 191; red full magenta and yellow; white nothing.
    struct Sample {
        SInt16 plate;
        int black, red, white;
    };
    const Sample table[] = { { 0, 102, 0, 0 }, { 1, 102, 255, 0 }, { 2, 102, 255, 0 }, { 3, 191, 0, 0 } };
    for (const Sample& s : table) {
        SCOPED_TRACE(s.plate);
        gPrintSeparations = 1;
        gSeparationPlate = s.plate;
        const std::string eps = path("plate.eps");
        ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(eps, path("plate.png"), 72, theirs, &log)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/raster-plate-" + std::to_string(s.plate) + ".png", theirs.view());
        const Rect art = lv::output_objects_rect();
        auto ink = [&](int h, int v) {
            const int x = h - art.left + 2, y = v - art.top + 2;
            return 255 - int(theirs.pixels[std::size_t(y * theirs.width + x)] & 0xFF);
        };
        EXPECT_NEAR(ink(30, 30), s.black, 2);
        EXPECT_NEAR(ink(80, 30), s.red, 2);
        EXPECT_NEAR(ink(130, 30), s.white, 2);
    }
}

// The layered file reader: bands of 350 rows, a damaged file refused without harm.
TEST_F(EPSExportTest, LayeredFilesAreReadInBandsAndDamageIsRefused)
{
    StyleSpec red;
    red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    panel({ 0, 0, 350, 20 }, red);
    const std::string file = path("layers.psd");
    std::ofstream(file) << "";
    FSSpec fileSpec {};
    ASSERT_EQ(lv::spec_from_path(file, &fileSpec), noErr);
    MarkObjectsForOutput(0, 0, true);
    ASSERT_EQ(WritePhotoshopFile(&fileSpec, 144, 200, true), noErr);
    const std::string bytes = read_file(file);
    SInt16 refNum = 0;
    ASSERT_EQ(FSpOpenDF(&fileSpec, fsRdPerm, &refNum), noErr);
    LayeredFileInfo info;
    ASSERT_EQ(ReadLayeredFileInfo(refNum, &info), noErr);
    (void)FSClose(refNum);
    EXPECT_EQ(info.dpi, 144);
    EXPECT_GE(info.height, 700);
    EXPECT_EQ((info.height + kRasterBandHeight - 1) / kRasterBandHeight, info.height > 700 ? 3 : 2);

    // Every truncation of the file is refused or read without reading past it.
    PageWorld port({ 0, 0, 800, 100 });
    // (The layers fill the first half of the file; the merged image after them is not read.)
    for (std::size_t cut : { std::size_t(10), std::size_t(30), std::size_t(120), bytes.size() / 3, bytes.size() / 2 }) {
        SCOPED_TRACE(cut);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        const Rect dest { 0, 0, 800, 100 };
        EXPECT_NE(DrawRasterizedDocumentBands(&fileSpec, &dest), noErr);
    }
    std::filesystem::remove(file);
    const Rect dest { 0, 0, 10, 10 };
    EXPECT_NE(DrawRasterizedDocumentBands(&fileSpec, &dest), noErr) << "a missing file";
}

// Paths written in the Illustrator form read back; 2,000 seeded mutations of that file
// are read without harm: each gives well-formed paths or none, and none makes an object
// when the document import refuses it.
TEST_F(EPSExportTest, MutatedIllustratorEPSIsReadWithoutHarm)
{
    make_artwork();
    const std::string eps = path("paths.ai");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Illustrator), noErr);
    const std::string good = read_file(eps);
    const lv::EPSPathParse original = lv::parse_eps_paths({ good.data(), good.size() });
    ASSERT_FALSE(original.objects.empty());
    std::size_t nodes = 0;
    for (const auto& object : original.objects)
        nodes += object.size();
    EXPECT_GE(nodes, 20u) << "the four shapes' outlines";
    EXPECT_TRUE(original.filled);
    dispose_current_list();

    std::mt19937 random(2024);
    for (int i = 0; i < 2000; ++i) {
        std::string t = good;
        const int edits = 1 + int(random() % 16);
        for (int e = 0; e < edits && !t.empty(); ++e) {
            const std::size_t at = random() % t.size();
            switch (random() % 4) {
            case 0: t[at] = char(random() % 256); break;
            case 1: t.erase(at, 1 + random() % 64); break;
            case 2: t.insert(at, 1, " 0123456789.-+eE()/%mlcvyfFsSbBnNhHuU*\r"[random() % 40]); break;
            default: t.resize(at); break; // truncated
            }
        }
        const lv::EPSPathParse p = lv::parse_eps_paths({ t.data(), t.size() });
        for (const auto& nodes : p.objects)
            for (const auto& n : nodes)
                ASSERT_TRUE(n.kind >= 1 && n.kind <= 6) << "mutation " << i;
        // Every 50th goes through the document import as a placed file would.
        if (i % 50 == 0) {
            Handle text = NewHandle(Size(t.size()));
            ASSERT_NE(text, nullptr);
            if (!t.empty())
                std::memcpy(*text, t.data(), t.size());
            ImportEPSPathsFromHandle(ObjectRecHandle {}, text);
            DisposeHandle(text);
            for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
                const Rect r = (*h)->rect;
                ASSERT_LE(r.left, r.right) << "mutation " << i;
                ASSERT_LE(r.top, r.bottom) << "mutation " << i;
            }
            dispose_current_list();
        }
    }
}

// The Illustrator-form EPS carries the procedure sets it names: Ghostscript draws its
// shapes, outlines and linear, radial and mirrored blends as the program draws the page,
// and it leaves the state of a page it is placed in alone.
TEST_F(EPSExportTest, IllustratorEPSCarriesItsProcedureSets)
{
    make_artwork();
    struct Blend {
        Rect frame;
        UInt16 type;
        SInt32 shape;
        SInt32 direction;
    };
    const Blend blends[] = { { { 250, 20, 330, 120 }, 2, kShapeRoundRect, 45 },
        { { 250, 140, 330, 220 }, 3, kShapeOval, 0 }, { { 250, 240, 330, 340 }, 4, kShapeEnvelope, 0 } };
    for (const Blend& b : blends) {
        StyleSpec s;
        s.fill = { 1, { 0, 0, 0x8000 }, { 0xFFFF, 0xE000, 0x4000 }, 0 };
        s.fillType = b.type;
        s.fillDirection = b.direction;
        ObjectRecHandle h = panel(b.frame, s);
        lv::panel_data(h)->panelShapeKind = b.shape;
    }
    PageWorld page({ 0, 0, 360, 360 });
    draw_all(page.world);
    const Image ours = page.image();

    const std::string eps = path("artwork.ai");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Illustrator), noErr);
    const std::string text = read_file(eps);
    std::ofstream(test_output_dir() + "/illustrator.eps", std::ios::binary) << text;
    for (const char* procset : { "Adobe_level2_AI5", "Adobe_Illustrator_AI5", "Adobe_screens_AI5", "Adobe_blend_AI5" })
        EXPECT_NE(text.find(std::string("%%BeginResource: procset ") + procset), std::string::npos) << procset;
    EXPECT_EQ(text.find("%%IncludeResource"), std::string::npos);
    EXPECT_NE(text.find(" Bg\r"), std::string::npos) << "the blends are written as gradients";

    std::string log;
    Image theirs;
    // The Illustrator form writes its colours as CMYK.
    ASSERT_TRUE(ghostscript(eps, path("illustrator.png"), 72, theirs, &log, true)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Rect frame = lv::output_objects_rect();
    InsetRect(&frame, -2, -2);
    const Image expected = crop(ours, frame);
    write_png(test_output_dir() + "/illustrator-ghostscript.png", theirs.view());
    write_png(test_output_dir() + "/illustrator-ours.png", expected.view());
    ASSERT_EQ(theirs.width, expected.width);
    ASSERT_EQ(theirs.height, expected.height);
    EXPECT_LT(differing_share(theirs, expected, 40), 0.06);

    // Placed in another page that draws after it, without an outer save: no error, and
    // the page's own square keeps its colour.
    const std::string outer = path("outer-ai.ps");
    std::ofstream(outer) << "%!PS\n/EPSsave save def /showpage {} def\n(" << eps
                         << ") run\nEPSsave restore\n0 0 1 setrgbcolor 10 10 50 50 rectfill showpage\n";
    const int rc = run_program({ "gs", "-dSAFER", "-dNOOUTERSAVE", "--permit-file-read=" + m_folder->path() + "/",
                                   "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                                   "-sOutputFile=" + path("outer-ai.png"), outer },
        &log, true);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Image placed;
    ASSERT_TRUE(read_png(path("outer-ai.png"), placed));
    EXPECT_EQ(placed.pixels[std::size_t((placed.height - 30) * placed.width + 30)] & 0xFFFFFF, 0x0000FFu);
}

// Paths read from an Illustrator-style file and written in the Illustrator form read back
// into the same node lists, 12 points higher: the reader turns y about 780, the writer
// about the page's 792.
TEST_F(EPSExportTest, ExportedPathsReadBackIntoTheSameNodeLists)
{
    const std::string source = "%!PS-Adobe-3.0\r%%EndSetup\r"
                                "u 100 600 m 200 600 l 200 700 l 100 700 l 100 600 l f U\r"
                                "u 300 500 m 300 550 350 600 400 600 c 450 600 500 550 500 500 c"
                                " 450 450 l 300 500 l f U\r"
                                "u 120 300 m 260 320 l 180 420 l 120 300 l f U\r";
    const lv::EPSPathParse original = lv::parse_eps_paths({ source.data(), source.size() });
    ASSERT_EQ(original.objects.size(), 3u);
    Handle text = NewHandle(Size(source.size()));
    ASSERT_NE(text, nullptr);
    std::memcpy(*text, source.data(), source.size());
    ImportEPSPathsFromHandle(ObjectRecHandle {}, text);
    DisposeHandle(text);
    // Filled in one colour, so that the writer paints each path once.
    StyleSpec grey;
    grey.fill = { 1, { 0x8000, 0x8000, 0x8000 }, {}, 0 };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        apply_style(h, grey);

    const std::string eps = path("roundtrip.ai");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Illustrator), noErr);
    const std::string written = read_file(eps);
    const lv::EPSPathParse back = lv::parse_eps_paths({ written.data(), written.size() });
    ASSERT_EQ(back.objects.size(), original.objects.size()) << written;
    EXPECT_TRUE(back.filled);
    // The document lists its newest object first and the writer walks it from the oldest.
    for (std::size_t i = 0; i < original.objects.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = original.objects[i];
        const auto& b = back.objects[i];
        auto kinds = [](const std::vector<lv::EPSPathNode>& nodes) {
            std::string text;
            for (const auto& n : nodes)
                text += char('0' + n.kind);
            return text;
        };
        ASSERT_EQ(kinds(a), kinds(b));
        for (std::size_t n = 0; n < a.size(); ++n) {
            EXPECT_EQ(a[n].kind, b[n].kind) << "node " << n;
            EXPECT_NEAR(Fix2X(a[n].h), Fix2X(b[n].h), 0.01) << "node " << n;
            EXPECT_NEAR(Fix2X(a[n].v) - 12, Fix2X(b[n].v), 0.01) << "node " << n;
        }
    }
}

TEST_F(EPSExportTest, TheEPSRunsPlacedInsideAnotherPage)
{
    make_artwork();
    const std::string eps = path("placed.eps");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    // A page that places the EPS the way a layout program does: its own save, showpage
    // made harmless, and its own drawing after it.
    const std::string outer = path("outer.ps");
    std::ofstream(outer) << "%!PS\n/EPSsave save def /showpage {} def 100 100 translate\n(" << eps
                         << ") run\nEPSsave restore\n0 0 1 setrgbcolor 10 10 50 50 rectfill showpage\n";
    std::string log;
    const int rc = run_program({ "gs", "-dSAFER", "--permit-file-read=" + m_folder->path() + "/", "-dBATCH",
                                   "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72", "-sOutputFile=" + path("outer.png"),
                                   outer },
        &log, true);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Image page;
    ASSERT_TRUE(read_png(path("outer.png"), page));
    // The outer page's own square is drawn after the EPS: the EPS left the state alone.
    const std::uint32_t square = page.pixels[std::size_t((page.height - 30) * page.width + 30)] & 0xFFFFFF;
    EXPECT_EQ(square, 0x0000FFu);

    // Without Ghostscript's own outer save around the job, as a spooler runs it, and
    // rewritten by ps2ps (which interprets every operator): the same page, no error.
    const std::string unsaved = path("unsaved.png");
    EXPECT_EQ(run_program({ "gs", "-dSAFER", "-dNOOUTERSAVE", "--permit-file-read=" + m_folder->path() + "/",
                  "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72", "-sOutputFile=" + unsaved, outer },
                  &log, true),
        0)
        << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    Image again;
    ASSERT_TRUE(read_png(unsaved, again));
    ASSERT_EQ(again.pixels.size(), page.pixels.size());
    EXPECT_EQ(again.pixels, page.pixels);
    const std::string rewritten = path("rewritten.ps");
    const int rc2 = run_program({ "ps2ps", "-dSAFER", "--permit-file-read=" + m_folder->path() + "/", outer, rewritten },
        &log, true);
    if (rc2 == 127)
        GTEST_SKIP() << "ps2ps is not installed";
    EXPECT_EQ(rc2, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_GT(std::filesystem::file_size(rewritten), 0u);
}

// A page of more objects than 4096 (the page raster holds a layer for each, counted in 16
// bits) is written whole as EPS and as PDF: every cell keeps its own colour, the last
// ones too, in Ghostscript and in poppler. The cells are flat squares to keep it quick.
TEST_F(EPSExportTest, APageOfMoreThan4096ObjectsIsWrittenWhole)
{
    constexpr int kColumns = 65, kRows = 64, kCount = kColumns * kRows, kStep = 8, kSide = 6, kMargin = 4;
    static_assert(kCount > 4096);
    const SInt16 width = kMargin * 2 + kColumns * kStep, height = kMargin * 2 + kRows * kStep;
    use_output_page(height, width);
    // A colour of its own for each cell (up to 16 x 16 x 17 of them).
    auto colour_of = [](int i) {
        return RGBColor { UInt16((i % 16) * 17 * 257), UInt16((i / 16 % 16) * 17 * 257), UInt16((i / 256) * 15 * 257) };
    };
    for (int i = 0; i < kCount; ++i) {
        StyleSpec flat;
        flat.fill = { 1, colour_of(i), {}, 0 };
        const SInt16 top = SInt16(kMargin + (i / kColumns) * kStep), left = SInt16(kMargin + (i % kColumns) * kStep);
        ObjectRecHandle h = panel({ top, left, SInt16(top + kSide), SInt16(left + kSide) }, flat);
        (*h)->set_overSampleRate(1);
    }
    // The raster alone: the page is written as its layered file's pixels.
    gPrintTileLayout.contentSetting = 2;
    gPrintOptions.contentSetting = 2;
    // Every cell's centre in a rendering whose (0, 0) is the page point `origin`.
    auto expect_cells = [&](const Image& page, Point origin, const std::string& what) {
        int wrong = 0;
        for (int i = 0; i < kCount; ++i) {
            const int x = kMargin + (i % kColumns) * kStep + kSide / 2 - origin.h;
            const int y = kMargin + (i / kColumns) * kStep + kSide / 2 - origin.v;
            ASSERT_TRUE(x >= 0 && y >= 0 && x < page.width && y < page.height) << what << " cell " << i;
            const std::uint32_t p = page.pixels[std::size_t(y * page.width + x)];
            const RGBColor c = colour_of(i);
            const int expected[3] = { c.red >> 8, c.green >> 8, c.blue >> 8 };
            const int got[3] = { int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF) };
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same = same && std::abs(expected[k] - got[k]) <= 8;
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << what << ": cell " << i << " is " << got[0] << "," << got[1] << "," << got[2]
                              << ", not " << expected[0] << "," << expected[1] << "," << expected[2];
        }
        EXPECT_EQ(wrong, 0) << what << ": cells of another colour";
    };

    const std::string eps = path("many.eps");
    ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    EXPECT_NE(read_file(eps).find("colorimage"), std::string::npos) << "the page is written as its raster";
    std::string log;
    Image theirs;
    ASSERT_TRUE(ghostscript(eps, path("many.png"), 72, theirs, &log)) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    write_png(test_output_dir() + "/many-objects-eps.png", theirs.view());
    // The program's own form starts the artwork at the origin; the box is the artwork's.
    const Rect art = lv::output_objects_rect();
    double box[4];
    ASSERT_TRUE(lv::read_eps_bounding_box(read_file(eps), box));
    // (Its y runs up from the foot of a 792-point page, as in every export of that form.)
    expect_cells(theirs, Point { SInt16(art.top + 792 - box[3]), SInt16(art.left + box[0]) }, "EPS");

    const std::string pdf = path("many.pdf");
    ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
    Image page;
    ASSERT_TRUE(rasterise_pdf(pdf, path("many-pdf"), page, 72));
    write_png(test_output_dir() + "/many-objects-pdf.png", page.view());
    ASSERT_EQ(page.width, width);
    ASSERT_EQ(page.height, height);
    expect_cells(page, Point {}, "PDF");
}

TEST_F(EPSExportTest, AFailedExportLeavesTheOldFile)
{
    make_artwork();
    const std::string eps = path("kept.eps");
    std::ofstream(eps) << "the user's good file";
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Rename ? 5 : 0; });
    EXPECT_NE(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
    lv::set_file_fault_hook(nullptr);
    EXPECT_EQ(read_file(eps), "the user's good file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder->path()), {}), 1)
        << "no temporary file left beside it";
}

}

// A page of every style recipe (blends, fuzz, opacity ramps, lighting, shadows, cast
// shadows) with a text and the panel shapes, written in each form the program writes:
// Ghostscript renders each without error, and the program's own EPS as the page is drawn.
TEST_F(EPSExportTest, EveryStyleRecipeRendersInEachForm)
{
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0x4000, 0xFFFF }, yellow { 0xFFFF, 0xE000, 0 };
    auto recipe = [](RGBColor fore, RGBColor back, UInt16 fillType) {
        StyleSpec s;
        s.fill = { 1, fore, back, 0 };
        s.fillType = fillType;
        return s;
    };
    std::vector<StyleSpec> recipes;
    recipes.push_back(recipe(red, yellow, 2));  // linear blend
    recipes.push_back(recipe(blue, yellow, 3)); // radial blend
    recipes.push_back(recipe(red, blue, 4));    // mirrored blend
    StyleSpec fuzzy = recipe(blue, {}, 1);
    fuzzy.fuzz[0] = 6;
    recipes.push_back(fuzzy);
    StyleSpec ramp = recipe(red, {}, 1);
    ramp.opacityStart[0] = 100;
    ramp.opacityEnd[0] = 20;
    recipes.push_back(ramp);
    for (int light = 0; light < 4; ++light) { // emboss, bevel, texture, gloss
        StyleSpec lit = recipe(yellow, {}, 1);
        lit.outline = { 1, { 0, 0, 0 }, {}, 2 };
        lit.lighting[light] = true;
        recipes.push_back(lit);
    }
    StyleSpec soft = recipe(blue, {}, 1);
    soft.shadow = { 1, { 0x2000, 0x2000, 0x2000 }, {}, 0 };
    soft.shadowDistance = 6;
    soft.shadowFuzz = 4;
    recipes.push_back(soft);
    StyleSpec cast = recipe(red, {}, 1);
    cast.castShadow = true;
    recipes.push_back(cast);
    StyleSpec stroked = recipe(yellow, {}, 1);
    stroked.outline = { 1, { 0, 0x8000, 0 }, {}, 4 };
    stroked.pin = { 1, { 0xFFFF, 0xFFFF, 0xFFFF }, {}, 1 };
    recipes.push_back(stroked);
    const SInt32 shapes[] = { kShapeEnvelope, kShapeOval, kShapeStar, kShapeRoundRect, kShapeDiamond, kShapePolygon,
        kShapeHalfOvalBottom };
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const SInt16 col = SInt16(i % 4), row = SInt16(i / 4);
        ObjectRecHandle h = panel({ SInt16(20 + row * 90), SInt16(20 + col * 100), SInt16(90 + row * 90),
                                      SInt16(100 + col * 100) },
            recipes[i]);
        lv::panel_data(h)->panelShapeKind = SInt16(shapes[i % std::size(shapes)]);
    }
    ObjectRecHandle text = text_object({ 290, 20, 350, 300 });
    lv::set_object_text(text, u"Type");
    TEHandle te(lv::text_data(text)->teHandle);
    (*te)->txSize = 48;
    apply_style(text, recipes[0]);
    MarkObjectChanged(text, true);

    PageWorld page({ 0, 0, 380, 440 });
    draw_all(page.world);
    const Image ours = page.image();
    write_png(test_output_dir() + "/recipes-ours.png", ours.view());

    const struct {
        const char* file;
        OSType type;
        PostScriptForm form;
    } forms[] = {
        { "recipes.eps", lv::fourcc("EPSF"), PostScriptForm::Program },
        { "recipes-ai.eps", lv::fourcc("EPSF"), PostScriptForm::Illustrator },
        { "recipes.ps", lv::fourcc("TEXT"), PostScriptForm::Program },
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.file);
        const std::string file = path(f.file);
        ASSERT_EQ(ExportDocumentPostScript(file, f.type, f.form), noErr);
        std::ofstream(test_output_dir() + "/" + f.file, std::ios::binary) << read_file(file);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(file, path(std::string(f.file) + ".png"), 72, theirs, &log)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/" + f.file + ".png", theirs.view());
        if (f.form == PostScriptForm::Program && f.type == lv::fourcc("EPSF")) {
            Rect art = lv::output_objects_rect();
            InsetRect(&art, -2, -2);
            const Image expected = crop(ours, art);
            ASSERT_EQ(theirs.width, expected.width);
            ASSERT_EQ(theirs.height, expected.height);
            // Lighting, fuzz and opacity ramps are written flat (the rasterized page
            // EPS carries them): about 8 percent of the pixels differ by more than 40
            // levels, all inside those objects; at most 10 percent may.
            EXPECT_LT(differing_share(theirs, expected, 40), 0.10);
        }
    }
}

// A fill that is a picture has no vector form: where the page carries a raster (the
// program's EPS and PostScript) the picture shows as the program draws it, its four
// quadrants in their places; the Illustrator form, always vectors, paints the fill in the
// part's own colour. The outline is written in every form.
TEST_F(EPSExportTest, ImageFillsAreWrittenAsTheirPictures)
{
    StyleSpec styling;
    styling.fill = { 1, { 0xFFFF, 0, 0 }, { 0xFFFF, 0xFFFF, 0xFFFF }, 0 };
    styling.outline = { 1, { 0, 0, 0 }, {}, 3 };
    ObjectRecHandle h = panel({ 40, 40, 140, 200 }, styling);
    PicHandle picture = quadrant_picture();
    give_image_fill(h, picture);
    PageWorld page({ 0, 0, 200, 260 });
    draw_all(page.world);
    const QuadrantCounts ours = count_quadrant_colours(page.image());
    ASSERT_GT(ours.green, 2500) << "the program draws the picture";

    const struct {
        const char* file;
        OSType type;
        PostScriptForm form;
        SInt16 content;
        bool picture;
    } table[] = {
        { "image-fill-1.eps", lv::fourcc("EPSF"), PostScriptForm::Program, 1, true },
        { "image-fill-2.eps", lv::fourcc("EPSF"), PostScriptForm::Program, 2, true },
        { "image-fill.ps", lv::fourcc("TEXT"), PostScriptForm::Program, 1, true },
        { "image-fill-ai.eps", lv::fourcc("EPSF"), PostScriptForm::Illustrator, 1, false },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.file);
        gPrintTileLayout.contentSetting = c.content;
        const std::string file = path(c.file);
        ASSERT_EQ(ExportDocumentPostScript(file, c.type, c.form), noErr);
        std::ofstream(test_output_dir() + "/" + c.file, std::ios::binary) << read_file(file);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(file, path(std::string(c.file) + ".png"), 72, theirs, &log, true)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/" + c.file + ".png", theirs.view());
        const QuadrantCounts n = count_quadrant_colours(theirs);
        if (c.picture) {
            for (int count : { n.red, n.green, n.blue, n.yellow })
                EXPECT_NEAR(count, ours.green, ours.green / 5) << "each quadrant a quarter of the panel";
        } else {
            EXPECT_GT(n.red, 3 * ours.green) << "the fill in the part's colour";
            EXPECT_EQ(n.green + n.blue + n.yellow, 0);
        }
        EXPECT_NEAR(n.black, ours.black, ours.black / 3) << "the outline";
    }
    dispose_current_list();
    KillPicture(picture);
}

// An object below full opacity lets the page show through it, as the program draws it:
// the program's EPS and PostScript carry it as the page's raster (PostScript has no
// see-through paint), a red panel at 40 % coming out pink.
TEST_F(EPSExportTest, ASeeThroughObjectIsWrittenAsTheScreenShowsIt)
{
    StyleSpec styling;
    styling.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    ObjectRecHandle h = panel({ 40, 40, 140, 200 }, styling);
    (*h)->set_opacity(40);
    PageWorld page({ 0, 0, 200, 260 });
    draw_all(page.world);
    Image ours = page.image();
    const UInt32 drawn = ours.at(120, 90);
    ASSERT_NEAR(int((drawn >> 8) & 0xFF), 153, 3) << "the program draws the panel at 40 %";
    for (const char* name : { "see-through.eps", "see-through.ps" }) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        const bool eps = std::string(name).ends_with(".eps");
        ASSERT_EQ(ExportDocumentPostScript(file, eps ? lv::fourcc("EPSF") : lv::fourcc("TEXT"), PostScriptForm::Program),
            noErr);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(file, path(std::string(name) + ".png"), 72, theirs, &log, true)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/" + name + ".png", theirs.view());
        int pink = 0, red = 0;
        for (UInt32 p : theirs.pixels) {
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            pink += r > 240 && std::abs(g - 153) <= 12 && std::abs(b - 153) <= 12;
            red += r > 200 && g < 60 && b < 60;
        }
        EXPECT_GT(pink, 100 * 160 * 8 / 10) << "the panel shows the page through it";
        EXPECT_EQ(red, 0) << "nothing of it is written opaque";
    }
    dispose_current_list();
}

// A text the text system sets inside its panel is see-through in the program's EPS and in
// the print job's PDF as the program draws it, whatever the raster's resolution: its
// darkest pixel, black-ish at full opacity, comes out at 40 % as that share of it over the
// white page, in Ghostscript and in poppler alike; nothing of it is written opaque over
// the raster.
TEST_F(EPSExportTest, ASeeThroughTextSetByTheTextSystemIsWrittenAsTheScreenShowsIt)
{
    use_output_page(140, 320);
    const Rect box { 30, 30, 110, 290 };
    ObjectRecHandle container = panel(box, StyleSpec {}); // no part of its own to draw
    ObjectRecHandle text = text_object(box);
    lv::set_object_text(text, u"Seen through");
    (*text)->containerPartner = container;
    (*container)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    // The darkest green level of an image (the text is the only ink).
    auto darkest = [](const Image& img) {
        int d = 255;
        for (UInt32 p : img.pixels)
            d = std::min(d, int((p >> 8) & 0xFF));
        return d;
    };
    // The raster of the page alone, at the screen's resolution and at twice it; and the
    // page as it needs (its objects as vectors at full opacity, the raster under them at 40 %).
    const struct {
        SInt16 content;
        UInt16 factor;
    } pages[] = { { 2, 1 }, { 2, 2 }, { 1, 2 } };
    for (const auto& p : pages) {
        SCOPED_TRACE(testing::Message() << "content " << p.content << ", " << 72 * p.factor << " dpi");
        const lv::ScopedChange resolution(gOutputResolutionFactor, p.factor);
        gPrintTileLayout.contentSetting = p.content;
        gPrintOptions.contentSetting = p.content;
        int opaque = 0;
        for (unsigned percent : { 100u, 40u }) {
            SCOPED_TRACE(testing::Message() << percent << " %");
            (*text)->set_opacity(percent);
            PageWorld page({ 0, 0, 140, 320 });
            draw_all(page.world);
            const int ours = darkest(page.image());
            if (percent == 100) {
                opaque = ours;
                ASSERT_LT(opaque, 60) << "the program draws the words dark";
            } else {
                ASSERT_NEAR(ours, 255 - (255 - opaque) * 40 / 100, 4) << "the program draws the words at 40 %";
            }
            const std::string tag = "pure-type-" + std::to_string(p.content) + "-" + std::to_string(72 * p.factor)
                + "-" + std::to_string(percent);
            const std::string eps = path(tag + ".eps");
            ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), PostScriptForm::Program), noErr);
            std::ofstream(test_output_dir() + "/" + tag + ".eps", std::ios::binary) << read_file(eps);
            std::string log;
            Image byGhostscript;
            ASSERT_TRUE(ghostscript(eps, path(tag + "-eps.png"), 72, byGhostscript, &log, true)) << log;
            EXPECT_EQ(log.find("Error"), std::string::npos) << log;
            write_png(test_output_dir() + "/" + tag + "-eps.png", byGhostscript.view());
            const std::string pdf = path(tag + ".pdf");
            ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
            Image byPoppler;
            ASSERT_TRUE(rasterise_pdf(pdf, path(tag + "-pdf"), byPoppler, 72));
            write_png(test_output_dir() + "/" + tag + "-pdf.png", byPoppler.view());
            // Another renderer resamples the page's raster a little.
            EXPECT_NEAR(darkest(byGhostscript), ours, 12) << "the EPS";
            EXPECT_NEAR(darkest(byPoppler), ours, 12) << "the PDF";
        }
    }
    (*text)->containerPartner = nullptr;
    (*container)->containerPartner = nullptr;
}

// The box of the pixels that pass `ink`, in the image's coordinates; empty when none do.
template <class Ink>
Rect ink_box(const Image& img, Ink ink)
{
    Rect box { 32767, 32767, -32767, -32767 };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (ink(img.pixels[std::size_t(y * img.width + x)])) {
                box.top = SInt16(std::min<int>(box.top, y));
                box.left = SInt16(std::min<int>(box.left, x));
                box.bottom = SInt16(std::max<int>(box.bottom, y + 1));
                box.right = SInt16(std::max<int>(box.right, x + 1));
            }
    return box.right > box.left ? box : Rect {};
}

// A text the text system sets inside its panel is written by every writer where the
// screen shows it, at its size, in its own colours and turned as it is turned: the
// glyphs' outlines on a vector page (the program's form, the Illustrator form, the print
// job's PDF) and a raster of the page at the screen's resolution and at twice it.
// Ghostscript and poppler draw the dark words and the red one in the boxes the program's
// own drawing has them in.
TEST_F(EPSExportTest, ATextSetByTheTextSystemIsWrittenWhereTheScreenShowsIt)
{
    use_output_page(140, 320);
    const Rect box { 30, 30, 110, 290 };
    StyleSpec pale;
    pale.fill = { 1, { 0xE000, 0xF000, 0xFFFF }, {}, 0 };
    ObjectRecHandle container = panel(box, pale);
    ObjectRecHandle text = text_object(box);
    lv::set_object_text(text, u"Words set in red panels");
    (*text)->containerPartner = container;
    (*container)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    ZQTextStorage* storage = lv::text_storage((*text)->nsTextStorage);
    ASSERT_TRUE(storage);
    storage->modifyAttributes({ 10, 3 }, [](TextAttributes& a) { a.foregroundColor = NSColor { 0.9, 0, 0, 1 }; });

    auto channel = [](std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
    auto dark = [&](std::uint32_t p) { return channel(p, 16) < 90 && channel(p, 8) < 90 && channel(p, 0) < 90; };
    auto red = [&](std::uint32_t p) { return channel(p, 16) > 150 && channel(p, 8) < 90 && channel(p, 0) < 90; };
    const struct {
        const char* name;
        PostScriptForm form;
        SInt16 content; // 3 vector objects, 2 the raster of the page
        UInt16 factor;  // the raster's resolution: 72 dpi times it
        bool pdf;
    } routes[] = {
        { "program-form", PostScriptForm::Program, 3, 1, false },
        { "illustrator-form", PostScriptForm::Illustrator, 3, 1, false },
        { "raster-72", PostScriptForm::Program, 2, 1, false },
        { "raster-144", PostScriptForm::Program, 2, 2, false },
        { "pdf", PostScriptForm::Program, 3, 1, true },
        { "pdf-raster-144", PostScriptForm::Program, 2, 2, true },
    };
    // Upright, and turned with the text about its panel's centre.
    for (float turn : { 0.f, 8.f }) {
        SCOPED_TRACE(testing::Message() << "turned " << turn << " degrees");
        (*text)->rotateDegrees = turn;
        PageWorld page({ 0, 0, 140, 320 });
        draw_all(page.world);
        const Image ours = page.image();
        write_png(test_output_dir() + "/pure-type-screen-turned-" + std::to_string(int(turn)) + ".png", ours.view());
        const Rect words = ink_box(ours, dark), redWord = ink_box(ours, red);
        ASSERT_FALSE(EmptyRect(&words)) << "the program draws the words";
        ASSERT_FALSE(EmptyRect(&redWord)) << "the program draws the red word";
        ASSERT_LT(words.top, box.top + 30) << "the words begin at the top of their panel";

        Rect art = lv::output_objects_rect();
        InsetRect(&art, -2, -2);
        for (const auto& r : routes) {
            SCOPED_TRACE(r.name);
            const lv::ScopedChange resolution(gOutputResolutionFactor, r.factor);
            gPrintTileLayout.contentSetting = r.content;
            gPrintOptions.contentSetting = r.content;
            const std::string tag = std::string("pure-type-") + r.name + "-turned-" + std::to_string(int(turn));
            Image theirs;
            Rect frame = art;
            if (r.pdf) {
                const std::string pdf = path(tag + ".pdf");
                ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
                ASSERT_TRUE(rasterise_pdf(pdf, path(tag), theirs, 72));
                frame = { 0, 0, 140, 320 };
            } else {
                const std::string eps = path(tag + ".eps");
                ASSERT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), r.form), noErr);
                std::ofstream(test_output_dir() + "/" + tag + ".eps", std::ios::binary) << read_file(eps);
                std::string log;
                ASSERT_TRUE(ghostscript(eps, path(tag + ".png"), 72, theirs, &log, true, true)) << log;
                EXPECT_EQ(log.find("Error"), std::string::npos) << log;
            }
            write_png(test_output_dir() + "/" + tag + ".png", theirs.view());
            const Image expected = crop(ours, frame);
            ASSERT_EQ(theirs.width, expected.width);
            ASSERT_EQ(theirs.height, expected.height);
            for (const auto& [what, want, got] : { std::tuple { "the words", ink_box(expected, dark), ink_box(theirs, dark) },
                     std::tuple { "the red word", ink_box(expected, red), ink_box(theirs, red) } }) {
                EXPECT_FALSE(EmptyRect(&got)) << what << " are drawn";
                EXPECT_NEAR(got.top, want.top, 2) << what;
                EXPECT_NEAR(got.left, want.left, 2) << what;
                EXPECT_NEAR(got.bottom, want.bottom, 2) << what;
                EXPECT_NEAR(got.right, want.right, 2) << what;
            }
            EXPECT_LT(differing_share(theirs, expected, 40), 0.02);
        }
    }
    (*text)->containerPartner = nullptr;
    (*container)->containerPartner = nullptr;
}

// A cast shadow lies where the light throws the object: a light low in front of it
// throws the shadow up the page, well above the object's top, as the program draws it.
// The Illustrator form and a vector page write the shadow's outline through the thrown
// envelope, not a copy of the object hidden under it.
TEST_F(EPSExportTest, CastShadowsAreThrownAsOnTheScreen)
{
    StyleSpec styling;
    styling.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    styling.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    styling.castShadow = true;
    styling.castElevation = 40;
    styling.castAzimuth = 270;
    auto letter = [](std::uint32_t p) {
        return int((p >> 16) & 0xFF) > int((p >> 8) & 0xFF) + 60;
    };
    auto shadow = [&](std::uint32_t p) {
        const int b = int(p & 0xFF), g = int((p >> 8) & 0xFF), r = int((p >> 16) & 0xFF);
        return !letter(p) && std::max({ r, g, b }) < 200 && std::max({ r, g, b }) - std::min({ r, g, b }) < 30;
    };
    // The first row holding a pixel of the kind, and how many there are.
    struct Extent {
        int top = -1, count = 0;
    };
    auto extent = [](const Image& img, auto kind) {
        Extent e;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (kind(img.pixels[std::size_t(y * img.width + x)])) {
                    e.top = e.top < 0 ? y : e.top;
                    ++e.count;
                }
        return e;
    };
    const struct {
        const char* file;
        PostScriptForm form;
        SInt16 content;
        bool text;
    } table[] = {
        { "cast-text-ai.eps", PostScriptForm::Illustrator, 1, true },
        { "cast-panel-ai.eps", PostScriptForm::Illustrator, 1, false },
        { "cast-text-vector.eps", PostScriptForm::Program, 3, true },
        { "cast-panel-vector.eps", PostScriptForm::Program, 3, false },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.file);
        dispose_current_list();
        const Rect box { 300, 40, 380, 400 };
        if (c.text) {
            ObjectRecHandle h = text_object(box);
            lv::set_object_text(h, u"Lighthouse");
            apply_style(h, styling);
            RecalcObjectBounds(h);
        } else {
            RecalcObjectBounds(panel({ 300, 120, 380, 280 }, styling));
        }
        PageWorld page({ 0, 0, 420, 460 });
        draw_all(page.world);
        const Image screen = page.image();
        write_png(test_output_dir() + "/" + c.file + "-ours.png", screen.view());
        const Extent ourLetters = extent(screen, letter), ourShadow = extent(screen, shadow);
        ASSERT_GT(ourShadow.count, 500);
        ASSERT_LT(ourShadow.top, ourLetters.top - 40) << "the light throws the shadow well above the object";

        gPrintTileLayout.contentSetting = c.content;
        const std::string file = path(c.file);
        ASSERT_EQ(ExportDocumentPostScript(file, lv::fourcc("EPSF"), c.form), noErr);
        std::ofstream(test_output_dir() + "/" + c.file, std::ios::binary) << read_file(file);
        std::string log;
        Image theirs;
        ASSERT_TRUE(ghostscript(file, path(std::string(c.file) + ".png"), 72, theirs, &log, true)) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        write_png(test_output_dir() + "/" + c.file + ".png", theirs.view());
        const Extent letters = extent(theirs, letter), thrown = extent(theirs, shadow);
        ASSERT_GE(letters.top, 0);
        ASSERT_GE(thrown.top, 0) << "the shadow shows";
        // Measured from the object's own top: the two pages have different origins.
        EXPECT_NEAR(letters.top - thrown.top, ourLetters.top - ourShadow.top, 4);
        EXPECT_NEAR(thrown.count, ourShadow.count, ourShadow.count / 4);
    }
}
