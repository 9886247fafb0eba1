// Helpers for the Quartz tests: a 32-bit bitmap context over a test image.
#pragma once

#include "platform/quartz/CGContext.h"
#include "support/ImagePredicate.h"

namespace lv::test {

// A premultiplied-first context whose pixels are `image` (white to start).
inline CGContextRef context_over(Image& image)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(image.pixels.data(), size_t(image.width), size_t(image.height), 8,
        size_t(image.width) * 4, rgb, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    return c;
}

// 3x3 box average, to compare renderings whose anti-aliasing differs.
inline Image box_blur(const Image& in)
{
    Image out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            unsigned sum[4] = { 0, 0, 0, 0 };
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= in.width || yy >= in.height)
                        continue;
                    uint32_t p = in.pixels[size_t(yy) * size_t(in.width) + size_t(xx)];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += (p >> (8 * k)) & 0xFF;
                    ++n;
                }
            uint32_t p = 0;
            for (int k = 0; k < 4; ++k)
                p |= ((sum[k] + unsigned(n) / 2) / unsigned(n)) << (8 * k);
            out.at(x, y) = p;
        }
    return out;
}

}
