// Offscreen worlds: row bytes, zero fill, bounds, worlds over caller buffers, UpdateGWorld,
// colour patterns from 'ppat' bytes, and the coverage-mask routine of the font layer.
#include "QDTestSupport.h"

#include "platform/core/ByteOrder.h"
#include "platform/quickdraw/QDTextSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lv::test;

namespace {

// Worlds of a window's size and more get pixels of their own mapping: on either side of
// that size a world is zero-filled, holds every byte written to it, copies into and out
// of a small one, survives UpdateGWorld into the other kind, and is given back whole
// (the sanitizer builds see a wrong free).
TEST(GWorlds, WorldsEitherSideOfTheLargeSizeAreZeroedWholeAndGivenBack)
{
    // 32-bit rows of 4096 bytes: 511 rows stay under 2 MB, 512 reach it, 1106 are a
    // full-screen overlay.
    for (const short rows : { 511, 512, 513, 1106 }) {
        GWorldPtr w = nullptr;
        Rect r = { 0, 0, rows, 1024 };
        ASSERT_EQ(NewGWorld(&w, 32, &r, nullptr, nullptr, 0), noErr) << rows;
        PixMapHandle pm = GetGWorldPixMap(w);
        ASSERT_EQ(GetPixRowBytes(pm), 4096);
        auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        const std::size_t bytes = std::size_t(rows) * 4096;
        std::size_t nonzero = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            nonzero += base[i] != 0;
        EXPECT_EQ(nonzero, 0u) << rows;
        base[0] = 1;
        base[bytes - 1] = 2;
        // A small world painted and copied into the large one's last rows, and back.
        GWorldPtr small = nullptr;
        Rect sr = { 0, 0, 4, 4 };
        ASSERT_EQ(NewGWorld(&small, 32, &sr, nullptr, nullptr, 0), noErr);
        std::memset(GetPixBaseAddr(GetGWorldPixMap(small)), 0x7F, std::size_t(GetPixRowBytes(GetGWorldPixMap(small))) * 4);
        Rect dr = { short(rows - 4), 1000, rows, 1004 };
        CopyBits(GetPortBitMapForCopyBits(small), GetPortBitMapForCopyBits(w), &sr, &dr, srcCopy, nullptr);
        EXPECT_EQ(base[std::size_t(rows - 1) * 4096 + 1000 * 4 + 1], 0x7F) << rows;
        EXPECT_EQ(base[0], 1);
        EXPECT_EQ(base[bytes - 1], 2);
        // Grown past the size and shrunk under it, the pixels follow.
        Rect grown = { 0, 0, short(rows + 600), 1024 };
        EXPECT_EQ(UpdateGWorld(&w, 32, &grown, nullptr, nullptr, clipPix), GWorldFlags(clipPix | reallocPix));
        EXPECT_EQ(reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(w)))[0], 1) << rows;
        Rect shrunk = { 0, 0, 8, 1024 };
        EXPECT_EQ(UpdateGWorld(&w, 32, &shrunk, nullptr, nullptr, clipPix), GWorldFlags(clipPix | reallocPix));
        EXPECT_EQ(reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(w)))[0], 1) << rows;
        DisposeGWorld(small);
        DisposeGWorld(w);
    }
}

