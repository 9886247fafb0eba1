/*
 * Saves rendered caches and single offscreen worlds to bytes, reads them back and compares the
 * outcome. At object level a panel is drawn, saved, stripped of its caches, restored and drawn
 * again, and the render counter tells a restored image from a fresh one. At world level the pixels
 * are overwritten between writing and reading, so matching bytes must come from the record. The
 * last test damages a good cache in five ways, requires structural damage to be refused, and ends
 * by drawing the object once more.
 */
#include "export/PackBitsChunks.h"
#include "render/DrawObject.h"
#include "render/RenderFixture.h"
#include "render/output/SavedRenderCaches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace lv::test;

StyleSpec saved_style()
{
    StyleSpec s;
    s.fill = { 1, { 0x2000, 0x8000, 0xE000 }, { 0xF000, 0xF000, 0x4000 }, 0 };
    s.fillType = 3;
    s.outline = { 1, { 0x3000, 0x1000, 0x3000 }, {}, 3 };
    s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    s.shadowDistance = 6;
    s.shadowFuzz = 2;
    return s;
}

// Inherits the TearDown check that no render cache outlives its object.
class SavedRenderCache : public RenderTest { };

TEST_F(SavedRenderCache, ARestoredObjectIsDrawnWithoutRenderingAgain)
{
    PageWorld page({ 0, 0, 90, 160 });
    ObjectRecHandle h = panel({ 20, 20, 70, 120 }, saved_style());
    draw_all(page.world);
    const Image first = page.image();
    // Copied by value, because the draw object it comes from is deleted before the comparison.
    const Rect rendered = GetObjectDrawObject(h)->finishedImageRect;

    std::vector<UInt8> bytes;
    ASSERT_EQ(SaveObjectRenderCache(h, bytes), noErr);
    RenderCacheHeader header {};
    ASSERT_TRUE(DecodeRenderCacheHeader(bytes, &header));
    EXPECT_EQ(header.flagsC, 0x3000) << "the finished pair alone, no shadow records";
    // The first record starts right after the header, and its first byte is the record kind.
    EXPECT_EQ(bytes[kRenderCacheHeaderSize], kCacheRecord8Bit);
    // The pixel-map record holds no memory address.
    EXPECT_EQ(bytes[kRenderCacheHeaderSize + 16], 0);
    // The pixel map starts 16 bytes into the record, and a PixMap begins with its base address;
    // the first and last of those four bytes are sampled.
    EXPECT_EQ(bytes[kRenderCacheHeaderSize + 19], 0);

    DeleteObjectRenderCachesNow(h, true, true);
    ASSERT_EQ(RestoreObjectRenderCache(h, bytes), noErr);
    EXPECT_TRUE(EqualRect(&GetObjectDrawObject(h)->finishedImageRect, &rendered)) << "recomputed from the object";
    // Without this erase the first drawing would still be on the page and the image comparison
    // would pass even if nothing were drawn.
    EraseRect(&(*GetGWorldPixMap(page.world))->bounds);
    // Read after the restore and before the draw, so an unchanged count means that the draw used
    // the restored cache.
    UInt32 renders = lv::render_counters().objectsRendered;
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, renders);
    EXPECT_TRUE(ImagesMatch("restored", page.image().view(), first.view(), 1));
}

