// Keyboard and drawing support for the List Manager list boxes of dialogs and popup
// windows: the selected cells, moving or extending the selection with the arrow keys,
// keeping a cell in view, type-to-select, and the themed frame and focus ring with focus
// passed from list to list (each list's refcon holds the next list of its window).
#pragma once

#include "platform/toolbox/Lists.h"

extern ListHandle gFocusedList;
extern ListHandle gTypeSelectList;
extern TypeSelectRecord gTypeSelectRecord;
extern SInt16 gTypeSelectThreshold;
// The two lists and 16 strings (rows 0 to 14, then the label) of the summary panel.
extern ListHandle gSummarySourceList;
extern ListHandle gSummaryLabelList;
extern Str255 gListSummaryStrings[16];

Boolean GetFirstSelectedCell(ListHandle list, Cell* outCell);
// The last selected cell; unchanged when nothing is selected.
void GetLastSelectedCell(ListHandle list, Cell* outCell);
void SelectOnlyRow(ListHandle list, Cell cell);
// Up (30) and down (31) arrows: one row, or to the first or last row with toEnd.
void GetArrowKeyTargetCell(ListHandle list, Cell current, Cell* outCell, char key, Boolean toEnd);
void ScrollCellIntoView(ListHandle list, Cell cell);
void DrawListBoxFrame(ListHandle list, Boolean active);
void SwitchListFocus();
void HandleListArrowKey(char key, const EventRecord* event, Boolean allowExtend);
void MoveListSelection(ListHandle list, char key, Boolean toEnd);
void ExtendListSelection(ListHandle list, char key, Boolean toEnd);
void ResetListTypeSelect();
void TypeSelectInList(ListHandle list, const EventRecord* keyEvent);
SInt16 ListPrefixSearchProc(Ptr cellData, Ptr searchData, SInt16 cellLength, SInt16 searchLength);
void CollectListSummary();
void DrawListSummary(SInt16 mode);

namespace lv {
void reset_list_boxes();
}
