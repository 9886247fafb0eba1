/*
 * Keeps list data as a flat, row-major array of byte cells inside an opaque record, and adds
 * type-select buffering, caseless text comparison and two themed outlines. A list starts in LNew
 * and ends in LDispose; between them the row calls change the cell array and the row count
 * together, and the cell calls check a position against the grid before indexing. LSearch walks
 * the grid with LNextCell and falls back on IdenticalText when given no procedure. The outlines
 * draw in the current port and share nothing with the lists.
 */
#include "platform/toolbox/Lists.h"

#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

struct OpaqueListRef {
    Rect view {};
    ListBounds data {};
    Point cellSize {};
    Point visibleOrigin {};  // the first visible cell
    WindowRef window = nullptr;
    SRefCon refCon = 0;
    struct CellData {
        std::vector<UInt8> bytes;
        bool selected = false;
    };
    // Holds rows() times columns() entries; at() relies on that and checks nothing, so callers
    // test holds() first. In a 3-column list, row 2, column 1 is entry 7.
    std::vector<CellData> cells;  // row after row

    SInt16 rows() const { return SInt16(data.bottom - data.top); }
    SInt16 columns() const { return SInt16(data.right - data.left); }
    bool holds(Cell c) const { return c.v >= 0 && c.h >= 0 && c.v < rows() && c.h < columns(); }
    CellData& at(Cell c) { return cells[std::size_t(c.v) * std::size_t(columns()) + std::size_t(c.h)]; }
    // Only whole cells count, with a minimum of one: a view 70 high with cells 16 high shows 4
    // rows.
    SInt16 visibleRows() const
    {
        return cellSize.v > 0 ? SInt16(std::max(1, (view.bottom - view.top) / cellSize.v)) : rows();
    }
    SInt16 visibleColumns() const
    {
        return cellSize.h > 0 ? SInt16(std::max(1, (view.right - view.left) / cellSize.h)) : columns();
    }
};

namespace {

SInt16 g_keyThreshold = 30;

}

ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cellSize, SInt16, WindowRef theWindow, Boolean,
    Boolean, Boolean, Boolean)
{
    if (!rView || !dataBounds)
        return nullptr;
    auto* list = new OpaqueListRef;
    list->view = *rView;
    // The bounds are moved to a zero origin, so rows 2 to 5 become 0 to 3, and reversed bounds
    // give an empty list. This must come before the default cell width, which reads columns().
    list->data = { 0, 0, SInt16(std::max(0, dataBounds->bottom - dataBounds->top)),
        SInt16(std::max(0, dataBounds->right - dataBounds->left)) };
    list->cellSize = cellSize;
    if (list->cellSize.v <= 0)
        list->cellSize.v = 16;
    if (list->cellSize.h <= 0)
        list->cellSize.h = SInt16(std::max(1, (rView->right - rView->left) / std::max<SInt16>(1, list->columns())));
    list->window = theWindow;
    list->cells.resize(std::size_t(list->rows()) * std::size_t(list->columns()));
    return list;
}

void LDispose(ListHandle list) { delete list; }

SInt16 LAddRow(SInt16 count, SInt16 rowNum, ListHandle list)
{
    if (!list || count <= 0)
        return rowNum;
    // The row number is clamped, so a number past the end appends. The return value is the row
    // really used.
    const SInt16 at = std::clamp<SInt16>(rowNum, 0, list->rows());
    list->cells.insert(list->cells.begin() + std::ptrdiff_t(at) * list->columns(),
        std::size_t(count) * std::size_t(list->columns()), {});
    list->data.bottom = SInt16(list->data.bottom + count);
    return at;
}

void LDelRow(SInt16 count, SInt16 rowNum, ListHandle list)
{
    if (!list || rowNum < 0 || rowNum >= list->rows())
        return;
    // A count of zero means all rows from rowNum on: with 10 rows and rowNum 4, the limit below
    // cuts 10 to 6.
    if (count == 0)
        count = list->rows();
    const SInt16 n = std::min<SInt16>(count, SInt16(list->rows() - rowNum));
    const auto first = list->cells.begin() + std::ptrdiff_t(rowNum) * list->columns();
    list->cells.erase(first, first + std::ptrdiff_t(n) * list->columns());
    list->data.bottom = SInt16(list->data.bottom - n);
    // A scroll by nothing clamps the visible origin again, since the shorter list may end before
    // it.
    LScroll(0, 0, list);
}

