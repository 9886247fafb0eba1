/*
 * Compares test images pixel by pixel and moves them between memory and PNG files. A pixel is a
 * 32-bit word with alpha in the top byte, then red, green and blue, and both the comparisons and
 * the PNG code rely on that order. `ImagesMatch` holds every pixel to a tolerance and writes
 * pictures only on a mismatch, while `ImagesClose` judges the totals from `MeasureImageDistance`,
 * which writes them whenever the sizes agree. The pictures go to a folder named after the running
 * test, so picture names need to differ only within one test.
 */
#include "ImagePredicate.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace lv::test {
namespace {

int channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// Starting at shift 16 skips alpha: 0x80102030 against 0xFF102030 gives 127 with alpha counted and
// 0 with it ignored.
int pixel_difference(std::uint32_t a, std::uint32_t b, bool ignoreAlpha)
{
    int d = 0;
    for (int shift = ignoreAlpha ? 16 : 24; shift >= 0; shift -= 8)
        d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
    return d;
}

// Makes a string fit for one file or folder name: "blend/1.5" becomes "blend_1_5". Names that
// differ only in replaced characters end up the same and overwrite each other's pictures. The cast
// matters because `isalnum` is undefined for negative char values.
std::string sanitized(std::string s)
{
    for (char& c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    }
    return s;
}

}

std::string test_output_dir()
{
    std::string suite = "misc";
    // Outside a running test there is no test info, and the folder is "misc".
    if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        suite = sanitized(std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::path dir = std::filesystem::path(LV_BUILD_DIR) / "test-output" / suite;
    std::error_code ec;
    // The error code overload does not throw when the folder cannot be made; the trouble then
    // shows when a file in it is opened.
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

// The environment variable wins over the path built in. An absolute `relative` replaces the root
// altogether, as `path`'s slash operator does.
std::string fixture_path(const std::string& relative)
{
    const char* env = std::getenv("LV_TEST_FIXTURES");
    return (std::filesystem::path(env ? env : LV_TEST_FIXTURES) / relative).string();
}

ImageDistance MeasureImageDistance(const std::string& name, const ImageView& actual, const ImageView& expected,
    int threshold)
{
    ImageDistance d;
    // Different sizes count as wholly different: mean 255 and the pixel count of the larger image.
    // This path writes no pictures.
    if (actual.width != expected.width || actual.height != expected.height) {
        d.meanAbsolute = 255;
        d.largestArea = std::max(actual.width * actual.height, expected.width * expected.height);
        return d;
    }
    const int w = actual.width, h = actual.height;
    Image diff(w, h, 0xFFFFFFFF);
    std::vector<std::uint8_t> beyond(std::size_t(w) * std::size_t(h), 0);
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = actual.at(x, y), b = expected.at(x, y);
            int largest = 0;
            for (int shift : { 16, 8, 0 }) {
                const int c = std::abs(channel(a, shift) - channel(b, shift));
                total += c;
                largest = std::max(largest, c);
            }
            if (largest > threshold) {
                beyond[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
                ++d.beyondThreshold;
                diff.at(x, y) = 0xFFFF0000;
            } else {
                // Within the threshold the grey darkens four times as fast as the difference
                // grows, to make faint ones visible: 0 is white, 10 gives 215, and 64 or more
                // would be black.
                const std::uint32_t g = std::uint32_t(255 - std::min(255, largest * 4));
                diff.at(x, y) = 0xFF000000 | g << 16 | g << 8 | g;
            }
        }
    // An image without pixels has mean 0 rather than a division by zero.
    d.meanAbsolute = w * h > 0 ? total / (3.0 * w * h) : 0;
    // The areas, by flood fill over the pixels beyond the threshold.
    std::vector<int> stack;
    // Each unvisited pixel beyond the threshold starts a new area. Marks go from 1 to 2 as a pixel
    // is pushed, so it is counted once.
    for (int start = 0; start < w * h; ++start) {
        if (beyond[std::size_t(start)] != 1)
            continue;
        int area = 0;
        stack.assign(1, start);
        beyond[std::size_t(start)] = 2;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++area;
            const int x = p % w, y = p / w;
            // Only the four side neighbours join an area, unlike in `measure_difference`, which
            // also follows diagonals. Two pixels touching at a corner are two areas of 1 here, so
            // area limits do not carry over between the two.
            const int next[4][2] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };
            for (const auto& n : next)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && beyond[std::size_t(n[1] * w + n[0])] == 1) {
                    beyond[std::size_t(n[1] * w + n[0])] = 2;
                    stack.push_back(n[1] * w + n[0]);
                }
        }
        d.largestArea = std::max(d.largestArea, area);
    }
    const std::string base = test_output_dir() + "/" + sanitized(name);
    write_png(base + "-actual.png", actual);
    write_png(base + "-expected.png", expected);
    write_png(base + "-diff.png", diff.view());
    return d;
}

