// Styled TextEdit records: the run table under TESetStyle, the style at an offset, the
// continuous style of a selection and the insertion style of an empty one.
#include "platform/core/TextEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each face is one bit, so styles combine with | and can be removed one by one.
constexpr UInt8 kBold = 1, kItalic = 2, kUnderline = 4;

// Gives each test a styled record of 20 characters in a single run. TESetStyle works on the
// current selection, so style_range selects first and leaves that selection in place, and the
// tests then read the outcome from the run table or at an offset.
class StyledTextEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rect r { 0, 0, 100, 200 };
        te = TEStyleNew(&r, &r);
        ASSERT_TRUE(te);
        const char* text = "abcdefghijklmnopqrst"; // 20 characters
        TESetText(text, SInt32(std::strlen(text)), te);
    }
    void TearDown() override { TEDispose(te); }
    // Covers the characters from up to but not including to. The mode picks the fields that count,
    // so callers pass 0 for the rest.
    void style_range(SInt32 from, SInt32 to, SInt16 mode, SInt16 font, UInt8 face, SInt16 size)
    {
        TESetSelect(from, to, te);
        TextStyle s {};
        s.tsFont = font;
        s.tsFace = face;
        s.tsSize = size;
        TESetStyle(mode, &s, false, te);
    }
    std::vector<SInt16> run_starts() const
    {
        TEStyleHandle h = TEGetStyleHandle(te);
        std::vector<SInt16> out;
        // Goes one past the last run on purpose: the closing entry holds the text length, so one
        // run over 20 characters reads as { 0, 20 }.
        for (SInt16 i = 0; i <= (*h)->nRuns; ++i)
            out.push_back((*h)->runs[i].startChar);
        return out;
    }
    TextStyle style_at(SInt16 offset) const
    {
        TextStyle s {};
        TEGetStyle(offset, &s, nullptr, nullptr, te);
        return s;
    }
    TEHandle te;
};

}

TEST_F(StyledTextEditTest, StyledRecordsAreMarkedAndPlainOnesHaveNoTable)
{
    // A size of -1 in the record marks it as styled; the real sizes are then in the style table.
    EXPECT_EQ((*te)->txSize, -1);
    EXPECT_TRUE(TEGetStyleHandle(te));
    EXPECT_EQ(run_starts(), (std::vector<SInt16> { 0, 20 }));
    Rect r { 0, 0, 10, 10 };
    TEHandle plain = TENew(&r, &r);
    EXPECT_FALSE(TEGetStyleHandle(plain));
    (*plain)->txFont = 22;
    (*plain)->txSize = 9;
    TextStyle s {};
    // With no run table to look in, the answer comes from the record's own font and size.
    TEGetStyle(0, &s, nullptr, nullptr, plain);
    EXPECT_EQ(s.tsFont, 22);
    EXPECT_EQ(s.tsSize, 9);
    TEDispose(plain);
}

TEST_F(StyledTextEditTest, SetStyleSplitsAndMergesRuns)
{
    // Splits the single run at both ends of the range. Offset 5 has the new style and offset 10
    // the old one.
    style_range(5, 10, doFont | doSize, 21, 0, 18);
    EXPECT_EQ(run_starts(), (std::vector<SInt16> { 0, 5, 10, 20 }));
    EXPECT_EQ(style_at(4).tsFont, 0);
    EXPECT_EQ(style_at(5).tsFont, 21);
    EXPECT_EQ(style_at(9).tsSize, 18);
    EXPECT_EQ(style_at(10).tsSize, 12);
    // Restyling the middle back joins the three runs into one.
    style_range(5, 10, doFont | doSize, 0, 0, 12);
    EXPECT_EQ(run_starts(), (std::vector<SInt16> { 0, 20 }));
    // A range over a run boundary only changes the part asked for.
    style_range(0, 8, doFace, 0, kBold, 0);
    style_range(6, 12, doSize | addSize, 0, 0, 3);
    // The break at 6 comes from the larger size, the one at 8 from the end of bold, and the one at
    // 12 from the end of the larger size. With addSize the 3 is added to each run's own size, 12 +
    // 3 = 15.
    EXPECT_EQ(run_starts(), (std::vector<SInt16> { 0, 6, 8, 12, 20 }));
    EXPECT_EQ(style_at(7).tsFace, kBold);
    EXPECT_EQ(style_at(7).tsSize, 15);
    EXPECT_EQ(style_at(11).tsFace, 0);
    EXPECT_EQ(style_at(11).tsSize, 15);
    EXPECT_EQ(style_at(20).tsSize, 12); // the end takes the last character's style
}

TEST_F(StyledTextEditTest, ToggleRemovesOnlyWhenEveryCharacterHasTheFace)
{
    style_range(0, 5, doFace, 0, kBold | kItalic, 0);
    style_range(0, 10, doFace | doToggle, 0, kBold, 0); // 5..10 lacks bold: added
    EXPECT_EQ(style_at(0).tsFace, kBold | kItalic);
    EXPECT_EQ(style_at(7).tsFace, kBold);
    style_range(0, 10, doFace | doToggle, 0, kBold, 0); // all bold now: removed
    // Only the face asked for is removed, so italic survives where it was set.
    EXPECT_EQ(style_at(0).tsFace, kItalic);
    EXPECT_EQ(style_at(7).tsFace, 0);
}