TEST(GWorlds, RowBytesZeroFillAndDepths)
{
    struct Case {
        int depth, width;
        long rowBytes;
    } cases[] = { { 1, 33, 16 }, { 2, 65, 32 }, { 4, 9, 16 }, { 8, 16, 16 }, { 16, 9, 32 }, { 32, 5, 32 }, { 32, 5000, 20000 } };
    for (const Case& c : cases) {
        GWorldPtr w = nullptr;
        Rect r = { 10, 20, 13, short(20 + c.width) };
        ASSERT_EQ(NewGWorld(&w, short(c.depth), &r, nullptr, nullptr, 0), noErr) << c.depth;
        PixMapHandle pm = GetGWorldPixMap(w);
        EXPECT_EQ(GetPixRowBytes(pm), c.rowBytes) << c.depth << "/" << c.width;
        EXPECT_EQ((*pm)->pixelSize, c.depth);
        EXPECT_TRUE((*pm)->rowBytes & kPixMapRowBytesFlag);
        Rect bounds;
        GetPortBounds(w, &bounds);
        EXPECT_TRUE(EqualRect(&bounds, &r)); // not moved to 0, 0
        const char* base = GetPixBaseAddr(pm);
        for (long i = 0; i < GetPixRowBytes(pm) * 3; ++i)
            ASSERT_EQ(base[i], 0);
        DisposeGWorld(w);
    }
    GWorldPtr bad = nullptr;
    Rect r = { 0, 0, 4, 4 };
    EXPECT_EQ(NewGWorld(&bad, 3, &r, nullptr, nullptr, 0), cDepthErr);
    EXPECT_FALSE(bad);
}

TEST(GWorlds, OutOfMemoryLeavesNoWorld)
{
    GWorldPtr w = nullptr;
    Rect r = { 0, 0, 8, 8 };
    {
        lv::FailAllocationsScope fail;
        EXPECT_EQ(NewGWorld(&w, 32, &r, nullptr, nullptr, 0), memFullErr);
    }
    EXPECT_FALSE(w);
}

TEST(GWorlds, WorldOverACallerBuffer)
{
    UInt32 pixels[2][4] = {};
    GWorldPtr w = nullptr;
    Rect r = { 0, 0, 2, 3 };
    ASSERT_EQ(NewGWorldFromPtr(&w, k32ARGBPixelFormat, &r, nullptr, nullptr, 0, reinterpret_cast<Ptr>(pixels), 16), noErr);
    CGrafPtr saved;
    GDHandle dev;
    GetGWorld(&saved, &dev);
    SetGWorld(w, nullptr);
    Rect one = { 1, 1, 2, 2 };
    PaintRect(&one);
    SetGWorld(saved, dev);
    EXPECT_EQ(pixels[1][1], kBlack);
    EXPECT_EQ(pixels[0][0], 0u);
    DisposeGWorld(w); // the buffer stays the caller's
    EXPECT_EQ(pixels[1][1], kBlack);
}

