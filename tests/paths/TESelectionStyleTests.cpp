// Style summaries of styled TextEdit selections: ORed and ANDed faces (plain as 128),
// distinct fonts and sizes up to 30, and the look-ups including the overflow rule.
#include "paths/TESelectionStyles.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// The fixture holds a styled record of 100 characters, made afresh for each test. Both helpers
// move the selection, so a test styles its ranges first and asks for a summary afterwards;
// summary_of sets its own range and doesn't depend on where style_range left it.
class SelectionSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Rect r { 0, 0, 100, 200 };
        te = TEStyleNew(&r, &r);
        ASSERT_TRUE(te);
        std::string text(100, 'x');
        TESetText(text.data(), SInt32(text.size()), te);
    }
    void TearDown() override { TEDispose(te); }
    void style_range(SInt32 from, SInt32 to, SInt16 font, UInt8 face, SInt16 size)
    {
        TESetSelect(from, to, te);
        TextStyle s {};
        s.tsFont = font;
        s.tsFace = face;
        s.tsSize = size;
        TESetStyle(doFont | doFace | doSize, &s, false, te);
    }
    TESelectionStyleSummary summary_of(SInt32 from, SInt32 to)
    {
        TESetSelect(from, to, te);
        TESelectionStyleSummary s;
        GetTESelectionStyleSummary(&s, te);
        return s;
    }
    TEHandle te;
};

}

TEST_F(SelectionSummaryTest, SelectionOverRunsCombinesFacesFontsAndSizes)
{
    style_range(0, 10, 20, 1, 12);  // bold
    style_range(10, 20, 21, 0, 18); // plain
    style_range(20, 30, 20, 3, 12); // bold italic
    style_range(30, 40, 22, 4, 9);  // underline, outside the selection below
    // The range 5 to 25 touches three runs with faces 1, 0 and 3. The plain one counts as 128, so
    // the OR is 1 | 128 | 3 = 131 and the AND is 0. Font 20 and size 12 occur twice but are listed
    // once, in order of first appearance.
    TESelectionStyleSummary s = summary_of(5, 25);
    EXPECT_EQ(s.faceOr, 128 | 3);
    EXPECT_EQ(s.faceAnd, 0);
    ASSERT_EQ(s.fontCount, 2);
    EXPECT_EQ(s.fonts[0], 20);
    EXPECT_EQ(s.fonts[1], 21);
    ASSERT_EQ(s.sizeCount, 2);
    EXPECT_EQ(s.sizes[0], 12);
    EXPECT_EQ(s.sizes[1], 18);

    s = summary_of(0, 10); // one plain-bold run
    EXPECT_EQ(s.faceOr, 1);
    EXPECT_EQ(s.faceAnd, 1);
    s = summary_of(5, 25);
    SInt16 index = -1;
    EXPECT_TRUE(FindFontInSummary(21, &s, &index));
    EXPECT_EQ(index, 1);
    // Font 22 is in the record, at 30 to 40, but outside the summarised range.
    EXPECT_FALSE(FindFontInSummary(22, &s, &index));
    EXPECT_EQ(index, 2); // the count
    EXPECT_TRUE(FindSizeInSummary(18, &s, &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(FindSizeInSummary(9, &s, &index));
    EXPECT_EQ(index, 2);
}

TEST_F(SelectionSummaryTest, PlainSelectionCountsAs128)
{
    style_range(10, 20, 21, 0, 18);
    TESelectionStyleSummary s = summary_of(12, 18);
    EXPECT_EQ(s.faceOr, 128);
    EXPECT_EQ(s.faceAnd, 128);
}

TEST_F(SelectionSummaryTest, EmptySelectionTakesTheInsertionStyle)
{
    style_range(0, 10, 20, 2, 14);
    // An insertion point at 10 sits on the border between the styled run and the untouched text;
    // the run before it wins.
    TESelectionStyleSummary s = summary_of(10, 10);
    EXPECT_EQ(s.faceOr, 2);
    EXPECT_EQ(s.faceAnd, 2);
    ASSERT_EQ(s.fontCount, 1);
    EXPECT_EQ(s.fonts[0], 20);
    ASSERT_EQ(s.sizeCount, 1);
    EXPECT_EQ(s.sizes[0], 14);
}

TEST_F(SelectionSummaryTest, ListsStopAt30AndOverflowAnswersTrue)
{
    // 32 runs of distinct fonts and sizes, alternating faces so runs never merge.
    for (SInt16 i = 0; i < 32; ++i)
        style_range(i * 3, i * 3 + 3, SInt16(100 + i), 0, SInt16(10 + i));
    // Offsets 0 to 90 cover runs 0 to 29, fonts 100 to 129. The list is exactly full but nothing
    // is left out, so a miss can still be answered with false.
    TESelectionStyleSummary s = summary_of(0, 30 * 3);
    EXPECT_EQ(s.fontCount, 30);
    SInt16 index = -1;
    EXPECT_TRUE(FindFontInSummary(129, &s, &index));
    EXPECT_EQ(index, 29);
    EXPECT_FALSE(FindFontInSummary(130, &s, &index));
    EXPECT_EQ(index, 30);

    // With 32 runs the counts go on past 30 while the lists stop, so a count above 30 marks the
    // overflow.
    s = summary_of(0, 32 * 3);
    EXPECT_EQ(s.fontCount, 32);
    EXPECT_EQ(s.sizeCount, 32);
    EXPECT_EQ(s.fonts[29], 129);
    // The odd start value shows that a true answer for an unlisted value leaves the index alone.
    // Callers can't use the index in that case.
    index = -7;
    EXPECT_TRUE(FindFontInSummary(131, &s, &index)); // may be among the unlisted
    EXPECT_TRUE(FindFontInSummary(5000, &s, &index));
    EXPECT_TRUE(FindSizeInSummary(41, &s, &index));
    EXPECT_EQ(index, -7);
}

TEST_F(SelectionSummaryTest, PlainRecordGivesAnEmptySummary)
{
    Rect r { 0, 0, 10, 10 };
    TEHandle plain = TENew(&r, &r);
    TESelectionStyleSummary s;
    // A stale count must be overwritten with 0, even though this record has no styles to read.
    s.fontCount = 9;
    GetTESelectionStyleSummary(&s, plain);
    EXPECT_EQ(s.fontCount, 0);
    EXPECT_EQ(s.sizeCount, 0);
    TEDispose(plain);
}

TEST_F(SelectionSummaryTest, RunCountBeyondTheStyleBlockReadsOnlyTheRunsThere)
{
    style_range(0, 50, 20, 1, 12);
    style_range(50, 100, 21, 0, 18);
    TEStyleHandle styles = TEGetStyleHandle(te);
    ASSERT_TRUE(styles);
    ASSERT_EQ((*styles)->nRuns, 2);
    // A count far past the block's end: the summary stops at the last whole run.
    (*styles)->nRuns = 0x7FFF;
    TESelectionStyleSummary s = summary_of(0, 100);
    EXPECT_EQ(s.fontCount, 2);
    EXPECT_EQ(s.sizeCount, 2);
    // A block cut short of its closing entry holds one run fewer.
    SetHandleSize(styles, Size(offsetof(TEStyleRec, runs) + 2 * sizeof(TERunStyle)));
    // Room for two entries now means one run and its closing entry, so the second run's font 21
    // drops out.
    s = summary_of(0, 100);
    EXPECT_EQ(s.fontCount, 1);
    EXPECT_EQ(s.fonts[0], 20);
}
