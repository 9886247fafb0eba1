// The PostScript of a box document: an EPS export carries its die lines when the template
// goes into exports, a print job (and so a PDF) when it goes into prints, and neither
// otherwise; Ghostscript's rendering shows them where the template puts them. Whatever
// the window's zoom, the page is written as it is.
#include "support/BoxDocument.h"

#include "documents/records/DocTemplate.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/PageViewRecord.h"
#include "platform/files/TempFolder.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PrintJob.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "shell/pageview/PageZoom.h"
#include "support/OutsideTools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace lv::test;

class PackagingOutput : public BoxDocumentTest {
protected:
    void SetUp() override
    {
        BoxDocumentTest::SetUp();
        m_folder = std::make_unique<lv::test::TempFolder>();
        // An outlined panel on the front panel, clear of every fold.
        const Rect b = gPageRect;
        StyleSpec red;
        red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        red.outline = { 1, { 0, 0, 0x6000 }, {}, 3 };
        panel({ SInt16(b.top + 150), SInt16(b.left + 60), SInt16(b.top + 200), SInt16(b.left + 100) }, red);
        drawn();
    }
    // The page drawn as the window draws it before any output: the objects' bounds are
    // those of their drawing.
    void drawn()
    {
        PageWorld page(gPageViewRect);
        draw_all(page.world);
    }
    void TearDown() override
    {
        m_folder.reset();
        BoxDocumentTest::TearDown();
    }
    std::string path(const std::string& name) const { return m_folder->path() + "/" + name; }

    // Ghostscript's 72 dpi rendering of a file; an EPS is cropped to its box.
    Image render(const std::string& file, bool eps)
    {
        std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
            "-sOutputFile=" + file + ".png", file };
        if (eps)
            argv.insert(argv.end() - 1, "-dEPSCrop");
        std::string log;
        Image out;
        EXPECT_EQ(run_program(argv, &log, true), 0) << log;
        EXPECT_TRUE(read_png(file + ".png", out)) << file;
        return out;
    }

    // Ghostscript's 72 dpi rendering of a PDF.
    Image render_pdf(const std::string& pdf)
    {
        std::string log;
        Image out;
        EXPECT_EQ(run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                                  "-sOutputFile=" + pdf + ".png", pdf },
                      &log, true),
            0)
            << log;
        EXPECT_TRUE(read_png(pdf + ".png", out)) << pdf;
        return out;
    }

    std::unique_ptr<lv::test::TempFolder> m_folder;
};

bool inked(std::uint32_t p) { return (p & 0xFF) < 200 || ((p >> 8) & 0xFF) < 200 || ((p >> 16) & 0xFF) < 200; }

// The die lines' blue (the selection colour): far more blue than red.
bool die_line_pixel(std::uint32_t p)
{
    const int blue = int(p & 0xFF), red = int((p >> 16) & 0xFF);
    return blue > 200 && blue - red > 60;
}

int die_line_pixels(const Image& img)
{
    int n = 0;
    for (std::uint32_t p : img.pixels)
        n += die_line_pixel(p);
    return n;
}

// The share of the rows along each vertical fold of the template (in page points) that
// have ink within a point of the fold, in an image whose page corner is at (dx, dy).
std::vector<double> fold_coverage(const Image& img, double dx, double dy)
{
    std::vector<double> shares;
    for (const BoxFold& f : box_vertical_folds(40)) {
        const int x = int(std::lround(f.x + dx));
        int rows = 0, hits = 0;
        for (int y = int(f.top + dy) + 2; y < int(f.bottom + dy) - 2; ++y) {
            if (y < 0 || y >= img.height)
                continue;
            ++rows;
            bool hit = false;
            for (int d = -1; d <= 1; ++d)
                hit = hit || (x + d >= 0 && x + d < img.width && inked(img.view().at(x + d, y)));
            hits += hit;
        }
        shares.push_back(rows ? double(hits) / rows : 0);
    }
    return shares;
}

