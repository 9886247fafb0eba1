// Packed outlines with a component library.
#include "paths/PackedOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathEngineState.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Appends the low 16 bits, high byte first; -1 becomes FF FF.
void be16(std::vector<UInt8>& b, int v)
{
    b.push_back(UInt8(UInt16(v) >> 8));
    b.push_back(UInt8(v));
}

// Overwrites four bytes in place without a bounds check, so the vector must already reach at + 4.
void be32_at(std::vector<UInt8>& b, std::size_t at, SInt32 v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = UInt8(UInt32(v) >> (24 - 8 * k));
}

// Builds a six-byte header, the two reference words and the entry count, then six bytes per entry;
// four entries make 30 bytes.
std::vector<UInt8> packed_outline(const std::vector<std::array<int, 3>>& entries)
{
    std::vector<UInt8> b;
    be16(b, 5);
    be16(b, 7);
    be16(b, int(entries.size()));
    for (auto& e : entries) {
        be16(b, e[0]);
        be16(b, e[1]);
        be16(b, e[2]);
    }
    return b;
}

// Component 0: a triangle; component 1: empty (offsets 6 apart).
std::vector<UInt8> library()
{
    // Component data begins right after these 2154 bytes, and the offsets written from byte 90
    // count from there: 0, 30 and 36.
    std::vector<UInt8> lib(2154, 0);
    std::vector<UInt8> tri = packed_outline({ { 0, 0, 1 }, { 0, 10, 2 }, { 10, 0, 2 }, { 0, 0, 6 } });
    be32_at(lib, 90, 0);
    be32_at(lib, 94, SInt32(tri.size()));
    be32_at(lib, 98, SInt32(tri.size()) + 6);
    lib.insert(lib.end(), tri.begin(), tri.end());
    return lib;
}

}

TEST(PackedOutlines, TransformTurnsOffAfterEachComponentAndEmptyComponentsAddNothing)
{
    lv::reset_path_engine_globals();
    AllocatePathNodeArrays();
    std::vector<UInt8> lib = library();
    // Matrix: scale by 2 (M1 = M4 = 2.0), then component 0 twice, then the empty one.
    std::vector<UInt8> o = packed_outline({ { 2, 0, 11 }, { 0, 0, 12 }, { 0, 0, 13 }, { 2, 0, 14 }, { 0, 0, 15 }, { 0, 0, 16 },
        { 0, 0, 17 }, { 0, 0, 17 }, { 1, 0, 17 }, { 1, 0, 18 } });
    ASSERT_EQ(LoadPackedOutline(o, lib), noErr);
    // Two triangles of four nodes each; the empty component adds none.
    EXPECT_EQ(CountPathNodes(), 8);
    EXPECT_EQ(GetPathNode(1)->h, Long2Fix(20)); // transformed
    EXPECT_EQ(GetPathNode(5)->h, Long2Fix(10)); // not transformed
    EXPECT_EQ(gPathFillRule, 1);
    EXPECT_EQ(gPathNodeList.referencePoint.v, Long2Fix(5));
}

TEST(PackedOutlines, DamagedBlocksEndTheLoadWithoutReadingPastThem)
{
    lv::reset_path_engine_globals();
    AllocatePathNodeArrays();
    std::vector<UInt8> lib = library();
    std::vector<UInt8> good = packed_outline({ { 0, 0, 1 }, { 0, 0, 17 }, { 3, 0, 17 }, { -1, 0, 17 } });
    // The fixed seed makes all 2000 rounds repeat exactly.
    std::mt19937 rng(1170);
    for (int round = 0; round < 2000; ++round) {
        std::vector<UInt8> o = good, l = lib;
        // Cuts the outline to anything from zero bytes to its full length, then may spoil one byte
        // of what remains.
        o.resize(rng() % (o.size() + 1));
        if (!o.empty())
            o[rng() % o.size()] = UInt8(rng());
        // The offset is damaged before the library is shortened, because be32_at needs those bytes
        // to exist.
        if (rng() % 2)
            be32_at(l, 90 + 4 * (rng() % 3), SInt32(rng()));
        l.resize(rng() % (l.size() + 1));
        // The results are ignored: damaged input may load or fail, as long as both loaders return.
        LoadPackedOutline(o, l);
        LoadPackedFixedOutline(o, l);
    }
    // The header promises nine entries but none follow.
    EXPECT_EQ(LoadPackedOutline(std::vector<UInt8> { 0, 0, 0, 0, 0, 9 }, lib), paramErr);
}
