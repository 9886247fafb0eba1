/*
 * Checks Quartz drawing helpers, images made from GWorlds, the outline path and the GBuffer pair
 * by drawing into memory and reading single pixels back. Canvas supplies the bitmap for most
 * figures and takes y upwards, as Quartz does, while its pixel rows run from the top. The tests
 * that use program-wide state, such as the working path, reset it before they begin.
 */
#include "render/QuartzPrimitives.h"

#include "paths/PathNodeList.h"
#include "render/cache/GBuffer.h"
#include "render/OutlinePathsCG.h"

#include "platform/files/Bundle.h"
#include "platform/quartz/CGGeometry.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A white ARGB bitmap context for drawing figures and reading them back.
struct Canvas {
    Canvas(size_t w, size_t h)
        : width(w)
        , height(h)
        , pixels(w * h, 0xFFFFFFFFu)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // The context draws straight into the vector, whose storage must therefore not move while
        // the context exists. Rows are w * 4 bytes without padding, which lets the readers index
        // by width alone.
        context = CGBitmapContextCreate(pixels.data(), w, h, 8, w * 4, rgb, kCGImageAlphaPremultipliedFirst);
        CGColorSpaceRelease(rgb);
        // Quartz's origin is at the bottom left: rows are read from the top here.
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    }
    ~Canvas() { CGContextRelease(context); }
    // Looks only at the low byte, enough to tell black from white. In a canvas 40 high, yUp 30 is
    // row 9 of the pixels.
    bool dark(int x, int yUp) const { return (pixels[(height - 1 - yUp) * width + x] & 0xFF) < 0x80; }
    bool clear(int x, int yUp) const { return (pixels[(height - 1 - yUp) * width + x] >> 24) == 0; }
    size_t width, height;
    std::vector<UInt32> pixels;
    CGContextRef context;
};

TEST(QuartzPrimitives, BitmapRowBytesAvoidPowersOfTwo)
{
    struct Case {
        UInt32 width, bytes, rowBytes;
    };
    // The expected sizes are multiples of 16 and no smaller than 48, and a power of two gets 16
    // bytes more: 16 pixels of 4 bytes are 64, which becomes 80, while 400 stays as it is.
    const Case cases[] = { { 4, 4, 48 }, { 16, 4, 80 }, { 100, 4, 400 }, { 32, 4, 144 }, { 1024, 4, 4112 },
        { 12, 4, 48 }, { 0, 4, 48 } };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapRowBytes(c.width, c.bytes), c.rowBytes) << c.width;
    BitmapBuffer buffer;
    AllocBitmapBuffer(&buffer, 3, 4, 4);
    ASSERT_TRUE(buffer.data);
    EXPECT_EQ(buffer.rowBytes, 48u);
    // Three rows of 48 bytes make 144, so this is the last byte of the buffer.
    EXPECT_EQ(static_cast<UInt8*>(buffer.data)[3 * 48 - 1], 0) << "zero-filled";
    FreeBitmapBuffer(&buffer);
    EXPECT_FALSE(buffer.data);
    FreeBitmapBuffer(&buffer); // null data: nothing
    void* block = nullptr;
    void* aligned = AllocAligned16(100, &block);
    ASSERT_TRUE(aligned && block);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 16, 0u);
    // The aligned address may lie inside the block, so it is the block that has to be freed.
    std::free(block);
}

