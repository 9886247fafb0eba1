// List Manager: one-column or grid lists of data cells with a selection, a visible range
// of rows and columns, and searches; the Text Services type-select record; and the
// themed frame and focus ring of a list box. The list keeps its cells and state only:
// the program's own views draw what it shows.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/ToolboxTypes.h"

using Cell = Point;  // v = row, h = column
using ListBounds = Rect;
struct OpaqueListRef;
using ListHandle = OpaqueListRef*;

using ListSearchProcPtr = SInt16 (*)(Ptr aPtr, Ptr bPtr, SInt16 aLen, SInt16 bLen);
using ListSearchUPP = ListSearchProcPtr;
inline ListSearchUPP NewListSearchUPP(ListSearchProcPtr p) { return p; }
inline void DisposeListSearchUPP(ListSearchUPP) { }

// A list of dataBounds' rows and columns in the view rectangle, cells of cellSize (a zero
// size takes 16 high and the view's width divided by the columns).
ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cellSize, SInt16 theProc, WindowRef theWindow,
    Boolean drawIt, Boolean hasGrow, Boolean scrollHoriz, Boolean scrollVert);
void LDispose(ListHandle list);
SInt16 LAddRow(SInt16 count, SInt16 rowNum, ListHandle list);
void LDelRow(SInt16 count, SInt16 rowNum, ListHandle list);
void LSetCell(const void* dataPtr, SInt16 dataLen, Cell theCell, ListHandle list);
// Copies at most *dataLen bytes; *dataLen becomes the number copied.
void LGetCell(void* dataPtr, SInt16* dataLen, Cell theCell, ListHandle list);
// From theCell on (row after row) the first selected cell when next is true; otherwise
// whether theCell itself is selected.
Boolean LGetSelect(Boolean next, Cell* theCell, ListHandle list);
void LSetSelect(Boolean setIt, Cell theCell, ListHandle list);
// The next cell along the row (hNext) or down the column (vNext); false past the end.
Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* theCell, ListHandle list);
// Moves the visible range, kept within the data.
void LScroll(SInt16 dCols, SInt16 dRows, ListHandle list);
// The first cell from theCell on whose data the search procedure (null: a plain
// comparison) answers 0 for.
Boolean LSearch(const void* dataPtr, SInt16 dataLen, ListSearchUPP searchProc, Cell* theCell, ListHandle list);
ListBounds* GetListDataBounds(ListHandle list, ListBounds* bounds);
ListBounds* GetListVisibleCells(ListHandle list, ListBounds* visible);
Rect* GetListViewBounds(ListHandle list, Rect* view);
SRefCon GetListRefCon(ListHandle list);
void SetListRefCon(ListHandle list, SRefCon refCon);

#pragma pack(push, 2)
struct TypeSelectRecord {
    UInt32 tsrLastKeyTime;
    ScriptCode tsrScript;
    Str63 tsrKeyStrokes;
};
#pragma pack(pop)

void TypeSelectClear(TypeSelectRecord* tsr);
// Adds the key of a key-down event; false for events that are no typed character.
Boolean TypeSelectNewKey(const EventRecord* theEvent, TypeSelectRecord* tsr);
// 0 when the two texts are the same, letters compared without their case; 1 otherwise.
SInt16 IdenticalText(const void* aPtr, const void* bPtr, SInt32 aLen, SInt32 bLen, void* itl2Handle);
// The delay before a held key repeats, in ticks.
SInt16 LMGetKeyThresh();

// The frame of a list box, and the focus ring drawn (or erased) around a rectangle, in the
// current port.
OSStatus DrawThemeListBoxFrame(const Rect* inRect, ThemeDrawState inState);
OSStatus DrawThemeFocusRect(const Rect* inRect, Boolean inHasFocus);

namespace lv {
void set_key_threshold(SInt16 ticks);
}
