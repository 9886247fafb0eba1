// SGI images: run-length rows, verbatim and run-length files made by ImageMagick against the
// pixels it decodes itself, damaged files, and the bundle-relative paths.
#include "opengl/models/SGIImage.h"

#include "platform/files/Bundle.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace {

// Checks the SGI reader from single rows up to whole files. Most tests build a file in memory from
// header() plus hand-written planes or row tables, then pass it to ReadSGIImageBytes and look at
// the error text and pixels together. One test goes through real files on disk and uses
// ImageMagick as an independent decoder. The bundle directory is global state, so it is put back
// after each test.
class SGIImageTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::set_bundle_directory(""); }
};

// Builds the fixed 512-byte header, after which pixel data or row tables follow directly. The
// storage word carries two settings: its high byte is 1 for run-length rows and 0 for verbatim,
// its low byte is the number of bytes per value.
std::vector<std::uint8_t> header(std::uint16_t storage, std::uint16_t x, std::uint16_t y, std::uint16_t z)
{
    std::vector<std::uint8_t> h(512, 0);
    // Fields are big-endian whatever the host: 474 is stored as 0x01, 0xDA.
    auto put = [&](std::size_t at, std::uint16_t v) {
        h[at] = std::uint8_t(v >> 8);
        h[at + 1] = std::uint8_t(v);
    };
    put(0, 474);
    put(2, storage);
    put(4, 3);
    put(6, x);
    put(8, y);
    put(10, z);
    return h;
}

TEST_F(SGIImageTest, RunLengthRows)
{
    // With the high bit set, the low seven bits count bytes to copy; otherwise they count repeats
    // of the next byte. So 0x83 copies 1, 2, 3, then 0x02 repeats 9 twice, which fills the five
    // bytes, and 0x00 ends the row.
    const std::uint8_t packed[] = { 0x83, 1, 2, 3, 0x02, 9, 0x00 };
    std::uint8_t out[5] = {};
    ASSERT_TRUE(DecodeSGIRow(packed, out, 5));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 5), (std::vector<std::uint8_t> { 1, 2, 3, 9, 9 }));
    struct Bad {
        const char* what;
        std::vector<std::uint8_t> packed;
    };
    // Each entry breaks one rule for a five-byte row. 0x06 would write six bytes, 0x85 asks for
    // five with two left, and 0x05 fills the row exactly but lacks the closing zero. 0x02 followed
    // by the zero gives only two bytes.
    const Bad bad[] = {
        { "longer than the row", { 0x06, 7, 0 } },
        { "copy past the input", { 0x85, 1, 2 } },
        { "no end", { 0x05, 7 } },
        { "ends short of the row", { 0x02, 7, 0 } },
        { "empty", {} },
    };
    for (const Bad& b : bad) {
        std::uint8_t row[5] = {};
        EXPECT_FALSE(DecodeSGIRow(b.packed, row, 5)) << b.what;
    }
}

TEST_F(SGIImageTest, VerbatimChannelsSpreadToRGBA)
{
    // 2 x 2, three channels, planes one after another.
    std::vector<std::uint8_t> file = header(0x0001, 2, 2, 3);
    for (int i = 0; i < 12; ++i)
        file.push_back(std::uint8_t(10 * i));
    const SGIImage rgba = ReadSGIImageBytes(file, SGIPixels::RGBA);
    ASSERT_EQ(rgba.error, "");
    ASSERT_EQ(rgba.pixels.size(), 16u);
    // The planes hold 0 to 30, 40 to 70 and 80 to 110, so pixel i takes its green from four bytes
    // after its red. Pixel 0 becomes 0, 40, 80 with an opaque alpha that the file does not hold.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rgba.pixels[std::size_t(4 * i)], 10 * i);
        EXPECT_EQ(rgba.pixels[std::size_t(4 * i + 1)], 10 * (i + 4));
        EXPECT_EQ(rgba.pixels[std::size_t(4 * i + 3)], 255);
    }
    // Raw adds no alpha: 2 x 2 pixels of 3 channels stay 12 bytes.
    const SGIImage raw = ReadSGIImageBytes(file, SGIPixels::Raw);
    EXPECT_EQ(raw.pixels.size(), 12u);
    EXPECT_EQ(raw.components, 3u);
    // Grey spreads to R, G and B.
    std::vector<std::uint8_t> grey = header(0x0001, 2, 1, 1);
    grey.push_back(7);
    grey.push_back(200);
    const SGIImage g = ReadSGIImageBytes(grey, SGIPixels::RGBA);
    EXPECT_EQ(g.pixels, (std::vector<std::uint8_t> { 7, 7, 7, 255, 200, 200, 200, 255 }));
}

