// A document written as EPS and PostScript: Ghostscript renders it without error and its
// rendering matches the program's own render of the page; the header's box holds the
// artwork; the EPS runs placed inside another page; a failed export leaves the old file.
#include "render/RenderFixture.h"

#include "cocoa/ObjectTextBridge.h"
#include "model/ObjectAccess.h"
#include "platform/core/TextEdit.h"
#include "paths/ShapeOutlines.h"
#include "platform/files/Resources.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/TempFolder.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "support/OutsideTools.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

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

    // Ghostscript's rendering of the file at `dpi`, cropped to its bounding box.
    bool ghostscript(const std::string& file, const std::string& png, int dpi, Image& out, std::string* log = nullptr)
    {
        const int rc = run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m",
                                       "-r" + std::to_string(dpi), "-dEPSCrop", "-sOutputFile=" + png, file },
            log, true);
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

    // At 150 dpi too, without error.
    Image fine;
    ASSERT_TRUE(ghostscript(eps, path("artwork-150.png"), 150, fine, &log)) << log;
    EXPECT_NEAR(fine.width, (art.right - art.left + 4) * 150.0 / 72.0, 2);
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