TEST(QuartzPrimitives, FiguresLandWhereTheirGeometrySays)
{
    Canvas round(60, 40);
    FillCGRoundRect(round.context, CGRectMake(10, 10, 40, 20), 8, 8);
    EXPECT_TRUE(round.dark(30, 20));
    EXPECT_FALSE(round.dark(10, 10)) << "the corner is rounded off";
    Canvas square(60, 40);
    FillCGRoundRect(square.context, CGRectMake(10, 10, 40, 20), 0, 8);
    EXPECT_TRUE(square.dark(10, 10)) << "an oval of width 0 gives a plain rectangle";

    Canvas arc(100, 100);
    CGContextSetLineWidth(arc.context, 3);
    StrokeCGOvalArc(arc.context, CGRectMake(10, 10, 80, 80), 90, 180, 0);
    // 90 degrees lies on the y axis, 180 at the left.
    EXPECT_NE(arc.dark(45, 89), arc.dark(45, 10)) << "the arc starts on one end of the vertical axis";
    EXPECT_TRUE(arc.dark(11, 50)) << "it ends at the left";
    EXPECT_FALSE(arc.dark(89, 50)) << "no line from the rightmost point";
    // The four points are the midpoints of the straight lines between neighbouring ends of the
    // axes, for example (30, 70) between (10, 50) and (50, 90).
    EXPECT_FALSE(arc.dark(70, 70) || arc.dark(70, 30) || arc.dark(30, 70) || arc.dark(30, 30)) << "no chord";

    Canvas oval(60, 60);
    FillCGOval(oval.context, CGRectMake(10, 10, 40, 40));
    EXPECT_TRUE(oval.dark(30, 30));
    // Inside the rectangle's corner but outside the circle of radius 20 around (30, 30).
    EXPECT_FALSE(oval.dark(11, 11));

    Canvas cross(40, 40);
    const CGRect r = CGRectMake(5, 5, 30, 30);
    StrokeCGCross(cross.context, &r, 2);
    EXPECT_TRUE(cross.dark(20, 20));
    // On the diagonal from the top left to the bottom right, where x + y is 40. The point (20, 8)
    // below the centre would be dark only for an upright cross.
    EXPECT_TRUE(cross.dark(8, 32));
    EXPECT_FALSE(cross.dark(20, 8));

    ClearCGRect(cross.context, CGRectMake(0, 0, 40, 40));
    // Tests alpha, since a cleared pixel has a low byte of 0 and would count as dark.
    EXPECT_TRUE(cross.clear(20, 20));

    // All of them side by side, for a look.
    Canvas sheet(280, 80);
    CGContextSetLineWidth(sheet.context, 2);
    FillCGRoundRect(sheet.context, CGRectMake(10, 10, 60, 40), 12, 8);
    StrokeCGOvalArc(sheet.context, CGRectMake(80, 10, 60, 60), 90, 180, 0);
    StrokeCGOval(sheet.context, CGRectMake(150, 10, 50, 60));
    const CGRect crossRect = CGRectMake(215, 15, 50, 50);
    StrokeCGCross(sheet.context, &crossRect, 3);
    lv::test::write_png(lv::test::test_output_dir() + "/quartz-figures.png",
        { sheet.pixels.data(), int(sheet.width), int(sheet.height), int(sheet.width) });

    CGRect inset;
    InsetFloatRect(&r, &inset, 2, 3);
    // The origin moves in by the inset and the size shrinks by twice as much: 5 + 2 = 7 and 30 - 2
    // * 3 = 24.
    EXPECT_FLOAT_EQ(inset.origin.x, 7);
    EXPECT_FLOAT_EQ(inset.size.height, 24);
}

TEST(QuartzPrimitives, ImagesFromWorldsScaledAndMirrored)
{
    lv::test::reset_program_state();
    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 100, 200 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    EXPECT_FALSE(CreateGrayCGImageFromGWorld(world)) << "32-bit worlds are not grey";
    {
        PixMapHandle pm = GetGWorldPixMap(world);
        for (int v = 0; v < 100; ++v)
            for (int h = 0; h < 200; ++h)
                reinterpret_cast<UInt32*>((*pm)->baseAddr + v * GetPixRowBytes(pm))[h] = h < 100 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    CGImageRef wide = CreateFlippedCGImageFromGWorld(world);
    ASSERT_TRUE(wide);
    // The proportions are kept: 200 x 100 fits into 50 x 50 as 50 x 25, centred, with about 12
    // transparent rows above and below. Rows 5 and 44 lie in those bands and row 25 in the image.
    CGImageRef scaled = CreateScaledCGImage(wide, 50, 50);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(CGImageGetWidth(scaled), 50u);
    const uint32_t* px = lv::image_pixels(scaled);
    ASSERT_TRUE(px);
    EXPECT_EQ(px[5 * 50 + 25] >> 24, 0u) << "transparent above the 50 x 25 image";
    EXPECT_EQ(px[25 * 50 + 10] >> 24, 0xFFu) << "opaque in the middle band";
    EXPECT_EQ(px[44 * 50 + 25] >> 24, 0u) << "transparent below";

    Canvas mirrored(220, 60);
    // The image covers x 10 to 110, so the samples at 15 and 105 lie just inside its two ends.
    // Unmirrored, red would be at the left.
    DrawCGImageInRect(mirrored.context, CGRectMake(10, 0, 100, 50), wide, true);
    const UInt32 left = mirrored.pixels[(60 - 1 - 25) * 220 + 15] & 0xFFFFFF;
    const UInt32 right = mirrored.pixels[(60 - 1 - 25) * 220 + 105] & 0xFFFFFF;
    EXPECT_EQ(left, 0x0000FFu) << "blue, the image's right half, now at the left";
    EXPECT_EQ(right, 0xFF0000u);
    EXPECT_EQ(mirrored.pixels[(60 - 1 - 25) * 220 + 150], 0xFFFFFFFFu) << "nothing beyond x = 110";

    // The caller owns the images that the Create functions return and releases each one itself.
    CGImageRelease(scaled);
    CGImageRelease(wide);
    DisposeGWorld(world);

    GWorldPtr grey = nullptr;
    ASSERT_EQ(NewGWorld(&grey, 8, &bounds, nullptr, nullptr, 0), noErr);
    CGImageRef greyImage = CreateGrayCGImageFromGWorld(grey);
    ASSERT_TRUE(greyImage);
    EXPECT_EQ(CGImageGetHeight(greyImage), 100u);
    CGImageRelease(greyImage);
    DisposeGWorld(grey);

    EXPECT_FALSE(CreateCGImageFromBundlePNG("NoSuchPicture.png"));
    EXPECT_FALSE(CreateCGImageFromBundlePNG("../Gloss.png")) << "a name never leaves the bundle";
}

} // namespace


