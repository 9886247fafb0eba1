// The working path: appends, growth, removal, subpath walks, selection partners,
// snapshots and the integer copy.
#include "foundation/BusyCursorState.h"
#include "paths/PathNodeList.h"
#include "platform/core/Time.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

Fixed F(double x) { return X2Fix(x); }

// Each test starts with freshly allocated arrays and an empty list, so appended nodes take the
// indices 0, 1, 2 and so on. The tests below rely on this when they name nodes by number.
class PathNodeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
    }
};

// Walks the list both ways and checks that every link is consistent.
::testing::AssertionResult ring_is_consistent()
{
    SInt32 count = 0;
    SInt32 prev = kPathListHead;
    for (SInt32 i = FirstPathNode(); i != kPathListHead; i = PathNodeNext(i)) {
        // A null result means that the link leads to an entry not in use.
        if (!GetPathNode(i))
            return ::testing::AssertionFailure() << "link to a node that is not taken: " << i;
        if (PathNodePrev(i) != prev)
            return ::testing::AssertionFailure() << "prev of " << i << " is " << PathNodePrev(i) << ", expected " << prev;
        prev = i;
        // The limit keeps a broken ring that never returns to the head from looping forever.
        if (++count > gPathNodeCount)
            return ::testing::AssertionFailure() << "the ring does not close";
    }
    // The head's backward link closes the ring and is not covered by the loop, which checks the
    // taken nodes only.
    if (LastPathNode() != prev)
        return ::testing::AssertionFailure() << "head's prev is not the last node";
    return ::testing::AssertionSuccess();
}

}

TEST_F(PathNodeListTest, ResetThenAppendTakesEntryZero)
{
    // SetUp has already reset the list, so these values are spoiled first; otherwise the checks
    // below would pass even if this reset did nothing.
    gPathFillRule = 1;
    gPathNodeList.outHandleNode = 5;
    gPathNodeList.stateFlags = 0xFFFF;
    ResetPathNodeList();
    EXPECT_EQ(gPathFillRule, 2);
    EXPECT_EQ(gPathNodeList.outHandleNode, -1);
    EXPECT_EQ(gPathNodeList.stateFlags, 0x01FF);
    ASSERT_TRUE(AppendPathNode(F(1), F(2), kPathMove, false));
    EXPECT_EQ(FirstPathNode(), 0);
    EXPECT_EQ(LastPathNode(), 0);
    EXPECT_EQ(CountPathNodes(), 1);
}

// Long builds reset the list often, so a reset keeps a running busy cursor turning, and
// leaves the cursor alone when none runs.
TEST_F(PathNodeListTest, ResetTurnsARunningBusyCursor)
{
    // The destructor puts the cursor globals and the real clock back however the test ends, so
    // later tests do not run with a frozen clock.
    struct Restore {
        ~Restore()
        {
            gBusyCursorActive = 0;
            gBusyCursorNextTick = 0;
            gBusyCycleFrame = 0;
            lv::set_manual_ticks(false);
        }
    } restore;
    // With manual ticks the time stands still between the reset and the last check, which can then
    // expect exactly TickCount() + 4.
    lv::set_manual_ticks(true);
    // At tick 100 a next turn set for tick 0 is already due, so only the active flag decides
    // whether the frame advances.
    lv::advance_ticks(100);
    gBusyCursorStyle = 0;
    gBusyCycleFrame = 3;
    gBusyCursorActive = 0;
    gBusyCursorNextTick = 0;
    ResetPathNodeList();
    EXPECT_EQ(gBusyCycleFrame, 3) << "no busy cursor, no turn";
    gBusyCursorActive = 1;
    ResetPathNodeList();
    EXPECT_EQ(gBusyCycleFrame, 4);
    EXPECT_EQ(gBusyCursorNextTick, TickCount() + 4);
}