void LSetCell(const void* dataPtr, SInt16 dataLen, Cell theCell, ListHandle list)
{
    if (!list || !list->holds(theCell))
        return;
    auto& bytes = list->at(theCell).bytes;
    const auto* p = static_cast<const UInt8*>(dataPtr);
    // A null pointer or a negative length empties the cell; its selection stays as it was.
    bytes.assign(p, p + (dataPtr ? std::max<SInt16>(0, dataLen) : 0));
}

void LGetCell(void* dataPtr, SInt16* dataLen, Cell theCell, ListHandle list)
{
    if (!list || !dataLen || !list->holds(theCell)) {
        if (dataLen)
            *dataLen = 0;
        return;
    }
    const auto& bytes = list->at(theCell).bytes;
    // On entry *dataLen is the buffer's capacity. With a null dataPtr nothing is copied, but the
    // length still comes back.
    const SInt16 n = SInt16(std::min<std::size_t>(bytes.size(), std::size_t(std::max<SInt16>(0, *dataLen))));
    if (dataPtr && n > 0)
        std::memcpy(dataPtr, bytes.data(), std::size_t(n));
    *dataLen = n;
}

Boolean LGetSelect(Boolean next, Cell* theCell, ListHandle list)
{
    if (!list || !theCell)
        return false;
    if (!next)
        return list->holds(*theCell) && list->at(*theCell).selected;
    Cell c = *theCell;
    if (c.v < 0 || c.h < 0)
        c = { 0, 0 };
    // The column returns to 0 only after the first row, so a search from row 1, column 2 of three
    // columns goes on at row 2, column 0. The start cell itself counts, so a caller looping over
    // the selection must step past each hit. Without a hit, *theCell is unchanged.
    for (; c.v < list->rows(); ++c.v, c.h = 0)
        for (; c.h < list->columns(); ++c.h)
            if (list->at(c).selected) {
                *theCell = c;
                return true;
            }
    return false;
}

void LSetSelect(Boolean setIt, Cell theCell, ListHandle list)
{
    if (list && list->holds(theCell))
        list->at(theCell).selected = setIt;
}

Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* theCell, ListHandle list)
{
    if (!list || !theCell)
        return false;
    Cell c = *theCell;
    // With both flags the walk wraps: in a grid of 2 rows and 3 columns, row 0, column 2 leads to
    // row 1, column 0. With vNext alone the column is kept.
    if (hNext && c.h + 1 < list->columns()) {
        ++c.h;
    } else if (vNext && c.v + 1 < list->rows()) {
        ++c.v;
        if (hNext)
            c.h = 0;
    } else {
        return false;
    }
    *theCell = c;
    return true;
}

void LScroll(SInt16 dCols, SInt16 dRows, ListHandle list)
{
    if (!list)
        return;
    // The last origin that still fills the view: 10 rows with 4 visible allow origins 0 to 6. A
    // list shorter than the view stays at 0.
    const SInt16 maxRow = SInt16(std::max(0, list->rows() - list->visibleRows()));
    const SInt16 maxColumn = SInt16(std::max(0, list->columns() - list->visibleColumns()));
    list->visibleOrigin.v = std::clamp<SInt16>(SInt16(list->visibleOrigin.v + dRows), 0, maxRow);
    list->visibleOrigin.h = std::clamp<SInt16>(SInt16(list->visibleOrigin.h + dCols), 0, maxColumn);
}

Boolean LSearch(const void* dataPtr, SInt16 dataLen, ListSearchUPP searchProc, Cell* theCell, ListHandle list)
{
    if (!list || !theCell)
        return false;
    Cell c = *theCell;
    if (!list->holds(c))
        c = { 0, 0 };
    // Still outside after the restart at the first cell means the list has no rows or no columns.
    if (!list->holds(c))
        return false;
    do {
        auto& bytes = list->at(c).bytes;
        SInt16 result;
        // The procedure gets the cell's stored bytes, not a copy, as its first text and the sought
        // data as its second.
        if (searchProc)
            result = searchProc(Ptr(bytes.data()), Ptr(const_cast<void*>(dataPtr)), SInt16(bytes.size()), dataLen);
        else
            result = IdenticalText(bytes.data(), dataPtr, SInt32(bytes.size()), dataLen, nullptr);
        if (result == 0) {
            *theCell = c;
            return true;
        }
    } while (LNextCell(true, true, &c, list));
    return false;
}

