/*
 * Checks the plane and pixel routines on tiny images whose expected bytes can be worked out by
 * hand. The first half runs on a bare object cache that has just its dimensions set, with planes
 * held in vectors; one step there gives the cache a real offscreen world, because the opacity ramp
 * writes into a cache slot. The second half builds 32-bit and 8-bit offscreen worlds and
 * composites between their pixel maps. In both halves a mask value of 0 lets the new value through
 * and 255 keeps the old one. Expected values follow the routines' truncating integer arithmetic,
 * so a change of rounding shows up as a failure.
 */
#include "render/composite/MaskOperations.h"
#include "render/cache/ObjectCache.h"
#include "render/composite/PixelCompositing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cache with plane geometry only: width x height pixels, rows 16 bytes apart (the 4-bit
// rows 8 apart), planes as plain vectors.
struct Planes {
    explicit Planes(SInt16 width = 16, SInt16 height = 4)
    {
        cache.worldBounds = { 0, 0, height, width };
        // Rounds up to a multiple of 16, so a width of 10 gives rows of 16 bytes and 8 bytes for
        // the 4-bit rows. The tests index planes with this stride, not with the width.
        cache.rowBytes8 = (width + 15) / 16 * 16;
        cache.rowBytes4 = cache.rowBytes8 / 2;
    }
    // The size includes the padding at the end of the rows, which lets a test see whether a loop
    // wrote there.
    std::vector<UInt8> plane(UInt8 value) const { return std::vector<UInt8>(std::size_t(cache.rowBytes8 * cache.PlaneHeight()), value); }
    CObjectCache cache;
};

// The four values each fill a whole plane, and expected is the byte the last of them must hold
// after the call. The two flags stand here in the opposite order to the arguments of
// CopyThroughMasks.
struct PixelCase {
    const char* name;
    UInt8 s, a, b, d;
    bool twoMasks;
    bool invert;
    UInt8 expected;
};

// With one mask the result is a weighted sum: source 255 through mask 128 over 0 gives (255 * 127)
// >> 8 = 126. With masks 50 and 60 the masks first unite to 60 + ((50 * 195) >> 8) = 98, and
// source 100 then gives 100 + ((98 * 155) >> 8) = 159; the old value 10 plays no part.
TEST(MaskOperations, CopyThroughMasksPerPixel)
{
    static const PixelCase cases[] = {
        { "mask 0 copies", 77, 0, 0, 10, false, false, 77 },
        { "mask 255 keeps", 77, 255, 0, 10, false, false, 10 },
        { "mask 128 blends", 255, 128, 0, 0, false, false, 126 },
        { "invert flips the mask", 77, 255, 0, 10, false, true, 77 },
        { "either mask 255 keeps", 77, 0, 255, 10, true, false, 10 },
        { "both 0 copies", 77, 0, 0, 10, true, false, 77 },
        { "a 0, b other", 100, 0, 100, 10, true, false, UInt8(100 + ((100 * 155) >> 8)) },
        { "b 0, a other", 100, 100, 0, 10, true, false, UInt8((100 * 155) >> 8) },
        { "both other", 100, 50, 60, 10, true, false, UInt8(100 + (((60 + ((50 * 195) >> 8)) * 155) >> 8)) },
    };
    for (const PixelCase& c : cases) {
        Planes p;
        auto s = p.plane(c.s), a = p.plane(c.a), b = p.plane(c.b), d = p.plane(c.d);
        CopyThroughMasks(&p.cache, s.data(), a.data(), b.data(), d.data(), c.invert, c.twoMasks);
        EXPECT_EQ(d[5], c.expected) << c.name;
        // The last byte of the last row, so a loop that stops short in either direction fails
        // here.
        EXPECT_EQ(d[16 * 3 + 15], c.expected) << c.name;
    }
    // The mask is the destination: the in-place formula, invert ignored.
    Planes p;
    // Source 200 over 100 gives (25500 + 31000) >> 8 = 220. Passing the same pointer as mask and
    // destination is what selects this formula.
    auto s = p.plane(200), d = p.plane(100);
    CopyThroughMasks(&p.cache, s.data(), d.data(), d.data(), d.data(), true, false);
    EXPECT_EQ(d[0], UInt8((100 * 255 + 200 * 155) >> 8));
}

