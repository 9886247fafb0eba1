// The box of a placed EPS, read before Ghostscript draws it: a box no image can hold is
// refused at once instead of keeping Ghostscript drawing until its time limit.
#include "platform/core/ImageLimits.h"
#include "platform/print/PostScriptConversion.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using lv::test::have_program;

// A one-page PDF drawing a line, its page `media` (and `crop` when given) as PDF writes
// boxes: "0 0 200 100".
std::string one_page_pdf(const std::string& media, const std::string& crop = {})
{
    const std::string content = "0 0 m 100 100 l S";
    return lv::test::pdf_of_objects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + media + "] " + (crop.empty() ? "" : "/CropBox [" + crop + "] ")
            + "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    });
}

class PostScriptBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lv-psbox-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path m_folder;
};

std::string dos_eps(const std::string& postscript)
{
    // Header: magic, PostScript offset 32 and length, no WMF or TIFF preview, no checksum.
    std::string header = "\xC5\xD0\xD3\xC6";
    auto word = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            header += char((v >> (8 * k)) & 0xFF);
    };
    word(32);
    word(std::uint32_t(postscript.size()));
    for (int i = 0; i < 4; ++i)
        word(0);
    header += std::string(2, '\xFF');
    header.resize(32, '\0');
    return header + postscript;
}

