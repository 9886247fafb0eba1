/*
 * Turns key presses into selection changes in List Manager lists, draws their frames and focus
 * rings, and gathers a text summary of two lists. An arrow key goes from HandleListArrowKey to the
 * focused list, where the selected cells give a starting row and the target row is worked out,
 * selected and scrolled into view. Typed characters build a prefix in one shared record, which
 * lasts while the same list gets keys quickly enough. DrawListSummary paints the strings last
 * stored, so CollectListSummary has to run first.
 */
#include "views/lists/ListBoxes.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstring>

ListHandle gFocusedList = nullptr;
ListHandle gTypeSelectList = nullptr;
TypeSelectRecord gTypeSelectRecord = {};
SInt16 gTypeSelectThreshold = 0;
ListHandle gSummarySourceList = nullptr;
ListHandle gSummaryLabelList = nullptr;
Str255 gListSummaryStrings[16] = {};

namespace {

constexpr char kUpArrow = 30, kDownArrow = 31;
constexpr SInt16 kMaxTypeSelectPause = 120;
constexpr UInt8 kMaxKeystrokes = 63;

SInt16 rows_of(ListHandle list)
{
    ListBounds data {};
    GetListDataBounds(list, &data);
    return SInt16(data.bottom - data.top);
}

void arrow_action(ListHandle list, char key, Boolean toEnd, bool extend)
{
    Cell reference {};
    // With nothing selected there is no starting row, so the key has no effect.
    if (!GetFirstSelectedCell(list, &reference))
        return;
    // Down starts from the last selected row and up from the first, so a block grows at the edge
    // the arrow points to: with rows 2 to 4 selected, down aims at 5 and up at 1.
    if (key == kDownArrow)
        GetLastSelectedCell(list, &reference);
    Cell target {};
    GetArrowKeyTargetCell(list, reference, &target, key, toEnd);
    if (extend) {
        if (!LGetSelect(false, &target, list))
            LSetSelect(true, target, list);
    } else {
        SelectOnlyRow(list, target);
    }
    ScrollCellIntoView(list, target);
}

}

Boolean GetFirstSelectedCell(ListHandle list, Cell* outCell)
{
    *outCell = { 0, 0 };
    return LGetSelect(true, outCell, list);
}

void GetLastSelectedCell(ListHandle list, Cell* outCell)
{
    Cell c { 0, 0 };
    while (LGetSelect(true, &c, list)) {
        *outCell = c;
        // LGetSelect finds a selected cell at or after c, so c has to step past the one just found
        // or the loop would find it again forever.
        if (!LNextCell(true, true, &c, list))
            break;
    }
}

void SelectOnlyRow(ListHandle list, Cell cell)
{
    Cell c { 0, 0 };
    // With no selection at all this returns before selecting `cell`; a caller that needs the row
    // selected in that case must select it first.
    if (!LGetSelect(true, &c, list))
        return;
    do {
        // Comparing rows leaves the target row's own selection alone, so it is not switched off
        // and on again.
        if (LGetSelect(false, &c, list) && c.v != cell.v)
            LSetSelect(false, c, list);
    } while (LNextCell(true, true, &c, list));
    LSetSelect(true, cell, list);
}

void GetArrowKeyTargetCell(ListHandle list, Cell current, Cell* outCell, char key, Boolean toEnd)
{
    const SInt16 rows = rows_of(list);
    *outCell = current;
    // The row stops at either end: in a list of 5 rows, down from row 4 stays at 4. Any other key
    // leaves the current cell as the target.
    if (key == kUpArrow)
        outCell->v = toEnd ? 0 : (current.v > 0 ? SInt16(current.v - 1) : current.v);
    else if (key == kDownArrow)
        outCell->v = toEnd ? SInt16(rows - 1) : (current.v < rows - 1 ? SInt16(current.v + 1) : current.v);
}

void ScrollCellIntoView(ListHandle list, Cell cell)
{
    ListBounds visible {};
    GetListVisibleCells(list, &visible);
    if (PtInRect(cell, &visible))
        return;
    // The bottom of the visible range is exclusive. With rows 3 to 7 in view (top 3, bottom 8),
    // row 10 scrolls by 3 to become the last row, and row 1 scrolls by -2 to become the first.
    if (cell.v >= visible.bottom)
        LScroll(0, SInt16(cell.v - visible.bottom + 1), list);
    else if (cell.v < visible.top)
        LScroll(0, SInt16(cell.v - visible.top), list);
}

void DrawListBoxFrame(ListHandle list, Boolean active)
{
    if (!list)
        return;
    Rect r {};
    GetListViewBounds(list, &r);
    r.right = SInt16(r.right + 15);  // the vertical scroll bar
    if (WindowRef front = FrontWindow())
        InvalWindowRect(front, &r);
    // The old focus ring is erased first, because a list that has just lost the focus gets no new
    // one below.
    DrawThemeFocusRect(&r, false);
    DrawThemeListBoxFrame(&r, active ? kThemeStateActive : kThemeStateInactive);
    if (list == gFocusedList)
        DrawThemeFocusRect(&r, active);
}

void SwitchListFocus()
{
    // Without a focused list there is no chain to follow.
    if (!gFocusedList)
        return;
    ListHandle previous = gFocusedList;
    ListHandle next = reinterpret_cast<ListHandle>(GetListRefCon(previous));
    if (!next)
        return;
    // The focus moves before the two redraws, since DrawListBoxFrame compares against gFocusedList
    // to decide which list gets the ring.
    gFocusedList = next;
    DrawListBoxFrame(previous, true);
    DrawListBoxFrame(next, true);
}

