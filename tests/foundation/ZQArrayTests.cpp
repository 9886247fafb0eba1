/*
 * Exercises a growable array of fixed-size items numbered from 1: reading, inserting, sorting,
 * locking, growth, and cursors that keep their place while the array changes. The helpers
 * append_all and contents move SInt32 values in and out, so that a whole array can be compared
 * with a vector. A refused call answers 0 or false, or changes nothing, while an allocation that
 * fails for good throws. An array made without arguments holds 4-byte items.
 */
#include "foundation/ZQArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<SInt32> contents(ZQArray& a)
{
    std::vector<SInt32> v;
    for (long i = 1; i <= a.CountItems(); ++i) {
        SInt32 x = 0;
        a.ReadItem(i, &x);
        v.push_back(x);
    }
    return v;
}

void append_all(ZQArray& a, std::initializer_list<SInt32> values)
{
    // A size of 0 stands for the array's own item size, here 4 bytes.
    for (SInt32 v : values)
        a.AppendItem(&v, 0);
}

TEST(ZQArray, ReadingByIndex)
{
    ZQArray a;
    append_all(a, { 10, 20, 30 });
    SInt32 x = -1;
    EXPECT_TRUE(a.ReadItem(kArrayLastIndex, &x));
    EXPECT_EQ(x, 30);
    x = -1;
    EXPECT_FALSE(a.ReadItem(0, &x));
    EXPECT_FALSE(a.ReadItem(4, &x));
    EXPECT_EQ(x, -1) << "a failed read leaves the buffer untouched";
    SInt16 half = 0;
    // The size goes in as the room in the buffer: two bytes of the 4-byte item are copied, so half
    // is not overrun.
    SInt32 size = 2;
    EXPECT_TRUE(a.ReadItemSized(1, &half, &size));
    EXPECT_EQ(size, 2);
}

TEST(ZQArray, KeepSortedInsertsInOrder)
{
    ZQArray a(4, nullptr, true);
    // An empty array answers 0 for a value that is not found, while the place to insert a value is
    // 1.
    EXPECT_EQ(a.FindItem("\0\0\0\0", 4), 0);
    SInt32 probe = 9;
    EXPECT_EQ(a.InsertionIndex(&probe, 4), 1);
    std::vector<long> indices;
    // Each index is the place at the time of the insert: 5 goes to 1, then 1 goes in front of it,
    // then 3 goes between them at 2. Later inserts can move an item, so a returned index does not
    // stay valid.
    for (SInt32 v : { 5, 1, 3 })
        indices.push_back(a.AppendItem(&v, 0));
    EXPECT_EQ(indices, (std::vector<long> { 1, 1, 2 }));
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1, 3, 5 }));
    SInt32 three = 3;
    EXPECT_EQ(a.FindItem(&three, 0), 2);
    a.ExchangeItems(1, 3);
    a.RelocateItem(1, 3);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1, 3, 5 })) << "a keep-sorted array refuses reordering";
}

TEST(ZQArray, InsertionIndexNormalisation)
{
    ZQArray a;
    append_all(a, { 1, 2 });
    SInt32 v = 7;
    // Index 0 inserts in front, while a negative index appends: 7, 1, 2 and then 8 at position 4.
    EXPECT_EQ(a.InsertItems(1, 0, &v, 0), 1);
    v = 8;
    EXPECT_EQ(a.InsertItems(1, -5, &v, 0), 4);
    v = 9;
    // The count repeats the one value at v, so both new items are 9. The result is the index of
    // the first of them.
    EXPECT_EQ(a.InsertItems(2, kArrayLastIndex, &v, 0), 5);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 7, 1, 2, 8, 9, 9 }));
}

TEST(ZQArray, DeleteClampsTheRange)
{
    ZQArray a;
    append_all(a, { 1, 2, 3, 4 });
    // The count comes first: ten items from index 2 is cut to the three that exist. A start past
    // the end deletes nothing.
    a.DeleteItems(10, 2);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1 }));
    a.DeleteItems(1, 5);
    EXPECT_EQ(a.CountItems(), 1);
}

TEST(ZQArray, LockRefusesChanges)
{
    ZQArray a;
    append_all(a, { 1, 2 });
    // Locks are counted, so two calls need two unlocks before the array can change again.
    a.LockItems();
    a.LockItems();
    SInt32 v = 3;
    // Callers have to check for 0, since a refused append gives no other sign.
    EXPECT_EQ(a.AppendItem(&v, 0), 0);
    a.DeleteItems(1, 1);
    EXPECT_EQ(a.CountItems(), 2);
    a.UnlockItems();
    EXPECT_EQ(a.AppendItem(&v, 0), 0) << "still locked once";
    a.UnlockItems();
    EXPECT_EQ(a.AppendItem(&v, 0), 3);
    a.DeleteItems(1, 1);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 2, 3 }));
}

