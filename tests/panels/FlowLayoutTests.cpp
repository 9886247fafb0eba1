// The flow layout's grid: columns and rows by the counting rule, the leftover width by the
// spring bits, the scroll view's growth, the hidden overflow, and the widths at which a
// count by steps would never end.
#include "panels/wells/FlowLayout.h"

#include <gtest/gtest.h>

TEST(FlowLayout, ColumnsAreCountedByWholeStepsWithinTheWidth)
{
    struct Case {
        double step, limit;
        int count;
    };
    const Case cases[] = {
        { 110, 340, 3 },  // width 350, padding 10: 110, 220, 330 fit, 440 does not
        { 110, 330, 3 },
        { 110, 50, 1 },   // narrower than one cell: still one
        { 110, 0, 1 },
        { 110, -1, 0 },   // below the padding: none
        { 0, 100, 0 },    // a step of nothing would count for ever
        { 0.5, 100, 0 },  // and so would one that truncates to nothing
        { 1, 3, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::CountFlowSteps(c.step, c.limit), c.count) << c.step << " within " << c.limit;
}

TEST(FlowLayout, CellsFillRowsFromTheTopAndTheSpringUsesTheLeftover)
{
    lv::FlowLayoutSizing s; // 100 × 100 cells, padding 10
    // 350 wide, 250 high: 3 columns, 2 rows; 4 cells take a row and a bit.
    const lv::FlowLayoutResult r = lv::LayoutFlow(s, 350, 250, 4, false, 0);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.rows, 2);
    // Spring 0: the leftover 10 points are shared out, each cell 103.33 wide.
    EXPECT_NEAR(r.frames[0].width, 100 + 10.0 / 3, 1e-9);
    EXPECT_EQ(r.frames[0].x, 10);
    EXPECT_EQ(r.frames[0].y, 250 - 5 - 100) << "the first row hangs from the top, half a padding down";
    EXPECT_NEAR(r.frames[1].x, 10 + 10 + 100 + 10.0 / 3, 1e-9);
    EXPECT_EQ(r.frames[3].x, 10) << "the fourth cell starts the second row";
    EXPECT_EQ(r.frames[3].y, 250 - 5 - 200 - 10);
    struct Spring {
        int bits;
        double firstX;
    };
    for (const Spring& sp : { Spring { 1, 20 }, Spring { 2, 10 }, Spring { 3, 15 } }) {
        s.spring = sp.bits;
        const lv::FlowLayoutResult q = lv::LayoutFlow(s, 350, 250, 3, false, 0);
        EXPECT_EQ(q.frames[0].width, 100) << sp.bits;
        EXPECT_EQ(q.frames[0].x, sp.firstX) << sp.bits;
    }
    // Fewer cells than columns: the leftover is reckoned for the cells there are.
    s.spring = 0;
    const lv::FlowLayoutResult two = lv::LayoutFlow(s, 350, 250, 2, false, 0);
    EXPECT_NEAR(two.frames[0].width, 100 + (340 - 220) / 2.0, 1e-9);
}

TEST(FlowLayout, OutsideAScrollViewTheOverflowHidesInsideItTheViewGrows)
{
    lv::FlowLayoutSizing s;
    const lv::FlowLayoutResult outside = lv::LayoutFlow(s, 350, 250, 8, false, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(outside.frames[std::size_t(i)].hidden, i >= 6) << i;
    const lv::FlowLayoutResult inside = lv::LayoutFlow(s, 350, 250, 8, true, 250);
    for (const lv::FlowFrame& f : inside.frames)
        EXPECT_FALSE(f.hidden);
    EXPECT_EQ(inside.frameHeight, 3 * 110) << "three rows of cell and padding";
    EXPECT_EQ(lv::LayoutFlow(s, 350, 250, 2, true, 250).frameHeight, 250) << "never below the content";
    // As wide as its padding: no column, nothing placed, and the layout ends.
    const lv::FlowLayoutResult none = lv::LayoutFlow(s, 10, 250, 3, true, 250);
    EXPECT_EQ(none.columns, 0);
    EXPECT_TRUE(none.frames[0].hidden);
    EXPECT_EQ(none.frameHeight, 250);
    // One column option: as wide as the available width.
    s.oneColumn = true;
    EXPECT_EQ(lv::LayoutFlow(s, 350, 250, 2, false, 0).frames[1].width, 330);
}

TEST(FlowLayout, TheViewLaysOutAgainOnlyWhenSomethingChanged)
{
    lv::ZQFlowLayout view;
    view.addSubview();
    view.addSubview();
    ASSERT_TRUE(view.layout(350, 250, false, 0));
    EXPECT_FALSE(view.layout(350, 250, false, 0)) << "the same size lays nothing out";
    EXPECT_FALSE(view.setSizing(view.sizing()));
    lv::FlowLayoutSizing wider;
    wider.minWidth = 150;
    EXPECT_TRUE(view.setSizing(wider));
    EXPECT_TRUE(view.layout(350, 250, false, 0));
    view.willRemoveSubview();
    view.willRemoveSubview();
    view.willRemoveSubview();
    EXPECT_EQ(view.numElements(), 0) << "more removed than added keeps the count at 0";
}
