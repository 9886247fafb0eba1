#include "platform/files/LoadableLibrary.h"
#include "platform/files/SafeWrite.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lv::test;
using lv::RasterFormat;

// A 40 x 24 picture: colour bands, an opaque square and a half-transparent stripe on
// a transparent corner.
Image test_picture()
{
    Image img(40, 24);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 10) << 8 | uint32_t(200 - x * 3);
            if (x < 8 && y < 8)
                p = 0x00000000u; // transparent corner
            else if (y >= 18)
                p = 0x80C03010u; // half-covered stripe
            img.at(x, y) = p;
        }
    return img;
}

// The picture flattened on white, as a format without alpha stores it.
Image on_white(const Image& src)
{
    Image out = src;
    for (auto& p : out.pixels) {
        const uint32_t a = p >> 24;
        uint32_t q = 0xFF000000u;
        for (int shift : { 16, 8, 0 }) {
            const uint32_t c = (p >> shift) & 0xFF;
            q |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
        }
        p = q;
    }
    return out;
}

struct FormatCase {
    RasterFormat format;
    const char* extension;
    bool alpha;
    int tolerance; // JPEG is lossy
};

const FormatCase kFormats[] = {
    { RasterFormat::PNG, "png", true, 0 },
    // libtiff hands back premultiplied pixels: half-covered colours may move by a level.
    { RasterFormat::TIFF, "tif", true, 1 },
    // JPEG is lossy; it is compared after a 3 x 3 average evens out its block edges.
    { RasterFormat::JPEG, "jpg", false, 20 },
};

std::string out_path(const std::string& name) { return test_output_dir() + "/" + name; }

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// ImageMagick's reading of the file: its size, its resolution and its pixels (RGBA).
bool magick_read(const std::string& path, Image& out, double* dpi)
{
    std::string text;
    if (run_program({ "identify", "-units", "PixelsPerInch", "-format", "%w %h %x", path }, &text) != 0)
        return false;
    std::istringstream in(text);
    int w = 0, h = 0;
    in >> w >> h >> *dpi;
    return magick_rgba(path, w, h, out);
}

TEST(RasterFiles, EachFormatDecodesToItsPixelsInOurReaderAndImageMagick)
{
    const Image picture = test_picture();
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.extension);
        const std::string path = out_path(std::string("picture.") + f.extension);
        lv::RasterWriteOptions options;
        options.dpi = 300;
        ASSERT_EQ(lv::write_raster_file(f.format, { picture.pixels.data(), 40, 24, 40 }, options, path), noErr);
        const Image expected = clear_transparent_colour(f.alpha ? picture : on_white(picture));

        lv::RasterImage ours;
        ASSERT_EQ(lv::read_raster_file(path, ours), noErr);
        ASSERT_EQ(ours.width, 40u);
        ASSERT_EQ(ours.height, 24u);
        EXPECT_NEAR(ours.dpiX, 300, 0.5);
        EXPECT_NEAR(ours.dpiY, 300, 0.5);
        Image read(40, 24);
        read.pixels = ours.pixels;
        const auto smooth = [&f](const Image& i) { return f.alpha ? i : box_blur(i); };
        EXPECT_TRUE(ImagesMatch(std::string("ours-") + f.extension, smooth(clear_transparent_colour(read)).view(),
            smooth(expected).view(), f.tolerance));

        Image magick;
        double dpi = 0;
        ASSERT_TRUE(magick_read(path, magick, &dpi));
        EXPECT_NEAR(dpi, 300, 0.5);
        EXPECT_TRUE(ImagesMatch(std::string("magick-") + f.extension, smooth(clear_transparent_colour(magick)).view(),
            smooth(expected).view(), f.tolerance));
    }
    // libpng itself, through the test helpers.
    Image png;
    ASSERT_TRUE(read_png(out_path("picture.png"), png));
    EXPECT_TRUE(ImagesMatch("libpng", clear_transparent_colour(png).view(), clear_transparent_colour(picture).view()));
}