TEST(GWorlds, UpdateGWorldKeepsPixelsWhenAsked)
{
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    Rect small = { 0, 0, 4, 4 };
    ASSERT_EQ(NewGWorld(&world, 32, &small, nullptr, nullptr, 0), noErr);
    SetGWorld(world, nullptr);
    EraseRect(&small);
    Rect dot = { 1, 1, 2, 2 };
    PaintRect(&dot);
    Rect bigger = { 0, 0, 6, 6 };
    GWorldFlags f = UpdateGWorld(&world, 32, &bigger, nullptr, nullptr, clipPix);
    EXPECT_FALSE(f & gwFlagErr);
    CGrafPtr now;
    GetGWorld(&now, nullptr);
    EXPECT_EQ(now, world); // the current world follows the replacement
    Image img = image_of(world);
    EXPECT_EQ(img.width, 6);
    EXPECT_EQ(img.at(1, 1), kBlack);
    EXPECT_EQ(img.at(2, 2), kWhite);
    GWorldPtr same = world;
    EXPECT_EQ(UpdateGWorld(&same, 32, &bigger, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(same, world);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
}

TEST(GWorlds, SetOriginMovesPortAndBoundsNotClip)
{
    WorldScope w(10, 10);
    Rect clip = { 0, 0, 5, 5 };
    ClipRect(&clip);
    SetOrigin(100, 50);
    Rect bounds;
    GetPortBounds(w.world(), &bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ((*GetGWorldPixMap(w.world()))->bounds.left, 100);
    RgnHandle vis = NewRgn();
    GetPortVisibleRegion(w.world(), vis);
    Rect vb;
    GetRegionBounds(vis, &vb);
    EXPECT_EQ(vb.left, 100);
    DisposeRgn(vis);
    Point p = { 52, 103 };
    LocalToGlobal(&p);
    EXPECT_EQ(p.h, 3);
    EXPECT_EQ(p.v, 2);
    // The clip kept its local coordinates: nothing of the map is inside it now.
    Rect all = bounds;
    PaintRect(&all);
    EXPECT_EQ(image_of(w.world()).at(0, 0), kWhite);
}

// What a drawing can see of a world: its pixels, maps, colours, pen, text and regions.
struct WorldState {
    std::vector<UInt8> pixels;
    Rect portBounds, mapBounds, clipBounds, visBounds;
    long rowBytes, depth;
    CTabHandle table;
    RGBColor fore, back;
    PenState pen;
    SInt16 font, size, mode;
    Style face;
    CQDProcsPtr procs;
    GDHandle device;

    static WorldState of(GWorldPtr w)
    {
        WorldState s {};
        PixMapHandle pm = GetGWorldPixMap(w);
        s.rowBytes = GetPixRowBytes(pm);
        s.depth = GetPixDepth(pm);
        s.table = (*pm)->pmTable;
        s.mapBounds = (*pm)->bounds;
        const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        s.pixels.assign(base, base + s.rowBytes * (s.mapBounds.bottom - s.mapBounds.top));
        GetPortBounds(w, &s.portBounds);
        RgnHandle rgn = NewRgn();
        GetPortClipRegion(w, rgn);
        GetRegionBounds(rgn, &s.clipBounds);
        GetPortVisibleRegion(w, rgn);
        GetRegionBounds(rgn, &s.visBounds);
        DisposeRgn(rgn);
        GetPortForeColor(w, &s.fore);
        GetPortBackColor(w, &s.back);
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        SetGWorld(w, nullptr);
        GetPenState(&s.pen);
        SetGWorld(port, device);
        s.font = GetPortTextFont(w);
        s.size = GetPortTextSize(w);
        s.mode = GetPortTextMode(w);
        s.face = GetPortTextFace(w);
        s.procs = GetPortGrafProcs(w);
        s.device = GetGWorldDevice(w);
        return s;
    }
};

void expect_same(const WorldState& a, const WorldState& b, const char* what)
{
    EXPECT_EQ(a.pixels, b.pixels) << what;
    for (auto [x, y] : { std::pair { a.portBounds, b.portBounds }, { a.mapBounds, b.mapBounds },
             { a.clipBounds, b.clipBounds }, { a.visBounds, b.visBounds } })
        EXPECT_TRUE(EqualRect(&x, &y)) << what << ": (" << x.left << ", " << x.top << ", " << x.right << ", "
                                       << x.bottom << ") for (" << y.left << ", " << y.top << ", " << y.right
                                       << ", " << y.bottom << ")";
    EXPECT_EQ(a.rowBytes, b.rowBytes) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    EXPECT_EQ(a.table, b.table) << what;
    EXPECT_EQ(std::memcmp(&a.fore, &b.fore, sizeof a.fore), 0) << what;
    EXPECT_EQ(std::memcmp(&a.back, &b.back, sizeof a.back), 0) << what;
    EXPECT_EQ(std::memcmp(&a.pen, &b.pen, sizeof a.pen), 0) << what;
    EXPECT_EQ(a.font, b.font) << what;
    EXPECT_EQ(a.size, b.size) << what;
    EXPECT_EQ(a.mode, b.mode) << what;
    EXPECT_EQ(a.face, b.face) << what;
    EXPECT_EQ(a.procs, b.procs) << what;
    EXPECT_EQ(a.device, b.device) << what;
}

// A disposed small world is kept and handed out again for the next world whose pixels
// take as many bytes, whatever its depth or place: it must come back as a new world would,
// with nothing of what the last one drew or set.
TEST(GWorlds, AWorldHandedOutAgainIsAsNewAsAFreshOne)
{
    static CQDProcs procs {};
    struct Case {
        const char* what;
        short firstDepth;
        Rect first;
        short depth;
        Rect second;
    };
    // Each pair's pixels take 1,024 bytes.
    const Case cases[] = {
        { "the same world again", 32, { 0, 0, 16, 16 }, 32, { 0, 0, 16, 16 } },
        { "another depth and place", 32, { 0, 0, 16, 16 }, 8, { 10, 20, 26, 84 } },
        { "a 4-bit world after an 8-bit one", 8, { 0, 0, 16, 64 }, 4, { -5, -5, 11, 123 } },
    };
    for (const Case& c : cases) {
        lv::release_kept_blocks();
        GWorldPtr used = nullptr;
        ASSERT_EQ(NewGWorld(&used, c.firstDepth, &c.first, nullptr, nullptr, 0), noErr) << c.what;
        {
            CGrafPtr port;
            GDHandle device;
            GetGWorld(&port, &device);
            SetGWorld(used, nullptr);
            RGBColor red = { 65535, 0, 0 }, blue = { 0, 0, 65535 };
            RGBForeColor(&red);
            RGBBackColor(&blue);
            PenSize(3, 4);
            PenMode(patXor);
            MoveTo(7, 9);
            TextFont(3);
            TextSize(24);
            TextFace(bold);
            TextMode(srcCopy);
            SetPortGrafProcs(used, &procs);
            Rect all = c.first;
            PaintRect(&all);
            SetOrigin(40, 30);
            Rect clip = { 31, 41, 35, 45 };
            ClipRect(&clip);
            SetGWorld(port, device);
        }
        DisposeGWorld(used);

        GWorldPtr again = nullptr;
        ASSERT_EQ(NewGWorld(&again, c.depth, &c.second, nullptr, nullptr, 0), noErr) << c.what;
        EXPECT_EQ(again, used) << c.what << ": the kept world was handed out";
        const WorldState reused = WorldState::of(again);
        DisposeGWorld(again);
        lv::release_kept_blocks();
        GWorldPtr fresh = nullptr;
        ASSERT_EQ(NewGWorld(&fresh, c.depth, &c.second, nullptr, nullptr, 0), noErr) << c.what;
        expect_same(reused, WorldState::of(fresh), c.what);
        DisposeGWorld(fresh);
    }
    lv::release_kept_blocks();
}

// A world over the caller's buffer is not kept: the next world of its size has pixels of
// its own, zeroed, and the buffer is left as the caller filled it.
TEST(GWorlds, AWorldOverACallersBufferIsNotHandedOutAgain)
{
    lv::release_kept_blocks();
    std::vector<UInt32> buffer(16 * 16, 0x12345678u);
    GWorldPtr over = nullptr, next = nullptr;
    Rect r = { 0, 0, 16, 16 };
    ASSERT_EQ(NewGWorldFromPtr(&over, 32, &r, nullptr, nullptr, 0, Ptr(buffer.data()), 64), noErr);
    DisposeGWorld(over);
    ASSERT_EQ(NewGWorld(&next, 32, &r, nullptr, nullptr, 0), noErr);
    EXPECT_NE(reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(next))), buffer.data());
    EXPECT_EQ(image_of(next).at(15, 15), 0u);
    EXPECT_EQ(buffer[0], 0x12345678u);
    DisposeGWorld(next);
    lv::release_kept_blocks();
}

#if defined(__SANITIZE_ADDRESS__)
// A kept world is poisoned while it waits: drawing into a disposed world's pixels is still
// reported by the address sanitizer, as it was when every world went back to the allocator.
void write_into_a_disposed_world()
{
    GWorldPtr w = nullptr;
    Rect r = { 0, 0, 16, 16 };
    NewGWorld(&w, 32, &r, nullptr, nullptr, 0);
    volatile UInt8* pixels = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(w)));
    DisposeGWorld(w);
    pixels[5] = 1;
}

