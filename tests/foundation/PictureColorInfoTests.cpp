// Picture colour information and the octree reducer.
#include "foundation/PictureColorInfo.h"

#include "platform/quickdraw/QDOffscreen.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Owns a 32-bit offscreen world for the life of the object and lets a test write raw pixel words
// into it. The pixel map returned by pm() belongs to the world and is not valid after the object
// is gone.
struct World32 {
    GWorldPtr w = nullptr;
    World32(int width, int height)
    {
        // A Rect lists top, left, bottom, right, so the height comes before the width.
        Rect r = { 0, 0, short(height), short(width) };
        NewGWorld(&w, 32, &r, nullptr, nullptr, 0);
    }
    ~World32() { DisposeGWorld(w); }
    void set(int x, int y, UInt32 v)
    {
        PixMapHandle pm = GetGWorldPixMap(w);
        // The row offset is in bytes and is added before the cast; x then counts 32-bit words.
        reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] = v;
    }
    PixMapHandle pm() const { return GetGWorldPixMap(w); }
};

// Looks through the global handle afresh on each call. Call it only while gColorReducer is set,
// since a null handle would be dereferenced.
const ColorReducer& reducer() { return *reinterpret_cast<const ColorReducer*>(*gColorReducer); }

TEST(PictureColorInfo, SingleColourMakesOneLeafWithOnePixel)
{
    World32 img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.set(x, y, 0xFF336699);
    PictInfoID id = 0;
    ASSERT_EQ(NewPictureInfo(&id, returnColorTable, 16, popularMethod, 0), noErr);
    ASSERT_EQ(RecordPixMapColors(id, img.pm()), noErr);
    ASSERT_TRUE(gColorReducer);
    EXPECT_EQ(reducer().leafCount, 1);
    // All 64 pixels have the same colour, yet the leaf counts 1: the repeats in this image are not
    // added up.
    EXPECT_EQ(reducer().leaves[0].pixelCount, 1u);
    PictInfo info;
    ASSERT_EQ(RetrievePictureInfo(id, &info, 16), noErr);
    ASSERT_TRUE(info.theColorTable);
    // An 8-bit component is widened to 16 bits by repeating its byte, so 0x33 becomes 0x3333.
    EXPECT_EQ((*info.theColorTable)->ctTable[0].rgb.red, 0x3333);
    EXPECT_EQ((*info.theColorTable)->ctTable[0].rgb.blue, 0x9999);
    // The caller owns the colour table it retrieved and frees it separately from the picture info.
    DisposeCTable(info.theColorTable);
    EXPECT_EQ(DisposePictureInfo(id), noErr);
    EXPECT_FALSE(gColorReducer);
}

TEST(PictureColorInfo, BlackTransparentAndWhiteWordsAddNothing)
{
    World32 img(4, 1);
    img.set(0, 0, 0);
    img.set(1, 0, 0xFFFFFFFF);
    img.set(2, 0, 0);
    img.set(3, 0, 0xFFFFFFFF);
    PictInfoID id = 0;
    ASSERT_EQ(NewPictureInfo(&id, returnColorTable, 8, popularMethod, 0), noErr);
    RecordPixMapColors(id, img.pm());
    // Words of all zeros or all ones are skipped before they reach the tree, so no leaf is made.
    EXPECT_EQ(reducer().leafCount, 0);
    DisposePictureInfo(id);
}

TEST(PictureColorInfo, TooFewColoursRequested)
{
    PictInfoID id = 0;
    // Two colours are below the reducer's minimum of 4, so the call reports an error although it
    // has already set the id.
    EXPECT_EQ(NewPictureInfo(&id, returnColorTable, 2, popularMethod, 0), colorsRequestedErr);
    EXPECT_NE(id, 0); // the colour-information record exists
    EXPECT_FALSE(gColorReducer);
    // The id still has to be disposed of after the error.
    DisposePictureInfo(id);
}

