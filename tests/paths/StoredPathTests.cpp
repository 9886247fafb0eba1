// Stored object paths: storing, loading through an envelope, old versions, selection sync,
// and damaged records refused without reading past their end.
#include "model/CurrentObject.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "model/FixedGeometry.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Checks that a node list written into a record handle comes back through an envelope, and that
// bad records are refused. Tests build a path in the global node list, write it with
// StoreNodeListInCustomPath and read it back, clearing the list in between so that counts show
// just what was loaded. The fixture owns the record and disposes it in TearDown, so a test that
// hangs it on an object must take it off again. gSubdivideStraightSegments changes what a load or
// copy produces, so the fixture switches it off before and after a test.
Fixed F(double x) { return X2Fix(x); }

using Record = TypedHandle<CustomPathRecord>;

class StoredPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        gSubdivideStraightSegments = false;
        record = Record(NewHandle(0));
        // The envelope equal to the stored bounds maps every point onto itself.
    }
    void TearDown() override
    {
        DisposeHandle(record);
        gSubdivideStraightSegments = false;
    }
    // Needs a record that has been stored, since the bounds come from its header.
    // InitDistortionRecF gets a pointer to a local copy, not into the handle's block.
    DistortionRecF identity_envelope()
    {
        MyFixedRect b = (*record)->bounds;
        DistortionRecF recF {};
        InitDistortionRecF(&recF, &b);
        return recF;
    }
    void square()
    {
        ResetPathNodeList();
        AppendPathNode(0, 0, kPathMove, false);
        AppendPathNode(F(10), 0, kPathLine, false);
        AppendPathNode(F(10), F(10), kPathLine, false);
        AppendPathNode(0, F(10), kPathLine, false);
        AppendPathNode(0, 0, kPathClose, false);
    }
    // Reads the envelope from the record, so the header must be intact; the tests with damaged or
    // mutated records use a fixed box instead.
    SInt32 load()
    {
        DistortionRecF env = identity_envelope();
        ResetPathNodeList();
        return LoadCustomPath(record, &env, nullptr);
    }
    Record record;
    lv::test::DetachedObjects objects;
};

}

TEST_F(StoredPathTest, EmptyListStoresSeventyBytesAndLoadsNothing)
{
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    // The header alone takes 70 bytes and a node adds 12, so the square's five nodes make 70 + 5 *
    // 12 = 130.
    EXPECT_EQ(GetHandleSize(record), 70);
    EXPECT_EQ((*record)->nodeCount, 0);
    Fixed bottom = (*record)->bounds.bottom;
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(CountPathNodes(), 0);
    EXPECT_EQ(gPathNodeList.inHandleNode, -1);
    EXPECT_EQ(gPathNodeList.outHandleNode, -1);
}

TEST_F(StoredPathTest, RoundTripKeepsPointsKindsAndSelection)
{
    square();
    SetPathNodeSelected(2, true);
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    EXPECT_EQ((*record)->version(), 2000);
    ASSERT_EQ(load(), 1);
    ASSERT_EQ(CountPathNodes(), 5);
    // After the reset, nodes get indexes from 0 in list order, so i is both position and index.
    for (SInt32 i = 0; i < 5; ++i)
        EXPECT_EQ(bool(GetPathNode(i)->flags & kPathNodeSelected), i == 2) << i;
    // The mapping's Fixed fractions truncate: back onto itself within a few units.
    EXPECT_NEAR(GetPathNode(2)->h, F(10), 4);
    EXPECT_NEAR(GetPathNode(2)->v, F(10), 4);
}

TEST_F(StoredPathTest, OldVersionLoadsWithTheAnchorAsInHandle)
{
    square();
    // A nonzero anchor tells an in handle copied from it apart from one that was merely cleared.
    gPathNodeList.anchorPoint = { F(3), F(4) };
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*record)->versionWord = 0x7000 | 1999;
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(gPathNodeList.inHandleNode, -1);
    EXPECT_EQ(gPathNodeList.outHandleNode, -1);
    EXPECT_EQ(gPathNodeList.inHandle.v, gPathNodeList.anchorPoint.v);
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    // Storing raises 1999 to 2000 and keeps the 0x7000 bits above the version.
    EXPECT_EQ((*record)->versionWord, 0x7000 | 2000);
}