TEST(GWorldsDeathTest, WritingIntoADisposedWorldIsStillReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(write_into_a_disposed_world(), "use-after-(poison|free)");
}
#endif

// A 'ppat' resource's bytes: a 2×2 8-bit pattern with a two-entry table.
std::vector<UInt8> ppat_bytes()
{
    std::vector<UInt8> b(28 + 50 + 2 * 2 + 8 + 16, 0);
    lv::store_be16(&b[0], 1);        // patType
    lv::store_be32(&b[2], 28);       // patMap
    lv::store_be32(&b[6], 28 + 50);  // patData
    std::memset(&b[20], 0xAA, 8);    // pat1Data
    UInt8* m = &b[28];
    lv::store_be16(m + 4, 0x8002);   // rowBytes
    lv::store_be16(m + 10, 2);       // bottom
    lv::store_be16(m + 12, 2);       // right
    lv::store_be16(m + 32, 8);       // pixelSize
    lv::store_be32(m + 42, 28 + 50 + 4); // pmTable
    UInt8* d = &b[28 + 50];
    d[0] = 1;
    d[3] = 1;
    UInt8* t = &b[28 + 50 + 4];
    lv::store_be16(t + 6, 1);        // ctSize
    UInt8* e = t + 8;
    lv::store_be16(e + 0, 0);
    lv::store_be16(e + 2, 0xFFFF);   // entry 0: red
    lv::store_be16(e + 8, 1);
    lv::store_be16(e + 14, 0xFFFF);  // entry 1: blue
    return b;
}

