/*
 * Feeds polygons through the path node list into the current outline list, then checks what the
 * list reports, how it paints and how an object cache sizes, makes and locks its worlds from it.
 * The fixture owns the global list, and add_polygon appends one part to it for each call.
 * FinishCurrentOutline follows the last part, before bounds are read or the list is used. The
 * cache tests hand the finished list over by storing it in the cache and clearing the global,
 * which keeps the fixture's teardown away from that handle.
 */
#include "model/ObjectOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "render/cache/ObjectCache.h"
#include "render/ObjectRendering.h"
#include "render/OutlineLists.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Converts to 16.16 fixed point, so F(10) is 655360. The result fits for magnitudes below 32768.
constexpr Fixed F(double x) { return Fixed(x * 65536.0); }

// The current outline list fed with closed polygons through the path node list, as the
// object outline builders feed it.
class OutlineListTest : public ::testing::Test {
protected:
    // The asserted list is the one that add_polygon appends to, so a failed setup stops the test
    // before its body runs.
    void SetUp() override
    {
        AllocatePathNodeArrays();
        ResetCurrentOutline();
        ASSERT_TRUE(gOutlinePointList);
    }
    // Runs after failed tests too. The global is null here when a test has given its list to a
    // cache, so DisposeOutlineList must accept null. Clearing the global and the cache mode keeps
    // one test from leaking into the next.
    void TearDown() override
    {
        DisposeOutlineList(gOutlinePointList);
        gOutlinePointList = nullptr;
        ReleasePathNodeArrays();
        gObjectCacheMode = 0;
    }
    // One part: the polygon through the (h, v) points, closed.
    void add_polygon(std::initializer_list<std::pair<double, double>> points)
    {
        // The node list must be emptied first, or the nodes of the previous polygon would be
        // converted again into this part.
        ResetPathNodeList();
        bool first = true;
        for (auto [h, v] : points) {
            ASSERT_TRUE(AppendPathNodeWithFlags(F(h), F(v), first ? kPathMove : kPathLine, 0));
            first = false;
        }
        // The closing node draws the last side back to the first point, so callers need not repeat
        // that point. An ASSERT that fails in this helper leaves just the helper, and the calling
        // test goes on.
        ASSERT_TRUE(AppendPathNodeWithFlags(0, 0, kPathClose, 0));
        ASSERT_TRUE(NodeListToPointList(gOutlinePointList));
    }
};

TEST_F(OutlineListTest, PartsKeepTheirOwnBoundsAndTheListUnitesThem)
{
    add_polygon({ { 10, 10 }, { 30, 10 }, { 30, 20 }, { 10, 20 } });
    add_polygon({ { 50, 40 }, { 60, 40 }, { 55, 70 } });
    FinishCurrentOutline();
    ASSERT_EQ(OutlinePartCount(gOutlinePointList), 2);
    // Copies: the part records' fields are not aligned for references.
    const OutlinePartRecord a = *OutlinePart(gOutlinePointList, 0);
    const OutlinePartRecord b = *OutlinePart(gOutlinePointList, 1);
    // The first part is 20 by 10, so its centre is at h = (10 + 30) / 2 = 20. The union then takes
    // its top, 10, from the first part and its right, 60, from the second.
    const MyFixedRect ab = a.bounds, bb = b.bounds;
    const MyFixedPoint ac = a.centre;
    EXPECT_EQ(ab.left, F(10));
    EXPECT_EQ(ab.right, F(30));
    EXPECT_EQ(ac.h, F(20));
    EXPECT_EQ(bb.top, F(40));
    EXPECT_EQ(bb.bottom, F(70));
    MyFixedRect u = OutlineListBounds(gOutlinePointList);
    EXPECT_EQ(u.top, F(10));
    EXPECT_EQ(u.right, F(60));
    EXPECT_TRUE(IsSubpathClosed(a.firstIndex, a.firstIndex, a.lastIndex, gOutlinePointList));
    EXPECT_FALSE(IsSubpathClosed(a.firstIndex, a.firstIndex, a.lastIndex - 1, gOutlinePointList))
        << "a subpath that runs to the range end unclosed";
    Point end;
    // The first segment runs from (10, 10) to (30, 10), and its end comes back in whole pixels,
    // not in fixed point.
    ASSERT_TRUE(FindFirstSegmentEnd(gOutlinePointList, 0, a.lastIndex, &end));
    EXPECT_EQ(end.h, 30);
    EXPECT_EQ(OutlineListSize(nullptr), 0u);
    // The size is the handle itself plus 56 bytes for each of the two parts.
    EXPECT_EQ(OutlineListSize(gOutlinePointList), UInt32(GetHandleSize(gOutlinePointList)) + 2 * 56u);
    // The closing side is measured as well: 20 + 10 + 20 + 10 = 60.
    EXPECT_FLOAT_EQ(MeasureOutlineLength(gOutlinePointList, a.firstIndex, a.lastIndex, nullptr, 0), 60.0f);
}