TEST_F(StoredPathTest, HandleIndexOutsideTheRecordLoadsAsNone)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*record)->inHandleNode = 5;
    (*record)->outHandleNode = 4;
    // Five nodes have indexes 0 to 4. Index 5 is one past the end and becomes -1, while 4 is kept;
    // the load itself still succeeds.
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(gPathNodeList.inHandleNode, -1);
    EXPECT_EQ(gPathNodeList.outHandleNode, 4);
}

TEST_F(StoredPathTest, SubdividedSquareLoadsAsFiftyNodes)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    gSubdivideStraightSegments = true;
    ASSERT_EQ(load(), 1);
    // The move, four straight sides including the closing one, each as four cubics of three nodes,
    // then the close: 1 + 4 * 4 * 3 + 1 = 50.
    EXPECT_EQ(CountPathNodes(), 50);
    gSubdivideStraightSegments = false;
    // Subdivision happens while loading and leaves the record alone, so the same record gives five
    // nodes again.
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(CountPathNodes(), 5);
}

TEST_F(StoredPathTest, OnlyStraightCubicsAreSubdivided)
{
    struct Case {
        double c1v, c1h, c2v, c2h;
        SInt32 nodes;
    };
    const Case table[] = {
        { 0, 0, 0, 10, 13 }, // both controls on the ends: straight
        { 0, 0, 5, 10, 4 },  // the second control off the end: a real curve
    };
    for (const Case& c : table) {
        ResetPathNodeList();
        AppendPathNode(0, 0, kPathMove, false);
        AppendPathNode(F(c.c1h), F(c.c1v), kPathControl1, false);
        AppendPathNode(F(c.c2h), F(c.c2v), kPathControl2, false);
        AppendPathNode(F(10), 0, kPathCurveEnd, false);
        ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
        gSubdivideStraightSegments = true;
        ASSERT_EQ(load(), 1);
        // A move and one cubic are 4 nodes; the cubic split in four gives 1 + 4 * 3 = 13.
        EXPECT_EQ(CountPathNodes(), c.nodes);
    }
}

TEST_F(StoredPathTest, SelectionSyncNeedsMatchingCounts)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    ObjectRecHandle object = objects.make();
    (*object)->customPathHandle = record;
    ASSERT_EQ(load(), 1);
    SetPathNodeSelected(1, true);
    EXPECT_EQ(SyncPathSelectionToObject(object), 1);
    EXPECT_TRUE((*record)->nodes[1].flags & kPathNodeSelected);
    AppendPathNode(0, 0, kPathMove, false); // counts differ now
    SetPathNodeSelected(3, true);
    // The list now has six nodes and the record five, so positions no longer correspond. The call
    // still returns 1 but leaves node 3 of the record unmarked.
    EXPECT_EQ(SyncPathSelectionToObject(object), 1);
    EXPECT_FALSE((*record)->nodes[3].flags & kPathNodeSelected);
    EXPECT_EQ(SyncPathSelectionToObject(nullptr), 0);
    (*object)->customPathHandle = nullptr;
    DisposeHandle(object);
}

TEST_F(StoredPathTest, ListsOverThirtyTwoThousandNodesAreNotStored)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    ResetPathNodeList();
    AppendPathNode(0, 0, kPathMove, false);
    for (int i = 1; i < 32768; ++i)
        AppendPathNode(F(i % 100), 0, kPathLine, false);
    // The move and 32767 lines make 32768 nodes. The refusal must leave the square's five nodes
    // and 130 bytes in place.
    EXPECT_EQ(StoreNodeListInCustomPath(record), 0);
    EXPECT_EQ((*record)->nodeCount, 5);
    EXPECT_EQ(GetHandleSize(record), 70 + 5 * 12);
}