TEST_F(StyledTextEditTest, ContinuousStyleOverSelections)
{
    // Leaves two runs: font 20 in bold underline up to 10, then font 0 in plain bold.
    style_range(0, 10, doFont | doFace, 20, kBold | kUnderline, 0);
    style_range(10, 20, doFace, 0, kBold, 0);
    struct Case {
        SInt32 from, to;
        // The mode goes in as the attributes asked about and comes back with only those that hold
        // for the whole selection.
        SInt16 asked, kept;
        UInt8 face;
        SInt16 font;
    };
    const Case cases[] = {
        { 2, 8, doAll, doAll, kBold | kUnderline, 20 },
        { 5, 15, doAll, doSize | doColor, kBold, 20 },
        { 5, 15, doSize, doSize, kBold, 20 },
        { 12, 18, doFont | doFace, doFont | doFace, kBold, 0 },
    };
    // A dropped mode bit does not leave its field empty. Over 5..15 the face comes back as the
    // shared bold and the font as 20, that of the first character, even when only the size was
    // asked for.
    for (const Case& c : cases) {
        TESetSelect(c.from, c.to, te);
        SInt16 mode = c.asked;
        TextStyle s {};
        Boolean all = TEContinuousStyle(&mode, &s, te);
        EXPECT_EQ(mode, c.kept) << c.from << ".." << c.to;
        EXPECT_EQ(all, c.kept == c.asked) << c.from << ".." << c.to;
        EXPECT_EQ(s.tsFace, c.face) << c.from << ".." << c.to;
        EXPECT_EQ(s.tsFont, c.font) << c.from << ".." << c.to;
    }
}

TEST_F(StyledTextEditTest, EmptySelectionUsesThePrecedingCharacterThenTheNullStyle)
{
    style_range(0, 10, doFont, 20, 0, 0);
    TESetSelect(10, 10, te);
    SInt16 mode = doAll;
    TextStyle s {};
    EXPECT_TRUE(TEContinuousStyle(&mode, &s, te));
    EXPECT_EQ(s.tsFont, 20); // the character before the insertion point
    TextStyle change {};
    change.tsSize = 30;
    // With nothing selected there are no characters to restyle, so the size is held for the
    // insertion point instead of entering the run table.
    TESetStyle(doSize, &change, false, te);
    EXPECT_EQ(run_starts(), (std::vector<SInt16> { 0, 10, 20 })); // runs untouched
    // The mode can be passed again as it is: the call before answered true, so no bit of doAll was
    // cleared.
    EXPECT_TRUE(TEContinuousStyle(&mode, &s, te));
    // The held style starts from the preceding character, so changing the size keeps its font.
    EXPECT_EQ(s.tsFont, 20);
    EXPECT_EQ(s.tsSize, 30);
    TESetSelect(10, 10, te); // a new selection forgets the typed style
    TEContinuousStyle(&mode, &s, te);
    EXPECT_EQ(s.tsSize, 12);
}

TEST_F(StyledTextEditTest, SelectionIsOrderedAndClamped)
{
    EXPECT_EQ((*te)->selStart, 20); // new text: an insertion point at its end
    EXPECT_EQ((*te)->selEnd, 20);
    // Ends given in reverse are swapped, and ends outside the text are pulled in to 0 and 20.
    TESetSelect(15, 3, te);
    EXPECT_EQ((*te)->selStart, 3);
    EXPECT_EQ((*te)->selEnd, 15);
    TESetSelect(-4, 900, te);
    EXPECT_EQ((*te)->selStart, 0);
    EXPECT_EQ((*te)->selEnd, 20);
}

TEST(StyledTextEditMemory, FailedAllocationsLeaveNothingBehindAndTheTableUnchanged)
{
    Rect r { 0, 0, 10, 10 };
    // Lets zero, one and then two allocations succeed, so creation is cut off at different points.
    // A record may or may not result; either way the handle count must return to where it began.
    for (int succeed = 0; succeed < 3; ++succeed) {
        const auto before = lv::live_handle_count();
        {
            lv::FailAllocationsScope fail(succeed);
            TEHandle te = TEStyleNew(&r, &r);
            if (te) {
                EXPECT_TRUE(TEGetStyleHandle(te));
                TEDispose(te);
            } else {
                EXPECT_EQ(MemError(), memFullErr);
            }
        }
        EXPECT_EQ(lv::live_handle_count(), before) << "after " << succeed << " allocations";
    }
    TEHandle te = TEStyleNew(&r, &r);
    ASSERT_TRUE(te);
    TESetText("abcdef", 6, te);
    // Bold on 2..4 of six characters needs three runs in place of one, so the table has to grow.
    TESetSelect(2, 4, te);
    TextStyle bold {};
    bold.tsFace = 1;
    {
        // A table that cannot grow keeps the runs it had.
        lv::FailAllocationsScope fail;
        TESetStyle(doFace, &bold, false, te);
    }
    EXPECT_EQ((*TEGetStyleHandle(te))->nRuns, 1);
    // The same call works once memory is available again, which shows the failed attempt left the
    // record usable.
    TESetStyle(doFace, &bold, false, te);
    EXPECT_EQ((*TEGetStyleHandle(te))->nRuns, 3);
    TEDispose(te);
}