// Fills the table to its limit; one more part must return false and leave the count as it was.
TEST_F(OutlineListTest, ThePartTableRefusesInsteadOfOverrunning)
{
    for (SInt32 i = 0; i < kMaxOutlineParts; ++i)
        ASSERT_TRUE(BeginOutlinePart(0)) << i;
    EXPECT_FALSE(BeginOutlinePart(0));
    EXPECT_EQ(OutlinePartCount(gOutlinePointList), kMaxOutlineParts);
}

TEST_F(OutlineListTest, PaintingFillsEvenOddByRegionAndByScanLines)
{
    // A square with a square hole.
    add_polygon({ { 2, 2 }, { 14, 2 }, { 14, 14 }, { 2, 14 }, { 2, 2 }, { 5, 5 }, { 11, 5 }, { 11, 11 }, { 5, 11 }, { 5, 5 } });
    FinishCurrentOutline();
    Rect r { 0, 0, 16, 32 };
    // Both ways of painting must give the same picture. Outline and hole are one path joined by a
    // line from (2, 2) to (5, 5), which the closing side retraces, so the join encloses no area.
    for (Boolean scanlines : { false, true }) {
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 8, &r, nullptr, nullptr, 0), noErr);
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        SetGWorld(world, nullptr);
        EraseRect(&r);
        ForeColor(blackColor);
        // Shifted 16 to the right, the square covers 18 to 30 and its hole 21 to 27. The probes
        // hit the rim, the hole, the unshifted place and the first pixel past the lower right
        // corner.
        EXPECT_TRUE(PaintOutlinePoints(gOutlinePointList, 0, OutlineLastIndex(gOutlinePointList), 0, 16, 0, scanlines));
        auto black = [&](short h, short v) {
            RGBColor c;
            GetCPixel(h, v, &c);
            return c.red == 0;
        };
        EXPECT_TRUE(black(16 + 3, 3)) << int(scanlines);
        EXPECT_FALSE(black(16 + 8, 8)) << "the hole stays clear " << int(scanlines);
        EXPECT_FALSE(black(3, 3)) << "moved by dh " << int(scanlines);
        EXPECT_FALSE(black(16 + 14, 14)) << int(scanlines);
        // The old port comes back before the world is disposed, so the current port is not a world
        // that no longer exists.
        SetGWorld(port, device);
        DisposeGWorld(world);
    }
    // Two points paint nothing and succeed.
    EXPECT_TRUE(PaintOutlinePoints(gOutlinePointList, 0, 1, 0, 0, 0, true));
}

// ---- Object cache ---------------------------------------------------------------------------

struct SizeCase {
    // The outline's size, followed by the plane size expected from it.
    SInt16 width, height;
    SInt16 worldWidth, worldHeight;
};

// Heights round up to a multiple of 4. Widths round up to a multiple of 16 and grow by another 16
// while they are a power of two: 64 becomes 80, and 1 becomes 16, then 32, then 48. The rule on
// powers of two holds for widths alone, as heights of 4 and 8 are accepted.
TEST_F(OutlineListTest, WorldSizesAreAlignedAndNeverAPowerOfTwo)
{
    static const SizeCase cases[] = {
        { 64, 10, 80, 12 }, { 16, 4, 48, 4 }, { 100, 12, 112, 12 }, { 1, 1, 48, 4 }, { 130, 7, 144, 8 },
    };
    for (const SizeCase& c : cases) {
        CObjectCache cache;
        cache.Init(nullptr);
        EXPECT_EQ(cache.cacheTag, kObjectCacheTag);
        ResetCurrentOutline();
        add_polygon({ { 0, 0 }, { double(c.width), 0 }, { double(c.width), double(c.height) }, { 0, double(c.height) } });
        FinishCurrentOutline();
        cache.outlineList = gOutlinePointList;
        gOutlinePointList = nullptr;
        cache.ComputeWorldRects(false, false, 0, 0, 0, 0, false);
        EXPECT_EQ(cache.PlaneWidth(), c.worldWidth) << c.width;
        EXPECT_EQ(cache.PlaneHeight(), c.worldHeight) << c.height;
        // The global is null after the handover, so a new list is made here for the next size or
        // for the teardown.
        ResetCurrentOutline();
    }
}