TEST_F(PackagingOutput, TheDieLinesGoIntoExportsAndPrintsWhileTheTemplateShows)
{
    const struct {
        const char* name;
        bool hidden, print, lines;
        PostScriptForm form = PostScriptForm::Program;
    } cases[] = {
        { "eps-shown", false, false, true },
        { "eps-hidden", true, false, false },
        { "illustrator-shown", false, false, true, PostScriptForm::Illustrator },
        { "illustrator-hidden", true, false, false, PostScriptForm::Illustrator },
        { "print-shown", false, true, true },
        { "print-hidden", true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gCurDocTemplate.set_templateIsHidden(c.hidden);
        std::string file = path(std::string(c.name) + (c.print ? ".ps" : ".eps"));
        if (c.print) {
            std::string job;
            ASSERT_EQ(WriteJobPostScriptFile(&job), noErr);
            ASSERT_EQ(std::rename(job.c_str(), file.c_str()), 0);
        } else {
            ASSERT_EQ(ExportDocumentPostScript(file, lv::fourcc("EPSF"), c.form), noErr);
        }
        const Image img = render(file, !c.print);
        write_png(test_output_dir() + "/die-lines-" + c.name + ".png", img.view());
        // With the lines the EPS's box is the page with 2 points to spare; a print is the page.
        if (c.lines && !c.print) {
            EXPECT_NEAR(img.width, gPageRect.right + 4, 1);
            EXPECT_NEAR(img.height, gPageRect.bottom + 4, 1);
        }
        const double margin = c.print ? 0 : 2;
        if (c.lines) {
            const std::vector<double> folds = fold_coverage(img, margin, margin);
            ASSERT_GE(folds.size(), 4u);
            // Dashed 8, 3, 1, 3: about 9 of every 15 points inked.
            for (double share : folds) {
                EXPECT_GT(share, 0.45);
                EXPECT_LT(share, 0.85);
            }
        }
        EXPECT_EQ(die_line_pixels(img) > 200, c.lines) << die_line_pixels(img);
        // The panel is there either way: at its place on the page, or alone in the box.
        const int px = c.lines || c.print ? int(gPageRect.left + 80 + margin) : img.width / 2;
        const int py = c.lines || c.print ? int(gPageRect.top + 175 + margin) : img.height / 2;
        ASSERT_TRUE(px < img.width && py < img.height);
        EXPECT_TRUE(inked(img.view().at(px, py)));
        // Its outline is solid: the lines' dashes are theirs alone.
        int solid = 0;
        for (int y = py - 23; y < py + 23; ++y)
            solid += inked(img.view().at(px - 22, y));
        EXPECT_EQ(solid, 46) << "the panel's outline beside its fill";
    }
}

// The Illustrator form draws the die lines as the program's own form does. Its closing
// operator closes only the last part of a path: painted once for a whole cut line, a bag's
// first handle hole was left open and a winged bag's top was drawn across its wings.
TEST_F(PackagingOutput, TheIllustratorFormDrawsTheDieLinesAsTheProgramsFormDoes)
{
    const struct {
        const char* name;
        SInt16 kind;
        SInt32 type;
        UInt8 holes;
    } cases[] = {
        { "box", kDocKindFoldUpBox, 1, 0 },
        { "bag-slots", kDocKindGiftBag, 12, 1 },
        { "winged-bag-holes", kDocKindGiftBag, 13, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocTemplate& t = gCurDocTemplate;
        t.docSetupDocKind = c.kind;
        ConstructionDescription& d = t.foldUpDescription;
        d.templateType = c.type;
        d.foldUpWidth = 4;
        d.foldUpHeight = 5;
        d.foldUpDepth = 2;
        d.topFoldOverLengthRatioOfDepth = 0.6f;
        d.bottomFlapLengthRatioOfDepth = 0.7f;
        d.sideWingVerticalLocRatioOfDepth = 0.4f;
        d.handleWidthRatioOfWidth = 0.4f;
        d.handleThicknessRatioOfHandleWidth = 0.25f;
        d.holeCenterPosAsRatioOfHandleThickness = 1.5f;
        d.dieCutHoleKind = c.holes;
        ComputeFoldUpTemplateGeometry();
        const Rect b = d.templateBounds;
        use_output_page(SInt16(b.bottom - b.top), SInt16(b.right - b.left));
        t.overallBounds = t.businessBounds = d.templateBounds = gPageRect;
        Image images[2];
        for (int form = 0; form < 2; ++form) {
            const std::string file = path(std::string(c.name) + (form ? "-illustrator.eps" : ".eps"));
            ASSERT_EQ(ExportDocumentPostScript(file, lv::fourcc("EPSF"),
                          form ? PostScriptForm::Illustrator : PostScriptForm::Program),
                noErr);
            images[form] = render(file, true);
            write_png(test_output_dir() + "/" + c.name + (form ? "-illustrator" : "") + ".png", images[form].view());
        }
        ASSERT_EQ(images[1].width, images[0].width);
        ASSERT_EQ(images[1].height, images[0].height);
        EXPECT_GT(die_line_pixels(images[0]), 1000);
        // Some pixels of the holes' rims differ: the form draws an arc as curves.
        int differing = 0;
        for (std::size_t p = 0; p < images[0].pixels.size(); ++p)
            differing += die_line_pixel(images[0].pixels[p]) != die_line_pixel(images[1].pixels[p]);
        EXPECT_LT(differing, 40) << "of " << die_line_pixels(images[0]);
    }
}

// A window zoomed out gave the PDF a stray outline of each object written over the page's
// raster, at the zoom's size up and to the left of the object, and the EPS an empty box:
// they were written from the window's geometry, not the page's.
TEST_F(PackagingOutput, TheWindowsZoomChangesNoOutput)
{
    // A soft shadow puts the page's raster under the objects, and the outline over it.
    StyleSpec soft;
    soft.fill = { 1, { 0x2000, 0x6000, 0xE000 }, {}, 0 };
    soft.outline = { 1, { 0, 0, 0x6000 }, {}, 2 };
    soft.shadow = { 1, { 0x6000, 0x6000, 0x6000 }, {}, 0 };
    soft.shadowDistance = 4;
    soft.shadowFuzz = 3;
    const Rect v = gPageViewRect;
    panel({ SInt16(v.top + 240), SInt16(v.left + 200), SInt16(v.top + 300), SInt16(v.left + 300) }, soft);
    drawn();
    const struct {
        const char* name;
        int output; // 0 PDF, 1 EPS, 2 Illustrator EPS
    } outputs[] = { { "pdf", 0 }, { "eps", 1 }, { "illustrator", 2 } };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.name);
        Image images[2];
        for (int i = 0; i < 2; ++i) {
            const SInt32 zoom = i == 0 ? 100 : 50;
            set_zoom(zoom);
            RegenerateObjectViewGeometry(false);
            drawn();
            const std::string file = path(std::string(o.name) + "-" + std::to_string(zoom) + (o.output ? ".eps" : ".pdf"));
            if (o.output == 0)
                ASSERT_EQ(SavePrintJobAsPDF(file), noErr);
            else
                ASSERT_EQ(ExportDocumentPostScript(file, lv::fourcc("EPSF"),
                              o.output == 1 ? PostScriptForm::Program : PostScriptForm::Illustrator),
                    noErr);
            images[i] = o.output == 0 ? render_pdf(file) : render(file, true);
            write_png(test_output_dir() + "/zoom-" + o.name + "-" + std::to_string(zoom) + ".png", images[i].view());
            EXPECT_EQ(gZoomPercent, zoom) << "the window keeps its zoom";
        }
        ASSERT_EQ(images[1].width, images[0].width);
        ASSERT_EQ(images[1].height, images[0].height);
        int differing = 0;
        for (std::size_t p = 0; p < images[0].pixels.size(); ++p)
            differing += inked(images[0].pixels[p]) != inked(images[1].pixels[p]);
        EXPECT_LT(differing, 40) << "of " << images[0].pixels.size();
    }
    set_zoom(100);
    RegenerateObjectViewGeometry(false);
}