::testing::AssertionResult ImagesClose(const std::string& name, const ImageView& actual, const ImageView& expected,
    int threshold, double meanTolerance, int areaTolerance)
{
    // Checked before measuring so that the message names both sizes instead of reporting a mean of
    // 255.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << " differs from expected " << expected.width << "x" << expected.height;
    const ImageDistance d = MeasureImageDistance(name, actual, expected, threshold);
    // Both limits must hold, as each catches what the other lets through. In a 100 by 100 image a
    // 10 by 10 block wrong by 255 in every channel moves the mean to just 2.55 but is an area of
    // 100; a faint shift of the whole image raises the mean and may form no area.
    if (d.meanAbsolute <= meanTolerance && d.largestArea <= areaTolerance)
        return ::testing::AssertionSuccess() << name << ": mean " << d.meanAbsolute << ", largest area " << d.largestArea;
    return ::testing::AssertionFailure() << name << ": mean absolute difference " << d.meanAbsolute << " (at most "
                                         << meanTolerance << "), largest area beyond " << threshold << ": "
                                         << d.largestArea << " pixels (at most " << areaTolerance << "), "
                                         << d.beyondThreshold << " pixels in all; images in " << test_output_dir();
}

::testing::AssertionResult ImagesMatch(const std::string& name, const ImageView& actual, const ImageView& expected,
    int tolerance, bool ignoreAlpha)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << " differs from expected " << expected.width << "x" << expected.height;
    }
    long count = 0;
    int largest = 0;
    int firstX = -1, firstY = -1;
    Image diff(actual.width, actual.height, 0xFFFFFFFF);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            int d = pixel_difference(actual.at(x, y), expected.at(x, y), ignoreAlpha);
            if (d > tolerance) {
                // The test sees the count before it is raised, so the first differing pixel in row
                // order is the one kept for the message.
                if (count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                diff.at(x, y) = 0xFFFF0000;
            }
            largest = std::max(largest, d);
        }
    }
    // A match returns before the output folder is made or any picture written. Two images of no
    // pixels match.
    if (count == 0)
        return ::testing::AssertionSuccess();
    std::string dir = test_output_dir();
    std::string base = dir + "/" + sanitized(name);
    write_png(base + "-actual.png", actual);
    write_png(base + "-expected.png", expected);
    write_png(base + "-diff.png", diff.view());
    std::ostringstream msg;
    msg << name << ": " << count << " pixel(s) differ by more than " << tolerance << "; first at (" << firstX << ", "
        << firstY << ") actual 0x" << std::hex << actual.at(firstX, firstY) << " expected 0x"
        << expected.at(firstX, firstY) << std::dec << "; largest difference " << largest << "; images in " << dir;
    return ::testing::AssertionFailure() << msg.str();
}

// Draws an image from rows of characters, one per pixel. The first row sets the width: longer rows
// are cut, and shorter ones leave the rest at the fill a new Image has, as does a character
// missing from the legend. If the legend repeats a character, its last entry wins.
Image image_from_art(const std::vector<std::string>& rows, const std::vector<std::pair<char, std::uint32_t>>& legend)
{
    int w = rows.empty() ? 0 : int(rows[0].size());
    Image img(w, int(rows.size()));
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < w && x < int(rows[std::size_t(y)].size()); ++x) {
            char c = rows[std::size_t(y)][std::size_t(x)];
            for (auto& [key, value] : legend) {
                if (key == c)
                    img.at(x, y) = value;
            }
        }
    }
    return img;
}

