// Images over pixel buffers. An image keeps its own premultiplied copy of the pixels,
// made when it is created, so the provider's memory may change afterwards.
//
// 32-bit pixels with the default or host byte order are native 0xAARRGGBB words
// ("alpha first") or 0xRRGGBBAA words ("alpha last"); kCGBitmapByteOrder32Big reads
// the bytes in memory order instead. 24-bit pixels are R, G, B bytes; 8-bit pixels
// are grey (or alpha with kCGImageAlphaOnly).
#pragma once

#include "platform/cf/CFData.h"
#include "platform/core/ImageLimits.h"
#include "platform/quartz/CGColor.h"

#include <cstddef>

struct CGDataProvider;
using CGDataProviderRef = CGDataProvider*;
struct CGImage;
using CGImageRef = CGImage*;

enum CGImageAlphaInfo : UInt32 {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,
};

using CGBitmapInfo = UInt32;
inline constexpr CGBitmapInfo kCGBitmapAlphaInfoMask = 0x1F;
inline constexpr CGBitmapInfo kCGBitmapFloatComponents = 1u << 8;
inline constexpr CGBitmapInfo kCGBitmapByteOrderMask = 0x7000;
inline constexpr CGBitmapInfo kCGBitmapByteOrderDefault = 0;
inline constexpr CGBitmapInfo kCGBitmapByteOrder16Little = 1u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Little = 2u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder16Big = 3u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Big = 4u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder16Host = kCGBitmapByteOrder16Little;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Host = kCGBitmapByteOrder32Little;

enum CGInterpolationQuality : SInt32 {
    kCGInterpolationDefault = 0,
    kCGInterpolationNone = 1,
    kCGInterpolationLow = 2,
    kCGInterpolationHigh = 3,
    kCGInterpolationMedium = 4,
};

using CGDataProviderReleaseDataCallback = void (*)(void* info, const void* data, size_t size);

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
    CGDataProviderReleaseDataCallback releaseData);
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
// Reads a file once; null when it cannot be read.
CGDataProviderRef CGDataProviderCreateWithFilename(const char* filename);
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider);
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
void CGDataProviderRelease(CGDataProviderRef provider);

// Null for a layout the stand-in does not read (see above), a provider too short for
// the rows, or sizes that overflow.
CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel, size_t bytesPerRow,
    CGColorSpaceRef space, CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat* decode,
    bool shouldInterpolate, CGColorRenderingIntent intent);
// The largest image a file may decode to: the one limit of every image reader. A file's
// stated size is checked against these before anything is allocated for it.
inline constexpr size_t kMaxDecodedImageSide = lv::kMaxImageSide;
inline constexpr size_t kMaxDecodedImagePixels = lv::kMaxImagePixels;
// A PNG image; null for damaged data or an image larger than the limits above.
CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const CGFloat* decode, bool shouldInterpolate,
    CGColorRenderingIntent intent);
CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect);
CGImageRef CGImageCreateCopy(CGImageRef image);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);
size_t CGImageGetBitsPerComponent(CGImageRef image);
size_t CGImageGetBitsPerPixel(CGImageRef image);
size_t CGImageGetBytesPerRow(CGImageRef image);
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image);
CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image);
bool CGImageGetShouldInterpolate(CGImageRef image);
CGDataProviderRef CGImageGetDataProvider(CGImageRef image);

namespace lv {
// The image's pixels as premultiplied native 0xAARRGGBB words, row after row (width
// words a row). Null for a null image.
const uint32_t* image_pixels(CGImageRef image);
// Writes the image as PNG (straight alpha); false on failure.
bool write_image_png(CGImageRef image, const char* path);
}
