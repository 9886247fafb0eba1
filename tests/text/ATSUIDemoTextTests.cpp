// The demonstration windows' text: line breaking at the window width, the size buttons'
// limits, a click turned into a text offset, and the release of runs sharing a style.
#include "text/ui/ATSUIDemoText.h"
#include "text/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class DemoTextTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        DisposeDemoWindowText(record);
        lv::test::reset_program_state();
    }
    ATSUStyle style_of(SInt16 size)
    {
        Str255 name;
        CopyCStringToPascal("DejaVu Sans", name);
        ATSUStyle style = nullptr;
        EXPECT_EQ(NewStyleFromFontName(name, size, 0, nullptr, &style), noErr);
        return style;
    }
    // The text in runs of the given lengths, alternating two styles of these sizes. The
    // record owns only the styles its runs use, so the second is made only for a second run.
    void set_text(const std::string& s, std::vector<UniCharCount> runs, SInt16 sizeA, SInt16 sizeB)
    {
        std::vector<UniChar> text(s.begin(), s.end());
        ATSUStyle a = style_of(sizeA), b = runs.size() > 1 ? style_of(sizeB) : nullptr;
        std::vector<ATSUStyle> styles;
        for (std::size_t i = 0; i < runs.size(); ++i)
            styles.push_back(i % 2 ? b : a);
        ASSERT_EQ(SetDemoWindowText(record, text, runs, styles), noErr);
    }
    static Fixed size_of(ATSUStyle style)
    {
        Fixed size = 0;
        EXPECT_EQ(ATSUGetAttribute(style, kATSUSizeTag, sizeof size, &size, nullptr), noErr);
        return size;
    }
    DemoWindowRecord record;
};

const std::string kParagraph = "This is a much longer text so that we can apply some styles! The text engine breaks "
                               "it into lines at the width of the window and draws them one line height apart.";

TEST_F(DemoTextTest, NewRecordHasNoText)
{
    EXPECT_EQ(record.length, -1);
    EXPECT_EQ(record.originH, 10 << 16);
    EXPECT_EQ(record.originV, 20 << 16);
    EXPECT_EQ(record.lineCount, 1);
    EXPECT_EQ(record.layout, nullptr);
    EXPECT_EQ(BreakDemoWindowLines(record, 300 << 16), kATSUInvalidTextLayoutErr);
}

TEST_F(DemoTextTest, LinesBreakAtTheWindowWidthLessTwentyPoints)
{
    const UniCharCount n = UniCharCount(kParagraph.size());
    set_text(kParagraph, { 40, n - 40 }, 12, 18);
    ASSERT_EQ(BreakDemoWindowLines(record, 300 << 16), noErr);
    ASSERT_GE(record.lineCount, 4);
    ASSERT_EQ(record.lineEnds.size(), std::size_t(record.lineCount));
    EXPECT_EQ(record.lineEnds.back(), n);
    EXPECT_EQ(record.lineHeight, record.ascent + record.descent + (2 << 16));
    UniCharArrayOffset start = 0;
    Fixed largestAscent = 0;
    for (UniCharArrayOffset end : record.lineEnds) {
        ASSERT_GT(end, start);
        ATSUTextMeasurement after = 0, ascent = 0, descent = 0;
        UniCharCount visible = end - start;
        while (visible > 0 && record.text[start + visible - 1] == ' ')
            --visible;
        ASSERT_EQ(ATSUMeasureText(record.layout, start, visible, nullptr, &after, &ascent, &descent), noErr);
        EXPECT_LE(after, 280 << 16) << start;
        largestAscent = std::max(largestAscent, ascent);
        start = end;
    }
    EXPECT_EQ(record.ascent, largestAscent);
    // A wider window needs fewer lines.
    const SInt32 narrow = record.lineCount;
    ASSERT_EQ(BreakDemoWindowLines(record, 600 << 16), noErr);
    EXPECT_LT(record.lineCount, narrow);
}