TEST_F(SGIImageTest, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({ "short header", std::vector<std::uint8_t>(100, 0) });
    cases.push_back({ "no pixels", header(0x0001, 0, 4, 3) });
    cases.push_back({ "two bytes a value", header(0x0002, 2, 2, 1) });
    {
        auto v = header(0x0001, 4, 4, 3);
        // 4 x 4 x 3 needs 48 bytes; only 20 follow the header.
        v.resize(v.size() + 20);
        cases.push_back({ "verbatim data ends early", v });
    }
    {
        auto v = header(0x0101, 4, 4, 1);
        v.resize(v.size() + 8); // tables for 4 rows need 32 bytes
        cases.push_back({ "tables run past the end", v });
    }
    {
        // One row, start past the end.
        auto v = header(0x0101, 2, 1, 1);
        // The run-length tables list row starts first, then row lengths, as big-endian 32-bit
        // words. This start, 65536, lies far beyond a file of 521 bytes.
        for (std::uint32_t word : { 0x00010000u, 3u })
            for (int s = 24; s >= 0; s -= 8)
                v.push_back(std::uint8_t(word >> s));
        v.push_back(0x82);
        cases.push_back({ "row past the end", v });
    }
    {
        auto v = header(0x0101, 2, 1, 1);
        // Here the tables are sound: the row starts at 520, just after the 512-byte header and 8
        // bytes of tables, and its 4 bytes are present. Only the run itself is wrong, since 0x7F
        // asks for 127 values in a row of 2.
        for (std::uint32_t word : { 520u, 4u })
            for (int s = 24; s >= 0; s -= 8)
                v.push_back(std::uint8_t(word >> s));
        for (std::uint8_t b : { 0x7F, 1, 0, 0 })
            v.push_back(b);
        cases.push_back({ "run longer than the row", v });
    }
    for (const Case& c : cases) {
        const SGIImage image = ReadSGIImageBytes(c.bytes, SGIPixels::RGBA);
        // A refusal must both give a reason and leave no partly decoded pixels.
        EXPECT_NE(image.error, "") << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

TEST_F(SGIImageTest, MutatedFilesNeverCrash)
{
    std::vector<std::uint8_t> good = header(0x0101, 3, 2, 1);
    // Rows at 512 + 16 (tables of 2 rows: 16 bytes).
    for (std::uint32_t word : { 528u, 531u, 3u, 5u })
        for (int s = 24; s >= 0; s -= 8)
            good.push_back(std::uint8_t(word >> s));
    // The first row, at 528, is three 5s in three bytes. The second, at 531, copies 1, 2, 3 and
    // takes five bytes, the last two of which are pushed below.
    for (std::uint8_t b : { 0x03, 5, 0, 0x83, 1, 2 })
        good.push_back(b);
    good.push_back(3);
    good.push_back(0);
    // The unmutated file has to decode, or the mutations would be exercising early refusals
    // instead of the row decoder.
    ASSERT_EQ(ReadSGIImageBytes(good, SGIPixels::RGBA).error, "");
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(115);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes = good;
        for (int e = 0; e < 3; ++e)
            bytes[random() % bytes.size()] = std::uint8_t(random());
        // About a quarter of the files are also cut short, possibly to nothing.
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        const SGIImage image = ReadSGIImageBytes(bytes, SGIPixels(random() % 3));
        // A mutation may leave a valid file, for instance by changing only a pixel value. Success
        // is therefore allowed, but the buffer must then match the reported dimensions.
        if (image.error.empty()) {
            EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * image.height * image.channels);
        }
    }
}

// ImageMagick writes the same picture verbatim and run-length encoded; both decode to the
// pixels ImageMagick itself reads from them.
TEST_F(SGIImageTest, ImageMagickFilesDecodeToTheSamePixels)
{
    if (lv::test::run_program({ "convert", "-version" }) != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    const std::string dir = lv::test::test_output_dir();
    lv::test::Image picture(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            picture.pixels[std::size_t(y * 13 + x)] = 0xFF000000u | std::uint32_t(x * 19) << 16 | std::uint32_t(y * 36) << 8 | (x < 6 ? 0x40u : 0xC0u);
    ASSERT_TRUE(lv::test::write_png(dir + "/sgi-source.png", lv::test::ImageView { picture.pixels.data(), 13, 7, 13 }));
    for (const char* compress : { "None", "RLE" }) {
        SCOPED_TRACE(compress);
        const std::string sgi = dir + "/picture-" + compress + ".sgi";
        // Alpha is switched off and the depth held at 8 bits, so that the file has one byte a
        // value and the reader supplies the alpha. The SGI: prefix sets the format regardless of
        // the file name.
        ASSERT_EQ(lv::test::run_program({ "convert", dir + "/sgi-source.png", "-alpha", "off", "-depth", "8", "-compress", compress, "SGI:" + sgi }), 0);
        std::ifstream in(sgi, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 512u);
        EXPECT_EQ(bytes[2], std::string(compress) == "RLE" ? 1 : 0) << "the storage ImageMagick chose";
        const SGIImage image = ReadSGIImageFile(sgi, SGIPixels::RGBA);
        ASSERT_EQ(image.error, "");
        ASSERT_EQ(image.width, 13u);
        ASSERT_EQ(image.height, 7u);
        lv::test::Image expected;
        ASSERT_TRUE(lv::test::magick_rgba(sgi, 13, 7, expected));
        // Our rows are bottom-up, as the file stores them.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                // The top row, y = 0, is therefore row 6 of the decoded image, starting at byte 6
                // * 13 * 4 = 312.
                const std::uint8_t* p = &image.pixels[std::size_t(((6 - y) * 13 + x) * 4)];
                // Repacks the R, G, B, A bytes as the 0xAARRGGBB words used by the test images.
                const std::uint32_t ours = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
                ASSERT_EQ(ours, expected.pixels[std::size_t(y * 13 + x)]) << x << "," << y;
                ASSERT_EQ(ours, picture.pixels[std::size_t(y * 13 + x)]) << x << "," << y;
            }
    }
}

TEST_F(SGIImageTest, BundleRelativePaths)
{
    lv::set_bundle_directory("/opt/lettrovane/share/lettrovane");
    // The path is built beside the bundle directory, not inside it: the last component gives way
    // to the file name.
    EXPECT_EQ(MakeBundleRelativePath("texture.rgb"), "/opt/lettrovane/share/texture.rgb");
    EXPECT_EQ(MakeBundleRelativePath("../etc/passwd"), "");
    EXPECT_EQ(MakeBundleRelativePath(".."), "");
    EXPECT_EQ(MakeBundleRelativePath(""), "");
    EXPECT_NE(gltxReadRGB("no-such-image.rgb").error, "");
}

}