TEST_F(StoredPathTest, FailedResizeLeavesTheRecordUnchanged)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    AppendPathNode(F(5), F(5), kPathMove, false);
    {
        // A sixth node raises the need from 130 to 142 bytes, so storing has to resize and meets
        // the failure. The braces end the scope before the record is checked.
        lv::FailAllocationsScope fail(0);
        EXPECT_EQ(StoreNodeListInCustomPath(record), 0);
    }
    EXPECT_EQ((*record)->nodeCount, 5);
}

TEST_F(StoredPathTest, DamagedRecordsAreRefused)
{
    square();
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    struct Damage {
        const char* what;
        void (*apply)(Record);
    };
    // The rows start from a good five-node record of 130 bytes. A count of 6 would need 142. The
    // huge count times 12 does not fit 32 bits, so a size check done in 32 bits could wrap round
    // and accept it.
    const Damage table[] = {
        { "count beyond the block", [](Record r) { (*r)->nodeCount = 6; } },
        { "negative count", [](Record r) { (*r)->nodeCount = -1; } },
        { "huge count", [](Record r) { (*r)->nodeCount = 0x7FFFFFFF; } },
        { "kind 0", [](Record r) { (*r)->nodes[2].kind = 0; } },
        { "kind 9", [](Record r) { (*r)->nodes[2].kind = 9; } },
        { "first node not a move", [](Record r) { (*r)->nodes[0].kind = kPathLine; } },
        { "control without its curve", [](Record r) { (*r)->nodes[4].kind = kPathControl1; } },
        { "header cut short", [](Record r) { SetHandleSize(r, 40); } },
    };
    std::vector<UInt8> good(std::size_t(GetHandleSize(record)));
    std::memcpy(good.data(), *record, good.size());
    for (const Damage& d : table) {
        // A previous row may have shortened the block, so its full size comes back before the
        // bytes are copied in.
        SetHandleSize(record, Size(good.size()));
        std::memcpy(*record, good.data(), good.size());
        d.apply(record);
        ResetPathNodeList();
        DistortionRecF env {};
        MyFixedRect box { 0, 0, F(10), F(10) };
        InitDistortionRecF(&env, &box);
        EXPECT_EQ(LoadCustomPath(record, &env, nullptr), 0) << d.what;
        EXPECT_EQ(CountPathNodes(), 0) << d.what;
        EXPECT_EQ(AppendNodeListToCustomPath(record), 0) << d.what;
    }
}

// Seeded random mutations of a good record: whatever the bytes, a load either succeeds
// with a consistent list or refuses; under the sanitizer build nothing reads past the
// block.
TEST_F(StoredPathTest, SeededMutationsNeverReadPastTheRecord)
{
    ResetPathNodeList();
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(F(10), 0, kPathLine, false);
    AppendPathNode(F(12), F(4), kPathControl1, false);
    AppendPathNode(F(9), F(9), kPathControl2, false);
    AppendPathNode(F(5), F(10), kPathCurveEnd, false);
    AppendPathNode(0, 0, kPathClose, false);
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    std::vector<UInt8> good(std::size_t(GetHandleSize(record)));
    std::memcpy(good.data(), *record, good.size());
    // The seed is constant and the C++ standard fixes the sequence of mt19937, so a failing round
    // can be repeated.
    std::mt19937 rng(20261214);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<UInt8> bytes = good;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 3) {
            case 0:
                if (!bytes.empty())
                    bytes[rng() % bytes.size()] = UInt8(rng());
                break;
            case 1:
                // Cuts the data to a length between 0 and its present size. Edits pile up within a
                // round, which is why the byte edit checks for an empty buffer.
                bytes.resize(rng() % (bytes.size() + 1));
                break;
            default:
                std::memcpy(bytes.data(), &good[0], std::min<std::size_t>(4, bytes.size()));
                if (bytes.size() >= 4) {
                    // Gives counts from -8 to 55 against six real nodes, so negative, fitting and
                    // too large values all occur.
                    SInt32 count = SInt32(rng() % 64) - 8;
                    std::memcpy(bytes.data(), &count, 4);
                }
                break;
            }
        }
        // The handle is exactly as long as the mutated bytes, so a read past the record also
        // leaves the allocation, where the sanitizer can report it.
        Record mutated(NewHandle(Size(bytes.size())));
        if (!bytes.empty())
            std::memcpy(*mutated, bytes.data(), bytes.size());
        // Odd rounds load with subdivision, so both ways of loading meet mutated bytes.
        gSubdivideStraightSegments = (round % 2) != 0;
        ResetPathNodeList();
        DistortionRecF env {};
        MyFixedRect box { 0, 0, F(10), F(10) };
        InitDistortionRecF(&env, &box);
        SInt32 result = LoadCustomPath(mutated, &env, nullptr);
        if (result == 1 && ValidateCustomPathRecord(mutated) == noErr)
            ++loaded;
        // A load must succeed exactly when the byte validator accepts the data, except that a
        // block cut down to nothing must load whatever the validator says.
        EXPECT_EQ(result == 1, ValidateCustomPathBytes({ bytes.data(), bytes.size() }) == noErr || bytes.empty());
        DisposeHandle(mutated);
    }
    // Without this, a loader that refused every mutated record could pass.
    EXPECT_GT(loaded, 0);
}

