// The browsers' grid: spacing from the item size, columns by width, hits held to the
// items there are, keyboard moves that stop at the edges.
#include "panels/LibraryGrid.h"

#include <gtest/gtest.h>

namespace {

using lv::LibraryGrid;
using Move = LibraryGrid::Move;

TEST(LibraryGrid, SpacingIsAFifthOfTheSizeHeldToEightToTwentyFive)
{
    const struct {
        double size, spacing;
    } cases[] = { { 100, 20 }, { 20, 8 }, { 200, 25 }, { 50, 10 }, { 24, 8 }, { 125, 25 }, { -3, 8 } };
    for (const auto& c : cases) {
        LibraryGrid grid(c.size);
        EXPECT_DOUBLE_EQ(grid.spacing(), c.spacing) << "size " << c.size;
    }
}

TEST(LibraryGrid, ColumnsFollowTheWidthAndShareOutTheFreeWidth)
{
    const struct {
        std::uint32_t count;
        double width;
        std::uint32_t columns, rows;
        double cellWidth;
    } cases[] = {
        { 40, 600, 10, 4, 60 },  // cells of 60 fit exactly
        { 40, 630, 10, 4, 63 },  // 30 points spare shared among 10 columns
        { 40, 30, 1, 40, 60 },   // narrower than one cell: still one column, cell kept whole
        { 3, 600, 3, 1, 200 },   // fewer items than fit: that many columns, widened
        { 41, 600, 10, 5, 60 },  // a remainder adds a row
    };
    for (const auto& c : cases) {
        LibraryGrid grid(50);
        grid.layout(c.count, c.width, 100);
        EXPECT_EQ(grid.columns(), c.columns) << c.count << " in " << c.width;
        EXPECT_EQ(grid.rows(), c.rows) << c.count << " in " << c.width;
        EXPECT_DOUBLE_EQ(grid.cell_width(), c.cellWidth) << c.count << " in " << c.width;
        EXPECT_DOUBLE_EQ(grid.cell_height(), 60);
    }
}

TEST(LibraryGrid, AnEmptyGridIsAsTallAsItsViewAndHitsNothing)
{
    LibraryGrid grid(50);
    grid.layout(0, 600, 321);
    EXPECT_EQ(grid.columns(), 0u);
    EXPECT_DOUBLE_EQ(grid.height(), 321);
    EXPECT_EQ(grid.index_at(10, 10), -1);
    std::int32_t first = 0, last = 0;
    grid.range_in({ 0, 0, 600, 321 }, &first, &last);
    EXPECT_LT(last, first);
    EXPECT_EQ(grid.moved(0, Move::Right), -1);
}

TEST(LibraryGrid, HitsAndCellsAgreeAndHitsPastTheItemsAreHeld)
{
    LibraryGrid grid(50);
    grid.layout(23, 600, 100); // 10 columns, 3 rows, the last row has 3 items
    for (std::uint32_t i = 0; i < 23; ++i) {
        const lv::GridRect r = grid.cell_rect(i);
        EXPECT_EQ(grid.index_at(r.x + r.width / 2, r.y + r.height / 2), std::int32_t(i));
    }
    EXPECT_EQ(grid.index_at(590, 170), 22);     // past the last item in its row
    EXPECT_EQ(grid.index_at(10, 5000), 22);     // far below the grid
    EXPECT_EQ(grid.index_at(5000, 5), 9);       // right of the grid: the row's last column
    EXPECT_EQ(grid.index_at(-40, -40), 0);
    EXPECT_EQ(grid.index_at(1e300, 1e300), 22); // no overflow in the index
    std::int32_t first = 0, last = 0;
    grid.range_in({ 0, 60, 600, 59 }, &first, &last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 19);
}

TEST(LibraryGrid, KeyMovesStopAtTheEdges)
{
    LibraryGrid grid(50);
    grid.layout(23, 600, 100);
    const struct {
        std::int32_t from;
        Move move;
        std::int32_t to;
    } cases[] = {
        { 0, Move::Left, -1 }, { 0, Move::Up, -1 }, { 0, Move::Right, 1 }, { 0, Move::Down, 10 },
        { 22, Move::Right, -1 }, { 22, Move::Down, -1 }, { 22, Move::Up, 12 }, { 12, Move::Down, 22 },
        { 13, Move::Down, -1 }, // nothing below in the short last row
        { 9, Move::Up, -1 }, { 5, Move::Left, 4 }, { 30, Move::Left, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.moved(c.from, c.move), c.to) << c.from << " move " << int(c.move);
}

TEST(LibraryGrid, ChangingTheSizeKeepsTheProportionScrolledAway)
{
    LibraryGrid grid(50);
    grid.layout(100, 600, 100); // 10 rows of 60
    const double oldHeight = grid.height();
    grid.set_item_size(100);    // cells of 120: 5 columns, 20 rows
    grid.layout(100, 600, 100);
    EXPECT_DOUBLE_EQ(grid.height(), 2400);
    EXPECT_DOUBLE_EQ(grid.proportional_scroll(150, oldHeight), 600);
    EXPECT_DOUBLE_EQ(grid.proportional_scroll(150, 0), 0);
}

}
