/*
 * Moves points through the integer QD outline list and the Fixed path node list and checks where
 * scaling, offsets, rotations and quad mappings put them. Both lists are global: a test fills one,
 * transforms it in place, then walks it from its first index until a negative index ends it. The
 * edge cases are empty lists, zero denominators, rectangles without area and unknown indexes.
 */
#include "model/FixedGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/core/FixMath.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test newly allocated node arrays and empty lists, and releases the arrays afterwards.
// The allocation has to come before a test adds its first node.
class OutlineListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        ResetQDOutlineList();
    }
    void TearDown() override { ReleasePathNodeArrays(); }

    // Appends each point as a line node. Point is written v first, but AddQDOutlinePoint takes h
    // first, so the order is swapped here.
    void qd(std::initializer_list<Point> points)
    {
        for (Point p : points)
            ASSERT_TRUE(AddQDOutlinePoint(p.h, p.v, 2));
    }
    // Returns copies in list order, so a result taken before a transform can be compared with one
    // taken after it.
    std::vector<Point> qd_points()
    {
        std::vector<Point> v;
        for (SInt32 i = FirstQDOutlineNode(); i >= 0; i = QDOutlineNext(i))
            v.push_back({ GetQDOutlineNode(i)->v, GetQDOutlineNode(i)->h });
        return v;
    }
    std::vector<MyFixedPoint> path_points()
    {
        std::vector<MyFixedPoint> v;
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
            v.push_back({ GetPathNode(i)->v, GetPathNode(i)->h });
        return v;
    }
};

TEST_F(OutlineListTest, ScaleAndOffsetTheIntegerList)
{
    struct Case {
        SInt32 num, den;
        Point in, out;
    } cases[] = {
        { 1, 2, { 7, -7 }, { 3, -3 } },   // truncation toward zero both ways
        { 3, -1, { 5, -2 }, { -15, 6 } }, // den −1 negates the product
        { 2, 0, { 5, 9 }, { 5, 9 } },     // no denominator: unchanged, no trap
    };
    for (const Case& c : cases) {
        ResetQDOutlineList();
        qd({ c.in });
        ScaleQDOutlineList(c.num, c.den);
        auto p = qd_points();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].v, c.out.v) << c.num << "/" << c.den;
        EXPECT_EQ(p[0].h, c.out.h) << c.num << "/" << c.den;
    }
    ResetQDOutlineList();
    qd({ { 1, 2 }, { 3, 4 } });
    // The horizontal offset comes first: { 1, 2 } has v 1 and h 2, and becomes v 0 and h 12.
    OffsetQDOutlineList(10, -1);
    auto p = qd_points();
    EXPECT_EQ(p[0].v, 0);
    EXPECT_EQ(p[0].h, 12);
    EXPECT_EQ(p[1].v, 2);
    EXPECT_EQ(p[1].h, 14);
}

TEST_F(OutlineListTest, RotationsAndQuadsOverBothLists)
{
    qd({ { 0, 10 } });
    RotateQDOutlineList({ 0, 0 }, 0);
    EXPECT_EQ(qd_points()[0].h, 10) << "0 degrees moves nothing";
    RotateQDOutlineList({ 0, 0 }, 180);
    EXPECT_NEAR(qd_points()[0].h, -10, 1);

    // The rectangle's own corners map every point onto itself (up to truncation).
    ResetQDOutlineList();
    qd({ { 5, 5 }, { 10, 0 } });
    TransformQDOutlineList({ 0, 0, 10, 10 }, { 0, 0 }, { 10, 0 }, { 0, 10 }, { 10, 10 });
    EXPECT_EQ(qd_points()[0].v, 5);
    EXPECT_EQ(qd_points()[1].v, 10);

    AppendPathNode(X2Fix(10), X2Fix(20), kPathMove, false);
    AppendPathNode(X2Fix(0), X2Fix(0), kPathLine, false);
    TransformPathNodeList(0, 0, 0);
    EXPECT_EQ(path_points()[0].h, X2Fix(10));
    // A quad twice as wide and shifted down by 100.
    MyFixedRect r { X2Fix(0), X2Fix(0), X2Fix(40), X2Fix(40) };
    // The corners go top left, bottom left, top right, bottom right, each v first. The first node
    // has h 10 and v 20 in a 40 by 40 rectangle, so h becomes 10 * 80 / 40 = 20 and v becomes 100
    // + 20 = 120.
    MapPathNodeListToQuad(r, { X2Fix(100), 0 }, { X2Fix(140), 0 }, { X2Fix(100), X2Fix(80) },
        { X2Fix(140), X2Fix(80) });
    auto p = path_points();
    EXPECT_NEAR(Fix2X(p[0].h), 20, 0.01);
    EXPECT_NEAR(Fix2X(p[0].v), 120, 0.01);
    EXPECT_NEAR(Fix2X(p[1].v), 100, 0.01);
}

