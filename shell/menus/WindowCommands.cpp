/*
 * Arranges the visible document windows on the main screen, either as a grid that resizes them or
 * as a diagonal cascade that only moves them. Both walk gWindowTable, so positions follow the
 * table's order and not the front-to-back order, and both do nothing without a current document.
 * Tiling takes the border sizes from the current document's window and applies them to the others.
 */
#include "shell/menus/WindowCommands.h"

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectBounds.h"
#include "palettes/PaletteServices.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewClicks.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"
#include "views/ViewServices.h"

#include <cmath>
#include <cstdlib>
#include <string>


namespace {

SInt32 isqrt(SInt32 n) { return SInt32(std::sqrt(double(n))); }

// The first k from start on after which |n − k·s| grows (equal distances go on).
SInt16 closest_count(SInt32 n, SInt32 s, SInt32 start)
{
    // For n = 7, s = 2 and start 2 the distances for k = 2, 3, 4, 5 are 3, 1, 1, 3. The tie
    // carries k on to 4, where the loop stops.
    SInt32 k = start;
    while (std::abs(n - (k + 1) * s) <= std::abs(n - k * s))
        ++k;
    return SInt16(k);
}

WindowRef window_of(const WindowControlBlock& b) { return WindowOfBlock(&b); }

bool visible_document(const WindowControlBlock& b)
{
    // The window is checked for validity before its visibility is asked.
    WindowRef w = window_of(b);
    return b.wWindowKind == kDocumentWindowKind && IsValidWindowPtr(w) && IsWindowVisible(w);
}

// The main screen's usable area, below the toolbar when it is docked at the top: the
// windows' title bars and menu bars stay reachable.
Rect available_area()
{
    Rect area;
    GetAvailableWindowPositioningBounds(GetMainDevice(), &area);
    Rect toolbar {};
    // The toolbar narrows the area only if its bottom edge lies inside it and it is mostly on the
    // main screen; otherwise the system's bounds stand.
    if (IsToolbarAtScreenTop(&toolbar) && toolbar.bottom > area.top && toolbar.bottom < area.bottom
        && GetDeviceWithLargestIntersection(toolbar) == GetMainDevice())
        area.top = toolbar.bottom;
    return area;
}

}

void PlaceWindowInFrontOf(WindowRef window, WindowRef other) { SendBehind(window, GetPreviousWindow(other)); }

GDHandle GetDeviceWithLargestIntersection(Rect r) { return GetMaxDevice(&r); }

void TileGrid(SInt16 n, Boolean inRows, SInt16* rows, SInt16* columns)
{
    if (n < 4) {
        *rows = inRows ? n : 1;
        *columns = inRows ? 1 : n;
        return;
    }
    const SInt32 s = isqrt(n);
    *columns = closest_count(n, s, std::max<SInt32>(1, s - 2) + 1);
    *rows = closest_count(n, *columns, std::max<SInt32>(1, s - 2) + 1);
    // Rounding to the closest count can leave too few cells. Ten windows give 3 columns and 3
    // rows, only 9 cells, so a fourth row is added.
    if (*rows * *columns < n)
        ++*rows;
}

void TileDocumentWindows(Boolean inRows)
{
    if (!gCurDocControlBlock)
        return;
    const SInt16 n = CountVisibleDocumentWindows();
    // Without this return the grid would have zero rows or columns, and the divisions below would
    // divide by zero.
    if (n == 0)
        return;
    SInt16 rows, columns;
    TileGrid(n, inRows, &rows, &columns);
    const Rect area = available_area();
    Rect structure, content;
    GetWindowBounds(WindowOfBlock(gCurDocControlBlock), kWindowStructureRgn, &structure);
    GetWindowBounds(WindowOfBlock(gCurDocControlBlock), kWindowContentRgn, &content);
    // Every frame is the content and all of the window's borders: the window manager's
    // frame has a bottom and a right edge as well as the title bar and the left edge.
    const SInt16 side = SInt16((structure.right - structure.left) - (content.right - content.left));
    const SInt16 title = SInt16((structure.bottom - structure.top) - (content.bottom - content.top));
    // SizeWindow takes the content size, so the borders come off first. An area 1440 wide with 3
    // columns and borders of 2 gives (1440 - 6) / 3 = 478, and the windows then start 480 apart.
    const SInt16 w = SInt16((area.right - area.left - columns * side) / columns);
    const SInt16 h = SInt16((area.bottom - area.top - rows * title) / rows);
    int cell = 0;
    for (const auto& b : gWindowTable) {
        if (!visible_document(b))
            continue;
        WindowRef window = window_of(b);
        SizeWindow(window, w, h, true);
        MoveWindowStructure(window, SInt16(area.left + (cell % columns) * (w + side)),
            SInt16(area.top + (cell / columns) * (h + title)));
        ++cell;
    }
}

void StackDocumentWindows()
{
    if (!gCurDocControlBlock)
        return;
    const Rect area = available_area();
    // Point lists v before h, hence top first.
    Point at = { SInt16(area.top + 2), SInt16(area.left + 2) };
    for (const auto& b : gWindowTable) {
        if (!visible_document(b) || &b == gCurDocControlBlock)
            continue;
        MoveWindowStructure(window_of(b), at.h, at.v);
        at.h = SInt16(at.h + 18);
        at.v = SInt16(at.v + 18);
    }
    // The current document goes last, one step beyond the others: with three visible windows the
    // offsets from the area's corner are 2, 20 and 38, and it gets 38.
    if (visible_document(*gCurDocControlBlock))
        MoveWindowStructure(WindowOfBlock(gCurDocControlBlock), at.h, at.v);
}