namespace {

// Writes kind(v,h) for the nodes in list order, so one string comparison covers kinds, coordinates
// and order.
std::string qd_listing()
{
    std::string s;
    for (SInt32 i = FirstQDOutlineNode(); i >= 0; i = QDOutlineNext(i)) {
        const QDOutlineNode* n = GetQDOutlineNode(i);
        s += std::to_string(n->kind) + "(" + std::to_string(n->v) + "," + std::to_string(n->h) + ") ";
    }
    return s;
}

}

TEST_F(StoredPathTest, ActiveObjectPathCopiesStraightIntoTheIntegerList)
{
    ResetPathNodeList();
    AppendPathNode(F(0.4), F(-0.6), kPathMove, false);
    AppendPathNode(F(10.5), 0, kPathLine, false);
    AppendPathNode(F(8), F(8), kPathLine, false);
    AppendPathNode(F(0.4), F(-0.6), kPathClose, false);
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);

    ObjectRecHandle object = objects.make(9);
    (*object)->customPathHandle = record;
    gCurObjectHandle = object;

    ResetQDOutlineList();
    ASSERT_TRUE(CopyActiveObjectPathToQDOutline());
    // Rounded, halves up, not mapped through any envelope.
    EXPECT_EQ(qd_listing(), "1(-1,0) 2(0,11) 2(8,8) 6(-1,0) ");
    EXPECT_EQ(CountQDOutlineNodes(), 4);
    Rect bounds = GetQDOutlineBounds();
    Point centre = GetQDOutlineCenter();
    // The shift drops an odd half: an extent of 9 adds 4 to the top.
    EXPECT_EQ(centre.v, bounds.top + ((bounds.bottom - bounds.top) >> 1));
    EXPECT_EQ(centre.h, bounds.left + ((bounds.right - bounds.left) >> 1));

    // Subdivided: each straight segment becomes four cubics; the closing one too.
    gSubdivideStraightSegments = true;
    ResetQDOutlineList();
    ASSERT_TRUE(CopyActiveObjectPathToQDOutline());
    // Three straight sides, the closing one included, give 12 cubics of three nodes; with the move
    // and the close that is 38.
    EXPECT_EQ(CountQDOutlineNodes(), 1 + 12 * 3 + 1);

    // A damaged record is refused without touching the list.
    (*record)->nodeCount = 500;
    ResetQDOutlineList();
    // A count of 500 would need 70 + 500 * 12 = 6070 bytes, but four nodes take 118.
    EXPECT_FALSE(CopyActiveObjectPathToQDOutline());
    EXPECT_EQ(CountQDOutlineNodes(), 0);
    (*record)->nodeCount = 4;

    // With no current object there is nothing to copy. The path is then taken off the object,
    // because TearDown disposes the record.
    gCurObjectHandle = nullptr;
    EXPECT_FALSE(CopyActiveObjectPathToQDOutline());
    (*object)->customPathHandle = TypedHandle<CustomPathRecord>();
    DisposeHandle(Handle(object));
}