TEST_F(PathNodeListTest, WorkingPointsFollowTheRightAppends)
{
    AppendPathNode(F(3), F(4), kPathMove, false);
    EXPECT_EQ(gPathCurrentPoint.h, F(3));
    EXPECT_EQ(gPathSubpathStart.v, F(4));
    // This variant takes v first and leaves the current point alone, so h stays at 3 and does not
    // become 30. It does update the last appended kind.
    AppendPathNodeVH(F(40), F(30), kPathLine);
    EXPECT_EQ(gPathCurrentPoint.h, F(3));
    EXPECT_EQ(gLastAppendedKind, kPathLine);
    // Inserting after the last node makes the new node the last one, yet the current point still
    // does not follow it.
    InsertPathNode(F(9), F(9), kPathLine, false, LastPathNode());
    EXPECT_EQ(gPathCurrentPoint.h, F(3));
    EXPECT_EQ(GetPathNode(LastPathNode())->h, F(9));
}

TEST_F(PathNodeListTest, GrowthAtTheLimitKeepsEveryLinkAndSnapshot)
{
    // The growth limit sits 1000 entries below the array size, and both rise by 1000 when the list
    // grows.
    ASSERT_EQ(gNodeArraySize, 24800);
    ASSERT_EQ(gNodeGrowthLimit, 23800);
    // These 23790 nodes stop ten short of the limit at 23800, so the snapshot is taken before the
    // growth and the next 20 appends cross the limit.
    for (int i = 0; i < 23790; ++i)
        AppendPathNode(F(i), F(0), i == 0 ? kPathMove : kPathLine, false);
    SavePathSnapshot();
    for (int i = 0; i < 20; ++i)
        AppendPathNode(F(i), F(1), kPathLine, false);
    EXPECT_EQ(gNodeArraySize, 25800);
    EXPECT_EQ(gNodeGrowthLimit, 24800);
    EXPECT_EQ(gPathNodeCount, 23810);
    EXPECT_TRUE(ring_is_consistent());
    // A snapshot taken before the growth restores a consistent list after it.
    RestorePathSnapshot();
    EXPECT_EQ(gPathNodeCount, 23790);
    EXPECT_EQ(CountPathNodes(), 23790);
    EXPECT_TRUE(ring_is_consistent());
}

TEST_F(PathNodeListTest, AppendsAreRefusedAtTheCeilingInsteadOfOverflowing)
{
    AllocatePathNodeArrays(kMaxPathNodes);
    // Only the count is raised, no nodes are linked, so the list must not be walked in this state.
    // The first append takes the last free entry and the second has nowhere to go.
    gPathNodeCount = kMaxPathNodes - 1; // pretend the array is nearly full
    EXPECT_TRUE(AppendPathNode(0, 0, kPathMove, false));
    EXPECT_FALSE(AppendPathNode(0, 0, kPathLine, false));
    EXPECT_TRUE(gPathNodeAppendFailed);
    EXPECT_EQ(gPathNodeCount, kMaxPathNodes);
    // Allocating again returns the arrays to their default size after the enlarged allocation
    // above.
    AllocatePathNodeArrays();
}

TEST_F(PathNodeListTest, RemovingNodesAndTheHead)
{
    AppendPathNode(0, 0, kPathMove, false);
    // Removing the only node returns the head, as nothing else is left. The head itself and an
    // index not in use give kNoPathNode instead.
    EXPECT_EQ(RemovePathNode(0), kPathListHead);
    EXPECT_EQ(FirstPathNode(), kPathListHead);
    EXPECT_EQ(RemovePathNode(kPathListHead), kNoPathNode);
    EXPECT_EQ(RemovePathNode(12345), kNoPathNode);

    ResetPathNodeList();
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(F(1), 0, kPathLine, false);
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(F(2), 0, kPathLine, false);
    // The second move and its line go together, which leaves two of the four nodes.
    RemoveLastSubpath();
    EXPECT_EQ(CountPathNodes(), 2);
    EXPECT_TRUE(ring_is_consistent());
}

