// Image files as 72-dpi pictures: the size from a PNG's stored resolution, the picture's
// pixels, and files that are not images.
#include "views/ImageFilePictures.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

UInt32 crc32_of(const std::string& bytes)
{
    UInt32 crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string be32(UInt32 v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }

// A PNG of the image with a pHYs chunk of `ppm` pixels per metre after its header.
std::string png_with_resolution(const std::string& path, lv::test::ImageView image, UInt32 ppm)
{
    lv::test::write_png(path, image);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string body = "pHYs" + be32(ppm) + be32(ppm) + std::string(1, '\1');
    const std::string chunk = be32(9) + body + be32(crc32_of(body));
    bytes.insert(8 + 25, chunk);  // after the signature and the IHDR chunk
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

class ImageFilePictures : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        lv::test::reset_program_state();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-pictures-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        lv::test::reset_program_state();
    }
};

TEST_F(ImageFilePictures, AnImageAt144DpiBecomesAPictureOfHalfItsPixelSize)
{
    // Red above, blue below.
    std::vector<UInt32> pixels(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            pixels[std::size_t(y * 200 + x)] = y < 50 ? 0xFFFF0000u : 0xFF0000FFu;
    const std::string path = (folder / "photo.png").string();
    png_with_resolution(path, { pixels.data(), 200, 100, 200 }, 5669);  // 144 dpi
    FSSpec fsSpec {};
    ASSERT_EQ(lv::spec_from_path(path, &fsSpec), noErr);
    PicHandle picture = LoadImageFileAsPicture(&fsSpec, nullptr);
    ASSERT_NE(picture, nullptr);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 100);
    EXPECT_EQ(frame.bottom - frame.top, 50);
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    DrawPicture(picture, &frame);
    SetGWorld(savedPort, savedDevice);
    PixMapHandle pm = GetGWorldPixMap(world);
    const auto* base = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm));
    const long row = GetPixRowBytes(pm) / 4;
    EXPECT_EQ(base[5 * row + 50] & 0xFFFFFF, 0xFF0000u) << "red stays on top";
    EXPECT_EQ(base[45 * row + 50] & 0xFFFFFF, 0x0000FFu);
    DisposeGWorld(world);
    KillPicture(picture);
}

TEST_F(ImageFilePictures, SizesFollowTheStoredResolutionAndFilesThatAreNoImagesGiveNone)
{
    std::vector<UInt32> pixels(10 * 10, 0xFF808080u);
    const std::string bytes = png_with_resolution((folder / "a.png").string(), { pixels.data(), 10, 10, 10 }, 2835);
    const Point at72 = lv::png_size_at_72_dpi(bytes, 10, 10);  // 72 dpi
    EXPECT_EQ(at72.h, 10);
    EXPECT_EQ(at72.v, 10);
    EXPECT_EQ(lv::png_size_at_72_dpi("\x89PNG\r\n\x1a\n", 30, 20).h, 30) << "no resolution keeps the pixel size";
    std::ofstream(folder / "notes.png") << "not an image";
    FSSpec fsSpec {};
    ASSERT_EQ(lv::spec_from_path((folder / "notes.png").string(), &fsSpec), noErr);
    EXPECT_EQ(LoadImageFileAsPicture(&fsSpec, nullptr), nullptr);
    (void)lv::spec_from_path((folder / "missing.png").string(), &fsSpec);
    EXPECT_EQ(LoadImageFileAsPicture(&fsSpec, nullptr), nullptr);
}

}
