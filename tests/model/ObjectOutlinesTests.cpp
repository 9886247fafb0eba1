/*
 * Checks the conversion of the global path node list into an outline point list, a resizable block
 * of records grouped into parts. A test appends moves, lines, curve nodes and closes, calls
 * NodeListToPointList, then reads records and parts back by index. The conversion also updates a
 * global point count and global bounds, so setup resets these along with the node list.
 * Coordinates are fixed-point and are passed with h before v.
 */
#include "model/ObjectOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixed is 16.16 fixed-point, so 1.0 becomes 65536 and 1.5 becomes 98304.
constexpr Fixed F(double x) { return Fixed(x * 65536.0); }

class ObjectOutlinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program state is reset first, since the allocations and counters set up after it are
        // part of that state.
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gPointListCount = 0;
        ResetPointListBounds();
        m_list = NewOutlinePointList();
        ASSERT_TRUE(m_list);
    }
    void TearDown() override
    {
        DisposeOutlinePointList(m_list);
        ReleasePathNodeArrays();
    }

    std::vector<UInt8> kinds() const
    {
        std::vector<UInt8> k;
        // The last index is inclusive and is -1 for an empty list, so the loop then does not run.
        for (SInt32 i = 0; i <= OutlineLastIndex(m_list); ++i)
            k.push_back(OutlineRecord(m_list, i)->kind());
        return k;
    }

    Handle m_list;
};

TEST_F(ObjectOutlinesTest, EmptySubpathsAndDoubleMovesVanish)
{
    // Nodes 0 and 1 form a subpath without a line, and node 2 is a move replaced at once by node
    // 3. Neither may leave a record, so 7 nodes become 4 records and the remaining move names node
    // 3 as its source.
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathClose, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(5), F(5), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(10), F(10), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(20), F(10), kPathLine, kPathNodeSmooth));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(20), F(30), kPathLine, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathClose, 0));
    ASSERT_TRUE(NodeListToPointList(m_list));
    EXPECT_EQ(kinds(), (std::vector<UInt8> { 1, 2, 2, 6 }));
    EXPECT_EQ(gPointListCount, 4);
    EXPECT_EQ(GetHandleSize(m_list), Size(kOutlinePointListHeaderSize + 4 * kOutlinePointRecordSize));
    const OutlinePointRecord* move = OutlineRecord(m_list, 0);
    EXPECT_EQ(move->point.h, F(10));
    EXPECT_EQ(move->sourceNode, 3);
    // The close goes back to the subpath's start; corners are marked, smooth points not.
    EXPECT_EQ(OutlineRecord(m_list, 3)->point.h, F(10));
    EXPECT_EQ(OutlineRecord(m_list, 3)->point.v, F(10));
    EXPECT_FALSE(OutlineRecord(m_list, 1)->head & kOutlineRecordCorner);
    EXPECT_TRUE(OutlineRecord(m_list, 2)->head & kOutlineRecordCorner);
    for (SInt32 i = 0; i < 4; ++i)
        EXPECT_TRUE(OutlineRecord(m_list, i)->head & kOutlineRecordAlwaysSet);
    EXPECT_EQ(gPointListMinV, F(0)); // the removed empty subpath had widened them already
    EXPECT_EQ(gPointListMaxH, F(20));
    EXPECT_EQ(gPointListMaxV, F(30));
    EXPECT_EQ(OutlinePartCount(m_list), 1);
}

TEST_F(ObjectOutlinesTest, CurveFlattenedByItsControlPolygon)
{
    // The control polygon has three sides of 64, which gives the 192 used below.
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(64), kPathControl1, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(64), F(64), kPathControl2, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(64), F(0), kPathCurveEnd, 0));
    ASSERT_TRUE(NodeListToPointList(m_list));
    // 192 pixels of control polygon: (192 >> 6) + 13 = 16 steps, 15 inner points and the end.
    ASSERT_EQ(OutlineLastIndex(m_list), 16);
    for (SInt32 i = 1; i <= 16; ++i) {
        EXPECT_EQ(OutlineRecord(m_list, i)->kind(), 2);
        EXPECT_EQ(OutlineRecord(m_list, i)->sourceNode, 3);
    }
    // At t = 1/2 the weights are 1, 3, 3, 1 over 8: h = (3*64 + 64) / 8 = 32 and v = (3*64 + 3*64)
    // / 8 = 48.
    const OutlinePointRecord* mid = OutlineRecord(m_list, 8); // t = 1/2
    EXPECT_NEAR(Fix2X(mid->point.h), 32, 0.001);
    EXPECT_NEAR(Fix2X(mid->point.v), 48, 0.001);
    // The last point must equal the curve's end exactly, with no tolerance, so that whatever
    // follows joins without a gap.
    EXPECT_EQ(OutlineRecord(m_list, 16)->point.h, F(64));
    EXPECT_EQ(OutlineRecord(m_list, 16)->point.v, F(0));
}

TEST_F(ObjectOutlinesTest, SecondListClosesThePartBeforeIt)
{
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(8), F(0), kPathLine, 0));
    ASSERT_TRUE(NodeListToPointList(m_list));
    // Converting does not use up the node list, so the same two nodes are added again as a second
    // part. Starting that part fixes the last index of the first at 1, and the new one begins at
    // 2.
    ASSERT_TRUE(NodeListToPointList(m_list));
    ASSERT_EQ(OutlinePartCount(m_list), 2);
    EXPECT_EQ(OutlinePart(m_list, 0)->firstIndex, 0);
    EXPECT_EQ(OutlinePart(m_list, 0)->lastIndex, 1);
    EXPECT_EQ(OutlinePart(m_list, 1)->firstIndex, 2);
    EXPECT_EQ(kinds(), (std::vector<UInt8> { 1, 2, 1, 2 }));
}

TEST_F(ObjectOutlinesTest, OutOfMemoryReportsFailure)
{
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(8), F(0), kPathLine, 0));
    bool ok;
    {
        // The inner block ends the forced failure before the checks and teardown run. A failed
        // conversion must report false and leave the list empty, not half filled.
        lv::FailAllocationsScope fail;
        ok = NodeListToPointList(m_list);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(OutlineLastIndex(m_list), -1);
}

} // namespace
