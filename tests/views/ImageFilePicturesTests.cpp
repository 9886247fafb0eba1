// Image files as 72-dpi pictures: PNG, JPEG and TIFF files, the size from the stored
// resolution, the picture's pixels, and files that are not images.
#include "views/ImageFilePictures.h"

#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Works bit by bit with no table, low bit first, starting from all ones and inverting at the end,
// as a PNG chunk's checksum requires.
UInt32 crc32_of(const std::string& bytes)
{
    UInt32 crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // `0u - (crc & 1)` is all ones when the bit about to be shifted out is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Most significant byte first, the order of PNG integers: 5669 is 0x1625 and gives the bytes 00 00
// 16 25.
std::string be32(UInt32 v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }

// A PNG of the image with a pHYs chunk of `ppm` pixels per metre after its header.
std::string png_with_resolution(const std::string& path, lv::test::ImageView image, UInt32 ppm)
{
    lv::test::write_png(path, image);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string body = "pHYs" + be32(ppm) + be32(ppm) + std::string(1, '\1');
    // The length counts the nine data bytes alone (two four-byte resolutions and the unit byte),
    // while the checksum covers the chunk's type as well as its data.
    const std::string chunk = be32(9) + body + be32(crc32_of(body));
    // The signature is 8 bytes and IHDR 25 (4 length, 4 type, 13 data, 4 checksum), so the chunk
    // goes in at byte 33, ahead of the image data as pHYs must be.
    bytes.insert(8 + 25, chunk);  // after the signature and the IHDR chunk
    // The temporary stream truncates the old file and closes at the end of this statement, so the
    // file is complete before the caller loads it.
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

class ImageFilePictures : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        lv::test::reset_program_state();
        // mkdtemp writes the folder's final name over the six X's, so it needs a string of its own
        // that it may change.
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
    // 5669 pixels per metre times 0.0254 is 143.99 dpi; at 72 points per inch 200 x 100 pixels
    // become 100 x 50 points.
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
    // A row may be padded beyond the picture's width, so rows are stepped by the row bytes,
    // counted here in four-byte pixels.
    const long row = GetPixRowBytes(pm) / 4;
    // Row 5 of the halved picture comes from about row 10 of the image and row 45 from about row
    // 90, both well away from the colour change at row 50. The mask drops the top byte.
    EXPECT_EQ(base[5 * row + 50] & 0xFFFFFF, 0xFF0000u) << "red stays on top";
    EXPECT_EQ(base[45 * row + 50] & 0xFFFFFF, 0x0000FFu);
    DisposeGWorld(world);
    KillPicture(picture);
}

// The colour of the drawn picture at (x, y), and its frame.
struct DrawnPicture {
    Rect frame {};
    std::vector<UInt32> pixels;
    // Coordinates count from the frame's top left and are not range checked. Rows lie end to end:
    // at a width of 20, (3, 2) is pixel 43.
    UInt32 at(int x, int y) const { return pixels[std::size_t(y * (frame.right - frame.left) + x)] & 0xFFFFFF; }
};

// Draws into an offscreen world of the picture's own size and copies the pixels out, so the result
// outlives both world and picture. If the world can't be made the frame is set but `pixels` is
// empty, and at() must not be called.
DrawnPicture draw_picture(PicHandle picture)
{
    DrawnPicture out;
    QDGetPictureBounds(picture, &out.frame);
    const int w = out.frame.right - out.frame.left, h = out.frame.bottom - out.frame.top;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &out.frame, nullptr, nullptr, 0) != noErr)
        return out;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    DrawPicture(picture, &out.frame);
    SetGWorld(savedPort, savedDevice);
    PixMapHandle pm = GetGWorldPixMap(world);
    const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    // Takes just w pixels from each row, leaving out any row padding, because at() indexes by the
    // frame's width.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels.push_back(reinterpret_cast<const UInt32*>(base + y * GetPixRowBytes(pm))[x]);
    DisposeGWorld(world);
    return out;
}

TEST_F(ImageFilePictures, PngJpegAndTiffFilesBecomePicturesSizedByTheirResolution)
{
    // Left half opaque red, right half fully transparent (white once laid over a page).
    std::vector<UInt32> pixels(40 * 20);
    // The transparent half hides blue under an alpha of zero, so a reader that dropped the alpha
    // would show blue there instead of white.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[std::size_t(y * 40 + x)] = x < 20 ? 0xFFFF0000u : 0x000000FFu;
    // Width and height are the expected frame, 40 x 20 scaled by 72 / dpi: 144 dpi halves it and
    // 36 dpi doubles it to 80 x 40. The right half is left unchecked where the format keeps no
    // alpha.
    struct Case {
        lv::RasterFormat format;
        const char* name;
        double dpi;
        SInt16 width, height;
        bool keepsAlpha;
    };
    const Case cases[] = {
        { lv::RasterFormat::PNG, "a.png", 72, 40, 20, true },
        { lv::RasterFormat::PNG, "b.png", 144, 20, 10, true },
        { lv::RasterFormat::JPEG, "c.jpg", 36, 80, 40, false },
        { lv::RasterFormat::TIFF, "d.tif", 144, 20, 10, true },
        { lv::RasterFormat::TIFF, "e.tiff", 72, 40, 20, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        lv::RasterWriteOptions options;
        options.dpi = c.dpi;
        ASSERT_EQ(lv::write_raster_file(c.format, { pixels.data(), 40, 20, 40 }, options, path), noErr);
        FSSpec fsSpec {};
        ASSERT_EQ(lv::spec_from_path(path, &fsSpec), noErr);
        PicHandle picture = LoadImageFileAsPicture(&fsSpec, nullptr);
        ASSERT_NE(picture, nullptr);
        const DrawnPicture drawn = draw_picture(picture);
        KillPicture(picture);
        EXPECT_EQ(drawn.frame.right - drawn.frame.left, c.width);
        EXPECT_EQ(drawn.frame.bottom - drawn.frame.top, c.height);
        // Samples an eighth of the width in from each side, at x 5 and 34 for a width of 40, far
        // from the middle edge where scaling or JPEG compression blends the halves.
        const UInt32 left = drawn.at(c.width / 8, c.height / 2), right = drawn.at(c.width - 1 - c.width / 8, c.height / 2);
        // The limits are loose because JPEG does not give back the exact red.
        EXPECT_GT(left >> 16, 0xE0u) << std::hex << left;
        EXPECT_LT(left & 0xFF, 0x20u) << std::hex << left;
        if (c.keepsAlpha) {
            EXPECT_EQ(right, 0xFFFFFFu) << "transparent pixels come out white";
        }
    }
}

TEST_F(ImageFilePictures, FilesThatAreNoImagesGiveNone)
{
    std::ofstream(folder / "notes.png") << "not an image";
    // These four bytes open a JPEG file (start of image, then an application segment's marker), so
    // the type looks right but there is no picture data behind it.
    std::ofstream(folder / "cut.jpg") << "\xFF\xD8\xFF\xE0";
    for (const char* name : { "notes.png", "cut.jpg", "missing.png" }) {
        FSSpec fsSpec {};
        (void)lv::spec_from_path((folder / name).string(), &fsSpec);
        // "missing.png" was not written, so the result of making its spec is ignored above and the
        // loader itself has to answer null.
        EXPECT_EQ(LoadImageFileAsPicture(&fsSpec, nullptr), nullptr) << name;
    }
}

}
