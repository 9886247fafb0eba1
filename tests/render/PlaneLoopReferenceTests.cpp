// The plane and pixel loops of compositing, sample for sample, against the per-pixel
// formulas written out here. The loops run as vector code and pass over stretches of a
// mask that are wholly clear or wholly full; the planes below mix such stretches (of every
// length and alignment) with random levels, over odd widths, so that a skipped stretch, a
// vector tail or an edge case of the arithmetic that comes out different shows.
#include "render/composite/MaskOperations.h"
#include "render/cache/ObjectCache.h"
#include "render/composite/PixelCompositing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The width of 77 is odd and no multiple of 8 or 16, so a row ends in a partial vector and in a
// half-used byte of the 4-bit plane. With 9 rows, a margin of 4 still leaves one row.
constexpr SInt16 kWidth = 77, kHeight = 9;

// A cache with plane geometry only; the 16-bit plane's rows are twice the 8-bit ones.
struct GeometryCache : CObjectCache {
    void set_slot_row_bytes(int slot, SInt32 rowBytes) { slotRowBytes[size_t(slot)] = rowBytes; }
};

struct Planes {
    Planes()
    {
        cache.worldBounds = { 0, 0, kHeight, kWidth };
        // Rounds the width up to a multiple of 16: (77 + 15) / 16 * 16 = 80, which leaves three
        // padding bytes at the end of a row.
        cache.rowBytes8 = (kWidth + 15) / 16 * 16;
        // Two samples share a byte, so 80 becomes 40 bytes, enough for the 39 that 77 samples
        // need.
        cache.rowBytes4 = cache.rowBytes8 / 2;
        // Counted in bytes, 160 here. The tests index their UInt16 vectors with rowBytes8, 80
        // elements to a row, which is the same distance.
        cache.set_slot_row_bytes(25, 2 * cache.rowBytes8);
    }
    // 720 bytes. The 4-bit plane uses only the first 360 of them, and the 16-bit planes take the
    // number as a count of elements.
    size_t size() const { return size_t(cache.rowBytes8) * kHeight; }
    GeometryCache cache;
};

// Runs of 0, of 255 and of random levels, each 1 to 40 samples long.
std::vector<UInt8> runs(size_t n, unsigned seed)
{
    // The standard prescribes this generator's sequence, so a given seed builds the same plane on
    // every platform and a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<UInt8> v(n);
    // The inner loop advances i and also stops at n, so the last run is cut short. Runs take no
    // notice of row ends and may carry on through the padding into the next row.
    for (size_t i = 0; i < n;) {
        const size_t len = 1 + rng() % 40;
        const int kind = int(rng() % 3);
        for (size_t k = 0; k < len && i < n; ++k, ++i)
            v[i] = kind == 0 ? 0 : kind == 1 ? 255 : UInt8(rng());
    }
    return v;
}

// Differences inside the plane's width (row padding is not looked at).
int differences(const std::vector<UInt8>& a, const std::vector<UInt8>& b, SInt32 rowBytes)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += a[size_t(y * rowBytes + x)] != b[size_t(y * rowBytes + x)];
    return n;
}

// Blends dv with weight m and s with weight 255 - m. The weights add up to 255 but the shift
// divides by 256, so a blend loses a little: dv = s = 200 with m = 128 gives 51000 >> 8 = 199. The
// two ends therefore need their own cases, or a full mask would darken dv.
UInt8 one_mask(UInt8 dv, UInt8 s, UInt8 m)
{
    if (m == 0)
        return s;
    if (m == 255)
        return dv;
    return UInt8((dv * m + s * (255 - m)) >> 8);
}

// The sample serves as both the value and its own mask. With s = 77, a sample of 128 gives (128 *
// 255 + 77 * 127) >> 8 = 165, while 0 becomes 77 and 255 stays.
UInt8 own_mask(UInt8 v, UInt8 s)
{
    if (v == 0)
        return s;
    if (v == 255)
        return v;
    return UInt8((v * 255 + s * (255 - v)) >> 8);
}

} // namespace

