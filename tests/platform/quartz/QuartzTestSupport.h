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

}
