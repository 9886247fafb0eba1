// Image bytes as pictures: the frame from the resolution or one point a pixel, the limits
// on size, the image laid over white, and bytes that are no image.
#include "foundation/ImagePictures.h"

#include "platform/files/Files.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Gives each test a fresh temporary folder and a reset program state, and resets the state again
// afterwards so that nothing carries over to the next test.
class ImagePictures : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        lv::test::reset_program_state();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-image-pictures-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the template is a writable
        // string.
        folder = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        lv::test::reset_program_state();
    }

    // The bytes of a PNG of w x h pixels at `dpi`: the left half opaque red, the right
    // half fully transparent.
    std::string png_bytes(std::size_t w, std::size_t h, double dpi)
    {
        std::vector<UInt32> pixels(w * h);
        // The transparent pixels carry full blue beneath a zero alpha, so code that ignored alpha
        // would draw blue and not white.
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                pixels[y * w + x] = x < w / 2 ? 0xFFFF0000u : 0x000000FFu;
        lv::RasterWriteOptions options;
        options.dpi = dpi;
        const std::string path = (folder / "image.png").string();
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // string cannot do.
        EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), w, h, w }, options, path), noErr);
        std::string bytes;
        EXPECT_EQ(lv::read_whole_file(path, &bytes), noErr);
        return bytes;
    }
};

Rect bounds_of(PicHandle picture)
{
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    return frame;
}

TEST_F(ImagePictures, TheFrameFollowsTheResolutionOrThePixelsAndStaysWithinTheLimit)
{
    struct Case {
        const char* name;
        std::size_t w, h;
        double dpi;
        bool atResolution;
        SInt32 maxSide;
        bool made;
        Rect frame; // top, left, bottom, right, placed at (7, 5)
    };
    // At 144 dpi 40 pixels take 40 × 72 / 144 = 20 points, so right is 7 + 20 = 27. The limit acts
    // in two ways: an image with more pixels on a side than maxSide is refused, while a frame that
    // only its resolution makes too large is cut. At 1 dpi 40 × 20 pixels would be 2880 × 1440
    // points, and both sides stop at 500.
    const Case cases[] = {
        { "72 dpi", 40, 20, 72, true, lv::kMaxPictureSide, true, { 5, 7, 25, 47 } },
        { "144 dpi at its resolution", 40, 20, 144, true, lv::kMaxPictureSide, true, { 5, 7, 15, 27 } },
        { "144 dpi one point a pixel", 40, 20, 144, false, lv::kMaxPictureSide, true, { 5, 7, 25, 47 } },
        { "a tiny image at a fine resolution keeps a point", 2, 1, 600, true, lv::kMaxPictureSide, true,
            { 5, 7, 6, 8 } },
        { "a coarse resolution stops at the limit", 40, 20, 1, true, 500, true, { 5, 7, 505, 507 } },
        { "wider than the limit", 41, 20, 72, true, 40, false, {} },
        { "as wide as the limit", 40, 20, 72, true, 40, true, { 5, 7, 25, 47 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1, which is neither expected result, shows that success writes the error
        // code too.
        OSErr why = 1;
        PicHandle picture = lv::picture_from_image_bytes(png_bytes(c.w, c.h, c.dpi), Point { 5, 7 }, c.atResolution,
            c.maxSide, &why);
        ASSERT_EQ(picture != nullptr, c.made);
        // A readable image past the limit is too large, not damaged.
        EXPECT_EQ(why, c.made ? OSErr(noErr) : lv::kImageTooLargeErr);
        if (!picture)
            continue;
        const Rect frame = bounds_of(picture);
        EXPECT_EQ(frame.top, c.frame.top);
        EXPECT_EQ(frame.left, c.frame.left);
        EXPECT_EQ(frame.bottom, c.frame.bottom);
        EXPECT_EQ(frame.right, c.frame.right);
        KillPicture(picture);
    }
}

TEST_F(ImagePictures, TransparentPartsComeOutWhiteWithNoPortCurrent)
{
    // Drawing the picture must not rely on a port that the caller happened to leave current.
    SetGWorld(nullptr, nullptr);
    PicHandle picture = lv::picture_from_image_bytes(png_bytes(40, 20, 72), Point { 0, 0 }, true);
    ASSERT_NE(picture, nullptr);
    const Rect frame = bounds_of(picture);
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
    SetGWorld(world, nullptr);
    DrawPicture(picture, &frame);
    PixMapHandle pm = GetGWorldPixMap(world);
    // The row offset is counted in bytes, so it is added before the cast to 32-bit pixels. Row 10
    // is halfway down; column 5 lies in the red half and column 35 in the transparent one.
    const auto* row = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + 10 * GetPixRowBytes(pm));
    EXPECT_EQ(row[5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(row[35] & 0xFFFFFF, 0xFFFFFFu);
    // The world is taken out of use before it is disposed of, so the current port does not refer
    // to freed memory.
    SetGWorld(nullptr, nullptr);
    DisposeGWorld(world);
    KillPicture(picture);
}

TEST_F(ImagePictures, BytesThatAreNoImageGiveNone)
{
    const std::string png = png_bytes(40, 20, 72);
    // The last input is the front half of a valid PNG: its header can be read but its data stops
    // early, so a check of the header alone would not catch it.
    for (const std::string& bytes : { std::string(), std::string("not an image"), std::string("\xFF\xD8\xFF\xE0"),
             png.substr(0, png.size() / 2) }) {
        OSErr why = noErr;
        EXPECT_EQ(lv::picture_from_image_bytes(bytes, Point { 0, 0 }, true, lv::kMaxPictureSide, &why), nullptr)
            << bytes.size();
        EXPECT_EQ(why, codecBadDataErr) << bytes.size();
    }
}

TEST(ImagePictureSizes, SizesFollowTheResolution)
{
    struct Case {
        double dpiX, dpiY;
        SInt16 h, v;
    };
    // Each axis scales by itself, as 144 by 72 shows, but one unusable value drops both: with -5
    // and 300 the height stays 20 and is not scaled to about 5. At 0.001 dpi 30 pixels would be
    // 2160000 points, so the result stops at 32767, the most a Point can hold.
    const Case cases[] = { { 72, 72, 30, 20 }, { 144, 144, 15, 10 }, { 144, 72, 15, 20 }, { 0, 0, 30, 20 },
        { -5, 300, 30, 20 }, { 0.001, 0.001, 32767, 32767 } };
    for (const Case& c : cases) {
        const Point p = lv::size_at_72_dpi(30, 20, c.dpiX, c.dpiY);
        EXPECT_EQ(p.h, c.h) << c.dpiX;
        EXPECT_EQ(p.v, c.v) << c.dpiY;
    }
}

}