TEST_F(SavedRenderCache, WorldRecordsRoundTripEveryByteAndStorePlanes)
{
    // An 8-bit world with padding: every byte comes back, the padding too.
    Rect r { 0, 0, 7, 21 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 8, &r, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(world);
    long rb = GetPixRowBytes(pm);
    // The loop runs to the row stride rather than the width of 21, so padding gets known values
    // too. Sums wrap at 256: x = 31, y = 6 gives 341 + 18 + 100 = 459, stored as 203.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < rb; ++x)
            GetPixBaseAddr(pm)[y * rb + x] = char(x * 11 + y * 3 + (x % 3 == 0 ? 0 : 100));
    std::vector<UInt8> original(GetPixBaseAddr(pm), GetPixBaseAddr(pm) + 7 * rb);
    std::vector<UInt8> bytes;
    Rect content { 1, 2, 3, 4 };
    ASSERT_EQ(WriteRenderCacheWorld(bytes, kCacheRecord8Bit, world, &content, 5), noErr);
    std::memset(GetPixBaseAddr(pm), 0xAA, std::size_t(7 * rb));
    std::size_t cursor = 0;
    Rect back;
    SInt16 shift;
    ASSERT_EQ(ReadRenderCacheWorld(world, kCacheRecord8Bit, bytes, &cursor, &back, &shift), noErr);
    // The cursor must land exactly on the end, since a following record would be read from there.
    EXPECT_EQ(cursor, bytes.size());
    EXPECT_EQ(shift, 5);
    EXPECT_TRUE(EqualRect(&back, &content));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < rb; ++x)
            ASSERT_EQ(UInt8(GetPixBaseAddr(pm)[y * rb + x]), original[std::size_t(y * rb + x)]) << x << "," << y;
    // A 4-bit world refuses an 8-bit record.
    cursor = 0;
    GWorldPtr four = nullptr;
    ASSERT_EQ(NewGWorld(&four, 4, &r, nullptr, nullptr, 0), noErr);
    // The buffer still holds the 8-bit record written above, so asking for the 4-bit kind has to
    // fail although the world itself is 4-bit.
    EXPECT_EQ(ReadRenderCacheWorld(four, kCacheRecord4Bit, bytes, &cursor, nullptr, nullptr), paramErr);
    DisposeGWorld(four);
    DisposeGWorld(world);

    // A 32-bit world of 100 x 10 stores three planes of 1000 bytes before packing.
    Rect r32 { 0, 0, 10, 100 };
    GWorldPtr colour = nullptr;
    ASSERT_EQ(NewGWorld(&colour, 32, &r32, nullptr, nullptr, 0), noErr);
    std::vector<UInt8> planar;
    ASSERT_EQ(WriteRenderCacheWorld(planar, kCacheRecord32Bit, colour, nullptr, 0), noErr);
    // Skips 16 bytes of record header and 50 of pixel map. The packed plane lengths are big-endian
    // 32-bit values at offsets 4, 8 and 12 from here, and packed data begins at offset 16.
    const UInt8* planeHeader = planar.data() + 16 + 50;
    for (int c = 0; c < 3; ++c) {
        std::size_t packed = std::size_t(planeHeader[4 + 4 * c] << 24 | planeHeader[5 + 4 * c] << 16
            | planeHeader[6 + 4 * c] << 8 | planeHeader[7 + 4 * c]);
        std::vector<UInt8> plane(1000);
        std::size_t used = 0;
        EXPECT_TRUE(UnpackBitsInChunks(planar.data() + 16 + 50 + 16, packed, plane.data(), 1000, &used));
    }
    EXPECT_EQ(planar[0], kCacheRecord32Bit);
    EXPECT_EQ(planar[4] | planar[5] | planar[6] | planar[7], 0) << "no rectangle for a colour world";
    DisposeGWorld(colour);
}

// Worlds whose rows are longer than their pixels: the padding bytes of every row are
// stored and come back, for each kind of world (a colour world's alpha is not stored).
TEST_F(SavedRenderCache, RowPaddingSurvivesARoundTrip)
{
    struct Case {
        SInt16 depth;
        UInt8 kind;
        SInt16 width, rows;
    };
    const Case cases[] = {
        { 8, kCacheRecord8Bit, 21, 7 }, // 21 bytes in rows of 32
        { 4, kCacheRecord4Bit, 9, 5 }, // 5 bytes in rows of 16
        { 32, kCacheRecord32Bit, 5, 6 }, // 20 bytes in rows of 32: three padding pixels
        { 32, kCacheRecord32Bit, 100, 10 }, // 400 bytes, no padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << "-bit, " << c.width << " wide");
        Rect r { 0, 0, c.rows, c.width };
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, c.depth, &r, nullptr, nullptr, 0), noErr);
        PixMapHandle pm = GetGWorldPixMap(world);
        const long rb = GetPixRowBytes(pm);
        const std::size_t total = std::size_t(rb) * std::size_t(c.rows);
        // Guards the cases themselves: 21 pixels of 8 bits need 168 bits and a 32-byte row has
        // 256. The 100-wide case is left out because its rows have no padding.
        if (c.width < 100) {
            ASSERT_GT(rb * 8, long(c.width) * c.depth) << "the fixture needs padded rows";
        }
        auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        // The seed comes from the case, 8021 for the first one, so a failure repeats with the same
        // bytes.
        std::mt19937 random(c.depth * 1000 + c.width);
        for (std::size_t i = 0; i < total; ++i)
            base[i] = UInt8(random() % 7 == 0 ? 0 : random()); // runs and noise for PackBits
        const std::vector<UInt8> original(base, base + total);

        std::vector<UInt8> bytes;
        ASSERT_EQ(WriteRenderCacheWorld(bytes, c.kind, world, nullptr, 0), noErr);
        std::memset(base, 0x5A, total);
        std::size_t cursor = 0;
        ASSERT_EQ(ReadRenderCacheWorld(world, c.kind, bytes, &cursor, nullptr, nullptr), noErr);
        EXPECT_EQ(cursor, bytes.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < total; ++i) {
            // Colour pixels are compared four bytes at a time with the top byte masked off,
            // because alpha is not stored. Other depths must match byte for byte.
            if (c.depth == 32) {
                UInt32 got, want;
                std::memcpy(&got, base + (i & ~std::size_t(3)), 4);
                std::memcpy(&want, original.data() + (i & ~std::size_t(3)), 4);
                wrong += (got & 0x00FFFFFFu) != (want & 0x00FFFFFFu);
                // Moves to the pixel's last byte so that the loop's increment reaches the next
                // pixel: 4 becomes 7, then 8.
                i |= 3;
            } else {
                wrong += base[i] != original[i];
            }
        }
        EXPECT_EQ(wrong, 0u);
        DisposeGWorld(world);
    }
}

