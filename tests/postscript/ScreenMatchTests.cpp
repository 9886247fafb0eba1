// What is sent to print looks like the page on the screen: one document with every effect
// is written as PDF, as EPS in both forms and through the print job into a PDF file; each
// is rasterised by an outside tool (poppler, Ghostscript) at the screen's scale and
// compared with the program's own render of the page. The actual, expected and
// difference images are kept in the test output folder.
#include "shell/window/ErrorAlerts.h"
#include "support/EffectsDocument.h"

#include "platform/files/TempFolder.h"
#include "platform/print/PostScriptConversion.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintLayout.h"
#include "model/WindowTable.h"
#include "support/ImageDifference.h"
#include "support/OutsideTools.h"

#include <chrono>
#include <fstream>
#include <functional>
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

// The page as the window shows it: the render's see-through pixels (straight alpha) over
// the white paper.
Image over_white(const Image& in)
{
    Image out = in;
    for (std::uint32_t& p : out.pixels) {
        const std::uint32_t a = p >> 24;
        std::uint32_t q = 0xFF000000u;
        for (int shift : { 0, 8, 16 })
            q |= ((((p >> shift) & 0xFF) * a + 255 * (255 - a) + 127) / 255) << shift;
        p = q;
    }
    return out;
}

// The two renderers anti-alias edges differently; a channel differing by more than this
// after both are evened out counts as a difference.
constexpr int kThreshold = 48;

// The image moved by (dx, dy): out(x, y) = in(x + dx, y + dy), white beyond its edges.
Image shifted(const Image& in, int dx, int dy)
{
    return crop(in, { SInt16(dy), SInt16(dx), SInt16(in.height + dy), SInt16(in.width + dx) });
}

class ScreenMatchTest : public EffectsDocumentTest {
protected:
    void SetUp() override
    {
        EffectsDocumentTest::SetUp();
        lv::set_alert_answer(1);
        m_items = make_effects_document();
        m_screen = over_white(render_page(kEffectsPage, "screen"));
    }

    // Ghostscript's rendering of an EPS at 72 dpi, cropped to its bounding box, and the
    // part of the page that box shows.
    bool eps_image(PostScriptForm form, const std::string& name, Image& out, Rect& frame)
    {
        const std::string eps = m_folder / (name + ".eps");
        const Rect art = lv::output_objects_rect();
        EXPECT_EQ(ExportDocumentPostScript(eps, lv::fourcc("EPSF"), form), noErr);
        const std::string text = read_file(eps);
        std::ofstream(test_output_dir() + "/" + name + ".eps", std::ios::binary) << text;
        double box[4];
        if (!lv::read_eps_bounding_box(text, box)) {
            ADD_FAILURE() << name << " has no bounding box";
            return false;
        }
        std::string log;
        // Anti-aliased as poppler and the screen draw edges.
        const std::string png = m_folder / (name + ".png");
        if (run_program({ "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4", "-r72", "-sOutputFile=" + png, eps })
                != 0
            || !read_png(png, out)) {
            ADD_FAILURE() << "Ghostscript cannot render " << name;
            return false;
        }
        // Both forms draw with y upwards from the foot of a 792-point page; the
        // Illustrator form keeps the objects where they lie on the page, the program's
        // own form moves the artwork's top-left corner to the origin.
        const Point origin = form == PostScriptForm::Illustrator ? Point {} : Point { art.top, art.left };
        frame = { SInt16(origin.v + 792 - box[3]), SInt16(origin.h + box[0]), SInt16(origin.v + 792 - box[1]),
            SInt16(origin.h + box[2]) };
        return true;
    }

    bool pdf_image(const std::string& pdf, const std::string& name, Image& out, Rect& frame)
    {
        std::ifstream copy(pdf, std::ios::binary);
        std::ofstream(test_output_dir() + "/" + name + ".pdf", std::ios::binary) << copy.rdbuf();
        if (!rasterise_pdf(pdf, m_folder / name, out, 72)) {
            ADD_FAILURE() << "poppler cannot render " << name;
            return false;
        }
        frame = kEffectsPage;
        return true;
    }

    // The mean difference an object's area may show. Glyph edges and the star's pinstripe
    // lie up to a pixel apart in the two renderers. The Illustrator form is vectors only:
    // it carries no lighting, cast shadow or transparency (its objects are flat there).
    static double item_limit(bool illustrator, const std::string& item)
    {
        if (item.find("text") != std::string::npos)
            return 14;
        if (item == "outline and pinstripe")
            return 16;
        if (illustrator && (item == "emboss" || item == "bevel" || item == "bump" || item == "gloss"))
            return 16;
        if (illustrator && item == "cast shadow")
            return 48;
        // The screen steps its blends in whole bands, each band's colour a step further
        // along than a smooth ramp at its start (a mirrored blend's last band a step short
        // of the end colour); the page procedures and the gradients ramp them smoothly.
        if (item == "mirrored blend" || (illustrator && item == "arched envelope"))
            return 10;
        if (illustrator && item == "opacity ramp")
            return 64;
        return 8;
    }