ListBounds* GetListDataBounds(ListHandle list, ListBounds* bounds)
{
    if (list && bounds)
        *bounds = list->data;
    return bounds;
}

ListBounds* GetListVisibleCells(ListHandle list, ListBounds* visible)
{
    // Bottom and right are exclusive and stop at the data's end: 3 rows in a view with room for 4
    // give a bottom of 3.
    if (list && visible)
        *visible = { list->visibleOrigin.v, list->visibleOrigin.h,
            SInt16(std::min<SInt32>(list->rows(), list->visibleOrigin.v + list->visibleRows())),
            SInt16(std::min<SInt32>(list->columns(), list->visibleOrigin.h + list->visibleColumns())) };
    return visible;
}

Rect* GetListViewBounds(ListHandle list, Rect* view)
{
    if (list && view)
        *view = list->view;
    return view;
}

SRefCon GetListRefCon(ListHandle list) { return list ? list->refCon : 0; }

void SetListRefCon(ListHandle list, SRefCon refCon)
{
    if (list)
        list->refCon = refCon;
}

void TypeSelectClear(TypeSelectRecord* tsr)
{
    if (tsr)
        std::memset(tsr, 0, sizeof *tsr);
}

Boolean TypeSelectNewKey(const EventRecord* theEvent, TypeSelectRecord* tsr)
{
    if (!theEvent || !tsr || (theEvent->what != keyDown && theEvent->what != autoKey))
        return false;
    const UInt8 c = UInt8(theEvent->message & charCodeMask);
    // Control characters and Delete are not text to select by; codes from 0x80 up are accepted.
    if (c < 0x20 || c == 0x7F)
        return false;
    // Byte 0 holds the length and a Str63 has room for 63 characters. A full record refuses the
    // key and keeps its old time.
    if (tsr->tsrKeyStrokes[0] >= 63)
        return false;
    tsr->tsrKeyStrokes[++tsr->tsrKeyStrokes[0]] = c;
    tsr->tsrLastKeyTime = theEvent->when;
    return true;
}

// Two empty texts match without either pointer being read, so null is fine there. Bytes are
// compared unsigned because tolower is undefined for negative values other than EOF; which letters
// fold depends on the C locale.
SInt16 IdenticalText(const void* aPtr, const void* bPtr, SInt32 aLen, SInt32 bLen, void*)
{
    if (aLen != bLen)
        return 1;
    const auto* a = static_cast<const UInt8*>(aPtr);
    const auto* b = static_cast<const UInt8*>(bPtr);
    for (SInt32 i = 0; i < aLen; ++i)
        if (std::tolower(a[i]) != std::tolower(b[i]))
            return 1;
    return 0;
}

SInt16 LMGetKeyThresh() { return g_keyThreshold; }

OSStatus DrawThemeListBoxFrame(const Rect* inRect, ThemeDrawState inState)
{
    if (!inRect)
        return paramErr;
    Rect r = *inRect;
    // The outline falls just outside the given rectangle, leaving its contents uncovered.
    InsetRect(&r, -1, -1);
    const RGBColor grey = inState == kThemeStateInactive ? RGBColor { 0xA000, 0xA000, 0xA000 } : RGBColor { 0x6000, 0x6000, 0x6000 };
    RGBColor saved {};
    GetForeColor(&saved);
    RGBForeColor(&grey);
    PenNormal();
    FrameRect(&r);
    RGBForeColor(&saved);
    return noErr;
}

OSStatus DrawThemeFocusRect(const Rect* inRect, Boolean inHasFocus)
{
    if (!inRect)
        return paramErr;
    Rect r = *inRect;
    // Four pixels out with a pen of three, the ring leaves one pixel free beside the rectangle,
    // just where DrawThemeListBoxFrame puts its line.
    InsetRect(&r, -4, -4);
    RGBColor saved {};
    GetForeColor(&saved);
    // Without focus the ring is painted over in the window background's grey.
    const RGBColor ring = inHasFocus ? RGBColor { 0x3D3D, 0x8080, 0xFFFF } : RGBColor { 0xECEC, 0xECEC, 0xECEC };
    RGBForeColor(&ring);
    PenNormal();
    PenSize(3, 3);
    FrameRect(&r);
    // Puts the pen back to one pixel, so later drawing in this port does not inherit the thick
    // one.
    PenNormal();
    RGBForeColor(&saved);
    return noErr;
}

namespace lv {

void set_key_threshold(SInt16 ticks) { g_keyThreshold = ticks; }

}
