// List box support: arrow keys that move or extend the selection, keeping a cell in view,
// type-to-select runs and their pause, and focus passing along a window's lists.
#include "views/lists/ListBoxes.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ListBoxes : public ::testing::Test {
protected:
    // Made anew for each test in SetUp and disposed in TearDown; a test that makes further lists
    // disposes of those itself.
    ListHandle list = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        // The rectangle is top, left, bottom, right: 64 points high and 100 wide, so half of the
        // eight rows are out of view.
        const Rect view { 0, 0, 64, 100 };  // four rows of 16 in view
        const ListBounds data { 0, 0, 8, 1 };
        list = LNew(&view, &data, Point { 16, 100 }, 0, nullptr, false, false, false, true);
        // Three rows start with "b" and two of those with "br", so each further key typed can move
        // the match on.
        const char* names[] = { "apple", "banana", "brick", "bronze", "cherry", "date", "elder", "fig" };
        for (SInt16 r = 0; r < 8; ++r)
            LSetCell(names[r], SInt16(std::strlen(names[r])), Cell { r, 0 }, list);
    }
    void TearDown() override
    {
        LDispose(list);
        lv::test::reset_program_state();
    }
    // Gives the selected rows as digits in ascending order: rows 2, 3 and 5 read "235". One digit
    // a row is enough for eight rows.
    std::string selected()
    {
        std::string s;
        for (SInt16 r = 0; r < 8; ++r) {
            Cell c { r, 0 };
            if (LGetSelect(false, &c, list))
                s += char('0' + r);
        }
        return s;
    }
    // Clears each row first, since LSetSelect changes just the cell it is given and earlier
    // selections would stay.
    void select(std::initializer_list<SInt16> rows)
    {
        for (SInt16 r = 0; r < 8; ++r)
            LSetSelect(false, Cell { r, 0 }, list);
        for (SInt16 r : rows)
            LSetSelect(true, Cell { r, 0 }, list);
    }
    static EventRecord key(char c, UInt32 when, EventModifiers modifiers = 0)
    {
        // The character goes through UInt8 so that a code above 127 is not sign extended into the
        // upper bytes of the message.
        return EventRecord { keyDown, UInt32(UInt8(c)), when, Point {}, modifiers };
    }
};

TEST_F(ListBoxes, ArrowKeysMoveOrExtendTheSelection)
{
    struct Case {
        std::initializer_list<SInt16> before;
        char key;
        EventModifiers modifiers;
        const char* after;
    } cases[] = {
        { { 3, 5 }, 30, 0, "2" },                 // up from the first selected row
        { { 3, 5 }, 30, shiftKey, "235" },        // shift-up adds the row
        { { 3, 5 }, 31, 0, "6" },                 // down from the last selected row
        { { 7 }, 31, 0, "7" },                    // down on the last row stays
        { { 7 }, 31, cmdKey, "7" },
        { { 4 }, 30, cmdKey, "0" },               // command-up goes to the top
        { { 1 }, 31, cmdKey | shiftKey, "17" },
        { {}, 31, 0, "" },                        // no selection: no move
    };
    // The arrow key handler is given no list; it acts on the focused one.
    gFocusedList = list;
    // Shift with command adds just the end row, not those between: from row 1 the result is "17".
    for (const Case& c : cases) {
        select(c.before);
        const EventRecord e = key(c.key, 0, c.modifiers);
        HandleListArrowKey(c.key, &e, true);
        EXPECT_EQ(selected(), c.after) << int(c.key) << " " << c.modifiers;
    }
}

TEST_F(ListBoxes, ACellOutOfViewIsScrolledInAndAVisibleOneNever)
{
    ListBounds visible {};
    // Rows 0 to 3 are in view, so asking for row 2 must leave the top at 0.
    ScrollCellIntoView(list, Cell { 2, 0 });
    EXPECT_EQ(GetListVisibleCells(list, &visible)->top, 0);
    // Scrolls no further than needed: row 6 becomes the last of four visible rows, 3 to 6, and
    // `bottom` is one past it. Going back up, row 1 becomes the top row.
    ScrollCellIntoView(list, Cell { 6, 0 });
    GetListVisibleCells(list, &visible);
    EXPECT_EQ(visible.top, 3);
    EXPECT_EQ(visible.bottom, 7);
    ScrollCellIntoView(list, Cell { 1, 0 });
    EXPECT_EQ(GetListVisibleCells(list, &visible)->top, 1);
}