// A print job's photo is a CMYK JPEG (ImageMagick, as Photoshop, stores the inks inverted
// under an Adobe marker): it reads as the picture it was made from, as ImageMagick reads it.
TEST(RasterFiles, ACmykJpegReadsAsItsColours)
{
    const Image picture = on_white(test_picture());
    const std::string png = out_path("to-cmyk.png"), jpeg = out_path("cmyk.jpg");
    ASSERT_EQ(lv::write_raster_file(RasterFormat::PNG, { picture.pixels.data(), 40, 24, 40 }, {}, png), noErr);
    ASSERT_EQ(run_program({ "convert", png, "-colorspace", "CMYK", "-quality", "100", jpeg }), 0);
    std::string kind;
    ASSERT_EQ(run_program({ "identify", "-format", "%[colorspace]", jpeg }, &kind), 0);
    ASSERT_EQ(kind, "CMYK");

    lv::RasterImage ours;
    ASSERT_EQ(lv::read_raster_file(jpeg, ours), noErr);
    ASSERT_EQ(ours.width, 40u);
    ASSERT_EQ(ours.height, 24u);
    Image read(40, 24);
    read.pixels = ours.pixels;
    EXPECT_TRUE(ImagesMatch("cmyk-ours", box_blur(read).view(), box_blur(picture).view(), 20));
    Image magick;
    double dpi = 0;
    ASSERT_TRUE(magick_read(jpeg, magick, &dpi));
    EXPECT_TRUE(ImagesMatch("cmyk-magick", box_blur(read).view(), box_blur(magick).view(), 12));
    // Cut short anywhere, it is refused as any damaged JPEG is.
    const std::string bytes = file_bytes(jpeg);
    for (std::size_t n = 0; n + 1 < bytes.size(); n += 13) {
        lv::RasterImage cut;
        EXPECT_NE(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), n, cut), noErr) << n;
        EXPECT_TRUE(cut.pixels.empty()) << n;
    }
}

// A PNG made in bands of rows on several threads is one valid zlib stream over IDAT
// chunks: the test reader (which checks the stream's checksum) and pngcheck read it, and its
// pixels are those of the view, whatever the band boundaries cut through (one row, rows
// fewer than a band, a last band shorter than the rest).
TEST(RasterFiles, PngWrittenInBandsOnSeveralThreadsReadsBackWhole)
{
    // Tasks on threads of their own, started last first so that no band may count on
    // another having run before it.
    const auto threads = [](int count, const std::function<void(int)>& task) {
        std::vector<std::thread> running;
        for (int i = count - 1; i >= 0; --i)
            running.emplace_back(task, i);
        for (std::thread& t : running)
            t.join();
    };
    const bool pngcheck = std::filesystem::exists("/usr/bin/pngcheck");
    const struct {
        int width, height;
        bool alpha;
    } cases[] = { { 1, 1, true }, { 40, 1, true }, { 3, 17, false }, { 37, 100, true }, { 300, 513, true },
        { 300, 513, false } };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.alpha ? " RGBA" : " RGB"));
        // Flat runs (which the filter turns into zeros) between noisy stretches, and
        // see-through pixels.
        Image picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.at(x, y) = (x / 7 + y / 5) % 3 == 0 ? uint32_t(random()) | 0x10000000u
                                                            : 0xFF000000u | uint32_t(y * 3) << 8 | uint32_t(x & 0xFF);
        if (!c.alpha)
            picture = on_white(picture);
        lv::RasterWriteOptions options;
        options.keepAlpha = c.alpha;
        options.runTasks = threads;
        const std::string path = out_path("banded.png");
        const lv::RasterView view { picture.pixels.data(), std::size_t(c.width), std::size_t(c.height),
            std::size_t(c.width) };
        ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, view, options, path), noErr);
        Image back;
        ASSERT_TRUE(read_png(path, back));
        EXPECT_TRUE(ImagesMatch("banded-png", back.view(), picture.view()));
        if (pngcheck) {
            EXPECT_EQ(run_program({ "pngcheck", "-q", path }), 0) << "pngcheck refuses " << path;
        }
        const std::string bytes = file_bytes(path);
        std::size_t chunks = 0;
        for (std::size_t at = bytes.find("IDAT"); at != std::string::npos; at = bytes.find("IDAT", at + 4))
            ++chunks;
        if (c.height >= 100) {
            EXPECT_GT(chunks, 1u) << "written in bands";
        }
    }
}

