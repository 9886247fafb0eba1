/*
 * Turns an item count and a view size into rows and columns of equal cells, then answers hit
 * tests, cell rectangles and arrow moves from that result. Those answers use the last layout, so a
 * change of item size reaches the cells only when layout runs again.
 */
#include "panels/LibraryGrid.h"

#include <algorithm>
#include <cmath>

namespace lv {

// Size 50 gives a spacing of 10; 30 would give 6 and is held to 8. NaN and sizes below 1 become 1,
// so a cell never has zero width to divide by.
void LibraryGrid::set_item_size(double size)
{
    if (!std::isfinite(size) || size < 1.0)
        size = 1.0;
    m_itemSize = size;
    m_spacing = std::clamp(size / 5.0, 8.0, 25.0);
}

void LibraryGrid::layout(std::uint32_t count, double width, double viewHeight)
{
    if (!std::isfinite(width) || width < 0)
        width = 0;
    if (!std::isfinite(viewHeight) || viewHeight < 0)
        viewHeight = 0;
    m_count = count;
    m_width = width;
    m_cellWidth = m_itemSize + m_spacing;
    m_cellHeight = m_itemSize + m_spacing;
    if (count == 0) {
        m_columns = m_rows = 0;
        m_height = viewHeight;
        return;
    }
    // Seven items of size 50 in a width of 200: cells of 60 fit 3 times, giving 3 columns and 3
    // rows, and the 20 left over widen each cell to about 66.7.
    const double fit = std::floor(width / m_cellWidth);
    m_columns = std::uint32_t(std::clamp(fit, 1.0, double(count)));
    m_rows = count / m_columns + (count % m_columns ? 1 : 0);
    m_cellWidth += (width - double(m_columns) * m_cellWidth) / double(m_columns);
    // A frame narrower than one cell keeps the cell whole.
    m_cellWidth = std::max(m_cellWidth, m_itemSize + m_spacing);
    m_height = std::max(double(m_rows) * m_cellHeight, viewHeight);
}

std::int32_t LibraryGrid::index_at(double x, double y) const
{
    if (m_count == 0 || m_columns == 0)
        return -1;
    // The tiny step back keeps a point on the right edge in the last column instead of the next
    // row's first.
    x = std::clamp(std::isfinite(x) ? x : 0.0, 0.0, double(m_columns) * m_cellWidth - 1e-6);
    y = std::max(std::isfinite(y) ? y : 0.0, 0.0);
    const double row = std::min(std::floor(y / m_cellHeight), double(m_rows));
    const double column = std::floor(x / m_cellWidth);
    const double index = row * double(m_columns) + column;
    return std::int32_t(std::min(index, double(m_count - 1)));
}

GridRect LibraryGrid::cell_rect(std::uint32_t index) const
{
    if (m_columns == 0)
        return {};
    return { double(index % m_columns) * m_cellWidth, double(index / m_columns) * m_cellHeight, m_cellWidth,
        m_cellHeight };
}

void LibraryGrid::range_in(const GridRect& r, std::int32_t* first, std::int32_t* last) const
{
    *first = 0;
    *last = -1;
    if (m_count == 0)
        return;
    *first = index_at(r.x, r.y);
    *last = index_at(r.x + r.width, r.y + r.height);
}

std::int32_t LibraryGrid::moved(std::int32_t index, Move move) const
{
    // Signed 64-bit values let n - c go below zero. With 7 items in 3 columns, Down from 3 gives
    // 6, but from 4 gives -1, as nothing lies beneath.
    const std::int64_t n = m_count, c = m_columns, i = index;
    if (n == 0 || i < 0 || i >= n)
        return -1;
    switch (move) {
    case Move::Left: return i > 0 ? std::int32_t(i - 1) : -1;
    case Move::Right: return i < n - 1 ? std::int32_t(i + 1) : -1;
    case Move::Up: return i >= c ? std::int32_t(i - c) : -1;
    case Move::Down: return i < n - c ? std::int32_t(i + c) : -1;
    }
    return -1;
}

double LibraryGrid::proportional_scroll(double oldScroll, double oldHeight) const
{
    if (!(oldHeight > 0) || !std::isfinite(oldScroll))
        return 0;
    // Needs the new layout first: 100 of 400 becomes 150 of 600. The caller holds the result to
    // the scroll range.
    return std::max(0.0, oldScroll / oldHeight * m_height);
}

}