// Lets images be compared exactly where nothing is visible: 0x00FF0000 and 0x00000000 are both
// fully transparent, yet would differ by 255 in red. It works on its own copy of the image.
Image clear_transparent_colour(Image img)
{
    for (auto& p : img.pixels)
        if ((p >> 24) == 0)
            p = 0;
    return img;
}

Image box_blur(const Image& in)
{
    Image out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            unsigned sum[4] = { 0, 0, 0, 0 };
            unsigned n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    // Neighbours outside the image are left out of the sum and of `n`, so borders
                    // are not darkened: a corner of a larger image averages 4 pixels, an edge 6,
                    // the inside 9.
                    if (xx < 0 || yy < 0 || xx >= in.width || yy >= in.height)
                        continue;
                    std::uint32_t p = in.pixels[std::size_t(yy) * std::size_t(in.width) + std::size_t(xx)];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += (p >> (8 * k)) & 0xFF;
                    ++n;
                }
            std::uint32_t p = 0;
            // Adding half of `n` rounds to the nearest value: a sum of 14 over 4 pixels gives 4,
            // and 13 gives 3. An average stays within 255, so no byte spills into the next. Alpha
            // is averaged like the colours.
            for (int k = 0; k < 4; ++k)
                p |= ((sum[k] + n / 2) / n) << (8 * k);
            out.at(x, y) = p;
        }
    return out;
}

bool write_png(const std::string& path, const ImageView& image)
{
    // The pointer closes the file on every return below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before `setjmp`, so that a jump back there does not skip over the vector's
    // construction or destruction.
    std::vector<unsigned char> row(std::size_t(image.width) * 4);
    // With no error handlers given, libpng reports a failure in the calls below by jumping back to
    // here, and this branch frees its structures.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.at(x, y);
            // PNG wants the bytes as R, G, B, A. Shifts pick them out whatever the host's byte
            // order: 0x80FF4000 is written as FF 40 00 80.
            row[std::size_t(x) * 4 + 0] = (p >> 16) & 0xFF;
            row[std::size_t(x) * 4 + 1] = (p >> 8) & 0xFF;
            row[std::size_t(x) * 4 + 2] = p & 0xFF;
            row[std::size_t(x) * 4 + 3] = (p >> 24) & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

namespace {

// Whether the zlib stream of a PNG's IDAT chunks inflates to its end with its Adler-32
// right: libpng only warns of a wrong one, which stricter readers refuse.
bool image_data_checksum_holds(const std::string& path)
{
    // A file that cannot be opened reads as empty; no chunk is found and the inflate below fails,
    // so the answer is false.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> stream;
    // Chunks follow the 8-byte signature, each with 4 bytes of big-endian length, 4 of type, the
    // data and 4 of CRC, hence the 12. A 13-byte header chunk at 8 puts the next one at 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16
            | std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (at + 12 + length > file.size())
            return false;
        // The image data may be split over several IDAT chunks that form a single zlib stream, so
        // they are joined in file order before inflating.
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            stream.insert(stream.end(), file.begin() + std::ptrdiff_t(at + 8),
                file.begin() + std::ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<unsigned char> scratch(1 << 16);
    z.next_in = stream.data();
    z.avail_in = uInt(stream.size());
    // Z_OK while output comes; anything else but the stream's end (a stream cut short
    // stops with Z_BUF_ERROR, a wrong checksum with Z_DATA_ERROR) is a fault.
    int status = Z_OK;
    while (status == Z_OK) {
        // Each round overwrites the same scratch buffer, since the pixels themselves are not
        // needed here, just how the stream ends.
        z.next_out = scratch.data();
        z.avail_out = uInt(scratch.size());
        status = inflate(&z, Z_NO_FLUSH);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

}

bool read_png(const std::string& path, Image& out)
{
    if (!image_data_checksum_holds(path))
        return false;
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return false;
    img.format = PNG_FORMAT_BGRA; // bytes B, G, R, A: a native 0xAARRGGBB word on little-endian hosts
    // The size is known once the header has been read. The row stride of 0 passed below means
    // tightly packed rows, which matches pixels stored as one run of 32-bit words.
    Image result(int(img.width), int(img.height), 0);
    if (!png_image_finish_read(&img, nullptr, result.pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    // Assigned after the whole decode has succeeded, so a failed read leaves the caller's image as
    // it was.
    out = std::move(result);
    return true;
}

}