TEST_F(DemoTextTest, SizeButtonsStayWithinFourAndTwentyFourPoints)
{
    struct Case {
        SInt16 size, step;
        Fixed expected;
    };
    const Case cases[] = { { 24, 2, 24 << 16 }, { 4, -2, 4 << 16 }, { 12, 2, 14 << 16 }, { 23, 2, 24 << 16 },
        { 5, -2, 4 << 16 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        set_text("Hello World!", { 5, 7 }, c.size, c.size);
        ASSERT_EQ(ChangeDemoTextSize(record, c.step, 300 << 16), noErr);
        for (ATSUStyle style : record.runStyles)
            EXPECT_EQ(size_of(style), c.expected);
    }
    // A style shared by two runs changes once.
    std::vector<UniChar> text(kParagraph.begin(), kParagraph.end());
    ATSUStyle shared = style_of(12);
    ASSERT_EQ(SetDemoWindowText(record, text, { 10, 10, UniCharCount(text.size() - 20) }, { shared, style_of(16), shared }),
        noErr);
    ASSERT_EQ(ChangeDemoTextSize(record, 2, 300 << 16), noErr);
    EXPECT_EQ(size_of(shared), 14 << 16);
}

TEST_F(DemoTextTest, ClicksBecomeTextOffsets)
{
    const UniCharCount n = UniCharCount(kParagraph.size());
    set_text(kParagraph, { n }, 12, 12);
    ASSERT_EQ(BreakDemoWindowLines(record, 300 << 16), noErr);
    const SInt16 baseline0 = SInt16(Fix2Long(record.originV));
    const SInt16 lineHeight = SInt16(FixRound(record.lineHeight));
    EXPECT_EQ(DemoOffsetOfClick(record, Point { baseline0, 2 }), 0u);                                 // left of the text
    EXPECT_EQ(DemoOffsetOfClick(record, Point { SInt16(baseline0 + lineHeight * 20), 50 }), n);       // below the lines
    EXPECT_EQ(DemoOffsetOfClick(record, Point { SInt16(baseline0 - 2), 10 }), 0u);                    // first caret
    // On the second line, a click right of its start lands inside it.
    const UniCharArrayOffset second = DemoOffsetOfClick(record, Point { SInt16(baseline0 + lineHeight - 3), 60 });
    EXPECT_GT(second, record.lineEnds[0]);
    EXPECT_LT(second, record.lineEnds[1]);
    ATSUTextMeasurement position = 0;
    ASSERT_EQ(ATSUOffsetToPosition(record.layout, second, &position), noErr);
    EXPECT_NEAR(Fix2X(position) + 10, 60, 8);
}

TEST_F(DemoTextTest, HighlightMovesStayInTheTextAndSplitAtLines)
{
    const UniCharCount n = UniCharCount(kParagraph.size());
    set_text(kParagraph, { n }, 12, 12);
    ASSERT_EQ(BreakDemoWindowLines(record, 300 << 16), noErr);
    const DemoSelection& sel = record.selection;
    EXPECT_EQ(sel.start, 0u);
    EXPECT_EQ(sel.length, 30u);
    auto selected = [&] { return std::string(kParagraph, sel.start, sel.length); };

    struct Step {
        DemoSelectionMove move;
        const char* text;
    };
    const Step steps[] = {
        { kDemoHighlightNext30, "that we can apply some styles!" },
        { kDemoNextWord, "we" },
        { kDemoNextWord, "can" },
        { kDemoPreviousWord, "we" },
        { kDemoPreviousWord, "that" },
        { kDemoLonger, "that " },
        { kDemoShorter, "that" },
        { kDemoHome, "This" },
    };
    for (const Step& s : steps) {
        MoveDemoSelection(record, s.move);
        EXPECT_EQ(selected(), s.text) << s.move;
    }
    // The range never reaches past the text's end; past it, the next 30 start again.
    record.selection = { n - 5, 3 };
    for (int i = 0; i < 4; ++i)
        MoveDemoSelection(record, kDemoLonger);
    EXPECT_EQ(sel.start + sel.length, n);
    MoveDemoSelection(record, kDemoHighlightNext30);
    EXPECT_EQ(sel.start, 0u);
    EXPECT_EQ(sel.length, 30u);
    for (int i = 0; i < 40; ++i)
        MoveDemoSelection(record, kDemoShorter);
    EXPECT_EQ(sel.length, 0u);

    // A range over a line end is highlighted in two parts, one line height apart.
    record.selection = { record.lineEnds[0] - 4, 10 };
    const std::vector<DemoLineRange> parts = DemoHighlightRanges(record);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].start + parts[0].length, record.lineEnds[0]);
    EXPECT_EQ(parts[1].start, record.lineEnds[0]);
    EXPECT_EQ(parts[0].length + parts[1].length, 10u);
    EXPECT_EQ(parts[1].top - parts[0].top, record.lineHeight);
    EXPECT_EQ(parts[0].bottom, parts[1].top);
}

