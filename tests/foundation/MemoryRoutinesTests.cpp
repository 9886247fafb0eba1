/*
 * Exercises the fill, search, distribution, sort and scratch-stack routines through small
 * hand-worked cases. The search is also compared with a plain memcmp scan on random data, so a
 * mismatch there points at the routine's bounds or its skipping. The scratch stacks are state
 * shared between calls, so their test creates them first, works on one after the other and
 * disposes of them last.
 */
#include "foundation/MemoryRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(MemoryRoutines, FillsRespectCounts)
{
    UInt32 words[4] = { 1, 2, 3, 4 };
    // A count of 0 writes nothing. Counts are in 32-bit words, so the later count of 2 stops
    // before words[2].
    FillLongs(0xAAAAAAAA, words, 0);
    EXPECT_EQ(words[0], 1u);
    FillLongs(0xAAAAAAAA, words, 2);
    EXPECT_EQ(words[1], 0xAAAAAAAAu);
    EXPECT_EQ(words[2], 3u);
    // Bit 0 is already set in 3, which stays 3, while 4 becomes 5.
    OrLongs(0x1, words + 2, 2);
    EXPECT_EQ(words[2], 3u);
    EXPECT_EQ(words[3], 5u);
    char bytes[5] = "abcd";
    // A negative count must write nothing rather than wrap to a huge size.
    FillBytes('z', bytes, -3);
    ZeroBytes(bytes + 1, 2);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[3], 'd');
}

TEST(MemoryRoutines, SearchStaysInsideItsRegion)
{
    const std::string hay = "xxabcabcdyy";
    auto search = [&](SInt32 length, SInt32 start, const std::string& pat) {
        return SearchBytes(hay.data(), length, start, pat.data(), SInt32(pat.size()));
    };
    EXPECT_EQ(search(SInt32(hay.size()), 0, "abcd"), 5);
    EXPECT_EQ(search(9, 0, "abcd"), 5);  // ends exactly at the region's end
    EXPECT_EQ(search(8, 0, "abcd"), -1); // would extend one byte past it
    // The "abc" at offset 2 lies before the start and is passed over.
    EXPECT_EQ(search(9, 3, "abc"), 5);   // offsets count from the buffer's start
    EXPECT_EQ(search(3, 0, "abcd"), -1); // longer than the region
    EXPECT_EQ(search(SInt32(hay.size()), 0, "y"), 9);
    EXPECT_EQ(search(SInt32(hay.size()), 0, "q"), -1);

    // Against a naive search on seeded random data, with a guard byte after the region.
    std::srand(7);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<UInt8> buf(std::size_t(1 + std::rand() % 64));
        for (auto& b : buf)
            b = UInt8('a' + std::rand() % 3);
        std::vector<UInt8> pat(std::size_t(1 + std::rand() % 4));
        for (auto& b : pat)
            b = UInt8('a' + std::rand() % 3);
        SInt32 start = std::rand() % SInt32(buf.size());
        // Half the time the region ends one byte short of the buffer, so a match that uses the
        // last byte must be rejected. The length can be 0, which expects -1.
        SInt32 length = SInt32(buf.size()) - start - (std::rand() % 2);
        SInt32 expected = -1;
        for (SInt32 p = start; p + SInt32(pat.size()) <= start + length; ++p) {
            if (std::memcmp(&buf[std::size_t(p)], pat.data(), pat.size()) == 0) {
                expected = p;
                break;
            }
        }
        EXPECT_EQ(SearchBytes(buf.data(), length, start, pat.data(), SInt32(pat.size())), expected);
    }
}

TEST(MemoryRoutines, DistributeEvenlySpreadsTheRemainder)
{
    struct Case {
        SInt32 total, count;
        std::vector<SInt16> slots;
    };
    // 10 over 4 leaves a remainder of 2, spread over slots 0 and 2 instead of bunched at the
    // front. A count of 0 puts the whole total in the first slot.
    const Case cases[] = {
        { 10, 4, { 3, 2, 3, 2 } },
        { 10, 3, { 4, 3, 3 } },
        { 0, 5, { 0, 0, 0, 0, 0 } },
        { 7, 7, { 1, 1, 1, 1, 1, 1, 1 } },
        { 5, 0, { 5 } },
    };
    for (const Case& c : cases) {
        // The slots start at -9 so that one left unwritten shows up.
        std::vector<SInt16> slots(c.slots.size(), -9);
        DistributeEvenly(slots.data(), c.total, c.count);
        EXPECT_EQ(slots, c.slots) << c.total << " over " << c.count;
    }
}

TEST(MemoryRoutines, SortCarriesCompanions)
{
    SInt32 keys[] = { 5, -1, 3, 3 };
    SInt16 comp[] = { 50, -10, 30, 31 };
    // The two equal keys carry 30 and 31; their order is left unchecked, so no stability is
    // promised.
    SortLongsWithShorts(keys, comp, 4);
    EXPECT_EQ(keys[0], -1);
    EXPECT_EQ(comp[0], -10);
    EXPECT_EQ(keys[3], 5);
    EXPECT_EQ(comp[3], 50);
    SortLongsWithShorts(keys, comp, 1);
    SortLongsWithShorts(keys, comp, 0);
    EXPECT_EQ(keys[0], -1);
}

TEST(MemoryRoutines, ScratchStacksHoldTheirCapacity)
{
    NewScratchStacks();
    EXPECT_EQ(PopScratchShort(), -1);
    EXPECT_EQ(PopScratchDouble(), -1.0);
    int pushed = 0;
    // A push returns 0 on success. The refused push leaves the stack intact, so after the values 0
    // to 38 the next pop gives 38.
    while (PushScratchShort(SInt16(pushed)) == 0)
        ++pushed;
    EXPECT_EQ(pushed, 39);
    pushed = 0;
    while (PushScratchDouble(pushed) == 0)
        ++pushed;
    EXPECT_EQ(pushed, 399);
    EXPECT_EQ(PopScratchShort(), 38);
    ClearScratchShorts();
    EXPECT_EQ(ScratchShortDepth(), 0);
    PushScratchShort(1);
    // The saved top serves as a mark: unwinding to it drops the 2 and 3 pushed later and keeps the
    // 1 below.
    const SInt16* saved = ScratchShortTop();
    PushScratchShort(2);
    PushScratchShort(3);
    EXPECT_EQ(ScratchShortDepthAbove(saved), 2);
    UnwindScratchShorts(saved);
    EXPECT_EQ(PopScratchShort(), 1);
    DisposeScratchStacks();
    EXPECT_EQ(PushScratchShort(1), -1);
}

}