// The boxes (in the sheet's points) of the objects a page's PostScript writes: the paths
// of its object blocks.
std::vector<Rect> written_object_boxes(const std::string& ps)
{
    std::vector<Rect> boxes;
    const std::string open = "/curcharprocs [{";
    for (std::size_t at = ps.find(open); at != std::string::npos; at = ps.find(open, at + 1)) {
        const std::size_t end = ps.find("] def", at);
        std::istringstream in(ps.substr(at + open.size(), end - at - open.size()));
        std::vector<double> numbers;
        Rect box { 32767, 32767, -32767, -32767 };
        for (std::string word; in >> word;) {
            if (word == "m" || word == "l" || word == "c") {
                for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
                    box.left = std::min<SInt16>(box.left, SInt16(std::lround(numbers[i])));
                    box.right = std::max<SInt16>(box.right, SInt16(std::lround(numbers[i])));
                    box.top = std::min<SInt16>(box.top, SInt16(std::lround(numbers[i + 1])));
                    box.bottom = std::max<SInt16>(box.bottom, SInt16(std::lround(numbers[i + 1])));
                }
                numbers.clear();
            } else {
                char* rest = nullptr;
                const double v = std::strtod(word.c_str(), &rest);
                if (rest && *rest == 0)
                    numbers.push_back(v);
                else
                    numbers.clear();
            }
        }
        boxes.push_back(box);
    }
    return boxes;
}