void HandleListArrowKey(char key, const EventRecord* event, Boolean allowExtend)
{
    if (!gFocusedList || !event)
        return;
    // Command jumps to the end of the list; Shift extends the selection where the caller allows it
    // and is otherwise ignored.
    const Boolean toEnd = (event->modifiers & cmdKey) != 0;
    if (allowExtend && (event->modifiers & shiftKey))
        ExtendListSelection(gFocusedList, key, toEnd);
    else
        MoveListSelection(gFocusedList, key, toEnd);
}

void MoveListSelection(ListHandle list, char key, Boolean toEnd) { arrow_action(list, key, toEnd, false); }
void ExtendListSelection(ListHandle list, char key, Boolean toEnd) { arrow_action(list, key, toEnd, true); }

void ResetListTypeSelect()
{
    TypeSelectClear(&gTypeSelectRecord);
    gTypeSelectList = nullptr;
    // The pause that ends a prefix is twice the key repeat delay in ticks, at most 120: a delay of
    // 24 gives 48, one of 70 gives 120.
    gTypeSelectThreshold = SInt16(std::min<SInt32>(2 * LMGetKeyThresh(), kMaxTypeSelectPause));
}

void TypeSelectInList(ListHandle list, const EventRecord* keyEvent)
{
    if (!list || !keyEvent)
        return;
    // A different list, too long a pause or a full 63-character buffer starts a new prefix. The
    // unsigned subtraction stays right when the tick count wraps.
    if (list != gTypeSelectList || keyEvent->when - gTypeSelectRecord.tsrLastKeyTime >= UInt32(gTypeSelectThreshold)
        || gTypeSelectRecord.tsrKeyStrokes[0] >= kMaxKeystrokes)
        ResetListTypeSelect();
    // Set after the reset, which clears it.
    gTypeSelectList = list;
    gTypeSelectRecord.tsrLastKeyTime = keyEvent->when;
    TypeSelectNewKey(keyEvent, &gTypeSelectRecord);
    Cell found { 0, 0 };
    ListSearchUPP search = NewListSearchUPP(ListPrefixSearchProc);
    const Boolean matched = LSearch(gTypeSelectRecord.tsrKeyStrokes + 1, gTypeSelectRecord.tsrKeyStrokes[0], search, &found, list);
    DisposeListSearchUPP(search);
    if (matched) {
        // Selecting the match first keeps SelectOnlyRow from returning early when the list had no
        // selection.
        LSetSelect(true, found, list);
        SelectOnlyRow(list, found);
        ScrollCellIntoView(list, found);
    }
}

SInt16 ListPrefixSearchProc(Ptr cellData, Ptr searchData, SInt16 cellLength, SInt16 searchLength)
{
    // Comparing just the first searchLength bytes of both makes this a prefix test, so "Sm" finds
    // "Small". Zero means a match, as LSearch expects.
    if (cellLength > 0 && cellLength >= searchLength
        && IdenticalText(cellData, searchData, searchLength, searchLength, nullptr) == 0)
        return 0;
    return 1;
}

void CollectListSummary()
{
    for (auto& s : gListSummaryStrings)
        s[0] = 0;
    if (gSummarySourceList) {
        // Stops at 15 rows because string 15 is kept for the label.
        const SInt16 rows = std::min<SInt16>(rows_of(gSummarySourceList), 15);
        for (SInt16 r = 0; r < rows; ++r) {
            Cell c { r, 0 };
            if (!LGetSelect(false, &c, gSummarySourceList))
                continue;
            // A cell longer than a string keeps its first 255 characters.
            SInt16 length = 255;
            // The text goes in after the length byte, and LGetCell changes length from the room
            // available to the bytes copied.
            LGetCell(gListSummaryStrings[r] + 1, &length, c, gSummarySourceList);
            gListSummaryStrings[r][0] = UInt8(length);
        }
    }
    Cell label {};
    // String list indexes start at 1 while rows start at 0.
    if (gSummaryLabelList && GetFirstSelectedCell(gSummaryLabelList, &label))
        GetIndString(gListSummaryStrings[15], 129, SInt16(label.v + 1));
    const Rect area { 181, 24, 380, 233 };
    if (WindowRef front = FrontWindow())
        InvalWindowRect(front, &area);
}

void DrawListSummary(SInt16 mode)
{
    TextMode(mode == 1 ? srcOr : grayishTextOr);
    const Rect area { 179, 22, 382, 235 };
    EraseRect(&area);
    SInt16 y = 190;
    auto draw = [](const Str255 s, const Rect& box) {
        CFStringRef text = CFStringCreateWithPascalString(nullptr, s, kCFStringEncodingMacRoman);
        DrawThemeTextBox(text, kThemeSmallSystemFont, kThemeStateInactive, false, &box, teFlushDefault, nullptr);
        CFRelease(text);
    };
    for (int i = 0; i < 15; ++i) {
        if (gListSummaryStrings[i][0] == 0)
            continue;
        draw(gListSummaryStrings[i], Rect { y, 36, SInt16(y + 15), 240 });
        // Empty strings take no space, so rows 0 and 4 draw at 190 and 202. Fifteen lines end at
        // 373, still inside the erased area.
        y = SInt16(y + 12);
    }
    draw(gListSummaryStrings[15], Rect { 190, 170, 205, 240 });
    TextMode(srcOr);
}

namespace lv {

void reset_list_boxes()
{
    // The lists are just forgotten here, not disposed of.
    gFocusedList = nullptr;
    gTypeSelectList = nullptr;
    gTypeSelectRecord = {};
    gTypeSelectThreshold = 0;
    gSummarySourceList = gSummaryLabelList = nullptr;
    for (auto& s : gListSummaryStrings)
        s[0] = 0;
}

}
