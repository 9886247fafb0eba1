/*
 * Works out which cell or gap a point falls on and keeps the selection and drag state that follow
 * from it. In a drag, startDrag notes the source cell, draggingUpdated keeps the destination gap
 * and the bar current, and performDragOperation posts the move. Drawing is requested through a
 * flag that the host reads and resets, and drawInsertionBar records the bar it drew so that later
 * updates can tell whether it moved. The selection is a flat row-by-row list of flags plus one
 * anchor cell.
 */
#include "panels/controls/ImageMatrix.h"

#include "platform/appkit/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {
bool same_rect(const CGRect& a, const CGRect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width
        && a.size.height == b.size.height;
}
}

ZQImageMatrix::ZQImageMatrix(SInt32 rows, SInt32 columns, CGSize cellSize, CGSize intercellSpacing)
    : m_rows(std::max<SInt32>(rows, 0))
    , m_columns(std::max<SInt32>(columns, 0))
    , m_cell(cellSize)
    , m_spacing(intercellSpacing)
    , m_selected(std::size_t(m_rows) * std::size_t(m_columns), false)
{
}

CGRect ZQImageMatrix::cellFrame(SInt32 row, SInt32 column) const
{
    return CGRectMake(column * (m_cell.width + m_spacing.width), row * (m_cell.height + m_spacing.height),
        m_cell.width, m_cell.height);
}

bool ZQImageMatrix::getRowColumnForPoint(CGPoint p, SInt32* row, SInt32* column) const
{
    if (p.x < 0 || p.y < 0)
        return false;
    const SInt32 c = SInt32(std::floor(p.x / (m_cell.width + m_spacing.width)));
    const SInt32 r = SInt32(std::floor(p.y / (m_cell.height + m_spacing.height)));
    if (r >= m_rows || c >= m_columns)
        return false;
    const CGRect f = cellFrame(r, c);
    // With cells 50 wide and 10 apart, x 55 divides down to column 0 but lies past that cell's
    // edge at 50, so it hits no cell.
    if (p.x >= f.origin.x + f.size.width || p.y >= f.origin.y + f.size.height)
        return false; // in the spacing between cells
    if (row)
        *row = r;
    if (column)
        *column = c;
    return true;
}

void ZQImageMatrix::clearDragDestinationMembers()
{
    // m_move is left as it is, so lastMove() still tells what moved after the drop has cleared the
    // bar.
    m_shouldDraw = false;
    m_oldDrawRect = {};
    m_newDrawRect = {};
}

UInt32 ZQImageMatrix::draggingEntered(bool fromThisMatrix)
{
    if (!fromThisMatrix)
        return kImageMatrixNoDrag;
    clearDragDestinationMembers();
    return kImageMatrixOwnDrag;
}

UInt32 ZQImageMatrix::draggingUpdated(bool fromThisMatrix, CGPoint p)
{
    if (!fromThisMatrix || m_rows == 0 || m_columns == 0)
        return kImageMatrixNoDrag;
    const CGFloat cw = m_cell.width, ch = m_cell.height, sw = m_spacing.width, sh = m_spacing.height;
    // Here the spacing counts towards the cell after it, unlike in getRowColumnForPoint: with
    // cells 50 high and 10 apart, y 55 gives 5 / 60 + 1, which truncates to row 1.
    SInt32 row = p.y < ch ? 0 : SInt32((p.y - ch) / (ch + sh) + 1.0);
    SInt32 col = p.x < cw ? 0 : SInt32((p.x - cw) / (cw + sw) + 1.0);
    // A point past the last cell (the drag can wander over the frame's edge) counts as
    // the last cell, never as a cell that does not exist.
    row = std::clamp<SInt32>(row, 0, m_rows - 1);
    col = std::clamp<SInt32>(col, 0, m_columns - 1);
    const CGRect f = cellFrame(row, col);
    // With a spacing of 10 this is 4: the bar right of column 0 starts at 50 + 4 = 54 and the bar
    // left of column 1 at 60 - 4 - 2 = 54, so a gap shows the same bar from either side.
    const CGFloat half = sw * 0.5 - 1.0; // half the spacing less half the bar
    CGFloat barX = 0;
    if (p.x < f.origin.x + cw * 0.5) {
        // Before the first column and after the last there is no gap to centre in, so the bar sits
        // just inside the cell's edge.
        barX = col == 0 ? f.origin.x : f.origin.x - half - kBarWidth;
        m_move.dstCol = col;
    } else {
        barX = col == m_columns - 1 ? f.origin.x + f.size.width - kBarWidth : f.origin.x + f.size.width + half;
        m_move.dstCol = col + 1;
    }
    m_move.dstRow = row;
    m_shouldDraw = true;
    const CGRect bar = CGRectMake(barX, f.origin.y, kBarWidth, f.size.height);
    // Compared with the bar last drawn, so once it is on screen, moves within the same half of a
    // cell ask for no redraw. Clearing zeroes the old rectangle, which makes the first bar of a
    // drag count as moved.
    if (!same_rect(bar, m_oldDrawRect)) {
        m_newDrawRect = bar;
        m_needsDisplay = true;
    }
    return kImageMatrixOwnDrag;
}

