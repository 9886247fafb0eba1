// Image convolution: identity kernels copy, edges repeat (8-bit planar) or read as zero.
#include "foundation/ImageConvolution.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(ImageConvolution, OneByOneKernelCopiesPlanar8)
{
    std::mt19937 rng(3);
    std::vector<UInt8> src(16 * 7), dst(20 * 7, 0xEE);
    for (auto& b : src)
        b = UInt8(rng());
    const SInt16 one = 1;
    ASSERT_EQ(ConvolvePlanar8(src.data(), 16, dst.data(), 20, 7, 13, &one, 1, 1, 1, 0), kvImageNoError);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(dst[std::size_t(y * 20 + x)], src[std::size_t(y * 16 + x)]);
    EXPECT_EQ(dst[13], 0xEE); // padding untouched
}

TEST(ImageConvolution, Planar8RepeatsEdgesOthersUseZero)
{
    // A 3-wide box blur over one row: 90 at the left edge, then zeros.
    const UInt8 src[4] = { 90, 0, 0, 0 };
    UInt8 dst[4] = {};
    const SInt16 box[3] = { 1, 1, 1 };
    ASSERT_EQ(ConvolvePlanar8(src, 4, dst, 4, 1, 4, box, 1, 3, 3, 0), kvImageNoError);
    EXPECT_EQ(dst[0], 60); // (90 + 90 + 0) / 3: the edge pixel repeats
    EXPECT_EQ(dst[1], 30);
    EXPECT_EQ(dst[2], 0);

    const float fsrc[4] = { 90, 0, 0, 0 };
    float fdst[4] = {};
    const float fbox[3] = { 1.0f / 3, 1.0f / 3, 1.0f / 3 };
    ASSERT_EQ(ConvolvePlanarF(fsrc, 16, fdst, 16, 1, 4, fbox, 1, 3, 0), kvImageNoError);
    EXPECT_NEAR(fdst[0], 30.0f, 1e-4); // outside counts as zero

    const UInt32 psrc[2] = { 0xFF906030u, 0xFF000000u };
    UInt32 pdst[2] = {};
    ASSERT_EQ(ConvolveARGB8888(psrc, 8, pdst, 8, 1, 2, box, 1, 3, 3, 0), kvImageNoError);
    EXPECT_EQ(pdst[0], 0xAA302010u); // (0 + p0 + p1) / 3 per channel, alpha included
    ASSERT_EQ(ConvolveARGB8888(psrc, 8, pdst, 8, 1, 2, box, 1, 3, 3, kvImageLeaveAlphaUnchanged), kvImageNoError);
    EXPECT_EQ(pdst[0] >> 24, 0xFFu);

    const float asrc[8] = { 1, 3, 6, 9, 0, 0, 0, 0 };
    float adst[8] = {};
    ASSERT_EQ(ConvolveARGBFFFF(asrc, 32, adst, 32, 1, 2, fbox, 1, 3, 0), kvImageNoError);
    EXPECT_NEAR(adst[3], 3.0f, 1e-4);
}

TEST(ImageConvolution, BadKernelsAndFlagsAreRefused)
{
    UInt8 a[4] = {}, b[4] = {};
    const SInt16 k2[2] = { 1, 1 };
    EXPECT_EQ(ConvolvePlanar8(a, 4, b, 4, 1, 4, k2, 1, 2, 2, 0), kvImageInvalidKernelSize);
    const SInt16 k1 = 1;
    EXPECT_EQ(ConvolvePlanar8(a, 4, b, 4, 1, 4, &k1, 1, 1, 1, kvImageBackgroundColorFill), kvImageInvalidEdgeStyle);
    EXPECT_EQ(ConvolvePlanar8(nullptr, 4, b, 4, 1, 4, &k1, 1, 1, 1, 0), kvImageNullPointerArgument);
    // A zero divisor does not trap.
    EXPECT_EQ(ConvolvePlanar8(a, 4, b, 4, 1, 4, &k1, 1, 1, 0, 0), kvImageNoError);
}

}
