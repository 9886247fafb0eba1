// The thumbnail writer's PNG: every premultiplied colour under every alpha comes back from
// libpng as the straight colour, rounded, and opaque rows on white as they are.
#include "platform/quartz/FastPng.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The colour libpng reads back for a premultiplied pixel.
uint32_t expected_colour(uint32_t p, bool keepAlpha)
{
    const uint32_t a = p >> 24;
    uint32_t expected = keepAlpha ? a << 24 : 0xFF000000u;
    for (int shift : { 16, 8, 0 }) {
        const uint32_t v = (p >> shift) & 0xFF;
        const uint32_t out = keepAlpha ? (a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : ((v + 255 - a) & 0xFF);
        expected |= out << shift;
    }
    return expected;
}

// Reads a written PNG back (read_png refuses image data whose checksum is wrong).
void read_back(const std::string& path, size_t width, size_t height, lv::test::Image& back)
{
    ASSERT_TRUE(lv::test::read_png(path, back));
    ASSERT_EQ(back.width, int(width));
    ASSERT_EQ(back.height, int(height));
}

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
        ASSERT_NO_FATAL_FAILURE(read_back(path, kWidth, kHeight, back));
        int wrong = 0;
        for (uint32_t a = 0; a < kHeight; ++a)
            for (uint32_t c = 0; c < kWidth; ++c) {
                const uint32_t expected = expected_colour(pixels[a * kStride + c], keepAlpha);
                if (back.at(int(c), int(a)) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "alpha " << a << " colour " << c << ": " << std::hex << back.at(int(c), int(a))
                                  << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
    std::filesystem::remove(path);
}

// Rows packed in bands, in any order or at the same time, make one stream that libpng
// reads as the whole image and zlib checks to its checksum: noise that packs badly, flat
// runs that pack well, and a band boundary that falls inside each; rows of a few hundred
// pixels, and rows longer than the checksum's reduction interval of 5,552 bytes.
TEST(FastPng, RowsPackedInBandsReadBackAsOneImage)
{
    const lv::PngParallelRunner reversed = [](int count, const std::function<void(int)>& task) {
        for (int i = count - 1; i >= 0; --i)
            task(i);
    };
    const lv::PngParallelRunner threads = [](int count, const std::function<void(int)>& task) {
        std::vector<std::thread> running;
        for (int i = 0; i < count; ++i)
            running.emplace_back(task, i);
        for (std::thread& t : running)
            t.join();
    };
    const struct {
        const char* name;
        const lv::PngParallelRunner* runner;
    } runners[] = { { "one band", nullptr }, { "bands in reverse", &reversed }, { "bands on threads", &threads } };
    const struct {
        size_t width, height, stride;
    } sizes[] = { { 301, 1000, 304 }, { 2003, 130, 2003 } };
    const std::string path = lv::test::test_output_dir() + "/bands.png";
    for (const auto& size : sizes) {
        const size_t kWidth = size.width, kHeight = size.height, kStride = size.stride;
        std::vector<uint32_t> pixels(kStride * kHeight);
        uint32_t seed = 12345;
        for (size_t y = 0; y < kHeight; ++y)
            for (size_t x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t a = (y / 50) % 3 == 0 ? 255u : (y / 50) % 3 == 1 ? (seed >> 24) : 0u;
                const uint32_t c = a == 0 ? 0 : ((seed >> 8) % (a + 1));
                pixels[y * kStride + x] = (y % 200) < 100 ? (a << 24 | c << 16 | (c / 2) << 8 | (a - c)) : 0xFF336699u;
            }
        for (const auto& c : runners)
            for (bool keepAlpha : { true, false }) {
                SCOPED_TRACE(std::to_string(kWidth) + " wide, " + c.name + (keepAlpha ? ", alpha" : ", opaque"));
                ASSERT_TRUE(lv::write_pixels_png_fast(pixels.data(), kWidth, kHeight, kStride, path.c_str(), keepAlpha,
                    c.runner ? *c.runner : lv::PngParallelRunner {}));
                // pngcheck reads every chunk and its CRC; libpng gives the pixels back.
                EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);
                lv::test::Image back;
                ASSERT_NO_FATAL_FAILURE(read_back(path, kWidth, kHeight, back));
                int wrong = 0;
                for (size_t y = 0; y < kHeight; ++y)
                    for (size_t x = 0; x < kWidth; ++x)
                        if (back.at(int(x), int(y)) != expected_colour(pixels[y * kStride + x], keepAlpha) && ++wrong <= 5)
                            ADD_FAILURE() << "pixel " << x << ", " << y;
                EXPECT_EQ(wrong, 0);
            }
    }
    std::filesystem::remove(path);
}

}