TEST_F(PathNodeListTest, SubpathWalks)
{
    // Nodes 0 and 1 form an open subpath; nodes 2 to 4 form a closed one.
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(F(5), 0, kPathLine, false);
    AppendPathNode(F(9), F(9), kPathMove, false);
    AppendPathNode(F(10), F(9), kPathLine, false);
    AppendPathNode(F(9), F(9), kPathClose, false);
    // The start value -9 is neither a node index used here nor an expected result, so a walk that
    // reports success without writing its answer is noticed.
    SInt32 out = -9;
    EXPECT_FALSE(FindSubpathClose(0, &out)); // meets the next move
    EXPECT_TRUE(FindSubpathClose(2, &out));
    EXPECT_EQ(out, 4);
    EXPECT_TRUE(FindSubpathStart(4, &out));
    EXPECT_EQ(out, 2);
    // An open subpath ends at the node before the next move, here 1; a closed one ends at its
    // close node, here 4.
    EXPECT_TRUE(FindSubpathLastNode(0, &out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(FindSubpathLastNode(2, &out));
    EXPECT_EQ(out, 4);
    EXPECT_TRUE(PathHasSegments());
}

TEST_F(PathNodeListTest, SelectingAMoveSelectsItsCloseAndTheSmoothEndOfAnExplicitClose)
{
    AppendPathNode(0, 0, kPathMove, false);                   // 0
    AppendPathNode(F(10), 0, kPathLine, false);               // 1
    AppendPathNode(F(10), F(5), kPathControl1, false);        // 2
    AppendPathNode(F(2), F(5), kPathControl2, false);         // 3
    AppendPathNode(0, 0, kPathCurveEnd, true);                // 4: back on the start, smooth
    AppendPathNode(0, 0, kPathClose, false);                  // 5
    // Selecting the move reaches the close, node 5. As the smooth curve end 4 lies on the start
    // point, it is selected too, along with its incoming control 3. The line end 1 and the far
    // control 2 stay unselected.
    SetPathNodeSelected(0, true);
    for (SInt32 i : { 0, 3, 4, 5 })
        EXPECT_TRUE(GetPathNode(i)->flags & kPathNodeSelected) << i;
    for (SInt32 i : { 1, 2 })
        EXPECT_FALSE(GetPathNode(i)->flags & kPathNodeSelected) << i;
    EXPECT_FALSE(AreAllPathNodesSelected());
    SetAllPathNodesSelected(true);
    GetPathNode(0)->flags &= UInt16(~kPathNodeSelected);
    EXPECT_TRUE(AreAllPathNodesSelected()); // the first node is not examined
}

TEST_F(PathNodeListTest, SmoothJoinsAreRecomputedAtCurveEnds)
{
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(F(1), 0, kPathControl1, false);
    AppendPathNode(F(2), 0, kPathControl2, false);
    AppendPathNode(F(3), 0, kPathCurveEnd, false); // 3: a curve follows
    AppendPathNode(F(4), 0, kPathControl1, false);
    AppendPathNode(F(5), 0, kPathControl2, false);
    AppendPathNode(F(5), 0, kPathCurveEnd, true); // 6: retracted incoming handle
    AppendPathNode(0, 0, kPathClose, false);
    // Nodes 3 and 6 were appended with the opposite of their expected smooth flags, so the call
    // must both set and clear. Node 6 loses its flag because its second control lies on the end
    // point and gives no direction.
    MarkSmoothCurveJoins();
    EXPECT_TRUE(GetPathNode(3)->flags & kPathNodeSmooth);
    EXPECT_FALSE(GetPathNode(6)->flags & kPathNodeSmooth);
}

TEST_F(PathNodeListTest, IntegerCopyRoundsAndKeepsTheTopFourFlags)
{
    // Halves round upward: 10.5 becomes 11 and -2.5 becomes -2, not -3. The flags 0xF800 have five
    // bits set, and the copy drops the lowest of them, 0x0800.
    AppendPathNodeWithFlags(F(10.5), F(-2.5), kPathMove, 0xF800);
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    const QDOutlineNode* q = GetQDOutlineNode(FirstQDOutlineNode());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->h, 11);
    EXPECT_EQ(q->v, -2);
    EXPECT_EQ(q->flags, 0xF000);
    // Copying a move also sets the subpath start of the integer list, in rounded units.
    EXPECT_EQ(gQDSubpathStart.h, 11);
}

TEST_F(PathNodeListTest, IntegerListRefusesPointsBeyondTheArrays)
{
    ResetQDOutlineList();
    // The integer list shares the array size of the Fixed list but does not grow when it is full;
    // the next point is refused and the count stays unchanged.
    for (SInt32 i = 0; i < gNodeArraySize; ++i)
        ASSERT_TRUE(AddQDOutlinePoint(0, 0, kPathLine));
    EXPECT_FALSE(AddQDOutlinePoint(0, 0, kPathLine));
    EXPECT_EQ(gQDOutlineCount, gNodeArraySize);
}