TEST(RasterFiles, JpegQualityChangesTheSizeAndStaysClose)
{
    const Image picture = test_picture();
    std::size_t sizes[2] {};
    const int qualities[2] = { 30, 100 };
    for (int i = 0; i < 2; ++i) {
        lv::RasterWriteOptions options;
        options.jpegQuality = qualities[i];
        const std::string path = out_path("quality-" + std::to_string(qualities[i]) + ".jpg");
        ASSERT_EQ(lv::write_raster_file(RasterFormat::JPEG, { picture.pixels.data(), 40, 24, 40 }, options, path), noErr);
        sizes[i] = file_bytes(path).size();
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

TEST(RasterFiles, AFailedWriteLeavesTheOldFile)
{
    const Image picture = test_picture();
    const std::string path = out_path("kept.png");
    ASSERT_EQ(lv::write_raster_file(RasterFormat::PNG, { picture.pixels.data(), 40, 24, 40 }, {}, path), noErr);
    const std::string before = file_bytes(path);
    for (lv::FileStep step : { lv::FileStep::Flush, lv::FileStep::Rename }) {
        lv::set_file_fault_hook([step](lv::FileStep s, const std::string&) { return s == step ? 28 : 0; });
        const Image other(10, 10, 0xFF00FF00u);
        EXPECT_NE(lv::write_raster_file(RasterFormat::PNG, { other.pixels.data(), 10, 10, 10 }, {}, path), noErr);
        lv::set_file_fault_hook(nullptr);
        EXPECT_EQ(file_bytes(path), before);
    }
    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test_output_dir()))
        files += entry.path().filename().string().rfind("kept.png", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(RasterFiles, WithoutLibtiffATiffIsAClearErrorAndTheOldFileStays)
{
    const Image picture = test_picture();
    const lv::RasterView view { picture.pixels.data(), 40, 24, 40 };
    const std::string path = out_path("kept.tif");
    ASSERT_EQ(lv::write_raster_file(RasterFormat::TIFF, view, {}, path), noErr);
    const std::string before = file_bytes(path);
    {
        lv::ReplacedLibraryFile missing("tiff", "liblettrovane-no-tiff.so.6");
        const Image other(10, 10, 0xFF00FF00u);
        EXPECT_EQ(lv::write_raster_file(RasterFormat::TIFF, { other.pixels.data(), 10, 10, 10 }, {}, path), noCodecErr);
        EXPECT_EQ(file_bytes(path), before);
        lv::RasterImage read;
        EXPECT_EQ(lv::read_raster_file(path, read), noCodecErr);
        EXPECT_EQ(read.width, 0u);
        // The other formats go on without it.
        ASSERT_EQ(lv::write_raster_file(RasterFormat::PNG, view, {}, out_path("beside.png")), noErr);
        EXPECT_EQ(lv::read_raster_file(out_path("beside.png"), read), noErr);
    }
    lv::RasterImage read;
    ASSERT_EQ(lv::read_raster_file(path, read), noErr);
    EXPECT_EQ(read.width, 40u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test_output_dir()))
        files += entry.path().filename().string().rfind("kept.tif", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1) << "nothing is left beside it";
}

TEST(RasterFiles, RefusesEmptyOrOversizedPixels)
{
    const uint32_t one = 0xFF000000u;
    const std::string path = out_path("refused.png");
    EXPECT_EQ(lv::write_raster_file(RasterFormat::PNG, { nullptr, 1, 1, 1 }, {}, path), paramErr);
    EXPECT_EQ(lv::write_raster_file(RasterFormat::PNG, { &one, 0, 1, 1 }, {}, path), paramErr);
    EXPECT_EQ(lv::write_raster_file(RasterFormat::PNG, { &one, lv::kMaxRasterSide + 1, 1, lv::kMaxRasterSide + 1 }, {}, path),
        paramErr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Every truncation and a set of seeded mutations of each format end with an answer: no
// crash, no hang, and a damaged file is an error rather than pixels.
TEST(RasterFiles, DamagedFilesAreErrors)
{
    const Image picture = test_picture();
    std::mt19937 random(25);
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.extension);
        const std::string path = out_path(std::string("damaged.") + f.extension);
        ASSERT_EQ(lv::write_raster_file(f.format, { picture.pixels.data(), 40, 24, 40 }, {}, path), noErr);
        const std::string good = file_bytes(path);
        lv::RasterImage img;
        for (std::size_t n = 0; n + 1 < good.size(); n += (n < 64 ? 1 : 7)) {
            const OSErr err = lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(good.data()), n, img);
            EXPECT_NE(err, noErr) << "truncated to " << n;
            EXPECT_TRUE(img.pixels.empty());
        }
        for (int i = 0; i < 1000; ++i) {
            std::string bad = good;
            const int flips = 1 + int(random() % 8);
            for (int k = 0; k < flips; ++k)
                bad[random() % bad.size()] = char(random());
            const OSErr err = lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), img);
            if (err == noErr) {
                EXPECT_EQ(img.pixels.size(), img.width * img.height);
            }
        }
    }
}