TEST_F(SavedRenderCache, SeededMutationsAreRefusedWithoutHarm)
{
    PageWorld page({ 0, 0, 90, 160 });
    ObjectRecHandle h = panel({ 20, 20, 70, 120 }, saved_style());
    draw_all(page.world);
    std::vector<UInt8> good;
    ASSERT_EQ(SaveObjectRenderCache(h, good), noErr);

    std::mt19937 random(20261214);
    int structural = 0, structuralRefused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<UInt8> bad = good;
        const unsigned kind = random() % 5;
        switch (kind) {
        case 0: // flipped bytes anywhere
            // One to four bytes are hit. The XOR value lies between 1 and 255, so a single flip
            // cannot leave its byte unchanged.
            for (int n = 1 + int(random() % 4); n > 0; --n)
                bad[random() % bad.size()] ^= UInt8(1 + random() % 255);
            break;
        case 1: // truncated
            // The remainder is below the old size, so at least one byte is lost, and the result
            // may be empty.
            bad.resize(random() % bad.size());
            break;
        case 2: { // a count or size field made huge or small
            std::size_t at = kRenderCacheHeaderSize + 12 + (random() % 2) * 0;
            // Half of the rounds use a random position instead of the one in the first record.
            // Subtracting 4 keeps all four bytes written below inside the buffer.
            if (random() % 2)
                at = random() % (bad.size() - 4);
            UInt32 v = UInt32(random());
            for (int i = 0; i < 4; ++i)
                bad[at + std::size_t(i)] = UInt8(v >> (24 - 8 * i));
            break;
        }
        case 3: // header flags and widths
            // The new value may equal the old one, so this kind cannot be counted as always
            // refused.
            bad[random() % kRenderCacheHeaderSize] = UInt8(random());
            break;
        default: // bytes inserted into the packed data
            // Inserts one to eight copies of one byte somewhere after the header and before the
            // final byte, which shifts the data behind it.
            bad.insert(bad.begin() + std::ptrdiff_t(kRenderCacheHeaderSize + random() % (bad.size() - kRenderCacheHeaderSize)),
                std::size_t(1 + random() % 8), UInt8(random()));
            break;
        }
        OSErr err = RestoreObjectRenderCache(h, bad);
        // Truncated data and inserted bytes change the structure: always refused. Flipped
        // bytes may land in pixel values, which no check can tell from real ones.
        if (kind == 1 || kind == 4) {
            ++structural;
            structuralRefused += err != noErr;
        }
        // A refusal must leave no half-read cache to draw from, and the flag makes the object
        // render afresh. Accepted mutations are left alone here, as the next round restores over
        // them.
        if (err != noErr) {
            ASSERT_FALSE(GetObjectDrawObject(h)) << "a refused cache is dropped";
            ASSERT_TRUE((*h)->needsCacheReMade());
        }
    }
    EXPECT_EQ(structuralRefused, structural);
    // Whatever the last restore did, the object still draws properly.
    ASSERT_EQ(RestoreObjectRenderCache(h, good), noErr);
    (*h)->set_needsCacheReMade(1);
    draw_all(page.world);
    // The point is the panel's centre, v before h: (20 + 70) / 2 = 45 and (20 + 120) / 2 = 70.
    EXPECT_TRUE(HitTestObjectPixels(h, { 45, 70 }));
}

} // namespace