TEST(PlaneLoopReference, EightBitPlaneOperations)
{
    struct Op {
        std::string name;
        std::function<void(const CObjectCache*, const UInt8* s, UInt8* d)> run;
        // Receives the destination sample as it was before the loop ran; formulas that do not
        // depend on it leave the parameter unnamed.
        std::function<UInt8(UInt8 s, UInt8 d)> expected;
    };
    std::vector<Op> ops;
    for (const UInt8 level : { UInt8(0), UInt8(90), UInt8(255) })
        for (const bool invert : { false, true })
            ops.push_back({ "level " + std::to_string(level) + " through mask" + (invert ? ", inverted" : ""),
                [=](const CObjectCache* c, const UInt8* s, UInt8* d) {
                    // The source plane acts as the mask here: the level replaces the destination
                    // where the mask is 0, and the destination stays where it is 255. Inverting
                    // swaps the two ends.
                    FillLevelThroughMask(c, level, s, d, invert);
                },
                [=](UInt8 s, UInt8 d) { return one_mask(d, level, invert ? UInt8(255 - s) : s); } });
    ops.push_back({ "level through own mask", [](const CObjectCache* c, const UInt8*, UInt8* d) { FillLevelThroughOwnMask(c, 77, d); },
        [](UInt8, UInt8 d) { return own_mask(d, 77); } });
    // Twelve cases. The formula uses the offset only in the offset form, so without that form the
    // three offsets have to give identical planes.
    for (const bool offsetForm : { false, true })
        for (const bool plain : { false, true })
            for (const SInt32 offset : { 0, 60, -300 })
                ops.push_back({ std::string("contrast ") + (offsetForm ? "offset " : "") + (plain ? "plain " : "")
                        + std::to_string(offset),
                    [=](const CObjectCache* c, const UInt8* s, UInt8* d) {
                        StretchPlaneContrast(c, s, d, offsetForm, plain, offset);
                    },
                    [=](UInt8 s, UInt8) {
                        // The bit mask keeps the low 17 bits, so a negative difference wraps to a
                        // large number and ends at the limit below. With offset 0, s = 100 gives
                        // 57, but s = 200 gives -144, which wraps to 130928 and is limited to 255.
                        // An offset of -300 makes the difference negative for every sample.
                        SInt32 t = offsetForm ? ((2 * (offset + 128 - s)) & 131070) + 1 : 2 * s + 1;
                        // Without the offset form the limit is reached early: s = 127 gives
                        // exactly 255 and s = 128 would give 257.
                        if (t > 255)
                            t = 255;
                        return plain ? UInt8(t) : UInt8(255 - t);
                    } });
    ops.push_back({ "invert", [](const CObjectCache* c, const UInt8*, UInt8* d) { InvertPlane(c, d); },
        [](UInt8, UInt8 d) { return UInt8(255 - d); } });
    ops.push_back({ "min", [](const CObjectCache* c, const UInt8* s, UInt8* d) { MinPlanes(c, s, d); },
        [](UInt8 s, UInt8 d) { return std::min(s, d); } });
    // Static, so that the lambdas below can use it without capturing it.
    static UInt8 table[256];
    // Wraps modulo 256, for example 36 gives 255 and 37 gives 6. As 7 is odd, no two entries are
    // equal, and a lookup at a wrong index always shows.
    for (int i = 0; i < 256; ++i)
        table[i] = UInt8(i * 7 + 3);
    ops.push_back({ "table", [](const CObjectCache* c, const UInt8* s, UInt8* d) { MapPlaneThroughTable(c, s, d, table); },
        [](UInt8 s, UInt8) { return table[s]; } });

    Planes p;
    for (const Op& op : ops) {
        // The two seeds differ, so the runs of source and destination overlap at unrelated places
        // and clear, full and mixed stretches meet in many combinations.
        const std::vector<UInt8> s = runs(p.size(), 11), d0 = runs(p.size(), 23);
        std::vector<UInt8> d = d0, expected = d0;
        op.run(&p.cache, s.data(), d.data());
        // Computed from d0, because d already holds the result. The padding is filled in too, but
        // the comparison leaves it out.
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = op.expected(s[i], d0[i]);
        EXPECT_EQ(differences(d, expected, p.cache.rowBytes8), 0) << op.name;
    }
    // The destination as its own source.
    std::vector<UInt8> d = runs(p.size(), 5), expected = d;
    MinPlanes(&p.cache, d.data(), d.data());
    EXPECT_EQ(differences(d, expected, p.cache.rowBytes8), 0) << "min with itself";
}