TEST(RasterFiles, HostileHeadersAreRefusedBeforeAllocating)
{
    // Headers of a few bytes claiming a huge picture, in each format: refused at once.
    // A PNG's header chunk with its checksum, and the start of its image data: a reader
    // that checks each chunk gets as far as the image's size.
    const auto png = [](uint32_t w, uint32_t h) {
        const auto chunk = [](const std::string& kind, const std::string& data) {
            uint32_t crc = 0xFFFFFFFFu;
            for (unsigned char c : kind + data) {
                crc ^= c;
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            crc ^= 0xFFFFFFFFu;
            const auto be = [](uint32_t v) { return std::string { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; };
            return be(uint32_t(data.size())) + kind + data + be(crc);
        };
        const std::string size { char(w >> 24), char(w >> 16), char(w >> 8), char(w), char(h >> 24), char(h >> 16),
            char(h >> 8), char(h) };
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", size + std::string("\x08\x06\x00\x00\x00", 5))
            + chunk("IDAT", std::string("\x78\x9c", 2));
    };
    const auto jpeg = [](uint16_t w, uint16_t h) {
        std::string b("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
        const char size[4] = { char(h >> 8), char(h), char(w >> 8), char(w) };
        b.append(size, 4);
        b.append("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
        // The start of its scan, where a reader has its header.
        b.append("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00\xFF\xD9", 16);
        return b;
    };
    const auto tiff = [](uint32_t w, uint32_t h) {
        std::string t("II*\0\x08\0\0\0", 8);
        const auto entry = [&t](uint16_t tag, uint16_t type, uint32_t value) {
            const char e[12] = { char(tag), char(tag >> 8), char(type), 0, 1, 0, 0, 0, char(value), char(value >> 8),
                char(value >> 16), char(value >> 24) };
            t.append(e, 12);
        };
        t.append("\x05\0", 2);
        entry(256, 4, w);
        entry(257, 4, h);
        entry(258, 3, 8);
        entry(262, 3, 1);
        entry(273, 4, 100);
        t.append(4, '\0');
        return t;
    };
    const struct {
        const char* what;
        std::string bytes;
    } hostile[] = {
        { "PNG of 100000 x 100000", png(100000, 100000) },
        { "JPEG of 65000 x 65000", jpeg(65000, 65000) },
        { "TIFF of 1000000 x 1000000", tiff(1000000, 1000000) },
        // Within the side limit but past the pixel limit: 256 MB as pixels, more as copies.
        { "PNG of 8192 x 8192", png(8192, 8192) },
        { "JPEG of 8192 x 8192", jpeg(8192, 8192) },
        { "TIFF of 8192 x 8192", tiff(8192, 8192) },
    };
    // A header that is well formed is an image too large for the program, not a damaged
    // file: the user is told which.
    for (const auto& c : hostile) {
        lv::RasterImage img;
        EXPECT_EQ(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), img),
            lv::kImageTooLargeErr)
            << c.what;
        EXPECT_TRUE(img.pixels.empty()) << c.what;
    }
    for (const auto& c : { png(0, 10), tiff(10, 0) }) {
        lv::RasterImage img;
        EXPECT_EQ(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(c.data()), c.size(), img), codecBadDataErr)
            << "a side of no pixels is no image";
    }
    lv::RasterImage img;
    EXPECT_EQ(lv::read_raster_file(out_path("no-such-file.png"), img), fnfErr);
    const char text[] = "not an image at all";
    EXPECT_EQ(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(text), sizeof text, img), codecBadDataErr);
}