void ZQImageMatrix::draggingExited()
{
    clearDragDestinationMembers();
    m_needsDisplay = true;
}

bool ZQImageMatrix::performDragOperation(bool carriesPrivateType)
{
    if (carriesPrivateType)
        lv::post_notification(kMovedNotification, this);
    clearDragDestinationMembers();
    m_needsDisplay = true;
    return true;
}

void ZQImageMatrix::drawInsertionBar(CGContextRef context)
{
    if (!m_shouldDraw || !context)
        return;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, m_newDrawRect);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    const CGFloat centre = m_newDrawRect.origin.x + m_newDrawRect.size.width * 0.5;
    CGContextStrokeEllipseInRect(context, CGRectMake(centre - kCircleDiameter * 0.5,
        m_newDrawRect.origin.y - kCircleDiameter, kCircleDiameter, kCircleDiameter));
    CGContextRestoreGState(context);
    m_oldDrawRect = m_newDrawRect;
}

bool ZQImageMatrix::startDrag(CGPoint mouseDown, CGSize s, CGPoint* origin)
{
    SInt32 r = 0, c = 0;
    if (!getRowColumnForPoint(mouseDown, &r, &c))
        return false;
    if (s.width <= 0 || s.height <= 0)
        return false; // a cell without an image is not dragged
    // Noted after both checks, so a refused drag leaves the previous source in place.
    m_move.srcRow = r;
    m_move.srcCol = c;
    const CGRect f = cellFrame(r, c);
    // y grows downwards, so the lower edge is the top margin plus the image height: a 30 by 20
    // image in a 50 by 50 cell at (0, 0) starts at (10, 35).
    if (origin)
        *origin = CGPointMake(f.origin.x + (m_cell.width - s.width) * 0.5,
            f.origin.y + s.height + (m_cell.height - s.height) * 0.5);
    return true;
}

bool ZQImageMatrix::mouseUp(CGPoint p, UInt32 modifiers)
{
    SInt32 r = 0, c = 0;
    if (!getRowColumnForPoint(p, &r, &c))
        return false;
    const SInt32 n = m_columns;
    if (modifiers & kCommandKey) {
        // A range of one cell: a cell already selected stays selected, and the clicked one becomes
        // the anchor for a later shift-click.
        setSelectionFrom(r * n + c, r * n + c, r * n + c);
    } else if ((modifiers & kShiftKey) && m_selectedRow >= 0) {
        // The range runs in reading order, not as a rectangle: with 3 columns, (0, 1) to (1, 1) is
        // indexes 1 to 4, which takes in (0, 2) and (1, 0) as well. Cells selected earlier stay
        // selected.
        const SInt32 anchor = m_selectedRow * n + m_selectedColumn;
        setSelectionFrom(anchor, r * n + c, anchor);
    } else {
        selectCellAtRow(r, c);
    }
    return true;
}

void ZQImageMatrix::selectCellAtRow(SInt32 row, SInt32 column)
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        // -1 marks that there is no anchor, so a following shift-click selects like a plain click.
        m_selectedRow = m_selectedColumn = -1;
        return;
    }
    m_selected[std::size_t(row * m_columns + column)] = true;
    m_selectedRow = row;
    m_selectedColumn = column;
    m_needsDisplay = true;
}

bool ZQImageMatrix::isSelected(SInt32 row, SInt32 column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return false;
    return m_selected[std::size_t(row * m_columns + column)];
}

void ZQImageMatrix::setSelectionFrom(SInt32 from, SInt32 to, SInt32 anchor)
{
    // The clicked cell may come before the anchor, so the ends are put in order first.
    const SInt32 lo = std::min(from, to), hi = std::max(from, to);
    for (SInt32 i = lo; i <= hi && i < SInt32(m_selected.size()); ++i)
        if (i >= 0)
            m_selected[std::size_t(i)] = true;
    // The selected cell stays the anchor, as a range grows from it.
    if (m_columns > 0 && anchor >= 0) {
        // Undoes row * columns + column: with 4 columns, index 7 is row 1, column 3.
        m_selectedRow = anchor / m_columns;
        m_selectedColumn = anchor % m_columns;
    }
    m_needsDisplay = true;
}

CGRect ImageCellSquare(CGRect frame)
{
    // A 60 by 40 frame gives a square of side 40, moved 10 to the right and 0 down.
    const CGFloat s = std::min(frame.size.width, frame.size.height);
    // The top-left of the square in the flipped view; its lower-left corner, where the
    // image is composited from, is s lower.
    return CGRectMake(frame.origin.x + (frame.size.width - s) * 0.5, frame.origin.y + (frame.size.height - s) * 0.5, s, s);
}
