// A one-column list of text lines on the List Manager (a log or message list of a
// window), and the grid arithmetic of list cells.
#pragma once

#include "platform/toolbox/Lists.h"

// Cells are 16 pixels high and as wide as the view less the 15 pixels of the scroll bar.
// In the view rectangle less 15 pixels at the right, with a vertical scroll bar when asked.
OSErr NewTextList(ListHandle* outList, WindowRef window, const Rect* viewRect, Boolean verticalScrollBar);
// In the window's port bounds less 15 pixels at the right and bottom, with both scroll
// bars; the first cell is selected once there is one.
OSErr NewTextListInWindow(ListHandle* outList, WindowRef window);
// Adds a row at the end with the text and scrolls by one row when it is not wholly
// visible; the row's index, or -1.
SInt16 AppendTextListLine(ListHandle list, ConstStr255Param text);
// Adds the row without scrolling.
SInt16 AppendTextListLineQuietly(ListHandle list, ConstStr255Param text);
void DisposeTextList(ListHandle list);
Boolean PointInTextList(ListHandle list, Point where);

// outRect becomes the grid of counts.v rows of cellSize.v pixels by counts.h columns of
// cellSize.h pixels from origin; false (outRect untouched) for a null outRect, a count or
// cell size that is not positive or a negative origin coordinate.
Boolean CellGridRect(Point counts, Point cellSize, Point origin, Rect* outRect);
// The rectangle's right and bottom cut back to whole cells, the numbers of rows (v) and
// columns (h) into outCounts; false, nothing changed, for a cell size or a rectangle side
// that is not positive.
Boolean FitRectToCellGrid(Rect* rect, Point cellSize, Point* outCounts);
