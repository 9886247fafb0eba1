// PNG files whose header states an image far larger than the file: a few kilobytes of
// compressed zero rows can stand for gigabytes of pixels. The reader checks the stated
// size against its limits before it allocates anything.
#include "QuartzTestSupport.h"
#include "platform/quartz/CGImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <zlib.h>

namespace {

void put_be32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(v >> shift);
}

void put_chunk(std::string& out, const char* kind, const std::string& body)
{
    put_be32(out, uint32_t(body.size()));
    std::string typed = std::string(kind, 4) + body;
    out += typed;
    put_be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A 1-bit greyscale PNG of the given size whose rows come from `row` (the filter byte is
// added here).
std::string gray1_png(uint32_t width, uint32_t height, const std::string& (*row)(uint32_t y))
{
    std::string raw;
    for (uint32_t y = 0; y < height; ++y)
        raw += '\0' + row(y);
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9),
        Z_OK);
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    put_be32(header, width);
    put_be32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // depth 1, greyscale
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    return png;
}

CGImageRef read_png(const std::string& bytes)
{
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

TEST(PngLimits, StatedSizesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    // 16384 x 16384 pixels (1 GB as 32-bit pixels) in about 33 KB.
    static std::string zeros(16384 / 8, '\0');
    std::string bomb = gray1_png(16384, 16384, [](uint32_t) -> const std::string& { return zeros; });
    EXPECT_LT(bomb.size(), 40000u);
    EXPECT_EQ(read_png(bomb), nullptr);

    // Just past the pixel limit, and a side past the side limit.
    static std::string row8193(8193 / 8 + 1, '\0'), row40000(40000 / 8, '\0');
    EXPECT_EQ(read_png(gray1_png(8193, 8192, [](uint32_t) -> const std::string& { return row8193; })), nullptr);
    EXPECT_EQ(read_png(gray1_png(40000, 1, [](uint32_t) -> const std::string& { return row40000; })), nullptr);
}

TEST(PngLimits, ImagesWithinTheLimitsStillRead)
{
    // Rows of white and black halves (a set bit is white); libpng reads the same file to
    // the same pixels.
    static const std::string rows[2] = { std::string("\xF0", 1), std::string("\x0F", 1) };
    std::string png = gray1_png(8, 2, [](uint32_t y) -> const std::string& { return rows[y]; });
    std::string path = lv::test::test_output_dir() + "/gray1-8x2.png";
    std::ofstream(path, std::ios::binary) << png;
    lv::test::Image decoded;
    ASSERT_TRUE(lv::test::read_png(path, decoded));
    ASSERT_EQ(decoded.width, 8);

    CGImageRef image = read_png(png);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(CGImageGetWidth(image), 8u);
    ASSERT_EQ(CGImageGetHeight(image), 2u);
    const uint32_t* pixels = lv::image_pixels(image);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * 8 + x] | 0xFF000000u, decoded.at(x, y) | 0xFF000000u) << x << "," << y;
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels[4] & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels[8] & 0xFFFFFF, 0u);
    CGImageRelease(image);
}

}