TEST(PictureColorInfo, AfterDisposalTheUtilitiesTableIsUnchanged)
{
    World32 img(3, 1);
    img.set(0, 0, 0xFF102030);
    img.set(1, 0, 0xFF405060);
    img.set(2, 0, 0xFF708090);
    // Two ids are open at once while gColorReducer is a single global. After the first is disposed
    // of, the table for the second must match what the plain RetrievePictInfo call returns for it.
    PictInfoID a = 0, b = 0;
    ASSERT_EQ(NewPictureInfo(&a, returnColorTable, 8, popularMethod, 0), noErr);
    ASSERT_EQ(NewPictureInfo(&b, returnColorTable, 8, popularMethod, 0), noErr);
    RecordPixMapColors(b, img.pm());
    DisposePictureInfo(a);
    PictInfo ours, theirs;
    ASSERT_EQ(RetrievePictureInfo(b, &ours, 8), noErr);
    ASSERT_EQ(RetrievePictInfo(b, &theirs, 8), noErr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ((*ours.theColorTable)->ctTable[i].rgb.red, (*theirs.theColorTable)->ctTable[i].rgb.red);
    DisposeCTable(ours.theColorTable);
    DisposeCTable(theirs.theColorTable);
    DisposePictInfo(b);
}

TEST(ColorReducerTests, SeventeenColoursReduceToSixteen)
{
    Handle h = nullptr;
    ASSERT_EQ(NewColorReducer(16, &h), noErr);
    std::vector<RGBColor> colors;
    // The multipliers are odd, so the 17 colours differ from one another modulo 256. Multiplying
    // by 257 repeats a byte in both halves: 0x61 becomes 0x6161.
    for (int i = 0; i < 17; ++i)
        colors.push_back({ UInt16((i * 97 % 256) * 257), UInt16((i * 53 % 256) * 257), UInt16((i * 29 % 256) * 257) });
    SInt32 leaves = 0;
    AddColorsToReducer(h, colors.data(), SInt32(colors.size()), &leaves);
    // Merging may fold several leaves into one, so fewer than 16 is also a correct result.
    EXPECT_LE(leaves, 16);
    DisposeColorReducer(h);
    // The accepted range is 4 to 256; both ends are used in the next test.
    EXPECT_EQ(NewColorReducer(3, &h), colorsRequestedErr);
    EXPECT_EQ(NewColorReducer(257, &h), colorsRequestedErr);
}

TEST(ColorReducerTests, SeededRandomColoursKeepCountsAndBounds)
{
    // A fixed seed gives the same colours on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    for (int n : { 4, 5, 7, 8, 16, 64, 256 }) {
        Handle h = nullptr;
        ASSERT_EQ(NewColorReducer(SInt16(n), &h), noErr);
        std::vector<RGBColor> colors(3000);
        for (auto& c : colors)
            c = { UInt16(rng()), UInt16(rng()), UInt16(rng()) };
        SInt32 leaves = 0;
        AddColorsToReducer(h, colors.data(), SInt32(colors.size()), &leaves);
        const auto& r = *reinterpret_cast<const ColorReducer*>(*h);
        EXPECT_LE(r.leafCount, r.maxLeaves) << n;
        EXPECT_LE(r.nodeCount, r.maxNodes) << n;
        // Merging must carry the counts along: however far the tree is reduced, the leaves still
        // add up to the 3000 colours put in.
        UInt64 total = 0;
        for (int i = 0; i < r.leafCount; ++i)
            total += r.leaves[i].pixelCount;
        EXPECT_EQ(total, colors.size()) << n;
        // Sizes below 8 are held to maxLeaves alone, not to the requested count.
        if (n >= 8) {
            EXPECT_LE(leaves, n) << n;
        }
        std::vector<ColorSpec> palette(static_cast<std::size_t>(n));
        ReducerPalette(h, n, palette.data());
        // Entries are numbered by position up to the last one requested, even when there are fewer
        // leaves.
        EXPECT_EQ(palette[std::size_t(n - 1)].value, n - 1);
        DisposeColorReducer(h);
    }
}

TEST(ColorReducerTests, PaletteAveragesAMergedLeaf)
{
    Handle h = nullptr;
    ASSERT_EQ(NewColorReducer(4, &h), noErr);
    RGBColor same[2] = { { 0x1000, 0x2000, 0x3000 }, { 0x1000, 0x2000, 0x3000 } };
    // The leaf count is optional; null is accepted.
    AddColorsToReducer(h, same, 2, nullptr);
    ColorSpec out[4];
    ReducerPalette(h, 4, out);
    EXPECT_EQ(out[0].rgb.green, 0x2000);
    // With one leaf in the tree, the entries after it are filled with black.
    EXPECT_EQ(out[1].rgb.red, 0);
    DisposeColorReducer(h);
}

}