TEST(PlaneLoopReference, FourBitExpansionsAndHistogram)
{
    Planes p;
    const std::vector<UInt8> s = runs(p.size(), 3);
    for (const bool ascending : { false, true })
        for (const bool minOnly : { false, true }) {
            const std::vector<UInt8> d0 = runs(p.size(), 9);
            std::vector<UInt8> d = d0, expected = d0;
            ExpandPlane4To8(&p.cache, s.data(), d.data(), ascending, minOnly);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const UInt8 byte = s[size_t(y * p.cache.rowBytes4 + x / 2)];
                    // The high four bits are the left sample of a pair: a byte of 0xA3 gives 10 at
                    // an even x and 3 at the odd x after it.
                    const int v = x & 1 ? byte & 15 : byte >> 4;
                    // Multiplying by 17 repeats the four bits, so 0..15 spreads over 0..255: 10
                    // becomes 170 (0xAA), or 85 when descending.
                    const UInt8 out = UInt8(ascending ? 17 * v : 255 - 17 * v);
                    UInt8& e = expected[size_t(y * p.cache.rowBytes8 + x)];
                    // With minOnly the expansion may only lower what the destination held, so its
                    // earlier contents matter.
                    e = minOnly ? std::min(e, out) : out;
                }
            EXPECT_EQ(differences(d, expected, p.cache.rowBytes8), 0) << "ascending " << ascending << ", min " << minOnly;
        }
    for (const bool ascending : { false, true }) {
        // The prefill is no multiple of 4369 and so can never be a correct result: a sample that
        // the loop misses counts as wrong.
        std::vector<UInt16> d(p.size(), 0x1234);
        ExpandPlane4To16(&p.cache, s.data(), d.data(), ascending);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const UInt8 byte = s[size_t(y * p.cache.rowBytes4 + x / 2)];
                const int v = x & 1 ? byte & 15 : byte >> 4;
                // 4369 is 0x1111, which repeats the four bits four times: 10 becomes 0xAAAA and 15
                // becomes 65535.
                wrong += d[size_t(y * p.cache.rowBytes8 + x)] != UInt16(ascending ? 4369 * v : 65535 - 4369 * v);
            }
        EXPECT_EQ(wrong, 0) << "16-bit, ascending " << ascending;
    }
    {
        std::vector<UInt16> wide(p.size());
        std::mt19937 rng(2);
        for (UInt16& v : wide)
            v = UInt16(rng());
        std::vector<UInt8> d(p.size(), 7);
        ReducePlane16To8(&p.cache, wide.data(), d.data());
        int wrong = 0;
        // The low byte is dropped without rounding, so 0x12FF has to give 0x12.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += d[size_t(y * p.cache.rowBytes8 + x)] != wide[size_t(y * p.cache.rowBytes8 + x)] >> 8;
        EXPECT_EQ(wrong, 0) << "16-bit plane to its high bytes";
    }
    for (const SInt32 margin : { 0, 4 }) {
        // Only expected starts at zero. The counts can match only if the call itself sets all 256
        // entries, including those of levels that do not occur.
        UInt32 counts[256], expected[256] = {};
        BuildPlaneHistogram(&p.cache, s.data(), counts, margin);
        // The margin is taken off all four sides. A margin of 4 leaves row 4 alone with columns 4
        // to 72, which is 69 samples.
        for (int y = margin; y < kHeight - margin; ++y)
            for (int x = margin; x < kWidth - margin; ++x)
                ++expected[s[size_t(y * p.cache.rowBytes8 + x)]];
        EXPECT_TRUE(std::equal(counts, counts + 256, expected)) << "histogram, margin " << margin;
    }
}

TEST(PlaneLoopReference, MaskContentBoundsAreTheBoxOfEveryCoveredSample)
{
    // Sparse covered samples (anything below 255) on clear planes, the margin and a
    // rectangle off the origin varied; an empty plane gives an empty box.
    std::mt19937 rng(8);
    const SInt32 rowBytes = 80;
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<UInt8> plane(size_t(rowBytes) * kHeight, 255);
        // Every eighth trial, starting with the first, has no marks and so tests the empty plane.
        const int marks = trial % 8;
        for (int k = 0; k < marks; ++k)
            plane[size_t(rng() % kHeight) * rowBytes + rng() % kWidth] = UInt8(rng() % 255);
        const SInt32 margin = trial % 3;
        // As large as the plane but with its top left at v 5, h -3, so the box found has to be
        // shifted by those amounts.
        const Rect rect { 5, -3, SInt16(5 + kHeight), SInt16(-3 + kWidth) };
        Rect found;
        FindMaskContentBounds(nullptr, plane.data(), &found, margin, rowBytes, &rect);
        // top stays negative until a covered sample is found, and left starts beyond the last
        // column so that the first hit lowers it.
        SInt32 top = -1, bottom = -1, left = kWidth, right = -1;
        for (int y = margin; y < kHeight - margin; ++y)
            for (int x = margin; x < kWidth - margin; ++x)
                if (plane[size_t(y) * rowBytes + x] != 255) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    left = std::min<SInt32>(left, x);
                    right = std::max<SInt32>(right, x);
                }
        // Bottom and right are exclusive, hence one more than the shift alone. A single mark at
        // row 2, column 10 gives top 7, left 7, bottom 8, right 8.
        const Rect expected = top < 0 ? Rect {}
                                      : Rect { SInt16(top + 5), SInt16(left - 3), SInt16(bottom + 6), SInt16(right - 2) };
        EXPECT_TRUE(found.top == expected.top && found.left == expected.left && found.bottom == expected.bottom
            && found.right == expected.right)
            << "trial " << trial << ": (" << found.top << ", " << found.left << ", " << found.bottom << ", " << found.right
            << ") for (" << expected.top << ", " << expected.left << ", " << expected.bottom << ", " << expected.right
            << ")";
    }
}