TEST(MaskOperations, LevelFillsPointOperationsAndConversions)
{
    Planes p;
    auto mask = p.plane(0), d = p.plane(50);
    // Levels run opposite to the plane bytes: level 100 writes 0 and level 0 writes 255. The
    // second mask may be null when the two-mask flag is off.
    FillLevelThroughMasks(&p.cache, 100, mask.data(), nullptr, d.data(), false, false);
    EXPECT_EQ(d[0], 0);
    FillLevelThroughMasks(&p.cache, 0, mask.data(), nullptr, d.data(), false, false);
    EXPECT_EQ(d[0], 255);

    auto x = p.plane(0), y = p.plane(0);
    // The result replaces the first plane: equal extremes give 255, opposite ones 0.
    BlendMasksXnor(&p.cache, x.data(), y.data());
    EXPECT_EQ(x[0], 255);
    auto x2 = p.plane(0), y2 = p.plane(255);
    BlendMasksXnor(&p.cache, x2.data(), y2.data());
    EXPECT_EQ(x2[0], 0);

    // Nibble 15 (black in the 4-bit grey table) expands to 255 ascending, 0 descending;
    // minOnly never raises a value.
    std::vector<UInt8> four(std::size_t(p.cache.rowBytes4 * 4), 0xF0);
    auto up = p.plane(9);
    ExpandPlane4To8(&p.cache, four.data(), up.data(), true, false);
    EXPECT_EQ(up[0], 255);
    EXPECT_EQ(up[1], 0);
    // Descending turns the nibbles 15 and 0 into 0 and 255. The plane starts at 9, so the first
    // byte drops to 0 while the second stays 9 because 255 would raise it.
    auto down = p.plane(9);
    ExpandPlane4To8(&p.cache, four.data(), down.data(), false, true);
    EXPECT_EQ(down[0], 0);
    EXPECT_EQ(down[1], 9);

    // Padding bytes are never touched by the per-pixel loops.
    Planes narrow(10, 4);
    // Ten pixels in a 16-byte row: byte 9 is the last pixel and becomes 255 - 7 = 248, while byte
    // 10 is padding.
    auto padded = narrow.plane(7);
    InvertPlane(&narrow.cache, padded.data());
    EXPECT_EQ(padded[9], 248);
    EXPECT_EQ(padded[10], 7);
}

TEST(MaskOperations, MeasurementsAndContentBounds)
{
    // An inset of 4 on both sides of 8 rows leaves no rows to measure, and the answer is then 100
    // even though the plane is white.
    Planes p(48, 8);
    auto white = p.plane(255);
    EXPECT_EQ(PlaneCoveragePercent(&p.cache, white.data(), 4), 100) << "an empty inset area divides by nothing";
    Planes q(48, 16);
    // With 16 rows the same inset leaves 40 by 8 pixels. Byte 0 counts as covered and 255 as
    // empty.
    auto w2 = q.plane(255), b2 = q.plane(0);
    EXPECT_EQ(PlaneCoveragePercent(&q.cache, w2.data(), 4), 0);
    EXPECT_EQ(PlaneCoveragePercent(&q.cache, b2.data(), 4), 100);

    // The rectangle has the plane's size, 48 by 16, and its top left corner maps plane positions
    // to the result: row 5, column 7 becomes 15, 27. Bottom and right lie one past the last marked
    // pixel.
    Rect r { 10, 20, 26, 68 };
    // Starts as something other than zero, so the check on a blank mask proves that the routine
    // wrote an empty rectangle.
    Rect out { 1, 1, 1, 1 };
    FindMaskContentBounds(&q.cache, w2.data(), &out, 2, q.cache.rowBytes8, &r);
    EXPECT_TRUE(out.top == 0 && out.left == 0 && out.bottom == 0 && out.right == 0);
    w2[std::size_t(5 * q.cache.rowBytes8 + 7)] = 12;
    w2[std::size_t(0 * q.cache.rowBytes8 + 30)] = 0; // in the margin rows: ignored
    FindMaskContentBounds(&q.cache, w2.data(), &out, 2, q.cache.rowBytes8, &r);
    EXPECT_EQ(out.top, 15);
    EXPECT_EQ(out.left, 27);
    EXPECT_EQ(out.bottom, 16);
    EXPECT_EQ(out.right, 28);

    UInt32 counts[256] {};
    BuildPlaneHistogram(&q.cache, b2.data(), counts, 4);
    EXPECT_EQ(counts[0], UInt32((48 - 8) * (16 - 8)));
    UInt8 lo, hi;
    // With just bin 0 filled the range comes back as 0 to 1, not as 0 to 0.
    FindHistogramRange(&q.cache, counts, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);

    // A flat opacity (mask index 0) leaves the plane uniform at table[255].
    CObjectCache& c = q.cache;
    // The ramp paints into slot 3, so the slot needs a world, a rectangle and its wanted flag
    // before LockWorlds, and SlotBase is read after locking.
    GWorldPtr world = nullptr;
    Rect wr { 0, 0, 16, 48 };
    ASSERT_EQ(NewGWorld(&world, 8, &wr, nullptr, nullptr, 0), noErr);
    c.worldSlot[3] = world;
    c.worldRect = wr;
    c.SetSlotWanted(3, true);
    ASSERT_TRUE(c.LockWorlds(false));
    OpacityInfo o {};
    o.set_startValue(100);
    o.set_endValue(40);
    PaintOpacityRamp(&c, &o, 2);
    const UInt8* plane = reinterpret_cast<const UInt8*>(c.SlotBase(3));
    EXPECT_EQ(plane[0], c.levelTable[255]);
    EXPECT_EQ(plane[c.rowBytes8 * 15 + 47], c.levelTable[255]);
}