// The test page of the template alignment prints the alignment test alone over the hidden
// objects: the box's template made an object of the page was printed too, its page's
// outline across the sheet. The alignment test is the calibration page, a picture: the
// object's own panel in its style was printed as a page-sized outlined rectangle.
TEST_F(PackagingOutput, TheTemplateOnlyTestPrintCarriesTheAlignmentTestAlone)
{
    static std::string printed;
    printed = path("test-page.ps");
    lv::g_template_page_printer = [](const PrintJobOptions& job) -> OSErr {
        EXPECT_FALSE(job.media.empty()) << "the sheet goes on the printer's default paper, not on Letter";
        std::string file;
        if (OSErr err = WriteTiledJobPostScriptFile(job, &file))
            return err;
        return std::rename(file.c_str(), printed.c_str()) == 0 ? OSErr(noErr) : OSErr(ioErr);
    };
    // The document is shown in a page view, as a document the user prints is.
    ScalingScrollerData view {};
    view.wPageZoomFactor = 1;
    m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&view);
    const SInt32 objects = CountObjects();
    const OSErr err = PrintTemplateOnlyPage(3, -2, PrintJobOptions {});
    lv::reset_template_alignment();
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
    m_block->wDocumentWindow.wScalingScrollerData = {};
    ASSERT_EQ(err, noErr);
    EXPECT_EQ(CountObjects(), objects) << "the pass's objects are gone";
    EXPECT_FALSE(gAlignmentTestObjectExists);
    EXPECT_FALSE(gDocTemplateObjectExists);

    std::ifstream in(printed, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // No object is written as paths: the calibration page is the sheet's one picture.
    EXPECT_TRUE(written_object_boxes(text.str()).empty()) << "an object drawn in its style on the test page";
    EXPECT_NE(text.str().find("colorimage"), std::string::npos) << "the calibration page is not on the sheet";
    const Image img = render(printed, false);
    write_png(test_output_dir() + "/template-only-test-page.png", img.view());
    ASSERT_EQ(img.width, 612);
    ASSERT_EQ(img.height, 792);
    auto inked_rows = [&](int x0, int x1, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x)
                n += inked(img.view().at(x, y));
        return n;
    };
    // The heading over its underline about 270 points down the sheet from x 396 (the
    // offsets move the artwork by a few points), the two values below it.
    EXPECT_GT(inked_rows(385, 530, 255, 272), 60) << "no heading";
    int longest = 0;
    for (int y = 265; y < 282; ++y)
        longest = std::max(longest, inked_rows(385, 530, y, y + 1));
    EXPECT_GT(longest, 100) << "no underline";
    EXPECT_GT(inked_rows(415, 500, 276, 300), 80) << "no values";
    EXPECT_LT(inked_rows(0, 3, 0, 792), 100) << "an outline down the sheet's edge";
    EXPECT_EQ(die_line_pixels(img), 0) << "the test page carries no die lines";
}

}
