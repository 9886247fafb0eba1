// The one image predicate of the rendering tests. Pixels are native 0xAARRGGBB words
// (the program's 32-bit pixel). On a mismatch it reports the first differing pixel,
// the count and the largest channel difference, and writes actual, expected and
// difference PNGs to the test output folder.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lv::test {

struct ImageView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int rowWords = 0; // words from one row to the next
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(rowWords) + std::size_t(x)]; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0xFFFFFFFF)
        : width(w)
        , height(h)
        , pixels(std::size_t(w) * std::size_t(h), fill)
    {
    }
    ImageView view() const { return { pixels.data(), width, height, width }; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Compares every channel (alpha too unless ignoreAlpha); a pixel matches when each
// channel differs by at most `tolerance`. `name` names the written PNGs.
::testing::AssertionResult ImagesMatch(const std::string& name, const ImageView& actual, const ImageView& expected,
    int tolerance = 0, bool ignoreAlpha = false);

// How far two renders of the same artwork are apart when they may differ in
// anti-aliasing but not in what they show: the mean absolute difference of the colour
// channels over every pixel (0-255), and the largest 4-connected area of pixels whose
// largest colour difference exceeds `threshold`, in pixels. ImagesClose always writes
// actual, expected and difference PNGs (grey where within the threshold, red beyond).
struct ImageDistance {
    double meanAbsolute = 0;
    int largestArea = 0;
    long beyondThreshold = 0;
};
ImageDistance MeasureImageDistance(const std::string& name, const ImageView& actual, const ImageView& expected,
    int threshold);
::testing::AssertionResult ImagesClose(const std::string& name, const ImageView& actual, const ImageView& expected,
    int threshold, double meanTolerance, int areaTolerance);

// Builds an image from rows of characters through a legend ('#' → black, '.' → white, ...).
Image image_from_art(const std::vector<std::string>& rows, const std::vector<std::pair<char, std::uint32_t>>& legend);

// 3x3 box average of every channel, to compare renderings whose anti-aliasing differs
// (poppler against cairo, say).
Image box_blur(const Image& in);

// Fully transparent pixels made 0, so that images compare by their alpha alone there
// (decoders differ in the colour they leave under it).
Image clear_transparent_colour(Image img);

// PNG files through libpng (8-bit RGBA). read_png returns false on any decode error,
// a wrong checksum of the image data among them.
bool write_png(const std::string& path, const ImageView& image);
bool read_png(const std::string& path, Image& out);

// Folder for files tests write (created on first use): <build>/test-output/<suite>.
std::string test_output_dir();
// Path of a stored fixture file under tests/fixtures.
std::string fixture_path(const std::string& relative);

}