namespace {

// The working path drawn flipped lands where a y-up context with its origin moved to the
// top shows the page's v downwards; unflipped it stands upside down.
TEST(OutlinePathsCG, TheWorkingPathIsDrawnFlippedForContextsWhoseYPointsUp)
{
    lv::test::reset_program_state();
    // The path is one shared list to which nodes are appended, so it has to be empty before the
    // rectangle is built.
    ResetPathNodeList();
    // A rectangle h 10..30, v 5..15 of the page.
    const int corners[][2] = { { 10, 5 }, { 30, 5 }, { 30, 15 }, { 10, 15 } };
    ASSERT_TRUE(AppendPathNode(Long2Fix(corners[0][0]), Long2Fix(corners[0][1]), kPathMove, false));
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(AppendPathNode(Long2Fix(corners[i][0]), Long2Fix(corners[i][1]), kPathLine, false));
    // The closing node repeats the starting point.
    ASSERT_TRUE(AppendPathNode(Long2Fix(corners[0][0]), Long2Fix(corners[0][1]), kPathClose, false));

    Canvas flipped(40, 40);
    // Moves the origin to the top edge. The flipped path then runs downwards from there, and v
    // 5..15 lands at y 25..35.
    CGContextTranslateCTM(flipped.context, 0, 40);
    DrawOutlinePathCG(flipped.context, false, true, true, true);
    EXPECT_TRUE(flipped.dark(20, 40 - 10)) << "page v 10 is 10 below the top";
    EXPECT_FALSE(flipped.dark(20, 10));

    Canvas upright(40, 40);
    // Here the origin stays at the bottom, so v 5..15 is simply y 5..15.
    DrawOutlinePathCG(upright.context, true, false, true, true);
    EXPECT_TRUE(upright.dark(20, 10));
    EXPECT_FALSE(upright.dark(20, 40 - 10));

    // An empty path draws nothing and leaves the context's path at the origin.
    ResetPathNodeList();
    Canvas empty(40, 40);
    DrawOutlinePathCG(empty.context, false, false, true, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_FALSE(empty.dark(x, y));
    lv::test::reset_program_state();
}

}

namespace {

// Pixels painted through the GWorld are the context's pixels, and a copy scales them over
// the whole target.
TEST(GBufferPair, TheGWorldAndTheContextShareOneBufferAndACopyFillsTheTarget)
{
    lv::test::reset_program_state();
    auto source = GBuffer::Create(CGSizeMake(8, 8), 32);
    auto target = GBuffer::Create(CGSizeMake(16, 16), 32);
    ASSERT_TRUE(source && target);
    // 256 bytes: the rows have no padding, which the pixel indexes below rely on.
    EXPECT_EQ(source->buffer_memory_size, 8u * 8u * 4u);
    EXPECT_FALSE(GBuffer::Create(CGSizeMake(0, 8), 32)) << "an empty buffer is refused";
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    // PaintRect draws into the current port, so the buffer's world is made current for the
    // painting and the earlier port is put back before the pixels are read.
    SetGWorld(source->gworld_ptr, nullptr);
    const RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect all { 0, 0, 8, 8 };
    PaintRect(&all);
    ForeColor(blackColor);
    SetGWorld(port, device);
    const UInt32* pixels = reinterpret_cast<const UInt32*>(source->buffer_ptr);
    // With 8 pixels to a row, index 9 is row 1, column 1.
    EXPECT_EQ(pixels[9] & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(source->CreateCGContext());
    source->copyTo(*target);
    const UInt32* copied = reinterpret_cast<const UInt32*>(target->buffer_ptr);
    // Column 8 lies beyond an unscaled copy of the 8 x 8 source, so red here and in the last pixel
    // shows that the copy was stretched.
    EXPECT_EQ(copied[8 * 16 + 8] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(copied[15 * 16 + 15] & 0xFFFFFF, 0xFF0000u);
}

}