// ---- Pixel compositing -------------------------------------------------------------------------

struct World {
    // Uses EXPECT because the fatal ASSERT macros of gtest cannot be used in a constructor.
    World(SInt16 depth, Rect r)
    {
        EXPECT_EQ(NewGWorld(&world, depth, &r, nullptr, nullptr, 0), noErr);
        pm = GetGWorldPixMap(world);
    }
    ~World() { DisposeGWorld(world); }
    // Row first, then column, both in the map's own coordinates. T must match the depth, UInt32
    // for 32 bits and UInt8 for 8, since it also scales the column offset; nothing is clipped.
    template<typename T>
    T& at(int v, int h)
    {
        Rect b = (*pm)->bounds;
        return *reinterpret_cast<T*>(GetPixBaseAddr(pm) + (v - b.top) * GetPixRowBytes(pm) + (h - b.left) * sizeof(T));
    }
    GWorldPtr world = nullptr;
    PixMapHandle pm;
};

TEST(PixelCompositing, CompositeThroughMaskClipsAndBlends)
{
    Rect r { 0, 0, 20, 20 };
    World src(32, r), dst(32, r), mask(8, r);
    for (int v = 0; v < 20; ++v)
        for (int h = 0; h < 20; ++h) {
            src.at<UInt32>(v, h) = 0x11C80000; // red 200
            dst.at<UInt32>(v, h) = 0xFF640000; // red 100
            mask.at<UInt8>(v, h) = v < 10 ? 0 : 128;
        }
    // The destination rectangle sticks out 10 rows above the map: those rows are skipped
    // in both rectangles.
    Rect sr { 0, 0, 20, 20 }, dr { -10, 0, 10, 20 };
    // Destination row 0 pairs with source and mask row 10, where the mask is 128: (200 * 127 + 100
    // * 129) >> 8 = 149 in red, with the destination's alpha kept. Clipping one rectangle alone
    // would pair it with row 0, where mask 0 copies the source outright. Row 10 lies below the
    // rectangle and stays as it was.
    CompositeThroughMask32(src.pm, mask.pm, dst.pm, &sr, &dr);
    EXPECT_EQ(dst.at<UInt32>(0, 0), 0xFF000000u | (((200u * 127 + 100u * 129) >> 8) << 16));
    EXPECT_EQ(dst.at<UInt32>(10, 0), 0xFF640000u);

    World d2(32, r);
    d2.at<UInt32>(0, 0) = 0xFF640000;
    Rect small { 0, 0, 10, 10 };
    CompositeThroughMask32(src.pm, mask.pm, d2.pm, &small, &r);
    EXPECT_EQ(d2.at<UInt32>(0, 0), 0xFF640000u) << "rectangles of different sizes do nothing";
    CompositeThroughMask32(src.pm, mask.pm, d2.pm, &small, &small);
    EXPECT_EQ(d2.at<UInt32>(0, 0), 0x11C80000u) << "mask 0 copies the alpha byte too";
}

