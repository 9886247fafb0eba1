// Convolution of an image buffer into another of the same size, one function per pixel
// format, through the vImage convolutions. Each returns the vImage error (0 = success).
#pragma once

#include "platform/quickdraw/VImageConvolve.h"

// 8-bit planar: edge pixels repeat (kvImageEdgeExtend is added to the caller's flags).
vImage_Error ConvolvePlanar8(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const SInt16* kernel, UInt32 kernelHeight, UInt32 kernelWidth, SInt32 divisor, vImage_Flags flags);
// The other forms treat pixels outside the image as zero (kvImageBackgroundColorFill).
vImage_Error ConvolvePlanarF(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const float* kernel, UInt32 kernelHeight, UInt32 kernelWidth, vImage_Flags flags);
vImage_Error ConvolveARGB8888(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const SInt16* kernel, UInt32 kernelHeight, UInt32 kernelWidth, SInt32 divisor, vImage_Flags flags);
vImage_Error ConvolveARGBFFFF(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const float* kernel, UInt32 kernelHeight, UInt32 kernelWidth, vImage_Flags flags);
