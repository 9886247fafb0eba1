// Thumbnails of picture files: upright by the JPEG's EXIF orientation (as the full
// picture is), at most the asked size on the longer side, and the hostile EXIF blocks a file may carry read safely.
#include "platform/media/RasterFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An EXIF APP1 segment (big-endian TIFF) holding one orientation entry.
std::string exif_segment(int orientation)
{
    std::string tiff = std::string("MM\0\x2A", 4) + std::string("\0\0\0\x08", 4); // IFD at 8
    tiff += std::string("\0\x01", 2);                                              // one entry
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);                            // Orientation, SHORT, 1
    tiff += std::string(1, '\0') + std::string(1, char(orientation)) + std::string(2, '\0');
    tiff += std::string(4, '\0'); // no next IFD
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = body.size() + 2;
    return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

struct Thumbnails : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "lv-thumbs-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A JPEG 400 wide and 200 high: red on its left half, blue on its right; with an
    // orientation entry when asked.
    std::string jpeg(const char* name, int orientation)
    {
        std::vector<uint32_t> px(400 * 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                px[std::size_t(y * 400 + x)] = x < 200 ? 0xFFFF0000u : 0xFF0000FFu;
        const fs::path plain = dir / "plain.jpg";
        EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::JPEG, { px.data(), 400, 200, 400 }, {}, plain.string()), noErr);
        std::ifstream in(plain, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (orientation)
            bytes.insert(2, exif_segment(orientation));
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

bool reddish(uint32_t p) { return ((p >> 16) & 0xFF) > 180 && (p & 0xFF) < 80; }
bool bluish(uint32_t p) { return (p & 0xFF) > 180 && ((p >> 16) & 0xFF) < 80; }

TEST_F(Thumbnails, AJpegStandsUprightByItsOrientation)
{
    struct Case {
        int orientation;
        std::size_t width, height;
        bool redFirst; // red at the top-left corner
        bool redTop;   // red above blue (a turned picture), else left of it
    } cases[] = {
        { 0, 120, 60, true, false }, // no EXIF
        { 1, 120, 60, true, false },
        { 3, 120, 60, false, false }, // half a turn
        { 6, 60, 120, true, true },   // a quarter turn clockwise: the left half is on top
        { 8, 60, 120, false, true },  // a quarter turn the other way
    };
    for (const Case& c : cases) {
        const std::string path = jpeg(("o" + std::to_string(c.orientation) + ".jpg").c_str(), c.orientation);
        lv::RasterImage thumb;
        ASSERT_EQ(lv::read_raster_thumbnail(path, 120, thumb), noErr) << c.orientation;
        EXPECT_EQ(thumb.width, c.width) << c.orientation;
        EXPECT_EQ(thumb.height, c.height) << c.orientation;
        const uint32_t first = thumb.pixels[2 * thumb.width + 2];
        const uint32_t last = thumb.pixels[(thumb.height - 3) * thumb.width + thumb.width - 3];
        EXPECT_TRUE(c.redFirst ? reddish(first) && bluish(last) : bluish(first) && reddish(last))
            << "orientation " << c.orientation << std::hex << " first " << first << " last " << last;
        const uint32_t across = c.redTop ? thumb.pixels[(thumb.height - 3) * thumb.width + 2]
                                         : thumb.pixels[2 * thumb.width + thumb.width - 3];
        EXPECT_EQ(reddish(across), !c.redFirst) << "the halves lie along the turned side: " << c.orientation;

        // The full picture (what is placed, opened or made a background) stands as its
        // thumbnail does.
        lv::RasterImage full;
        ASSERT_EQ(lv::read_raster_file(path, full), noErr) << c.orientation;
        EXPECT_EQ(full.width, c.width * 400 / 120) << c.orientation;
        EXPECT_EQ(full.height, c.height * 400 / 120) << c.orientation;
        const uint32_t fullFirst = full.pixels[2 * full.width + 2];
        const uint32_t fullAcross = c.redTop ? full.pixels[(full.height - 3) * full.width + 2]
                                             : full.pixels[2 * full.width + full.width - 3];
        EXPECT_EQ(reddish(fullFirst), c.redFirst) << "full picture, orientation " << c.orientation;
        EXPECT_EQ(reddish(fullAcross), !c.redFirst) << "full picture, orientation " << c.orientation;
    }
}

TEST_F(Thumbnails, SmallPicturesKeepTheirSizeAndOtherFormatsShrinkToo)
{
    std::vector<uint32_t> px(300 * 30, 0xFF00FF00u);
    const std::string png = (dir / "wide.png").string();
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { px.data(), 300, 30, 300 }, {}, png), noErr);
    lv::RasterImage thumb;
    ASSERT_EQ(lv::read_raster_thumbnail(png, 120, thumb), noErr);
    EXPECT_EQ(thumb.width, 120u);
    EXPECT_EQ(thumb.height, 12u);
    ASSERT_EQ(lv::read_raster_thumbnail(png, 500, thumb), noErr);
    EXPECT_EQ(thumb.width, 300u) << "never enlarged";
    EXPECT_EQ(lv::read_raster_thumbnail((dir / "none.png").string(), 120, thumb), fnfErr);
    std::ofstream(dir / "junk.png") << "not a picture at all";
    EXPECT_EQ(lv::read_raster_thumbnail((dir / "junk.png").string(), 120, thumb), codecBadDataErr);
}

TEST_F(Thumbnails, DamagedExifBlocksReadAsNoOrientation)
{
    const std::string good = exif_segment(6);
    const std::string soi("\xFF\xD8", 2);
    auto orientation = [](const std::string& bytes) {
        return lv::jpeg_exif_orientation(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_EQ(orientation(soi + good + "\xFF\xD9"), 6);
    // Cut anywhere inside the segment, its length claiming more than there is, an entry
    // count past the end, a value out of range: never a read past the bytes.
    for (std::size_t cut = 2; cut < good.size(); ++cut)
        EXPECT_EQ(orientation(soi + good.substr(0, cut)), 1) << cut;
    std::string longer = good;
    longer[3] = char(0xFF);
    EXPECT_EQ(orientation(soi + longer), 1);
    std::string many = good;
    many[4 + 6 + 8] = char(0x7F);      // thousands of entries ...
    many[4 + 6 + 8 + 2 + 1] = char(0); // ... and the first one no orientation
    EXPECT_EQ(orientation(soi + many + std::string(12, '\0')), 1);
    std::string nine = good;
    nine[4 + 6 + 8 + 2 + 9] = 9;
    EXPECT_EQ(orientation(soi + nine), 1);
    EXPECT_EQ(orientation("not jpeg"), 1);
}

} // namespace