    // Measures one output against the screen, keeps the images and checks the limits.
    void expect_like_screen(const std::string& name, const Image& theirs, const Rect& frame, double meanLimit,
        int areaLimit)
    {
        const Image expected = crop(m_screen, frame);
        ASSERT_EQ(theirs.width, expected.width) << name;
        ASSERT_EQ(theirs.height, expected.height) << name;
        const ImageDifference d = measure_difference(theirs, expected, kThreshold);
        const std::string dir = write_difference_images(name, theirs, expected, d, kThreshold);
        std::printf("%-16s %s\n", name.c_str(), describe(d).c_str());
        EXPECT_LE(d.mean, meanLimit) << name << ": " << describe(d) << "; images in " << dir;
        EXPECT_LE(d.largestArea, areaLimit) << name << ": " << describe(d) << "; images in " << dir;
        // The output moved by a pixel each way, indexed by (dx + 1) + 3 (dy + 1).
        std::vector<Image> theirs_moved(9);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx == 0) != (dy == 0))
                    theirs_moved[std::size_t((dx + 1) + 3 * (dy + 1))] = shifted(theirs, dx, dy);
        // Each effect on its own: one that is dropped or drawn otherwise shows in its own
        // object's area even where the page as a whole hardly changes.
        for (const EffectsItem& item : m_items) {
            const Rect r = (*item.object)->totalImageRect;
            const double mean = mean_difference_in(theirs, expected, r.left - frame.left - 2, r.top - frame.top - 2,
                r.right - frame.left + 2, r.bottom - frame.top + 2);
            std::printf("    %-32s %6.2f\n", item.name.c_str(), mean);
            EXPECT_LE(mean, item_limit(name.find("illustrator") != std::string::npos, item.name)) << name << ": " << item.name << "; images in " << dir;
            // Each object lies where the screen has it, not a pixel beside: moved a pixel
            // any way, the output matches the screen no better. The Illustrator form draws
            // blends as smooth ramps, which lie up to a band from the screen's bands, so a
            // pixel's move along the ramp can match them better there: those objects' places
            // are checked by the other forms, which carry the screen's bands.
            const bool smoothRamp = name.find("illustrator") != std::string::npos && item.name.find("blend") != std::string::npos;
            for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                if (smoothRamp)
                    break;
                const double moved = mean_difference_in(theirs_moved[std::size_t((dx + 1) + 3 * (dy + 1))], expected,
                    r.left - frame.left - 2, r.top - frame.top - 2, r.right - frame.left + 2, r.bottom - frame.top + 2);
                EXPECT_LT(mean, moved + 0.25) << name << ": " << item.name << " matches the screen better moved by "
                                              << dx << "," << dy << " (" << moved << " against " << mean
                                              << "); images in " << dir;
            }
        }
    }

    std::vector<EffectsItem> m_items;
    Image m_screen;
    TempFolder m_folder;
};

TEST_F(ScreenMatchTest, PDFEPSAndPrintLookLikeTheScreen)
{
    struct Output {
        const char* name;
        std::function<bool(Image&, Rect&)> make;
        double meanLimit;
        int areaLimit;
    };
    const Output outputs[] = {
        { "pdf",
            [&](Image& out, Rect& frame) {
                const std::string pdf = m_folder / "effects.pdf";
                EXPECT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
                return pdf_image(pdf, "pdf", out, frame);
            },
            5.0, 900 },
        { "eps",
            [&](Image& out, Rect& frame) { return eps_image(PostScriptForm::Program, "eps", out, frame); }, 5.0,
            900 },
        { "eps-illustrator",
            [&](Image& out, Rect& frame) { return eps_image(PostScriptForm::Illustrator, "eps-illustrator", out, frame); },
            12.0, 5000 },
        { "print",
            [&](Image& out, Rect& frame) {
                // The print job's own file, sent as the printer would be sent it, into a PDF.
                PrintJobOptions options;
                options.paperWidth = kEffectsPage.right;
                options.paperHeight = kEffectsPage.bottom;
                gPrintTileLayout.contentSetting = SInt16(gPrintOptions.contentSetting);
                std::string file;
                EXPECT_EQ(WriteTiledJobPostScriptFile(options, &file), noErr);
                const std::string pdf = m_folder / "printed.pdf";
                const OSErr sent = SendPrintTiles(file, [&](SInt32) {
                    return lv::convert_postscript_to_pdf(file, pdf, { double(kEffectsPage.right), double(kEffectsPage.bottom) });
                });
                std::remove(file.c_str());
                EXPECT_EQ(sent, noErr);
                return sent == noErr && pdf_image(pdf, "print", out, frame);
            },
            5.0, 900 },
        { "eps-illustrator-zoomed",
            [&](Image& out, Rect& frame) {
                // Exported while the view shows the page at 150 percent: the paper's widths
                // and offsets are still the page's own.
                const SInt16 screenScale = gRenderScalePercent;
                gRenderScalePercent = 150;
                const bool made = eps_image(PostScriptForm::Illustrator, "eps-illustrator-zoomed", out, frame);
                gRenderScalePercent = screenScale;
                return made;
            },
            12.0, 5000 },
    };
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        const auto start = std::chrono::steady_clock::now();
        Image theirs;
        Rect frame {};
        if (!o.make(theirs, frame))
            continue;
        expect_like_screen(o.name, theirs, frame, o.meanLimit, o.areaLimit);
        std::printf("%-16s %.2f s\n", o.name,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}
