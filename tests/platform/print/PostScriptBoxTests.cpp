// The box of a placed EPS, read before Ghostscript draws it: a box no image can hold is
// refused at once instead of keeping Ghostscript drawing until its time limit.
#include "platform/core/ImageLimits.h"
#include "platform/print/PostScriptConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

}
