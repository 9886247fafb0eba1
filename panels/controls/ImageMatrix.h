// A matrix of image cells whose cells the user drags to another place in the same matrix.
// While a cell is dragged a thin black bar with a small circle on top shows the gap the
// cell would go to; the drop announces the move ("ZQImageMatrixImageMoved", with the
// matrix as object and its lastMove() as what moved) and leaves the reordering to whoever
// observes it. The matrix keeps its geometry, selection and drag state; the window code
// that hosts it hands it points in its own flipped coordinates (y down) and draws it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"

#include <cstddef>
#include <vector>

// The drag operations a destination answers: none, or copy, link, generic and private
// together (the matrix's own drags).
constexpr UInt32 kImageMatrixNoDrag = 0;
constexpr UInt32 kImageMatrixOwnDrag = 15;

struct ImageMatrixMove {
    SInt32 srcRow = 0, srcCol = 0;
    SInt32 dstRow = 0, dstCol = 0; // dstCol is a gap: 0 before the first column ... columns after the last
};

class ZQImageMatrix {
public:
    static constexpr CGFloat kBarWidth = 2.0;
    static constexpr CGFloat kCircleDiameter = 6.0;
    static constexpr const char* kMovedNotification = "ZQImageMatrixImageMoved";
    // The private drag type that marks the matrix's own drags; it carries no data.
    static constexpr const char* kPrivateDragType = "Cover";

    ZQImageMatrix(SInt32 rows, SInt32 columns, CGSize cellSize, CGSize intercellSpacing);

    SInt32 numberOfRows() const { return m_rows; }
    SInt32 numberOfColumns() const { return m_columns; }
    CGSize cellSize() const { return m_cell; }
    CGSize intercellSpacing() const { return m_spacing; }
    CGRect cellFrame(SInt32 row, SInt32 column) const;
    // The cell under a point; false between cells and outside the matrix.
    bool getRowColumnForPoint(CGPoint p, SInt32* row, SInt32* column) const;

    // ---- as a drag destination ----
    void clearDragDestinationMembers();
    UInt32 draggingEntered(bool fromThisMatrix);
    // Computes the insertion point and the bar; answers kImageMatrixOwnDrag, or none for
    // a drag from elsewhere. needsDisplay() says whether the bar moved.
    UInt32 draggingUpdated(bool fromThisMatrix, CGPoint location);
    void draggingExited();
    // Posts the move when the drag carries the private type; always clears the bar.
    bool performDragOperation(bool carriesPrivateType);
    // The bar, after the cells are drawn (nothing while no drag is over the matrix).
    void drawInsertionBar(CGContextRef context);

    bool shouldDraw() const { return m_shouldDraw; }
    CGRect barRect() const { return m_newDrawRect; }
    bool needsDisplay() const { return m_needsDisplay; }
    void displayed() { m_needsDisplay = false; }
    const ImageMatrixMove& lastMove() const { return m_move; }

    // ---- as a drag source ----
    // Notes the cell under the mouse-down point as the one dragged; false when no cell is
    // there (no drag starts). `imageSize` is the cell's scaled image, `origin` receives
    // where its lower-left corner starts, the image centred in the cell.
    bool startDrag(CGPoint mouseDown, CGSize imageSize, CGPoint* origin);

    // ---- selection ----
    // The modifier keys of a mouse-up: command adds the cell, shift selects from the
    // selected cell to the clicked one. False when no cell is under the point (the base
    // class's click).
    enum : UInt32 { kCommandKey = 1u << 0, kShiftKey = 1u << 1 };
    bool mouseUp(CGPoint p, UInt32 modifiers);
    void selectCellAtRow(SInt32 row, SInt32 column);
    bool isSelected(SInt32 row, SInt32 column) const;
    SInt32 selectedRow() const { return m_selectedRow; }
    SInt32 selectedColumn() const { return m_selectedColumn; }

private:
    void setSelectionFrom(SInt32 from, SInt32 to, SInt32 anchor);

    SInt32 m_rows, m_columns;
    CGSize m_cell, m_spacing;
    CGRect m_oldDrawRect {};
    CGRect m_newDrawRect {};
    bool m_shouldDraw = false;
    bool m_needsDisplay = false;
    ImageMatrixMove m_move;
    std::vector<bool> m_selected;
    SInt32 m_selectedRow = -1, m_selectedColumn = -1;
};

// Where a cell of the matrix draws its image: a square of the frame's smaller side
// centred in the frame (the image's own proportions are not kept).
CGRect ImageCellSquare(CGRect frame);

namespace lv {
// The observer's answer to a move: the value dragged from index `src` goes to gap `dstGap`
// (0..count), the others keep their order.
template <typename T, std::size_t N>
void move_matrix_value(T (&values)[N], SInt32 src, SInt32 dstGap);
}

template <typename T, std::size_t N>
void lv::move_matrix_value(T (&values)[N], SInt32 src, SInt32 dstGap)
{
    if (src < 0 || src >= SInt32(N) || dstGap < 0 || dstGap > SInt32(N) || dstGap == src || dstGap == src + 1)
        return;
    T moved = values[src];
    if (dstGap > src) {
        for (SInt32 i = src; i < dstGap - 1; ++i)
            values[i] = values[i + 1];
        values[dstGap - 1] = moved;
    } else {
        for (SInt32 i = src; i > dstGap; --i)
            values[i] = values[i - 1];
        values[dstGap] = moved;
    }
}
