// The calibration page the template-only test print draws: where its heading, underline
// and values go at a page zoom, and that without its sheet it draws nothing.
#include "render/AlignmentTestPage.h"

#include "model/PageViewState.h"
#include "platform/quartz/CGContext.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
    const char* name;
    double percent, worldHeight, advance;
    CGRect page;
    CGFloat font;
    CGPoint heading, underlineFrom, underlineTo, horizontal, vertical;
};

TEST(AlignmentTestLayout, PartsStandWhereThePageZoomPutsThem)
{
    const CGRect letter = CGRectMake(0, 0, 612, 792);
    const LayoutCase cases[] = {
        { "100 %", 100, 792, 130, CGRectMake(0, 0, 612, 792), 10, { 396, 522 }, { 391, 520 }, { 531, 520 },
            { 428, 508 }, { 428, 496 } },
        { "200 %: every coordinate and the font doubled", 200, 1584, 260, CGRectMake(0, 0, 1224, 1584), 20,
            { 792, 1044 }, { 782, 1040 }, { 1062, 1040 }, { 856, 1016 }, { 856, 992 } },
        // 391.5 and 7.5 truncate; the world is taller than the page (the style's margin):
        // the page's top is at the world's top.
        { "75 %, truncated", 75, 600, 97.9, CGRectMake(0, 6, 459, 594), 7, { 297, 391 }, { 293, 390 },
            { 398, 390 }, { 321, 381 }, { 321, 372 } },
    };
    for (const LayoutCase& c : cases) {
        const lv::AlignmentTestLayout l = lv::alignment_test_layout(c.percent, c.worldHeight, letter, c.advance);
        EXPECT_TRUE(CGRectEqualToRect(l.page, c.page)) << c.name << ": page at " << l.page.origin.x << ","
                                                       << l.page.origin.y << " " << l.page.size.width << "x"
                                                       << l.page.size.height;
        EXPECT_EQ(l.fontSize, c.font) << c.name;
        auto same = [&](CGPoint a, CGPoint b, const char* what) {
            EXPECT_TRUE(a.x == b.x && a.y == b.y) << c.name << ": " << what << " at " << a.x << "," << a.y;
        };
        same(l.heading, c.heading, "heading");
        same(l.underlineFrom, c.underlineFrom, "underline start");
        same(l.underlineTo, c.underlineTo, "underline end");
        same(l.horizontal, c.horizontal, "horizontal value");
        same(l.vertical, c.vertical, "vertical value");
    }
}

// A world of the page's size at the zoom as a bitmap context, y up from its bottom-left.
struct World {
    explicit World(int w, int h)
        : width(w)
        , height(h)
        , pixels(std::size_t(w) * std::size_t(h), 0xFFFF0000u)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        c = CGBitmapContextCreate(pixels.data(), std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
    }
    ~World() { CGContextRelease(c); }
    // The pixel x pixels right of the left edge and y up from the bottom.
    UInt32 at(int x, int y) const { return pixels[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)]; }
    // Dark and at least a third covered (a one-point line on a whole row covers two rows by half).
    bool inked(int x, int y) const { return (at(x, y) >> 24) > 80 && (at(x, y) & 0xFF) < 64; }
    int width, height;
    std::vector<UInt32> pixels;
    CGContextRef c = nullptr;
};

class AlignmentTestPageDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lv-alignment-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_zoom = gZoomPercent;
    }
    void TearDown() override
    {
        lv::set_alignment_test_sheet_path("");
        gZoomPercent = m_zoom;
        gCalibrationOffsetH = gCalibrationOffsetV = 0;
        fs::remove_all(m_folder);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path m_folder;
    SInt32 m_zoom = 100;
};

// An empty Letter page: only what the calibration page writes over it shows.
std::string empty_letter_pdf()
{
    return lv::test::pdf_of_objects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        "<< /Length 0 >>\nstream\n\nendstream",
    });
}

// Without the sheet, or with one that is no PDF, the page is cleared and nothing else
// is drawn: no heading, no values over an empty layer.
TEST_F(AlignmentTestPageDrawing, ASheetThatCannotBeReadDrawsNothing)
{
    gZoomPercent = 100;
    const struct {
        const char* name;
        std::string path;
    } sheets[] = {
        { "missing", (m_folder / "AlignmentTest.pdf").string() },
        { "not a PDF", write("text.pdf", "Current Calibration Settings\n") },
        { "truncated", write("cut.pdf", empty_letter_pdf().substr(0, 60)) },
    };
    for (const auto& sheet : sheets) {
        World world(612, 792);
        lv::set_alignment_test_sheet_path(sheet.path);
        Boolean cleared = false;
        RenderAlignmentTestPage(world.c, Rect { 0, 0, 792, 612 }, CGRectMake(-100, -100, 812, 992), &cleared);
        EXPECT_TRUE(cleared) << sheet.name;
        std::size_t drawn = 0;
        for (UInt32 p : world.pixels)
            drawn += p != 0;
        EXPECT_EQ(drawn, 0u) << sheet.name << ": pixels drawn without a readable sheet";
    }
}

// Over an empty sheet the underline runs at the Part's row from its start, at 100 % and
// at 200 %, and the heading and values are inked where they stand.
TEST_F(AlignmentTestPageDrawing, TheUnderlineAndTextStandAtTheZoomsCoordinates)
{
    if (!lv::test::have_program("gs") || !lv::test::have_program("pdfinfo"))
        GTEST_SKIP() << "Ghostscript and pdfinfo draw the sheet";
    lv::set_alignment_test_sheet_path(write("AlignmentTest.pdf", empty_letter_pdf()));
    gCalibrationOffsetH = 12;
    gCalibrationOffsetV = -7;
    for (SInt32 percent : { 100, 200 }) {
        gZoomPercent = percent;
        const int k = percent / 100;
        World world(612 * k, 792 * k);
        Boolean cleared = false;
        RenderAlignmentTestPage(world.c, Rect { 0, 0, SInt16(792 * k), SInt16(612 * k) },
            CGRectMake(-100, -100, 612 * k + 200, 792 * k + 200), &cleared);
        // The default line width straddles y: the row just below or on it is inked from
        // x 391 on, and nothing of it left of the start.
        const int y = 520 * k;
        auto row_inked = [&](int x) { return world.inked(x, y) || world.inked(x, y - 1); };
        EXPECT_TRUE(row_inked(391 * k + 1)) << percent << " %: the underline's start";
        EXPECT_TRUE(row_inked(391 * k + 60 * k)) << percent << " %: the underline";
        EXPECT_FALSE(row_inked(391 * k - 3)) << percent << " %: ink left of the underline";
        auto inked_in = [&](int x0, int y0, int w, int h) {
            int n = 0;
            for (int yy = y0; yy < y0 + h; ++yy)
                for (int xx = x0; xx < x0 + w; ++xx)
                    n += world.inked(xx, yy);
            return n;
        };
        // Cap height about 7 of the 10 points: each line of text fills a band above its baseline.
        EXPECT_GT(inked_in(396 * k, 522 * k + 1, 100 * k, 6 * k), 20 * k) << percent << " %: the heading";
        EXPECT_GT(inked_in(428 * k, 508 * k + 1, 60 * k, 6 * k), 10 * k) << percent << " %: the horizontal value";
        EXPECT_GT(inked_in(428 * k, 496 * k + 1, 60 * k, 6 * k), 10 * k) << percent << " %: the vertical value";
        EXPECT_EQ(inked_in(0, 0, 300 * k, 400 * k), 0) << percent << " %: ink beside the text on an empty sheet";
    }
}

} // namespace