TEST(PixelPatterns, PpatBytesTileThroughFillCRect)
{
    std::vector<UInt8> bytes = ppat_bytes();
    PixPatHandle pp = NewPixPatFromBytes(bytes.data(), long(bytes.size()));
    ASSERT_TRUE(pp);
    WorldScope w(4, 2);
    Rect r = { 0, 0, 2, 4 };
    FillCRect(&r, pp);
    Image img = image_of(w.world());
    EXPECT_EQ(img.at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(img.at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(2, 0), 0xFF0000FFu);
    EXPECT_EQ(img.at(1, 1), 0xFF0000FFu);
    DisposePixPat(pp);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        PixPatHandle cut = NewPixPatFromBytes(bytes.data(), long(n));
        EXPECT_TRUE(!cut || n >= 28 + 50 + 4 + 8 + 16) << n;
        DisposePixPat(cut);
    }
}

TEST(CoverageMask, BlendsTheForeColourThroughTheClip)
{
    WorldScope w(4, 1);
    RGBColor red = { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect clip = { 0, 0, 1, 3 };
    ClipRect(&clip);
    const UInt8 mask[4] = { 255, 128, 0, 255 };
    lv::draw_coverage_mask(mask, 4, 4, 1, Point { 0, 0 }, srcOr);
    Image img = image_of(w.world());
    EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(1, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(img.at(2, 0), kWhite);
    EXPECT_EQ(img.at(3, 0), kWhite); // clipped
}

TEST(CoverageMask, IndexedDepthsTakeTheNearestColour)
{
    WorldScope w(2, 1, 1);
    const UInt8 mask[2] = { 200, 40 };
    lv::draw_coverage_mask(mask, 2, 2, 1, Point { 0, 0 }, srcOr);
    EXPECT_TRUE(WorldMatches("CoverageOneBit", w.world(), { "#." }));
}

TEST(TextBottleneck, StdTextCallsTheInstalledRenderer)
{
    static int calls = 0;
    lv::set_text_renderer([](short count, const void*, Point, Point) { calls += count; });
    WorldScope w(2, 2);
    lv::call_text_bottleneck(3, "abc", Point { 1, 1 }, Point { 1, 1 });
    EXPECT_EQ(calls, 3);
    lv::advance_pen(2, 0, 0x8000);
    lv::advance_pen(0, 0, 0x8000);
    Point p;
    GetPen(&p);
    EXPECT_EQ(p.h, 3);
    lv::set_text_renderer(nullptr);
}

}
