// The merged image of Photoshop files: files ImageMagick writes in each colour mode, depth
// and compression against the pixels they were made from, the resolution, and a table of
// damaged files that must be refused cleanly.
#include "platform/media/PhotoshopFormat.h"
#include "platform/media/PhotoshopReader.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <span>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// ---- Files made here, byte by byte ------------------------------------------------------

void put16(std::string& out, unsigned v)
{
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

struct PsdLayout {
    uint16_t channels = 4, depth = 8, mode = lv::kPhotoshopRGBMode, compression = lv::kPhotoshopPackBitsData;
    uint32_t width = 5, height = 3;
    std::string modeData, resources, layers = std::string(10, '\x55');
};

// Sample (x, y) of channel c: varied, with the first row of each channel one run.
uint8_t sample_of(int c, uint32_t x, uint32_t y) { return uint8_t(y == 0 ? 40 * c + 9 : 50 * c + 20 * x + 7 * y); }

// One row packed as a run when its bytes are all equal, else as literals.
std::string pack_row(const std::string& row)
{
    std::string out;
    if (row.find_first_not_of(row[0]) == std::string::npos && row.size() <= 128) {
        out.push_back(char(1 - int(row.size())));
        out.push_back(row[0]);
        return out;
    }
    for (std::size_t at = 0; at < row.size(); at += 128) {
        const std::size_t n = std::min<std::size_t>(128, row.size() - at);
        out.push_back(char(n - 1));
        out += row.substr(at, n);
    }
    return out;
}

std::string make_psd(const PsdLayout& s)
{
    std::string out = "8BPS";
    put16(out, 1);
    out.append(6, '\0');
    put16(out, s.channels);
    put32(out, s.height);
    put32(out, s.width);
    put16(out, s.depth);
    put16(out, s.mode);
    for (const std::string* section : { &s.modeData, &s.resources, &s.layers }) {
        put32(out, uint32_t(section->size()));
        out += *section;
    }
    put16(out, s.compression);
    std::vector<std::string> rows;
    for (int c = 0; c < s.channels; ++c)
        for (uint32_t y = 0; y < s.height; ++y) {
            std::string row;
            for (uint32_t x = 0; x < s.width; ++x)
                row.append(s.depth / 8, char(sample_of(c, x, y)));
            rows.push_back(s.compression == lv::kPhotoshopRawData ? row : pack_row(row));
        }
    if (s.compression != lv::kPhotoshopRawData)
        for (const std::string& r : rows)
            put16(out, unsigned(r.size()));
    for (const std::string& r : rows)
        out += r;
    return out;
}

OSErr read(const std::string& bytes, lv::RasterImage& out)
{
    return lv::read_photoshop_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// The resolution block: 8BIM, id, empty name, length, then 16.16 pixels per inch twice.
std::string resolution_block(double dpiX, double dpiY)
{
    std::string out = "8BIM";
    put16(out, lv::kPhotoshopResolutionInfoID);
    put16(out, 0);
    put32(out, 16);
    put32(out, uint32_t(dpiX * 65536));
    put16(out, 1);
    put16(out, 1);
    put32(out, uint32_t(dpiY * 65536));
    put16(out, 1);
    put16(out, 1);
    return out;
}

// ---- Files ImageMagick writes -------------------------------------------------------------

// Nine by four, with runs for PackBits, a transparent pixel and one half covered.
Image colour_source()
{
    return image_from_art({ "rrrrrrgbk", "wcmyrrrr.", "kkkkkkkkk", "yhmcbgrwk" },
        { { 'r', 0xFFE01010 }, { 'g', 0xFF10C020 }, { 'b', 0xFF2030F0 }, { 'k', 0xFF000000 }, { 'w', 0xFFFFFFFF },
            { 'c', 0xFF00FFFF }, { 'm', 0xFFFF00FF }, { 'y', 0xFFFFFF00 }, { '.', 0x00000000 },
            { 'h', 0xFFFF8040 } });
}

Image grey_source()
{
    return image_from_art({ "00000011", "23456789", "99887766", "01234567" },
        { { '0', 0xFF000000 }, { '1', 0xFF202020 }, { '2', 0xFF404040 }, { '3', 0xFF606060 }, { '4', 0xFF808080 },
            { '5', 0xFFA0A0A0 }, { '6', 0xFFC0C0C0 }, { '7', 0xFFE0E0E0 }, { '8', 0xFFF0F0F0 },
            { '9', 0xFFFFFFFF } });
}

Image black_and_white_source()
{
    return image_from_art({ "#.#.#.#.#.#", "...........", "###########", "#..#..#..##" },
        { { '#', 0xFF000000 }, { '.', 0xFFFFFFFF } });
}

// Transparent pixels compare by their alpha alone: a file need not keep their colour.
// A file flattened on black has black there.
Image without_hidden_colour(Image image, bool flattened = false)
{
    for (uint32_t& p : image.pixels)
        if ((p >> 24) == 0)
            p = flattened ? 0xFF000000 : 0;
    return image;
}

struct MagickCase {
    const char* name;
    Image (*source)();
    std::vector<std::string> options;
    uint16_t mode, depth, channels;
    int tolerance;
    bool flattened = false;
};

class PhotoshopFromImageMagick : public ::testing::TestWithParam<MagickCase> { };

TEST_P(PhotoshopFromImageMagick, TheMergedImageHasTheSourcePixels)
{
    const MagickCase& c = GetParam();
    const Image source = c.source();
    const std::string png = test_output_dir() + "/psd-source-" + c.name + ".png";
    const std::string psd = test_output_dir() + "/" + c.name + ".psd";
    ASSERT_TRUE(write_png(png, source.view()));
    std::vector<std::string> argv = { "convert", png };
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.push_back(psd);
    ASSERT_EQ(run_program(argv, nullptr, true), 0);

    // The file is what the case means to read.
    std::ifstream in(psd, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), lv::kPhotoshopHeaderSize);
    EXPECT_EQ((unsigned char)bytes[12] << 8 | (unsigned char)bytes[13], c.channels);
    EXPECT_EQ((unsigned char)bytes[22] << 8 | (unsigned char)bytes[23], c.depth);
    EXPECT_EQ((unsigned char)bytes[24] << 8 | (unsigned char)bytes[25], c.mode);

    lv::RasterImage got;
    ASSERT_EQ(lv::read_raster_file(psd, got), noErr);
    ASSERT_EQ(got.width, std::size_t(source.width));
    ASSERT_EQ(got.height, std::size_t(source.height));
    Image actual(source.width, source.height);
    actual.pixels = got.pixels;
    EXPECT_TRUE(ImagesMatch(std::string("psd-") + c.name, without_hidden_colour(actual).view(),
        without_hidden_colour(source, c.flattened).view(), c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Modes, PhotoshopFromImageMagick,
    ::testing::Values(MagickCase { "rgb-alpha-packed", colour_source, { "-type", "TrueColorAlpha", "-compress", "RLE" },
                          lv::kPhotoshopRGBMode, 8, 4, 0 },
        MagickCase { "rgb-alpha-raw", colour_source, { "-type", "TrueColorAlpha", "-compress", "None" },
            lv::kPhotoshopRGBMode, 8, 4, 0 },
        MagickCase { "rgb-16-bit", colour_source, { "-type", "TrueColorAlpha", "-depth", "16" }, lv::kPhotoshopRGBMode,
            16, 4, 0 },
        MagickCase { "rgb-opaque", colour_source, { "-background", "black", "-flatten", "-type", "TrueColor" },
            lv::kPhotoshopRGBMode, 8, 3, 0, true },
        MagickCase { "cmyk-alpha", colour_source, { "-colorspace", "CMYK", "-type", "ColorSeparationAlpha" },
            lv::kPhotoshopCMYKMode, 8, 5, 1 },
        MagickCase { "indexed", colour_source, { "-background", "black", "-flatten", "-type", "Palette" },
            lv::kPhotoshopIndexedMode, 8, 1, 0, true },
        MagickCase { "grey", grey_source, { "-type", "Grayscale" }, lv::kPhotoshopGrayscaleMode, 8, 1, 0 },
        MagickCase { "grey-16-bit", grey_source, { "-type", "Grayscale", "-depth", "16" },
            lv::kPhotoshopGrayscaleMode, 16, 1, 0 },
        MagickCase { "bilevel", black_and_white_source, { "-type", "Bilevel" }, lv::kPhotoshopGrayscaleMode, 8, 1, 0 }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// ---- Files made here ----------------------------------------------------------------------

TEST(PhotoshopReader, ReadsEveryModeAndDepthOfAFileMadeByHand)
{
    struct Case {
        uint16_t mode, channels, depth, compression;
        uint32_t expectAt11; // pixel (1, 1)
    };
    // Sample c at (1, 1) is 50c + 27: 27, 77, 127, 177, 227.
    std::string palette(768, '\0');
    palette[27] = char(0x11), palette[256 + 27] = char(0x22), palette[512 + 27] = char(0x33);
    const Case cases[] = {
        { lv::kPhotoshopRGBMode, 3, 8, lv::kPhotoshopPackBitsData, 0xFF1B4D7F },
        { lv::kPhotoshopRGBMode, 4, 8, lv::kPhotoshopRawData, 0xB11B4D7F },
        { lv::kPhotoshopRGBMode, 5, 16, lv::kPhotoshopPackBitsData, 0xB11B4D7F }, // a spare channel is not alpha twice
        { lv::kPhotoshopGrayscaleMode, 2, 8, lv::kPhotoshopPackBitsData, 0x4D1B1B1B },
        { lv::kPhotoshopDuotoneMode, 1, 8, lv::kPhotoshopRawData, 0xFF1B1B1B },
        // Inverted inks: red = 27 × 177 / 255, green = 77 × 177 / 255, blue = 127 × 177 / 255.
        { lv::kPhotoshopCMYKMode, 4, 8, lv::kPhotoshopPackBitsData, 0xFF133558 },
        { lv::kPhotoshopIndexedMode, 1, 8, lv::kPhotoshopPackBitsData, 0xFF112233 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.channels << " channels, depth " << c.depth);
        PsdLayout layout;
        layout.mode = c.mode, layout.channels = c.channels, layout.depth = c.depth, layout.compression = c.compression;
        if (c.mode == lv::kPhotoshopIndexedMode)
            layout.modeData = palette;
        lv::RasterImage got;
        ASSERT_EQ(read(make_psd(layout), got), noErr);
        ASSERT_EQ(got.width, 5u);
        ASSERT_EQ(got.height, 3u);
        EXPECT_EQ(got.pixels[1 * 5 + 1], c.expectAt11);
        EXPECT_EQ(got.dpiX, 72);
    }
}

// A negative layer count says the merged image's colours lie on white under its
// transparency (as a layered file keeps them): they come back straight. A positive count
// leaves the fourth channel a plain one, and a file without transparency is as stored.
TEST(PhotoshopReader, ANegativeLayerCountTakesTheMergedColoursOffWhite)
{
    // Layer info of 2 bytes: the count alone.
    const auto layers = [](int16_t count) {
        std::string out;
        put32(out, 2);
        put16(out, uint16_t(count));
        return out;
    };
    // At (1, 1) the samples are 27, 77, 127 and alpha 177: off white, c × 255 / 177 + 255
    // − 65025 / 177, cut to 0 … 255.
    const struct {
        uint16_t channels;
        int16_t count;
        uint32_t expectAt11;
    } cases[] = { { 4, -1, 0xB1000046 }, { 4, 1, 0xB11B4D7F }, { 3, -1, 0xFF1B4D7F } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, layer count " << c.count);
        PsdLayout layout;
        layout.channels = c.channels;
        layout.layers = layers(c.count);
        lv::RasterImage got;
        ASSERT_EQ(read(make_psd(layout), got), noErr);
        EXPECT_EQ(got.pixels[1 * 5 + 1], c.expectAt11);
        // The first row: alpha 129 over colours 9, 49 and 89, each below its share of white.
        if (c.channels == 4 && c.count < 0) {
            EXPECT_EQ(got.pixels[0], 0x81000000u);
        }
    }
}

// One bit a pixel, a set bit black, rows padded to whole bytes.
TEST(PhotoshopReader, ReadsABitmapFile)
{
    std::string bytes = "8BPS";
    put16(bytes, 1);
    bytes.append(6, '\0');
    put16(bytes, 1);
    put32(bytes, 2);
    put32(bytes, 10);
    put16(bytes, 1);
    put16(bytes, lv::kPhotoshopBitmapMode);
    bytes.append(12, '\0');
    put16(bytes, lv::kPhotoshopRawData);
    bytes += std::string("\xA0\x40\xFF\xC0", 4);
    lv::RasterImage got;
    ASSERT_EQ(read(bytes, got), noErr);
    const uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    const std::vector<uint32_t> want = { k, w, k, w, w, w, w, w, w, k, k, k, k, k, k, k, k, k, k, k };
    EXPECT_EQ(got.pixels, want);
}

TEST(PhotoshopReader, TakesTheResolutionFromTheImageResources)
{
    PsdLayout layout;
    // A block of another kind with an odd length and a name comes first.
    layout.resources = std::string("8BIM\x04\x0C\x03" "abc", 10) + std::string("\0\0\0\x03xyz\0", 8)
        + resolution_block(300, 150.5);
    lv::RasterImage got;
    ASSERT_EQ(read(make_psd(layout), got), noErr);
    EXPECT_EQ(got.dpiX, 300);
    EXPECT_EQ(got.dpiY, 150.5);
}

TEST(PhotoshopReader, RefusesDamagedFilesCleanly)
{
    const std::string good = make_psd(PsdLayout {});
    const std::size_t data = lv::kPhotoshopHeaderSize + 12 + 10; // the compression word
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    auto set16 = [](std::string& b, std::size_t at, unsigned v) {
        b[at] = char(v >> 8);
        b[at + 1] = char(v);
    };
    auto set32 = [&](std::string& b, std::size_t at, uint32_t v) {
        set16(b, at, v >> 16);
        set16(b, at + 2, v & 0xFFFF);
    };
    const Case cases[] = {
        { "signature", [](std::string& b) { b[3] = 'T'; } },
        { "version 2 (large document)", [&](std::string& b) { set16(b, 4, 2); } },
        { "no channels", [&](std::string& b) { set16(b, 12, 0); } },
        { "57 channels", [&](std::string& b) { set16(b, 12, 57); } },
        { "fewer channels than the mode's colours", [&](std::string& b) { set16(b, 12, 2); } },
        { "height 0", [&](std::string& b) { set32(b, 14, 0); } },
        { "depth 32", [&](std::string& b) { set16(b, 22, 32); } },
        { "depth 1 outside bitmap mode", [&](std::string& b) { set16(b, 22, 1); } },
        { "Lab mode", [&](std::string& b) { set16(b, 24, lv::kPhotoshopLabMode); } },
        { "indexed without a colour table", [&](std::string& b) { set16(b, 24, lv::kPhotoshopIndexedMode); } },
        { "colour mode section past the end", [&](std::string& b) { set32(b, 26, 0xFFFFFFF0); } },
        { "layer section past the end", [&](std::string& b) { set32(b, 34, uint32_t(b.size())); } },
        { "zip compression", [&](std::string& b) { set16(b, data, 2); } },
        { "raw data short", [&](std::string& b) { set16(b, data, lv::kPhotoshopRawData), b.resize(data + 2 + 40); } },
        { "row length past the data", [&](std::string& b) { set16(b, data + 2, 0x7FFF); } },
        { "row length too short for the row", [&](std::string& b) { set16(b, data + 2 + 2, 0); } },
        { "run past the row", [&](std::string& b) { b[data + 2 + 24 + 2 + 6 + 0] = char(-10); } },
        { "literal past the row", [&](std::string& b) { b[data + 2 + 24 + 2 + 6 + 0] = char(20); } },
    };
    // A well-formed header of a picture beyond the limits is no damage: it says so.
    const Case tooLarge[] = {
        { "width past the limit", [&](std::string& b) { set32(b, 18, 30001); } },
        { "too many pixels", [&](std::string& b) { set32(b, 14, 30000), set32(b, 18, 30000); } },
        { "claims a large picture", [&](std::string& b) { set32(b, 14, 8000), set32(b, 18, 8000); } },
    };
    for (const auto& [table, expected] : { std::pair { std::span<const Case>(cases), OSErr(codecBadDataErr) },
             std::pair { std::span<const Case>(tooLarge), lv::kImageTooLargeErr } })
        for (const Case& c : table) {
            SCOPED_TRACE(c.what);
            std::string bytes = good;
            c.damage(bytes);
            lv::RasterImage got;
            EXPECT_EQ(read(bytes, got), expected);
            EXPECT_TRUE(got.pixels.empty());
            EXPECT_EQ(got.width, 0u);
        }
    // Every truncation of the good file, down to nothing.
    for (std::size_t n = 0; n < good.size(); ++n) {
        lv::RasterImage got;
        ASSERT_EQ(read(good.substr(0, n), got), codecBadDataErr) << n << " bytes";
    }
    lv::RasterImage got;
    EXPECT_EQ(read(good, got), noErr);
}

}