TEST_F(OutlineListTest, EmptyListsStayEmpty)
{
    MyFixedRect r { 0, 0, 0, 0 };
    MapPathNodeListToQuad(r, {}, {}, {}, {});
    TransformPathNodeList(0, 0, X2Fix(90));
    ScaleQDOutlineList(1, 0);
    EXPECT_TRUE(path_points().empty());
    // A rectangle without area maps without a division trap.
    qd({ { 3, 4 } });
    // Top equals bottom and left equals right here. Where the point lands is not checked, only
    // that the call returns.
    TransformQDOutlineList({ 5, 5, 5, 5 }, { 0, 0 }, { 10, 0 }, { 0, 10 }, { 10, 10 });
    ResetQDOutlineList();
    EXPECT_TRUE(qd_points().empty());
}


TEST_F(OutlineListTest, OffsetSubpathMovesOnlyItsRangeAndKinds)
{
    // Kinds 1 move, 2 line, 4/5 controls, 3 curve end, 6 close.
    const SInt16 kinds[] = { 1, 2, 4, 5, 3, 6, 1, 2 };
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(AddQDOutlinePoint(SInt16(10 * i), SInt16(i), kinds[i]));
    // Node indexes are collected by walking the list, so the rows below can name nodes by position
    // without assuming that indexes start at 0 or are consecutive.
    std::vector<SInt32> index;
    for (SInt32 i = FirstQDOutlineNode(); i >= 0; i = QDOutlineNext(i))
        index.push_back(i);
    ASSERT_EQ(index.size(), 8u);

    // Node 5 is the close node and stays put even inside a range. The last move node in the range
    // ends up in subpathStartNode: 0..7 passes moves at 0 and 6 and gives 6, while 1..4 has none.
    struct Case {
        int first, last;
        bool moved[8];
        int subpathStart; // -1: unchanged
    } cases[] = {
        { 0, 5, { true, true, true, true, true, false, false, false }, 0 },
        { 6, 7, { false, false, false, false, false, false, true, true }, 6 },
        { 1, 4, { false, true, true, true, true, false, false, false }, -1 },
        { 0, 7, { true, true, true, true, true, false, true, true }, 6 },
    };
    for (const Case& c : cases) {
        // The list is not rebuilt between rows, so offsets add up and each row compares with a
        // copy taken just before its own call.
        const auto before = qd_points();
        // Cleared for every row, so a range without a move node cannot pass or fail on the value
        // left by the row before.
        gQDOutlineList.subpathStartNode = kNoPathNode;
        OffsetQDSubpath(index[c.first], index[c.last], 3, -2);
        const auto after = qd_points();
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(after[i].h, before[i].h + (c.moved[i] ? 3 : 0)) << c.first << ".." << c.last << " node " << i;
            EXPECT_EQ(after[i].v, before[i].v + (c.moved[i] ? -2 : 0)) << c.first << ".." << c.last << " node " << i;
        }
        EXPECT_EQ(gQDOutlineList.subpathStartNode, c.subpathStart < 0 ? kNoPathNode : index[c.subpathStart]);
    }

    // Indexes that are not in the list, or an empty list, change nothing and do not trap.
    const auto before = qd_points();
    OffsetQDSubpath(9999, index[2], 1, 1);
    EXPECT_EQ(qd_points()[2].h, before[2].h);
    ResetQDOutlineList();
    OffsetQDSubpath(0, 0, 1, 1);
    EXPECT_TRUE(qd_points().empty());
}

}
