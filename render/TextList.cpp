/*
 * Builds one-column List Manager lists, appends text rows to them and computes cell-grid
 * rectangles. Both creators go through new_list, which narrows the view before LNew sees it, and
 * both append calls go through add_line. The caller keeps the ListHandle and gives it back through
 * DisposeTextList. The grid functions at the end need no list.
 */
#include "render/TextList.h"

#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>

namespace {

constexpr SInt16 kScrollBarWidth = 15;
constexpr SInt16 kTextCellHeight = 16;
// LAddRow puts a row number past the end at the end, so this means "last" while the list has no
// more than 5000 rows.
constexpr SInt16 kAppendAtEnd = 5000;

OSErr new_list(ListHandle* outList, WindowRef window, Rect view, Boolean horizontal, Boolean vertical)
{
    if (!outList)
        return paramErr;
    *outList = nullptr;
    // Taken off even when no vertical bar is asked for; a view 15 pixels wide or narrower
    // therefore ends in paramErr.
    view.right = SInt16(view.right - kScrollBarWidth);
    if (view.right <= view.left || view.bottom <= view.top)
        return paramErr;
    // The order is top, left, bottom, right: one column and no rows yet.
    const ListBounds rows = { 0, 0, 0, 1 };
    const Point cell = { kTextCellHeight, SInt16(view.right - view.left) };
    *outList = LNew(&view, &rows, cell, 0, window, false, true, horizontal, vertical);
    return *outList ? OSErr(noErr) : OSErr(memFullErr);
}

SInt16 add_line(ListHandle list, ConstStr255Param text)
{
    if (!list || !text)
        return -1;
    const SInt16 row = LAddRow(1, kAppendAtEnd, list);
    LSetCell(text + 1, text[0], Cell { row, 0 }, list);
    return row;
}

}

OSErr NewTextList(ListHandle* outList, WindowRef window, const Rect* viewRect, Boolean verticalScrollBar)
{
    if (!viewRect)
        return paramErr;
    return new_list(outList, window, *viewRect, false, verticalScrollBar);
}

OSErr NewTextListInWindow(ListHandle* outList, WindowRef window)
{
    if (!window)
        return paramErr;
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    bounds.bottom = SInt16(bounds.bottom - kScrollBarWidth);
    const OSErr err = new_list(outList, window, bounds, true, true);
    if (err == noErr)
        LSetSelect(true, Cell { 0, 0 }, *outList);
    return err;
}

SInt16 AppendTextListLine(ListHandle list, ConstStr255Param text)
{
    const SInt16 row = add_line(list, text);
    if (row < 0)
        return row;
    ListBounds visible;
    GetListVisibleCells(list, &visible);
    // With visible.bottom at 10, new row 9 leaves the list still and row 10 scrolls it.
    if (row >= visible.bottom)
        LScroll(0, 1, list);
    return row;
}

SInt16 AppendTextListLineQuietly(ListHandle list, ConstStr255Param text) { return add_line(list, text); }

void DisposeTextList(ListHandle list)
{
    if (list)
        LDispose(list);
}

Boolean PointInTextList(ListHandle list, Point where)
{
    if (!list)
        return false;
    Rect view;
    GetListViewBounds(list, &view);
    return PtInRect(where, &view);
}

Boolean CellGridRect(Point counts, Point cellSize, Point origin, Rect* outRect)
{
    if (!outRect || counts.h <= 0 || counts.v <= 0 || cellSize.h <= 0 || cellSize.v <= 0 || origin.h < 0
        || origin.v < 0)
        return false;
    // The sums are made in 32 bits and clamped: origin 100 plus 400 rows of 100 is 40100, stored
    // as 32767 instead of wrapping to a negative edge.
    const auto clamp16 = [](SInt32 v) { return SInt16(std::clamp<SInt32>(v, -32768, 32767)); };
    *outRect = { origin.v, origin.h, clamp16(origin.v + SInt32(counts.v) * cellSize.v),
        clamp16(origin.h + SInt32(counts.h) * cellSize.h) };
    return true;
}

Boolean FitRectToCellGrid(Rect* rect, Point cellSize, Point* outCounts)
{
    if (!rect || cellSize.h <= 0 || cellSize.v <= 0)
        return false;
    const SInt32 width = SInt32(rect->right) - rect->left, height = SInt32(rect->bottom) - rect->top;
    if (width <= 0 || height <= 0)
        return false;
    // A width of 100 with cells of 16 loses 4 and gives 6 columns. A side shorter than one cell
    // shrinks to zero, with a count of 0, and the answer is still true.
    rect->right = SInt16(rect->right - width % cellSize.h);
    rect->bottom = SInt16(rect->bottom - height % cellSize.v);
    if (outCounts)
        *outCounts = { SInt16(height / cellSize.v), SInt16(width / cellSize.h) };
    return true;
}