namespace {

// Owns its GWorld; the pixel map handle belongs to that world and is good only as long as this
// object lives.
struct PixWorld {
    PixWorld(SInt16 depth, Rect r)
    {
        EXPECT_EQ(NewGWorld(&world, depth, &r, nullptr, nullptr, 0), noErr);
        pm = GetGWorldPixMap(world);
    }
    ~PixWorld() { DisposeGWorld(world); }
    template<typename T>
    T& at(int v, int h)
    {
        // v and h are coordinates of the bounds, not offsets. The row step is in bytes while h
        // counts pixels, so T has to match the depth: UInt32 for 32 bits, UInt8 for 8.
        Rect b = (*pm)->bounds;
        return *reinterpret_cast<T*>(GetPixBaseAddr(pm) + (v - b.top) * GetPixRowBytes(pm) + (h - b.left) * sizeof(T));
    }
    GWorldPtr world = nullptr;
    PixMapHandle pm;
};

} // namespace

TEST(PlaneLoopReference, CompositeAndAlphaThroughMask)
{
    const Rect all { 0, 0, kHeight, kWidth };
    PixWorld src(32, all), dst(32, all), mask(8, all);
    const std::vector<UInt8> m = runs(size_t(kWidth) * kHeight, 17);
    std::mt19937 rng(4);
    std::vector<UInt32> before(size_t(kWidth) * kHeight);
    for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h < kWidth; ++h) {
            src.at<UInt32>(v, h) = UInt32(rng());
            // Kept because compositing overwrites the destination that the formula needs.
            before[size_t(v * kWidth + h)] = dst.at<UInt32>(v, h) = UInt32(rng());
            mask.at<UInt8>(v, h) = m[size_t(v * kWidth + h)];
        }
    // The source one pixel right of the destination: mask rows are read at the source's.
    const Rect sr { 0, 1, kHeight, kWidth }, dr { 0, 0, kHeight, SInt16(kWidth - 1) };
    CompositeThroughMask32(src.pm, mask.pm, dst.pm, &sr, &dr);
    int wrong = 0;
    // The destination rectangle is 76 wide, so its last column is not compared; h + 1 also stays
    // inside the source.
    for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h + 1 < kWidth; ++h) {
            const UInt32 s = src.at<UInt32>(v, h + 1), d = before[size_t(v * kWidth + h)];
            const UInt32 mv = mask.at<UInt8>(v, h + 1);
            UInt32 e = d;
            if (mv == 0) {
                e = s;
            } else if (mv != 255) {
                // These weights add up to 256, so equal colours come through unchanged. With s =
                // 0, d = 255 and mv = 128 the result is 255 * 129 >> 8 = 128.
                auto mix = [&](int sh) { return ((((s >> sh) & 255) * (255 - mv) + ((d >> sh) & 255) * (mv + 1)) >> 8) << sh; };
                // A partial mask keeps the destination's top byte, whereas a mask of 0 copies the
                // whole source pixel, top byte included.
                e = (d & 0xFF000000u) | mix(16) | mix(8) | mix(0);
            }
            wrong += dst.at<UInt32>(v, h) != e;
        }
    EXPECT_EQ(wrong, 0) << "composite through mask";

    for (const bool inverted : { false, true })
        for (const bool withMask : { true, false }) {
            PixWorld p(32, all);
            for (int v = 0; v < kHeight; ++v)
                for (int h = 0; h < kWidth; ++h)
                    p.at<UInt32>(v, h) = UInt32(v * 977 + h * 131) * 0x01010101u;
            // Inset on all four sides, so that writes outside the area are noticed.
            const Rect area { 1, 2, SInt16(kHeight - 1), SInt16(kWidth - 3) };
            MaskToAlpha32(p.pm, withMask ? mask.pm : nullptr, &area, inverted);
            int bad = 0;
            for (int v = 0; v < kHeight; ++v)
                for (int h = 0; h < kWidth; ++h) {
                    const UInt32 original = UInt32(v * 977 + h * 131) * 0x01010101u;
                    const bool inside = v >= area.top && v < area.bottom && h >= area.left && h < area.right;
                    // A missing mask counts as 0 everywhere: alpha becomes 255, or 0 when
                    // inverted.
                    const UInt32 mv = withMask ? mask.at<UInt8>(v, h) : 0;
                    const UInt32 e = inside ? (original & 0x00FFFFFFu) | ((inverted ? mv : 255 - mv) << 24) : original;
                    bad += p.at<UInt32>(v, h) != e;
                }
            EXPECT_EQ(bad, 0) << "alpha from mask, inverted " << inverted << ", mask " << withMask;
        }
}