TEST(ZQArray, LongComparatorOrdersTheWholeRange)
{
    ZQLongComparator cmp;
    SInt32 big = 0x7FFFFFFF, minusOne = -1, min = SInt32(0x80000000), zero = 0;
    // Subtracting would give the wrong sign here: 0x7FFFFFFF - (-1) does not fit in 32 bits. The
    // comparator has to order the full signed range.
    EXPECT_GT(cmp.CompareItems(&big, &minusOne, 4, 4), 0);
    EXPECT_LT(cmp.CompareItems(&min, &big, 4, 4), 0);
    EXPECT_EQ(cmp.CompareItems(&zero, &zero, 4, 4), 0);
    // No comparator is given, yet negative values come first, so 4-byte items are ordered as
    // signed numbers by default.
    ZQArray a(4, nullptr, true);
    append_all(a, { 0x7FFFFFFF, -1, SInt32(0x80000000), 0 });
    EXPECT_EQ(contents(a), (std::vector<SInt32> { SInt32(0x80000000), -1, 0, 0x7FFFFFFF }));

    ZQComparator bytes;
    // The plain comparator goes byte by byte, so "ab" is below "b" despite being longer. When the
    // shorter one runs out, the longer one is greater.
    EXPECT_LT(bytes.CompareItems("ab", "b", 2, 1), 0);
    EXPECT_GT(bytes.CompareItems("ab", "a", 2, 1), 0);
    EXPECT_FALSE(bytes.EqualsKey("a", 1, "a"));
}

TEST(ZQArray, SortMatchesTheStandardSortOnRandomData)
{
    // The fixed seed makes each run use the same data, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int n : { 0, 1, 2, 9, 10, 50, 500 }) {
        ZQArray a;
        std::vector<SInt32> expected;
        for (int i = 0; i < n; ++i) {
            SInt32 v = SInt32(rng());
            expected.push_back(v);
            a.AppendItem(&v, 0);
        }
        // Appending drops the sorted state even for a single item; only the array that was never
        // appended to counts as sorted before SortItems.
        EXPECT_EQ(a.IsSorted(), n == 0);
        a.SortItems();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents(a), expected) << n;
        EXPECT_TRUE(a.IsSorted());
        if (n) {
            // Random data may hold duplicates, so only a hit is required and not a certain index.
            // The lock count after it shows that sorting and searching leave no lock behind.
            EXPECT_EQ(a.FindItem(&expected[std::size_t(n / 2)], 0) > 0, true);
            EXPECT_EQ(a.LockCount(), 0);
        }
    }
}

TEST(ZQArray, ComparatorReplacementAndReordering)
{
    ZQArray one;
    append_all(one, { 1 });
    one.SortItems();
    // A new comparator can make the order wrong, so the sorted state is lost. With a single item
    // no order can be wrong, and the state is kept.
    one.ReplaceComparator(new ZQLongComparator, true);
    EXPECT_TRUE(one.IsSorted());
    ZQArray two;
    append_all(two, { 1, 2 });
    two.SortItems();
    two.ReplaceComparator(new ZQLongComparator, true);
    EXPECT_FALSE(two.IsSorted());

    ZQArray a;
    append_all(a, { 1, 2, 3, 4 });
    a.ExchangeItems(1, 4);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 4, 2, 3, 1 }));
    // The second index is where the item ends up: 4 leaves the front, the others close up, and it
    // becomes the third item.
    a.RelocateItem(1, 3);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 2, 3, 4, 1 }));
    a.RelocateItem(4, 1);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1, 2, 3, 4 }));
    SInt32 nine = 9;
    EXPECT_EQ(a.ReplaceItems(2, 3, &nine, 0), 3);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1, 2, 9, 9 }));
    // Deletes by value and removes one match only, so one of the two nines stays.
    a.DeleteItem(&nine, 0);
    EXPECT_EQ(contents(a), (std::vector<SInt32> { 1, 2, 9 }));
}

