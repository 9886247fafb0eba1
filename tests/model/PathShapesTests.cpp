/*
 * Checks how the nodes of the current path become an object's stored shape. The fixture loads a
 * closed triangle into the shared node list before each test, and SetObjectShapeFromPath works
 * from that list. The tests follow three outcomes: the path and its bounds land in a panel, no
 * object is given, or allocation fails while an older path is attached.
 */
#include "model/PathShapes.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "support/ModelFixture.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Converts to 16.16 fixed point, so F(10) is 655360 and F(110) is 7208960.
constexpr Fixed F(double x) { return Fixed(x * 65536.0); }

class PathShapesTest : public lv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The arrays must exist before the list is reset and filled; TearDown releases them before
        // the base fixture ends.
        AllocatePathNodeArrays();
        ResetPathNodeList();
        ASSERT_TRUE(AppendPathNodeWithFlags(F(10), F(20), kPathMove, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(110), F(20), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(110), F(70), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(10), F(20), kPathClose, 0));
    }
    void TearDown() override
    {
        ReleasePathNodeArrays();
        ModelTest::TearDown();
    }
};

TEST_F(PathShapesTest, CommitGivesTheObjectThePathAndAPlainEnvelope)
{
    ObjectRecHandle other = add(11, { 0, 0, 5, 5 }, 0, true);
    ObjectRecHandle h = add(9, { 0, 0, 10, 10 });
    Handle old = NewHandleClear(80);
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(old);
    auto* panel = reinterpret_cast<PanelObjectData*>(*(*h)->dataHandle);
    panel->shape.IsCircleRec = 1;
    panel->shapeF.IsCircleRec = 1;

    // The third argument picks the node left selected: index 2, the corner at (110, 70).
    EXPECT_EQ(SetObjectShapeFromPath(h, true, 2), 1);
    EXPECT_FALSE(lv::is_live_handle(old));
    ASSERT_TRUE((*h)->customPathHandle);
    EXPECT_TRUE(gCurObjectHandle == h);
    EXPECT_TRUE(gCurDataHandle == (*h)->dataHandle);
    MyFixedRect bounds = (*(*h)->customPathHandle)->bounds;
    Rect expect;
    FixedRectToRect(&bounds, &expect);
    EXPECT_NEAR(expect.left, 10, 1);
    EXPECT_NEAR(expect.right, 110, 1);
    EXPECT_EQ(std::memcmp(&gSelectionRect, &expect, sizeof expect), 0);
    // Read through the handle again, since the call may have moved the data block.
    panel = reinterpret_cast<PanelObjectData*>(*(*h)->dataHandle);
    EXPECT_EQ(panel->shape.IsCircleRec, 0);
    EXPECT_EQ(std::memcmp(&panel->shape.boundsR, &expect, sizeof expect), 0);
    EXPECT_EQ(panel->shapeF.botPt2.h, bounds.right);
    EXPECT_EQ(panel->shapeF.botPt2.v, bounds.bottom);
    EXPECT_EQ(std::memcmp(&(*h)->rect, &expect, sizeof expect), 0);
    // Only node 2 is selected; marks follow the selection.
    for (SInt32 i = 0; i < 4; ++i)
        EXPECT_EQ((GetPathNode(i)->flags & kPathNodeSelected) != 0, i == 2) << i;
    EXPECT_EQ((*other)->dirty(), 1u);
    DisposeHandle((*h)->customPathHandle);
}

TEST_F(PathShapesTest, WithoutAnObjectNothingIsKept)
{
    std::size_t before = lv::live_handle_count();
    // Without an object the call still returns 1 and sets gSelectionRect, but leaves no extra
    // handle alive.
    EXPECT_EQ(SetObjectShapeFromPath(nullptr, false, -1), 1);
    EXPECT_EQ(lv::live_handle_count(), before);
    EXPECT_NEAR(gSelectionRect.left, 10, 1);
    EXPECT_NEAR(gSelectionRect.right, 110, 1);
}

TEST_F(PathShapesTest, OutOfMemoryKeepsTheOldPath)
{
    ObjectRecHandle h = add(9);
    Handle old = NewHandleClear(80);
    own(old);
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(old);
    {
        lv::FailAllocationsScope fail;
        // A failed allocation also returns 1, so only the object's handle shows that the old path
        // survived.
        EXPECT_EQ(SetObjectShapeFromPath(h, false, -1), 1);
    }
    EXPECT_TRUE((*h)->customPathHandle == TypedHandle<CustomPathRecord>(old));
    EXPECT_TRUE(lv::is_live_handle(old));
}

} // namespace