TEST_F(DemoTextTest, ClicksPlaceTheCaretDoubleClicksSelectAWordDragsExtend)
{
    const UniCharCount n = UniCharCount(kParagraph.size());
    set_text(kParagraph, { n }, 12, 12);
    ASSERT_EQ(BreakDemoWindowLines(record, 300 << 16), noErr);
    const DemoSelection& sel = record.selection;
    EXPECT_EQ(sel.lastClick.h, -50);
    const SInt16 baseline = SInt16(Fix2Long(record.originV));
    // "This is a much": the click lands inside "much".
    ATSUTextMeasurement muchAt = 0;
    ASSERT_EQ(ATSUOffsetToPosition(record.layout, 11, &muchAt), noErr);
    const Point inMuch { baseline, SInt16(10 + Fix2Long(muchAt) + 4) };
    ClickDemoText(record, inMuch, 100, 30, false);
    EXPECT_EQ(sel.length, 0u);
    EXPECT_GE(sel.start, 10u);
    EXPECT_LE(sel.start, 12u);
    // The second click within the double-click time and 5 pixels selects the word.
    ClickDemoText(record, Point { SInt16(inMuch.v + 3), SInt16(inMuch.h - 2) }, 120, 30, false);
    EXPECT_EQ(std::string(kParagraph, sel.start, sel.length), "much");
    // Too late, or too far: a caret again.
    ClickDemoText(record, inMuch, 200, 30, false);
    ClickDemoText(record, inMuch, 260, 30, false);
    EXPECT_EQ(sel.length, 0u);
    ClickDemoText(record, inMuch, 300, 30, false);
    ClickDemoText(record, Point { inMuch.v, SInt16(inMuch.h + 9) }, 310, 30, false);
    EXPECT_EQ(sel.length, 0u);
    // Dragging to below the lines extends the range to the text end.
    ClickDemoText(record, inMuch, 400, 30, false);
    const UniCharArrayOffset anchor = sel.start;
    ClickDemoText(record, Point { 2000, 50 }, 410, 30, true);
    EXPECT_EQ(sel.start, anchor);
    EXPECT_EQ(sel.start + sel.length, n);
}

}

// The arrow keys move the caret one cluster at a time: over an accented letter made of a
// base and a combining mark in one step, onto and off a line break, and never past either
// end; the caret shows as an empty range on its line.
TEST_F(DemoTextTest, ArrowKeysMoveTheCaretByCluster)
{
    const std::u16string s = u"ae\u0301b\ncd";
    std::vector<UniChar> text(s.begin(), s.end());
    ASSERT_EQ(SetDemoWindowText(record, text, { UniCharCount(text.size()) }, { style_of(14) }), noErr);
    ASSERT_EQ(BreakDemoWindowLines(record, 300 << 16), noErr);
    record.selection = { 0, 3 };
    const UniCharArrayOffset forward[] = { 1, 3, 4, 5, 6, 7, 7 };
    for (UniCharArrayOffset expected : forward) {
        ASSERT_EQ(MoveDemoCaret(record, true), noErr);
        EXPECT_EQ(record.selection.start, expected);
        EXPECT_EQ(record.selection.length, 0u);
    }
    const UniCharArrayOffset back[] = { 6, 5, 4, 3, 1, 0, 0 };
    for (UniCharArrayOffset expected : back) {
        ASSERT_EQ(MoveDemoCaret(record, false), noErr);
        EXPECT_EQ(record.selection.start, expected);
    }
    record.selection = { 6, 0 };
    const std::vector<DemoLineRange> parts = DemoHighlightRanges(record);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].start, 6u);
    EXPECT_EQ(parts[0].length, 0u);
    EXPECT_GT(parts[0].top, record.originV - record.ascent) << "on the second line";
}

namespace {

// The C-string helpers cut what does not fit and always terminate.
TEST(DemoCStrings, CopyAndConcatenationKeepWithinTheirRoom)
{
    struct Case {
        const char* start;
        const char* source;
        std::size_t room;
        bool concat;
        const char* expected;
    };
    const Case cases[] = {
        { "", "Hello", 16, false, "Hello" },
        { "junk", "Hi", 16, false, "Hi" },
        { "", "Hello", 4, false, "Hel" },
        { "Hello", " World!", 16, true, "Hello World!" },
        { "Hello", " World!", 8, true, "Hello W" },
        { "Hello", nullptr, 8, true, "Hello" },
        { "", "", 1, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + (c.source ? c.source : "(none)"));
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        std::strcpy(buffer, c.start);
        const std::size_t length = c.concat ? DemoConcatCString(buffer, c.room, c.source)
                                            : DemoCopyCString(buffer, c.room, c.source);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(length, std::strlen(c.expected));
        EXPECT_EQ(DemoCStringLength(buffer), length);
        EXPECT_EQ(buffer[c.room], c.room < std::strlen(c.start) + 1 ? c.start[c.room] : 'x')
            << "nothing written past the room";
    }
    // A destination with no terminator within its room is taken as full.
    char full[4] = { 'a', 'b', 'c', 'd' };
    EXPECT_EQ(DemoConcatCString(full, sizeof full, "e"), 3u);
    EXPECT_STREQ(full, "abc");
    EXPECT_EQ(DemoCStringLength(nullptr), 0u);
    EXPECT_EQ(DemoCopyCString(nullptr, 8, "a"), 0u);
}

}
