// vImage stand-in: the convolutions the program uses, our own code.
//
// Each destination pixel (x, y) is the sum of kernel[i·kw + j] × source(x + roiX + j − kw/2,
// y + roiY + i − kh/2); the integer forms divide by the divisor (rounded to nearest, a
// divisor of 0 counts as 1) and clamp to 0…255. Exactly one edge flag chooses what lies
// outside the source: kvImageEdgeExtend repeats the edge pixels, kvImageBackgroundColorFill
// uses the background value, kvImageCopyInPlace copies the source pixel where the kernel
// does not fit, kvImageTruncateKernel leaves out the missing part (rescaling the divisor).
// ARGB8888 pixels are the program's native 0xAARRGGBB words: alpha is the word's high
// byte. ARGBFFFF pixels are four floats, alpha first.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>
#include <sys/types.h>

using vImagePixelCount = unsigned long;
using vImage_Error = ssize_t;
using vImage_Flags = UInt32;
using Pixel_8 = UInt8;
using Pixel_F = float;
using Pixel_8888 = UInt8[4]; // alpha, red, green, blue
using Pixel_FFFF = float[4];

struct vImage_Buffer {
    void* data;
    vImagePixelCount height;
    vImagePixelCount width;
    std::size_t rowBytes;
};

enum : vImage_Flags {
    kvImageNoFlags = 0,
    kvImageLeaveAlphaUnchanged = 1,
    kvImageCopyInPlace = 2,
    kvImageBackgroundColorFill = 4,
    kvImageEdgeExtend = 8,
    kvImageDoNotTile = 16,
    kvImageHighQualityResampling = 32,
    kvImageTruncateKernel = 64,
};

enum : vImage_Error {
    kvImageNoError = 0,
    kvImageRoiLargerThanInputBuffer = -21766,
    kvImageInvalidKernelSize = -21767,
    kvImageInvalidEdgeStyle = -21768,
    kvImageInvalidOffset_X = -21769,
    kvImageInvalidOffset_Y = -21770,
    kvImageMemoryAllocationError = -21771,
    kvImageNullPointerArgument = -21772,
    kvImageInvalidParameter = -21773,
    kvImageBufferSizeMismatch = -21774,
};

vImage_Error vImageConvolve_Planar8(const vImage_Buffer* src, const vImage_Buffer* dest, void* tempBuffer,
    vImagePixelCount srcOffsetToROI_X, vImagePixelCount srcOffsetToROI_Y, const SInt16* kernel, UInt32 kernel_height,
    UInt32 kernel_width, SInt32 divisor, Pixel_8 backgroundColor, vImage_Flags flags);
vImage_Error vImageConvolve_PlanarF(const vImage_Buffer* src, const vImage_Buffer* dest, void* tempBuffer,
    vImagePixelCount srcOffsetToROI_X, vImagePixelCount srcOffsetToROI_Y, const float* kernel, UInt32 kernel_height,
    UInt32 kernel_width, Pixel_F backgroundColor, vImage_Flags flags);
vImage_Error vImageConvolve_ARGB8888(const vImage_Buffer* src, const vImage_Buffer* dest, void* tempBuffer,
    vImagePixelCount srcOffsetToROI_X, vImagePixelCount srcOffsetToROI_Y, const SInt16* kernel, UInt32 kernel_height,
    UInt32 kernel_width, SInt32 divisor, const Pixel_8888 backgroundColor, vImage_Flags flags);
vImage_Error vImageConvolve_ARGBFFFF(const vImage_Buffer* src, const vImage_Buffer* dest, void* tempBuffer,
    vImagePixelCount srcOffsetToROI_X, vImagePixelCount srcOffsetToROI_Y, const float* kernel, UInt32 kernel_height,
    UInt32 kernel_width, const Pixel_FFFF backgroundColor, vImage_Flags flags);
