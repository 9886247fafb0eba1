// The Quartz gradient fills.
#include "views/GradientFills.h"

#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws gradients into a small bitmap in memory and reads single pixels back. Each test makes its
// own Canvas, passes its context to the fill routines and checks their status before looking at
// colours. The canvas is flipped, so the coordinates given to a routine are the same ones used to
// read the result.
struct Canvas {
    // The context draws straight into this storage, so the vector must not be resized while the
    // context lives.
    std::vector<UInt32> pixels = std::vector<UInt32>(120 * 80, 0xFFFFFFFFu);
    CGContextRef context = nullptr;
    Canvas()
    {
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        context = CGBitmapContextCreate(pixels.data(), 120, 80, 8, 120 * 4, space,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        // The context keeps its own reference to the colour space.
        CGColorSpaceRelease(space);
        // y downward, as in a view.
        CGContextTranslateCTM(context, 0, 80);
        CGContextScaleCTM(context, 1, -1);
    }
    ~Canvas() { CGContextRelease(context); }
    UInt32 at(int x, int y) const { return pixels[size_t(y) * 120 + size_t(x)]; }
};

int channel(UInt32 p, int shift) { return int((p >> shift) & 0xFF); }

TEST(GradientFills, VerticalRunsAlongYInsideTheRectOnly)
{
    Canvas c;
    const float red[3] = { 1, 0, 0 }, blue[3] = { 0, 0, 1 };
    const CGRect r = CGRectMake(10, 10, 100, 50);
    ASSERT_EQ(DrawVerticalGradient(red, blue, &r, c.context), noErr);
    // The rect covers rows 10 to 59, so these are its first and last rows, nearly pure red and
    // blue.
    EXPECT_GT(channel(c.at(50, 10), 16), 245);
    EXPECT_GT(channel(c.at(50, 59), 0), 245);
    EXPECT_EQ(channel(c.at(20, 35), 16), channel(c.at(100, 35), 16)) << "one colour across each row";
    EXPECT_EQ(c.at(5, 35), 0xFFFFFFFFu) << "nothing outside the rect";
    EXPECT_EQ(c.at(50, 65), 0xFFFFFFFFu);
    // The clip went with the restored state.
    CGContextSetRGBFillColor(c.context, 0, 0, 0, 1);
    // This corner is outside the gradient's rect; a clip left in place would keep it white.
    CGContextFillRect(c.context, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(c.at(0, 0) & 0xFFFFFF, 0u);
}

TEST(GradientFills, EqualEndsGiveAFlatFill)
{
    Canvas c;
    const CGRect r = CGRectMake(0, 0, 60, 40);
    ASSERT_EQ(DrawDiagonalGreyGradient(0.5f, 0.5f, &r, c.context), noErr);
    // Painted over the diagonal fill: where it reaches, green is 0.25 * 255, about 64, and
    // elsewhere the earlier 128 remains.
    ASSERT_EQ(DrawRadialGreyGradient(0.25f, 0.25f, &r, c.context), noErr);
    const float green[3] = { 0, 1, 0 };
    const CGRect right = CGRectMake(60, 0, 60, 40);
    ASSERT_EQ(DrawRadialColorGradient(green, green, &right, c.context), noErr);
    // The radial start circle does not reach the left edge, and is not extended.
    EXPECT_NEAR(channel(c.at(1, 20), 8), 128, 2);
    for (int x : { 30, 58 })
        EXPECT_NEAR(channel(c.at(x, 20), 8), 64, 2) << x;
    EXPECT_GT(channel(c.at(90, 20), 8), 250);
    lv::test::write_png(lv::test::test_output_dir() + "/gradients.png", { c.pixels.data(), 120, 80, 120 });
}

}
