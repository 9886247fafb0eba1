// Line breaking and drawing of plain TextEdit records: where lines break for a width (at
// spaces, carriage returns, inside words wider than a line, or only at returns), and
// where TEUpdate puts each line's ink.
#include "platform/core/TextEdit.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/TextEditDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays out text in TextEdit records and checks two results: the line starts, read back as one
// string per line, and the pixels TEUpdate leaves in an offscreen world. That world is the current
// port throughout a test, set to the same Geneva 12 that the records get. make replaces the
// fixture's record, lines reads its breaks and ink counts dark pixels. Set-up counts the live
// handles, and teardown expects the same count once the record is disposed of.
class TextEditDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGWorld(&m_savedPort, &m_savedDevice);
        const Rect r { 0, 0, 120, 300 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &r, nullptr, nullptr, 0), noErr);
        SetGWorld(m_world, nullptr);
        TextFont(kFontIDGeneva);
        TextSize(12);
        // The font layer keeps what its first use loads: before handles are counted.
        MoveTo(0, 20);
        DrawText("warm", 0, 4);
        // Clears the warm-up word, which ink would otherwise count.
        EraseRect(&r);
        m_handles = lv::live_handle_count();
    }
    void TearDown() override
    {
        // The record must go before the count is compared, as its own handles would still be
        // included.
        TEDispose(m_te);
        EXPECT_EQ(lv::live_handle_count(), m_handles) << "the records give back their lines";
        SetGWorld(m_savedPort, m_savedDevice);
        DisposeGWorld(m_world);
    }
    // Measures in the current port's font and size, which match the record's, so a case can give
    // its line width as the width of some text and not depend on the exact font installed.
    static SInt16 width(const std::string& s) { return TextWidth(s.data(), 0, short(s.size())); }
    // A record in the port's font over (0, 0, 120, w) holding `text`, its lines broken.
    void make(const std::string& text, SInt16 w, bool crOnly = false)
    {
        TEDispose(m_te);
        const Rect r { 0, 0, 120, w };
        m_te = TENew(&r, &r);
        ASSERT_TRUE(m_te);
        (*m_te)->txFont = kFontIDGeneva;
        (*m_te)->txSize = 12;
        (*m_te)->crOnly = crOnly ? -1 : 0;
        // Font, size and crOnly are set before this point because TECalText breaks the lines by
        // them.
        TESetText(text.data(), SInt32(text.size()), m_te);
        TECalText(m_te);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        const char* text = *(*m_te)->hText;
        // Line i runs from its own start to the start of line i + 1; for the last line that is the
        // start at nLines, the end of the text.
        for (SInt32 i = 0; i < (*m_te)->nLines; ++i)
            out.emplace_back(text + TEGetLineStart(m_te, i), text + TEGetLineStart(m_te, i + 1));
        return out;
    }
    // Dark pixels of the world in rows [top, bottom) and columns [left, right).
    int ink(int top, int bottom, int left, int right) const
    {
        PixMapHandle pm = GetGWorldPixMap(m_world);
        int n = 0;
        for (int v = top; v < bottom; ++v) {
            const auto* row = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + v * GetPixRowBytes(pm));
            // Tests the low byte of each 32-bit pixel: black text gives 0 and counts, the white
            // ground gives 0xFF and does not.
            for (int h = left; h < right; ++h)
                n += (row[h] & 0xFF) < 0x80;
        }
        return n;
    }

    TEHandle m_te;
    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
    std::size_t m_handles = 0;
};

} // namespace

TEST_F(TextEditDrawingTest, LinesBreakAtSpacesReturnsAndInsideWordsTooWide)
{
    struct Case {
        const char* what;
        std::string text;
        SInt16 width;
        bool crOnly;
        std::vector<std::string> lines;
    };
    // Widths come from the text itself: at the width of "alpha beta g" the word "gamma" does not
    // fit, so the break falls after "beta "; ten m's at the width of four give 4, 4 and 2.
    const Case cases[] = {
        { "fits", "one two three", 1000, false, { "one two three" } },
        { "at the last space that fits", "alpha beta gamma", SInt16(width("alpha beta g")), false,
            { "alpha beta ", "gamma" } },
        { "returns", "a\rb\r\rc", 1000, false, { "a\r", "b\r", "\r", "c" } },
        { "empty", "", 100, false, {} },
        { "a word wider than the line", "mmmmmmmmmm", SInt16(width("mmmm")), false, { "mmmm", "mmmm", "mm" } },
        { "spaces stay at the end of a line", "alpha    beta", SInt16(width("alpha")), false,
            { "alpha    ", "beta" } },
        { "returns only", "alpha beta gamma\rdelta", 10, true, { "alpha beta gamma\r", "delta" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.text, c.width, c.crOnly);
        EXPECT_EQ(lines(), c.lines);
        // Holds for empty text too: no lines, and a start of 0.
        EXPECT_EQ(TEGetLineStart(m_te, (*m_te)->nLines), SInt32(c.text.size()));
    }
}

TEST_F(TextEditDrawingTest, UpdateDrawsEachLineOnItsBaselineClippedToTheUpdate)
{
    make("first\rsecond\rthird\rfourth", 200);
    (*m_te)->lineHeight = 20;
    (*m_te)->fontAscent = 12;
    // Rows 0 to 60 hold three lines of the 20 pixels set above; the fourth starts at row 60.
    const Rect firstThree { 0, 0, 60, 300 };
    TEUpdate(&firstThree, m_te);
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(ink(line * 20, line * 20 + 16, 0, 100), 10) << "line " << line;
    EXPECT_EQ(ink(60, 120, 0, 300), 0) << "the fourth line is outside the update";
    EXPECT_EQ(ink(0, 120, 100, 300), 0);

    // Centred: the line's ink sits around the middle of the destination.
    EraseRect(&firstThree);
    make("mid", 200);
    (*m_te)->just = teCenter;
    const Rect all { 0, 0, 120, 300 };
    TEUpdate(&all, m_te);
    // The destination is 200 wide, so its middle is column 100; two pixels of slack on each side
    // allow for rounding and soft glyph edges.
    const int half = width("mid") / 2;
    EXPECT_EQ(ink(0, 20, 0, 100 - half - 2), 0);
    EXPECT_GT(ink(0, 20, 100 - half - 2, 100 + half + 2), 10);
    EXPECT_EQ(ink(0, 20, 100 + half + 2, 300), 0);
}