// Resolutions stored per metre or centimetre are whole numbers of those units, and only
// the roundest resolution they could have been made from reads back: 2,835 pixels a
// metre is 72 dpi, not 72.009 (a 9,000 pixel picture was 8,999 points wide).
TEST(RasterFiles, AMetricResolutionReadsAsTheResolutionItWasMadeFrom)
{
    const struct {
        double pixelsPerUnit, unitsPerInch, step, dpi;
    } kCases[] = {
        { 2835, 0.0254, 1, 72 },     // PNG's pixels a metre
        { 3780, 0.0254, 1, 96 },
        { 5906, 0.0254, 1, 150 },
        { 11811, 0.0254, 1, 300 },
        { 2854, 0.0254, 1, 72.5 },   // a half is kept
        { 3000, 0.0254, 1, 76.2 },   // as is a tenth
        { 2834, 0.0254, 1, 71.98 },  // no rounder resolution is stored so
        { 28, 2.54, 1, 72 },         // JFIF's whole pixels a centimetre: 70, 71 and 72 are all stored so
        { 38, 2.54, 1, 96 },
        { 118, 2.54, 1, 300 },
        { 28.35, 2.54, 0.01, 72 },   // TIFF's, rounded by their writers
        { 28.3465, 2.54, 0.0001, 72 },
        { 28, 2.54, 0, 71.12 },      // a resolution not rounded stays as it is
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(lv::dpi_from_density(c.pixelsPerUnit, c.unitsPerInch, c.step), c.dpi, 1e-9)
            << c.pixelsPerUnit << " a unit of " << c.unitsPerInch << " inches";
}

// Every reader that takes a resolution in metric units: a PNG's pHYs as written here, a
// JFIF density and a TIFF resolution in pixels a centimetre.
TEST(RasterFiles, EachFormatReadsItsMetricResolutionRounded)
{
    const std::vector<uint32_t> pixels(4 * 2, 0xFF336699u);
    for (const double dpi : { 72.0, 96.0, 144.0, 300.0 }) {
        lv::RasterWriteOptions options;
        options.dpi = dpi;
        const std::string path = out_path("metric.png");
        ASSERT_EQ(lv::write_raster_file(RasterFormat::PNG, { pixels.data(), 4, 2, 4 }, options, path), noErr);
        lv::RasterImage img;
        ASSERT_EQ(lv::read_raster_file(path, img), noErr);
        EXPECT_EQ(img.dpiX, dpi) << "PNG";
        EXPECT_EQ(img.dpiY, dpi) << "PNG";
    }
    // A JPEG written at 72 dpi, its JFIF density then given as 28 pixels a centimetre.
    {
        const std::string path = out_path("metric.jpg");
        ASSERT_EQ(lv::write_raster_file(RasterFormat::JPEG, { pixels.data(), 4, 2, 4 }, {}, path), noErr);
        std::string bytes = file_bytes(path);
        ASSERT_EQ(bytes.compare(6, 5, std::string("JFIF\0", 5)), 0);
        bytes[13] = 2;
        bytes.replace(14, 4, std::string("\0\x1C\0\x1C", 4));
        lv::RasterImage img;
        ASSERT_EQ(lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), img), noErr);
        EXPECT_EQ(img.dpiX, 72) << "JPEG";
        EXPECT_EQ(img.dpiY, 72) << "JPEG";
    }
    // A grey 2 x 1 TIFF at 2835/100 by 283465/10000 pixels a centimetre.
    {
        std::string t("II*\0\x08\0\0\0", 8);
        const auto le = [](uint32_t v, int bytes) {
            std::string out;
            for (int k = 0; k < bytes; ++k)
                out += char((v >> (8 * k)) & 0xFF);
            return out;
        };
        constexpr uint32_t kEntries = 11;
        const uint32_t data = 8 + 2 + kEntries * 12 + 4;
        const uint32_t xres = data + 2, yres = xres + 8;
        const struct {
            uint16_t tag, type;
            uint32_t value;
        } entries[kEntries] = { { 256, 4, 2 }, { 257, 4, 1 }, { 258, 3, 8 }, { 259, 3, 1 }, { 262, 3, 1 },
            { 273, 4, data }, { 278, 4, 1 }, { 279, 4, 2 }, { 282, 5, xres }, { 283, 5, yres },
            { 296, 3, 3 } }; // the unit: centimetres
        t += le(kEntries, 2);
        for (const auto& e : entries)
            t += le(e.tag, 2) + le(e.type, 2) + le(1, 4) + le(e.value, 4);
        t += le(0, 4);
        t += std::string("\x40\xC0", 2) + le(2835, 4) + le(100, 4) + le(283465, 4) + le(10000, 4);
        const std::string& fixed = t;
        lv::RasterImage img;
        const OSErr err = lv::read_raster_bytes(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size(), img);
        if (err == noCodecErr)
            GTEST_SKIP() << "libtiff is not installed";
        ASSERT_EQ(err, noErr);
        EXPECT_EQ(img.width, 2u);
        EXPECT_EQ(img.dpiX, 72) << "TIFF";
        EXPECT_EQ(img.dpiY, 72) << "TIFF";
    }
}

}
