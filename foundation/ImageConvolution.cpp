// Thin wrappers that build the two vImage buffers and convolve with no temporary buffer
// and the region of interest at the origin.
#include "foundation/ImageConvolution.h"

namespace {
// Describes the caller's memory without copying it, so the memory must outlive the convolution.
// The fields run data, height, width, row bytes, with height before width. The const is cast away
// because one struct type serves both source and destination.
vImage_Buffer buffer(const void* base, long rowBytes, long height, long width)
{
    return { const_cast<void*>(base), vImagePixelCount(height), vImagePixelCount(width), std::size_t(rowBytes) };
}
}

// Each weighted sum is divided by divisor: a 3 x 3 kernel of ones needs divisor 9 to keep the
// brightness. The background argument of 0 plays no part here, since edge pixels are extended.
vImage_Error ConvolvePlanar8(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const SInt16* kernel, UInt32 kernelHeight, UInt32 kernelWidth, SInt32 divisor, vImage_Flags flags)
{
    vImage_Buffer src = buffer(srcBase, srcRowBytes, height, width), dst = buffer(dstBase, dstRowBytes, height, width);
    return vImageConvolve_Planar8(&src, &dst, nullptr, 0, 0, kernel, kernelHeight, kernelWidth, divisor, 0,
        flags | kvImageEdgeExtend);
}

// There is no divisor, so the weights themselves must sum to 1 to keep the brightness, as nine
// weights of 1/9 do.
vImage_Error ConvolvePlanarF(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const float* kernel, UInt32 kernelHeight, UInt32 kernelWidth, vImage_Flags flags)
{
    vImage_Buffer src = buffer(srcBase, srcRowBytes, height, width), dst = buffer(dstBase, dstRowBytes, height, width);
    return vImageConvolve_PlanarF(&src, &dst, nullptr, 0, 0, kernel, kernelHeight, kernelWidth, 0.0f,
        flags | kvImageBackgroundColorFill);
}

// All four channels, alpha included, are convolved, so the zero background fades the borders: with
// a 3 x 3 kernel of ones and divisor 9, an opaque image's corner has four of nine samples inside
// and its alpha drops from 255 to about 113.
vImage_Error ConvolveARGB8888(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const SInt16* kernel, UInt32 kernelHeight, UInt32 kernelWidth, SInt32 divisor, vImage_Flags flags)
{
    vImage_Buffer src = buffer(srcBase, srcRowBytes, height, width), dst = buffer(dstBase, dstRowBytes, height, width);
    const Pixel_8888 background = { 0, 0, 0, 0 };
    return vImageConvolve_ARGB8888(&src, &dst, nullptr, 0, 0, kernel, kernelHeight, kernelWidth, divisor, background,
        flags | kvImageBackgroundColorFill);
}

// The float form also fades at the borders, and its kernel must carry its own scaling, as in
// ConvolvePlanarF.
vImage_Error ConvolveARGBFFFF(const void* srcBase, long srcRowBytes, void* dstBase, long dstRowBytes, long height,
    long width, const float* kernel, UInt32 kernelHeight, UInt32 kernelWidth, vImage_Flags flags)
{
    vImage_Buffer src = buffer(srcBase, srcRowBytes, height, width), dst = buffer(dstBase, dstRowBytes, height, width);
    const Pixel_FFFF background = { 0, 0, 0, 0 };
    return vImageConvolve_ARGBFFFF(&src, &dst, nullptr, 0, 0, kernel, kernelHeight, kernelWidth, background,
        flags | kvImageBackgroundColorFill);
}