TEST_F(OutlineListTest, WorldsAreMadeOnceKeptByGroupAndLockedWhenWanted)
{
    CObjectCache cache;
    cache.Init(nullptr);
    // Without an outline there is nothing to size the worlds from, and the call reports that as
    // memFullErr.
    EXPECT_EQ(cache.AllocateWorlds(false, false, 0, 0, false, 0, true, true, true, false), memFullErr)
        << "no outline list";
    add_polygon({ { 0, 0 }, { 40, 0 }, { 40, 30 }, { 0, 30 } });
    FinishCurrentOutline();
    cache.outlineList = gOutlinePointList;
    gOutlinePointList = nullptr;
    cache.worldMargin = 4;
    // Wanting a slot makes no world yet; AllocateWorlds does that, and slot 2, which is not
    // wanted, stays empty.
    for (int slot : { 1, 7, 10, 0, 16 })
        cache.SetSlotWanted(slot, true);
    ASSERT_EQ(cache.AllocateWorlds(false, false, 0, 0, false, 0, true, true, true, false), noErr);
    GWorldPtr first = cache.worldSlot[10];
    ASSERT_TRUE(first);
    EXPECT_FALSE(cache.worldSlot[2]);
    ASSERT_EQ(cache.AllocateWorlds(false, false, 0, 0, false, 0, true, true, true, false), noErr);
    EXPECT_EQ(cache.worldSlot[10], first) << "a wanted, present world is reused";

    // Both slots lose their wanted flag, but the next call requests the group of slot 16 and not
    // that of slot 1.
    cache.SetSlotWanted(16, false);
    cache.SetSlotWanted(1, false);
    ASSERT_EQ(cache.AllocateWorlds(false, false, 0, 0, true, 0, false, false, true, false), noErr);
    EXPECT_FALSE(cache.worldSlot[16]) << "unwanted in a requested group: disposed";
    EXPECT_TRUE(cache.worldSlot[1]) << "its group was not requested: kept";

    cache.SetSlotInUse(10, true);
    EXPECT_TRUE(cache.LockWorlds(true));
    EXPECT_TRUE(cache.SlotBase(10));
    EXPECT_EQ(cache.rowBytes8, cache.SlotRowBytes(0));
    // The slot is emptied while still wanted. Locking passes over it until it is marked in use,
    // and from then on the missing world makes LockWorlds fail.
    DisposeGWorld(cache.worldSlot[7]);
    cache.worldSlot[7] = nullptr;
    EXPECT_TRUE(cache.LockWorlds(true)) << "a wanted world not in use is skipped";
    cache.SetSlotInUse(7, true);
    EXPECT_FALSE(cache.LockWorlds(true));
    cache.UnlockWorlds();

    UInt32 estimate = cache.EstimateMemory();
    UInt32 area = UInt32(cache.PlaneWidth() * cache.PlaneHeight());
    // Four bytes for each plane pixel, a fixed amount for drawing and the size of the outline
    // list.
    EXPECT_EQ(estimate, area * 4 + kDrawObjectMemorySize + OutlineListSize(cache.outlineList));
}

TEST_F(OutlineListTest, PiecesCoverTheWorldInBands)
{
    CObjectCache cache;
    cache.Init(nullptr);
    add_polygon({ { 0, 0 }, { 40, 0 }, { 40, 250 }, { 0, 250 } });
    FinishCurrentOutline();
    cache.outlineList = gOutlinePointList;
    gOutlinePointList = nullptr;
    cache.worldMargin = 0;
    cache.pieceHeight = 100;
    // Pieces count from 0, so index 2 starts at row 2 * 100 = 200. The 250 rows of the outline
    // align to 252, which takes three pieces, the last one 52 rows high.
    cache.pieceIndex = 2;
    cache.ComputeWorldRects(false, false, 0, 0, 0, 0, true);
    EXPECT_EQ(cache.pieceCount, 3);
    EXPECT_EQ(cache.worldRect.top, 200);
    EXPECT_EQ(cache.worldRect.bottom, 252) << "the world height is aligned to 4 first";
}

} // namespace
