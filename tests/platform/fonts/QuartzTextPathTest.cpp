// Showing text in a Quartz context paints the text and nothing else: the path the caller
// is building stays as it was, to be stroked or filled after the text.
#include "platform/fonts/QuartzText.h"
#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 120;

// Alpha of the pixel at (x, y), y counted from the bottom as the context's is.
std::uint8_t alpha_at(const std::vector<std::uint32_t>& pixels, int x, int y)
{
    return std::uint8_t(pixels[std::size_t(kSide - 1 - y) * kSide + std::size_t(x)] >> 24);
}

TEST(QuartzTextPath, ALineBegunBeforeTheTextIsStillStrokedAfterIt)
{
    const struct {
        const char* what;
        CGTextDrawingMode mode;
    } cases[] = {
        { "filled text", kCGTextFill },
        { "stroked text", kCGTextStroke },
        { "invisible text", kCGTextInvisible },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide, 0);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGContextRef context = CGBitmapContextCreate(pixels.data(), kSide, kSide, 8, kSide * 4, rgb,
            CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(context);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextSetLineWidth(context, 2);
        // A line along y = 10, far below the text at y = 80.
        CGContextMoveToPoint(context, 10, 10);
        CGContextAddLineToPoint(context, 110, 10);
        CGContextSelectFont(context, "Helvetica", 12, kCGEncodingMacRoman);
        CGContextSetTextDrawingMode(context, c.mode);
        CGContextShowTextAtPoint(context, 10, 80, "Settings", 8);
        EXPECT_FALSE(CGContextIsPathEmpty(context)) << "the line is still the current path";
        CGContextStrokePath(context);
        CGContextRelease(context);
        EXPECT_GT(alpha_at(pixels, 60, 10), 200) << "the line is stroked";
        EXPECT_EQ(alpha_at(pixels, 60, 40), 0) << "and nothing of the text lies between";
    }
}

}
