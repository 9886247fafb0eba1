#include "model/KernPairs.h"
#include "platform/core/FixMath.h"

#include <gtest/gtest.h>

namespace {

TEST(KernPairs, DecodesPackedWidths)
{
    struct Case {
        UInt16 packed;
        double value;
    };
    const Case cases[] = { { 0x1800, 1.5 }, { 0xF800, -0.5 }, { 0x0400, 0.25 }, { 0x0000, 0.0 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Fix2X(DecodeKernWidth(SInt16(c.packed))), c.value) << std::hex << c.packed;
    EXPECT_LT(DecodeKernWidth(SInt16(0x8000)), 0); // the complemented-fraction form is negative
}

TEST(KernPairs, InsertionOrderAndUpdates)
{
    Handle table = NewHandle(0);
    ASSERT_TRUE(SetKernPair(table, 'A', 'V', 100));
    ASSERT_TRUE(SetKernPair(table, 'A', 'T', 200));
    ASSERT_TRUE(SetKernPair(table, 'L', 'T', 300));
    ASSERT_TRUE(SetKernPair(table, 'B', 'x', 400));
    auto* t = reinterpret_cast<KernPairTable*>(*table);
    ASSERT_EQ(t->count, 4);
    EXPECT_EQ(GetHandleSize(table), 4 + 4 * 4);
    EXPECT_EQ(t->pairs[0].second, 'T'); // most recent of the 'A' group first
    EXPECT_EQ(t->pairs[1].second, 'V');
    EXPECT_EQ(t->pairs[2].first, 'B');
    EXPECT_EQ(t->pairs[3].first, 'L');

    ASSERT_TRUE(SetKernPair(table, 'A', 'V', -5));
    t = reinterpret_cast<KernPairTable*>(*table);
    EXPECT_EQ(t->count, 4);
    SInt16 w = 0;
    EXPECT_TRUE(GetKernPairWidth(table, 'A', 'V', &w));
    EXPECT_EQ(w, -5);
    EXPECT_FALSE(GetKernPairWidth(table, 'V', 'A', &w));
    EXPECT_EQ(w, 0);

    Fixed value = 0;
    EXPECT_TRUE(FindKernPairValue(t->pairs, t->count, 'L', 'T', &value));
    EXPECT_FALSE(FindKernPairValue(t->pairs, 0, 'L', 'T', &value));

    EXPECT_EQ(RemoveKernPair(table, 'A', 'T'), 1);
    t = reinterpret_cast<KernPairTable*>(*table);
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(GetHandleSize(table), 4 + 4 * 3);
    EXPECT_EQ(t->pairs[0].second, 'V');
    SInt32 index = -1;
    EXPECT_TRUE(FindKernPairIndex(table, 'L', 'T', &index));
    EXPECT_EQ(index, 2);
    DisposeHandle(table);

    Handle empty = NewHandle(0);
    EXPECT_EQ(RemoveKernPair(empty, 'A', 'V'), 0);
    DisposeHandle(empty);
}

TEST(KernPairs, FailedGrowthLeavesTableUnchanged)
{
    Handle table = NewHandle(0);
    ASSERT_TRUE(SetKernPair(table, 'A', 'V', 1));
    {
        lv::FailAllocationsScope fail;
        EXPECT_FALSE(SetKernPair(table, 'A', 'W', 2));
    }
    EXPECT_EQ(reinterpret_cast<KernPairTable*>(*table)->count, 1);
    DisposeHandle(table);
}

TEST(KernPairs, PercentConversions)
{
    SInt16 percent = 0, width = 0;
    KernWidthToPercent(0x1800, &percent);
    EXPECT_EQ(percent, 150);
    PercentToKernWidth(&width, 150);
    EXPECT_EQ(UInt16(width), 0x1800);
    PercentToKernWidth(&width, 25);
    EXPECT_EQ(UInt16(width), 0x0400);
    // 200 % and more cannot be encoded; it must not decode as a negative width.
    PercentToKernWidth(&width, 250);
    KernWidthToPercent(width, &percent);
    EXPECT_GT(percent, 190);
}

}
