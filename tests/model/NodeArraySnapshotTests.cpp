#include "model/ObjectOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class NodeArraySnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
    }
    void TearDown() override { ReleasePathNodeArrays(); }
};

TEST_F(NodeArraySnapshotTest, RestoreBringsBackExactlyTheSavedEntries)
{
    AppendPathNode(Long2Fix(1), Long2Fix(2), kPathMove, false);
    AppendPathNode(Long2Fix(3), Long2Fix(4), kPathLine, false);
    AppendPathNodeWithFlags(Long2Fix(5), Long2Fix(6), kPathLine, kPathNodeSmooth);
    const SInt32 count = gPathNodeCount;
    PathNode before[3];
    for (SInt32 i = 0; i < count; ++i)
        before[i] = *GetPathNode(i);

    SavedNodeList saved;
    ASSERT_TRUE(SavePathNodeArray(&saved));
    EXPECT_EQ(saved.count, count);

    // A longer, different list in between; the restore gives back the shorter one.
    ResetPathNodeList();
    for (int i = 0; i < 10; ++i)
        AppendPathNode(Long2Fix(100 + i), 0, kPathLine, false);
    ASSERT_TRUE(RestorePathNodeArray(&saved));
    EXPECT_EQ(gPathNodeCount, count);
    for (SInt32 i = 0; i < count; ++i)
        EXPECT_EQ(std::memcmp(GetPathNode(i), &before[i], sizeof(PathNode)), 0) << i;
    EXPECT_EQ(GetPathNode(count), nullptr);

    DisposeSavedNodeArray(&saved);
    EXPECT_FALSE(saved.nodes);
    EXPECT_EQ(saved.count, 0);
    // A disposed or damaged snapshot changes nothing.
    EXPECT_FALSE(RestorePathNodeArray(&saved));
    SavedNodeList damaged { 5, NewHandle(sizeof(PathNode)) };
    EXPECT_FALSE(RestorePathNodeArray(&damaged));
    EXPECT_EQ(gPathNodeCount, count);
    DisposeSavedNodeArray(&damaged);
}

TEST_F(NodeArraySnapshotTest, ReplayDrawsMovesLinesCurvesAndCloses)
{
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 60, 60 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    EraseRect(&bounds);

    auto node = [](UInt16 kind, int v, int h) { return PathNode { 0, 0, kind, 0, Long2Fix(v), Long2Fix(h) }; };
    const PathNode nodes[] = { node(kPathMove, 10, 10), node(kPathLine, 10, 50), node(kPathControl1, 30, 50),
        node(kPathControl2, 50, 50), node(kPathCurveEnd, 50, 30), node(kPathClose, 0, 0) };
    ReplayPathNodes(6, nodes);
    // The close drew back to the subpath's start.
    EXPECT_EQ(gPathCurrentPoint.v, Long2Fix(10));
    EXPECT_EQ(gPathCurrentPoint.h, Long2Fix(10));
    PixMapHandle pm = GetGWorldPixMap(world);
    auto black = [&](int x, int y) {
        auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long(y) * GetPixRowBytes(pm));
        return (row[x] & 0xFFFFFF) == 0;
    };
    EXPECT_TRUE(black(30, 10)); // on the first line
    EXPECT_FALSE(black(30, 30)); // inside, untouched

    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
}

} // namespace
