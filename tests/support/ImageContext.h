// A Quartz bitmap context drawing into a test image.
#pragma once

#include "platform/quartz/CGContext.h"
#include "support/ImagePredicate.h"

namespace lv::test {

// A premultiplied-first 32-bit context whose pixels are `image`'s. With `yDown` its
// y axis runs down from the image's top, as a page's or a layer's does.
inline CGContextRef context_over(Image& image, bool yDown = false)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(image.pixels.data(), size_t(image.width), size_t(image.height), 8,
        size_t(image.width) * 4, rgb, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    if (c && yDown) {
        CGContextTranslateCTM(c, 0, image.height);
        CGContextScaleCTM(c, 1, -1);
    }
    return c;
}

}