TEST(ZQArray, GrowthDoublesAndCopiesAreDeep)
{
    ZQArray a;
    std::vector<UInt32> sizes;
    for (SInt32 i = 0; i < 5; ++i) {
        a.AppendItem(&i, 0);
        sizes.push_back(a.AllocatedBytes());
    }
    // The space doubles when it is full: the third item takes it from 8 to 16, the fourth still
    // fits, and the fifth takes it to 32.
    EXPECT_EQ(sizes, (std::vector<UInt32> { 4, 8, 16, 16, 32 }));
    ZQArray b(a);
    SInt32 v = 99;
    b.ReplaceItems(1, 1, &v, 0);
    EXPECT_EQ(contents(a)[0], 0);
    EXPECT_EQ(contents(b)[0], 99);
    a = b;
    EXPECT_EQ(contents(a)[0], 99);
    Handle h = a.CompactedHandle();
    // Five items of 4 bytes: the unused part of the 32 bytes is given up.
    EXPECT_EQ(GetHandleSize(h), 20);

    Handle block = NewHandle(12);
    ZQArray adopted(4, block, nullptr, false, false);
    // The item count comes from the size of the block, 12 / 4 = 3. Its contents were never set, so
    // only the count is checked.
    EXPECT_EQ(adopted.CountItems(), 3);
}

TEST(ZQArray, AllocationFailureLeavesSizesAlone)
{
    ZQArray a;
    append_all(a, { 1, 2, 3, 4 });
    UInt32 before = a.AllocatedBytes();
    {
        lv::FailAllocationsScope failAll;
        SInt32 v = 5;
        EXPECT_THROW(a.AppendItem(&v, 0), ZQArrayAllocationError);
    }
    EXPECT_EQ(a.AllocatedBytes(), before);
    EXPECT_EQ(a.CountItems(), 4);
    {
        // The doubling request fails, the exact-size retry succeeds.
        lv::FailAllocationsScope failFirst(0);
        // The array is full at 16 bytes. Doubling asks for 32, which the hook refuses, but the 20
        // bytes that five items need get through.
        lv::set_allocation_failure_hook(
            [](std::size_t bytes, void*) { return bytes > 20; }, nullptr);
        SInt32 v = 5;
        EXPECT_EQ(a.AppendItem(&v, 0), 5);
        EXPECT_EQ(a.AllocatedBytes(), 20u);
    }
}

TEST(ZQArray, CursorsFollowDeletionsAndInsertions)
{
    ZQArray a;
    append_all(a, { 10, 20, 30 });
    ArrayCursor c(a, 0);
    SInt32 x = 0;
    EXPECT_TRUE(c.ReadNext(&x));
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(c.ReadNext(&x));
    EXPECT_EQ(x, 20);
    // Removes 20, the item under c. The cursor then stands in the gap between 10 and 30, so the
    // next read below gives 30 and skips nothing.
    a.DeleteItems(1, 2);
    EXPECT_EQ(c.CurrentIndex(), ArrayCursor::kDeleted);
    {
        // A cursor that comes and goes while c is in use must not disturb it.
        ArrayCursor probe(a, 0);
        (void)probe;
    }
    ArrayCursor back(a, 0);
    back.ReadNext(&x);
    back.ReadNext(&x);
    EXPECT_EQ(x, 30);
    EXPECT_TRUE(c.ReadNext(&x));
    EXPECT_EQ(x, 30);
    EXPECT_FALSE(c.ReadNext(&x));

    ZQArray b;
    append_all(b, { 10, 20, 30 });
    ArrayCursor d(b, 2);
    b.DeleteItems(1, 2);
    EXPECT_TRUE(d.ReadPrevious(&x));
    EXPECT_EQ(x, 10);
    SInt32 five = 5;
    // The new item moves 10 from index 1 to 2, and d has to move along with it.
    b.InsertItems(1, 1, &five, 0);
    EXPECT_TRUE(d.ReadCurrent(&x));
    EXPECT_EQ(x, 10) << "the cursor moved with its item";

    // A start past the end is taken as the place after the last item, so reading backwards gives
    // 30.
    ArrayCursor beyond(b, 99);
    EXPECT_TRUE(beyond.ReadPrevious(&x));
    EXPECT_EQ(x, 30);
}

TEST(ZQArray, DestroyedArrayDetachesCursors)
{
    auto* a = new ZQArray;
    append_all(*a, { 1 });
    ArrayCursor c(*a, 0);
    delete a;
    SInt32 x;
    // The array tells its cursors when it goes away, so one that outlives it answers false and
    // does not read freed memory.
    EXPECT_FALSE(c.ReadNext(&x));
    EXPECT_EQ(c.CurrentIndex(), ArrayCursor::kDetached);
}

}
