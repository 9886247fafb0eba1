/*
 * Checks the helpers around frame capture: viewport records, byte blocks and strings, byte
 * swapping, pixel reordering and numbered JPEG snapshots. The first two tests work purely in
 * memory. The snapshot test writes real files beside the program's bundle, so it clears the names
 * it depends on first and removes its files at the end.
 */
#include "foundation/FrameCapture.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/WorldPixels.h"
#include "platform/files/Files.h"
#include "platform/media/RasterFiles.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(FrameCapture, ViewportsAndSmallHelpers)
{
    const Rect r { 10, 20, 50, 81 };
    ViewportRecord v {};
    RectToViewportRecord(&r, &v);
    EXPECT_EQ(v.x, 20);
    EXPECT_EQ(v.y, 50);
    EXPECT_EQ(v.width, 61);
    EXPECT_EQ(v.height, 40);
    // Half of 61 is taken in whole numbers, so the field holds 30.0 and not 30.5.
    EXPECT_EQ(v.halfWidth, 30.0);
    EXPECT_EQ(v.halfHeight, 20.0);
    Rect back {};
    // This is no inverse of the call above: x, y, width and height go into left, top, right and
    // bottom as they are, so right is 61, a width.
    ViewportRecordToRect(&v, &back);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.top, 50);
    EXPECT_EQ(back.right, 61);
    EXPECT_EQ(back.bottom, 40);

    EXPECT_EQ(AllocateBytes(0), nullptr);
    void* block = AllocateBytes(16);
    EXPECT_TRUE(FreeBytes(block));
    EXPECT_FALSE(FreeBytes(nullptr));
    const unsigned char pascal[] = "\x05hello";
    char* c = PStringToNewCString(pascal);
    EXPECT_STREQ(c, "hello");
    // Both string conversions return new blocks that the caller must give back through FreeBytes.
    StringPtr p = CStringToNewPString(c);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(std::memcmp(p + 1, "hello", 5), 0);
    FreeBytes(c);
    FreeBytes(p);
    UInt16 s = 0x1234;
    UInt32 l = 0x12345678;
    SwapBytes16(&s);
    SwapBytes32(&l);
    EXPECT_EQ(s, 0x3412);
    EXPECT_EQ(l, 0x78563412u);
    EXPECT_EQ(GetStandardRenderScale(), 100);
}

TEST(FrameCapture, RowsReversedAndPixelsTurnedToARGB)
{
    // Two rows of two R, G, B, A pixels, bottom row first.
    UInt8 pixels[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18 };
    // The 16 bytes are two rows of 8; the row 11 to 18 moves to the front, and its first pixel 11,
    // 12, 13, 14 becomes 14, 11, 12, 13.
    ASSERT_TRUE(ReverseRowsAndReorderPixels(pixels, 16, 8));
    const UInt8 expected[16] = { 14, 11, 12, 13, 18, 15, 16, 17, 4, 1, 2, 3, 8, 5, 6, 7 };
    EXPECT_EQ(std::memcmp(pixels, expected, 16), 0);
    // 15 bytes do not divide into rows of 8.
    EXPECT_FALSE(ReverseRowsAndReorderPixels(pixels, 15, 8));
}

TEST(FrameCapture, SnapshotsTakeTheFirstFreeNumbers)
{
    lv::test::reset_program_state();
    FSSpec bundle {};
    ASSERT_EQ(GetBundleFSSpec(&bundle), noErr);
    const std::filesystem::path folder = std::filesystem::path(lv::path_from_spec(bundle)).parent_path();
    // Snapshots left by an earlier run would shift the numbers chosen below.
    for (int i = 0; i < 4; ++i)
        std::filesystem::remove(folder / ("Snapshot" + std::to_string(i) + ".jpg"));
    // Snapshot0 is taken already: the two worlds become 1 and 2.
    { std::ofstream(folder / "Snapshot0.jpg") << "taken"; }
    std::vector<UInt32> words(12 * 8, 0xFF3060C0u);
    GWorldPtr worlds[2] {};
    for (auto& w : worlds)
        ASSERT_EQ(lv::new_world_from_words(words.data(), 12, 8, &w), noErr);
    ASSERT_EQ(SaveGWorldsAsJPEGSnapshots(2, worlds), noErr);
    for (int i : { 1, 2 }) {
        lv::RasterImage img;
        ASSERT_EQ(lv::read_raster_file((folder / ("Snapshot" + std::to_string(i) + ".jpg")).string(), img), noErr);
        EXPECT_EQ(img.width, 12u);
        // JPEG is lossy, so the red of pixel 40, at row 3 and column 4, is only compared within 8.
        EXPECT_NEAR(int((img.pixels[40] >> 16) & 0xFF), 0x30, 8);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Snapshot3.jpg"));
    for (int i = 0; i < 3; ++i)
        std::filesystem::remove(folder / ("Snapshot" + std::to_string(i) + ".jpg"));
    for (auto& w : worlds)
        DisposeGWorld(w);
}

}
