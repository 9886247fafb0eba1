// The square-cell grid both browsers lay their items out in: the style browser's
// library entries and the glyph browser's glyphs. Pure geometry and selection moves,
// so that the windows only draw and route events.
#pragma once

#include <cstdint>

namespace lv {

struct GridRect {
    double x = 0, y = 0, width = 0, height = 0;
};

class LibraryGrid {
public:
    // A grid whose items are drawn `itemSize` points square.
    explicit LibraryGrid(double itemSize = 50.0) { set_item_size(itemSize); }

    // The item size; the spacing follows it: a fifth of the size, held to 8..25.
    void set_item_size(double size);
    double item_size() const { return m_itemSize; }
    double spacing() const { return m_spacing; }

    // Lays `count` items out across `width`; the grid is at least `viewHeight` tall.
    // The free width of a row is shared out among its columns.
    void layout(std::uint32_t count, double width, double viewHeight);

    std::uint32_t count() const { return m_count; }
    std::uint32_t columns() const { return m_columns; }
    std::uint32_t rows() const { return m_rows; }
    double cell_width() const { return m_cellWidth; }
    double cell_height() const { return m_cellHeight; }
    double height() const { return m_height; }

    // The item under a point of the grid, held to the items there are (a point past
    // the last item gives the last one); -1 with no items.
    std::int32_t index_at(double x, double y) const;
    GridRect cell_rect(std::uint32_t index) const;
    // The first and last item a rectangle of the grid meets (last < first when none).
    void range_in(const GridRect& r, std::int32_t* first, std::int32_t* last) const;

    // Keyboard moves from `index`: the new index, or -1 when the move would leave the
    // grid (the caller beeps and keeps the selection).
    enum class Move { Left, Right, Up, Down };
    std::int32_t moved(std::int32_t index, Move move) const;

    // The vertical scroll that keeps the same proportion of the content scrolled away
    // when the grid's height changes from `oldHeight` to the present height.
    double proportional_scroll(double oldScroll, double oldHeight) const;

private:
    double m_itemSize = 50.0;
    double m_spacing = 10.0;
    std::uint32_t m_count = 0;
    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    double m_cellWidth = 0;
    double m_cellHeight = 0;
    double m_width = 0;
    double m_height = 0;
};

}
