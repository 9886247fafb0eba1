// The thumbnail writer's PNG: every premultiplied colour under every alpha comes back from
// libpng as the straight colour, rounded, and opaque rows on white as they are.
#include "platform/quartz/FastPng.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(FastPng, EveryPremultipliedPixelComesBackStraight)
{
    // Column c, row a: colour c (each channel a little apart) under alpha a, in a row
    // longer than the image so the stride is used.
    constexpr size_t kWidth = 256, kHeight = 256, kStride = 260;
    std::vector<uint32_t> pixels(kStride * kHeight, 0xDEADBEEFu);
    for (uint32_t a = 0; a < kHeight; ++a)
        for (uint32_t c = 0; c < kWidth; ++c)
            pixels[a * kStride + c] = a << 24 | c << 16 | ((c * 7) & 0xFF) << 8 | (255 - c);
    const std::string path = lv::test::test_output_dir() + "/every-alpha.png";
    for (bool keepAlpha : { true, false }) {
        SCOPED_TRACE(keepAlpha);
        ASSERT_TRUE(lv::write_pixels_png_fast(pixels.data(), kWidth, kHeight, kStride, path.c_str(), keepAlpha));
        lv::test::Image back;
        ASSERT_TRUE(lv::test::read_png(path, back));
        ASSERT_EQ(back.width, int(kWidth));
        ASSERT_EQ(back.height, int(kHeight));
        int wrong = 0;
        for (uint32_t a = 0; a < kHeight; ++a)
            for (uint32_t c = 0; c < kWidth; ++c) {
                const uint32_t p = pixels[a * kStride + c];
                uint32_t expected = keepAlpha ? a << 24 : 0xFF000000u;
                for (int shift : { 16, 8, 0 }) {
                    const uint32_t v = (p >> shift) & 0xFF;
                    const uint32_t out = keepAlpha ? (a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a))
                                                   : ((v + 255 - a) & 0xFF);
                    expected |= out << shift;
                }
                if (back.at(int(c), int(a)) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "alpha " << a << " colour " << c << ": " << std::hex << back.at(int(c), int(a))
                                  << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
    std::filesystem::remove(path);
}

}