TEST_F(ListBoxes, TypingFindsTheFirstRowStartingWithTheKeysUntilAPause)
{
    lv::set_key_threshold(80);  // twice that would be 160: the pause is capped at 120 ticks
    // Must follow the change of the key threshold, as the pause checked next is worked out from
    // it.
    ResetListTypeSelect();
    EXPECT_EQ(gTypeSelectThreshold, 120);
    EventRecord b = key('b', 1000), r = key('r', 1010);
    TypeSelectInList(list, &b);
    EXPECT_EQ(selected(), "1");
    TypeSelectInList(list, &r);
    EXPECT_EQ(selected(), "2") << "\"br\" finds brick";
    EventRecord o = key('O', 1020);
    TypeSelectInList(list, &o);
    EXPECT_EQ(selected(), "3") << "letters match whatever their case";
    // Exactly 120 ticks after the last key already counts as a pause. Otherwise the run would be
    // "broe", which matches no row and would leave row 3 selected.
    EventRecord later = key('e', 1020 + 120);
    TypeSelectInList(list, &later);
    EXPECT_EQ(selected(), "6") << "after the pause \"e\" alone starts a new search";
    // 160 ticks after the "e", so this too is a new run, and a failed search keeps the old
    // selection.
    EventRecord z = key('z', 1300);
    TypeSelectInList(list, &z);
    EXPECT_EQ(selected(), "6") << "no match changes nothing";
    // The search procedure answers 0 for a match and 1 for none; the last two arguments are the
    // lengths of cell and key.
    EXPECT_EQ(ListPrefixSearchProc(Ptr(""), Ptr("a"), 0, 1), 1) << "an empty cell never matches";
}

TEST_F(ListBoxes, FocusPassesAlongTheChainAndAListWithoutOneKeepsIt)
{
    SwitchListFocus();  // no focused list: nothing to follow
    EXPECT_EQ(gFocusedList, nullptr);
    const Rect view { 0, 120, 64, 220 };
    const ListBounds data { 0, 0, 2, 1 };
    ListHandle other = LNew(&view, &data, Point { 16, 100 }, 0, nullptr, false, false, false, true);
    // Each list's reference value holds the next list to focus; these two point at each other, so
    // a second switch comes back to the first.
    SetListRefCon(list, SRefCon(other));
    SetListRefCon(other, SRefCon(list));
    gFocusedList = list;
    SwitchListFocus();
    EXPECT_EQ(gFocusedList, other);
    SwitchListFocus();
    EXPECT_EQ(gFocusedList, list);
    LDispose(other);
    // The focus is global and would otherwise still name a list when TearDown disposes of it.
    gFocusedList = nullptr;
}

TEST_F(ListBoxes, TheSummaryCopiesSelectedRowsKeepingLongCellsToAString)
{
    const Rect view { 0, 0, 64, 100 };
    const ListBounds data { 0, 0, 3, 1 };
    ListHandle source = LNew(&view, &data, Point { 16, 100 }, 0, nullptr, false, false, false, true);
    // Longer than a Pascal string can hold: its length byte stops at 255, so the summary must cut
    // the text.
    std::string longText(400, 'x');
    LSetCell(longText.data(), SInt16(longText.size()), Cell { 1, 0 }, source);
    LSetSelect(true, Cell { 1, 0 }, source);
    gSummarySourceList = source;
    CollectListSummary();
    // The first index is the row and the second the length byte. Row 0 was not selected, so its
    // string stays empty.
    EXPECT_EQ(gListSummaryStrings[1][0], 255);
    EXPECT_EQ(gListSummaryStrings[0][0], 0);
    // Cleared before the list goes, so that the global never names a disposed list.
    gSummarySourceList = nullptr;
    LDispose(source);
}

}