TEST_F(PostScriptBoxTest, TheBoxIsReadWhereverTheFileGivesIt)
{
    const std::string padding(300 * 1024, '%');
    const struct {
        const char* what;
        std::string bytes;
        bool found;
        double width, height;
    } kCases[] = {
        { "a plain box", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 110 70\nshowpage\n", true, 100, 50 },
        { "CR line ends", "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 30 40\rshowpage\r", true, 30, 40 },
        { "a hires box larger than the whole one",
            "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%HiResBoundingBox: 0 0 10.5 2000000.25\n", true, 10.5,
            2000000.25 },
        { "a huge box", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1000000 1000000\n", true, 1000000, 1000000 },
        { "negative corners", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: -50 -50 50 25\n", true, 100, 75 },
        { "the box at the end, past the first lines",
            "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n" + padding + "\n%%Trailer\n%%BoundingBox: 0 0 900000 5\n",
            true, 900000, 5 },
        { "a DOS EPS", dos_eps("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 64 48\n"), true, 64, 48 },
        { "no box", "%!PS\n0 0 moveto 10 10 lineto stroke showpage\n", false, 0, 0 },
        { "a box line without four numbers", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 nan\n", false, 0, 0 },
        { "an empty file", "", false, 0, 0 },
    };
    for (const auto& c : kCases) {
        double width = -1, height = -1;
        EXPECT_EQ(lv::postscript_box_points(write("case.eps", c.bytes), &width, &height), c.found) << c.what;
        EXPECT_DOUBLE_EQ(width, c.width) << c.what;
        EXPECT_DOUBLE_EQ(height, c.height) << c.what;
    }
    double width = -1, height = -1;
    EXPECT_FALSE(lv::postscript_box_points((m_folder / "missing.eps").string(), &width, &height));
}

TEST(PostScriptFitsImage, TheImageLimitsAtTheResolution)
{
    const struct {
        double width, height;
        int dpi;
        bool fits;
    } kCases[] = {
        { 612, 792, 72, true },
        { 30000, 10, 72, true },
        { 30001, 10, 72, false },  // one pixel a side too many
        { 15000, 10, 144, true },
        { 15001, 10, 144, false }, // the same limit at twice the resolution
        { 6000, 6000, 72, false }, // within the side limit, beyond the pixel count
        { 1000000, 1000000, 72, false },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(lv::postscript_fits_image(c.width, c.height, c.dpi), c.fits) << c.width << " x " << c.height
                                                                               << " at " << c.dpi;
}

// Ghostscript is never started for a box that cannot be an image: the cancel test, which
// is asked only while it runs, is never asked, and no file is left.
TEST_F(PostScriptBoxTest, AHugeBoxIsRefusedBeforeGhostscriptStarts)
{
    const std::string eps = write("huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1000000 1000000\n{ } loop\n");
    const std::string png = (m_folder / "huge.png").string();
    int asked = 0;
    EXPECT_EQ(lv::render_postscript_to_png(eps, png, 72, nullptr, [&] { return ++asked >= 1; }), lv::kImageTooLargeErr);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1) << "only the EPS is left";
}

// A PDF's page boxes, as poppler reads them: the largest, since Ghostscript draws the
// media box and poppler keeps the others within it.
TEST_F(PostScriptBoxTest, APdfsPageBoxIsReadWithoutDrawingIt)
{
    if (!have_program("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const struct {
        const char* what;
        std::string bytes;
        bool found;
        double width, height;
    } kCases[] = {
        { "a small page", one_page_pdf("0 0 200 100"), true, 200, 100 },
        { "a page of a million points", one_page_pdf("0 0 1000000 1000000"), true, 1000000, 1000000 },
        { "a huge media box cropped small", one_page_pdf("0 0 1000000 1000000", "0 0 200 100"), true, 1000000,
            1000000 },
        { "a huge crop box in a small media box", one_page_pdf("0 0 200 100", "0 0 1000000 1000000"), true, 200, 100 },
        { "a damaged file", "%PDF-1.4\n1 0 obj << /Type /Catalog", false, 0, 0 },
        { "an empty file", "", false, 0, 0 },
    };
    for (const auto& c : kCases) {
        double width = -1, height = -1;
        EXPECT_EQ(lv::pdf_box_points(write("case.pdf", c.bytes), &width, &height), c.found) << c.what;
        EXPECT_DOUBLE_EQ(width, c.width) << c.what;
        EXPECT_DOUBLE_EQ(height, c.height) << c.what;
    }
    double width = -1, height = -1;
    EXPECT_FALSE(lv::pdf_box_points((m_folder / "missing.pdf").string(), &width, &height));
}

// A placed PDF whose page no image can hold is refused before Ghostscript starts, as an
// EPS of such a box is; a small one is still drawn.
TEST_F(PostScriptBoxTest, AHugePdfPageIsRefusedBeforeGhostscriptStarts)
{
    if (!have_program("pdfinfo") || !have_program("gs"))
        GTEST_SKIP() << "poppler-utils or Ghostscript is not installed";
    const std::string png = (m_folder / "page.png").string();
    int asked = 0;
    const std::string huge = write("huge.pdf", one_page_pdf("0 0 100000 100000", "0 0 200 100"));
    EXPECT_EQ(lv::render_postscript_to_png(huge, png, 72, nullptr, [&] { return ++asked >= 1; }), lv::kImageTooLargeErr);
    EXPECT_EQ(asked, 0) << "Ghostscript was started";
    EXPECT_FALSE(fs::exists(png));
    const std::string small = write("small.pdf", one_page_pdf("0 0 200 100"));
    EXPECT_EQ(lv::render_postscript_to_png(small, png, 72), noErr);
    EXPECT_TRUE(fs::exists(png));
}

// PostScript that names no box can set a page of any size itself, and Ghostscript would
// draw it until its time ran out: such a page is refused as soon as it is asked, and the
// pages a file sensibly sets are drawn as before. The cancel test stops a run that was
// not refused long before Ghostscript's own limit.
TEST_F(PostScriptBoxTest, APageThePostScriptSetsItselfIsKeptWithinTheImageLimits)
{
    if (!have_program("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string line = "newpath 0 0 moveto 100 100 lineto 4 setlinewidth stroke showpage\n";
    const struct {
        const char* what;
        std::string setup;
        OSErr result;
    } kCases[] = {
        { "a page of a million points", "<< /PageSize [1000000 1000000] >> setpagedevice\n", lv::kImageTooLargeErr },
        { "a page of 100,000 points", "<< /PageSize [100000 100000] >> setpagedevice\n", lv::kImageTooLargeErr },
        { "one side too long", "<< /PageSize [40000 10] >> setpagedevice\n", lv::kImageTooLargeErr },
        { "a small page at a resolution no image holds", "<< /HWResolution [3000 3000] >> setpagedevice\n",
            lv::kImageTooLargeErr },
        { "a small page", "<< /PageSize [200 100] >> setpagedevice\n", noErr },
        { "no page of its own", "", noErr },
    };
    for (const auto& c : kCases) {
        const std::string ps = write("page.ps", "%!PS\n" + c.setup + line);
        const std::string png = (m_folder / "page.png").string();
        int asked = 0;
        EXPECT_EQ(lv::render_postscript_to_png(ps, png, 72, nullptr, [&] { return ++asked >= 150; }), c.result)
            << c.what;
        EXPECT_EQ(fs::exists(png), c.result == noErr) << c.what;
        fs::remove(png);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1) << "only the PostScript is left";
}

}