struct OneMapCase {
    const char* name;
    UInt32 pixel;
    UInt8 mask;
    int op; // 0 unmatte, 1 unmatte inverted, 2 unpremultiply, 3 fill colour 0x80102030
    UInt32 expected;
};

// Unmatting with mask 0x20 sets alpha to 255 - 32 = 0xDF and rescales what exceeds the mask: green
// (80 - 32) * 255 / 223 = 54, or 0x36, while red 16 is below 32 and gives 0. Filling through mask
// 128 gives red (16 * 127 + 64 * 129) >> 8 = 40, or 0x28.
TEST(PixelCompositing, OneMapOperations)
{
    static const OneMapCase cases[] = {
        { "unmatte: mask 0 is opaque", 0x00123456, 0, 0, 0xFF123456 },
        { "unmatte: mask 255 is clear white", 0x00123456, 255, 0, 0x00FFFFFF },
        { "unmatte: colour below the mask gives 0", 0x00105080, 0x20, 0, 0xDF00366D },
        { "unmatte inverted: mask 255 all 255", 0x00123456, 255, 1, 0xFFFFFFFF },
        { "unpremultiply alpha 0 gives white", 0x00000000, 0, 2, 0x00FFFFFF },
        { "unpremultiply alpha 128", 0x80404040, 0, 2, 0x80808080 },
        { "fill through mask 0", 0x00000000, 0, 3, 0x80102030 },
        { "fill through mask 255", 0x01020304, 255, 3, 0x01020304 },
        // A partial mask mixes red, green and blue and keeps the pixel's alpha byte.
        { "fill through mask 128 keeps the alpha", 0xFF405060, 128, 3, 0xFF283848 },
        { "fill through mask 1 keeps a clear alpha", 0x00FFFFFF, 1, 3, 0x00112131 },
    };
    Rect r { 0, 0, 4, 16 };
    for (const OneMapCase& c : cases) {
        World p(32, r), m(8, r);
        p.at<UInt32>(1, 1) = c.pixel;
        m.at<UInt8>(1, 1) = c.mask;
        // A single pixel away from the corner, so the row and column offsets of both maps take
        // part.
        Rect area { 1, 1, 2, 2 };
        switch (c.op) {
        case 0: UnmatteFromMask32(p.pm, m.pm, &area, false); break;
        case 1: UnmatteFromMask32(p.pm, m.pm, &area, true); break;
        case 2: Unpremultiply32(p.pm, &area); break;
        default: FillColorThroughMask32(0x80102030, m.pm, p.pm, &area); break;
        }
        EXPECT_EQ(p.at<UInt32>(1, 1), c.expected) << c.name;
    }
}

TEST(PixelCompositing, NoiseAndRandomRange)
{
    // The upper bound is exclusive: 255 itself must not come back.
    for (int i = 0; i < 2000; ++i) {
        SInt16 v = RandomInRange(0, 255);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 255);
    }
    Rect r { 0, 0, 8, 16 };
    World p(32, r);
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 16; ++h)
            p.at<UInt32>(v, h) = 0xFF808080;
    AddNoise32(p.pm, &r, 0);
    EXPECT_EQ(p.at<UInt32>(3, 3), 0xFF808080u);
    // A rectangle far beyond the map is clipped to it, not walked.
    Rect huge { -20000, -20000, 20000, 20000 };
    // The sides are 40000 long, more than a signed 16-bit difference can hold.
    AddNoise32(p.pm, &huge, 100);
    // The noise is random, so the test asks for a change somewhere, not at a given pixel.
    bool changed = false;
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 16; ++h) {
            UInt32 px = p.at<UInt32>(v, h);
            EXPECT_EQ(px >> 24, 0xFFu);
            EXPECT_EQ((px >> 16) & 0xFF, px & 0xFF) << "the noise is grey";
            changed |= px != 0xFF808080u;
        }
    EXPECT_TRUE(changed);
}

} // namespace
