/*
 * Measures how far two renderings of one page are apart and draws where they differ. Both images
 * go through `box_blur` first, so a slightly different anti-aliased edge weighs less, and alpha
 * takes no part in the figures. The record from `measure_difference` supplies the blue frame in
 * `write_difference_images` and the numbers in `describe`. Give the first two the same threshold,
 * or the red pixels will not be the ones that were counted.
 */
#include "ImageDifference.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace lv::test {
namespace {

int channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// The largest of the three channel differences, not their sum: 0x102030 against 0x112530 gives 5.
// The shifts stop at 16, which leaves out alpha at 24.
int colour_difference(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int shift : { 0, 8, 16 })
        d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
    return d;
}

}

ImageDifference measure_difference(const Image& actual, const Image& expected, int threshold)
{
    ImageDifference out;
    // Images that cannot be compared get the worst result: a 10 by 5 actual image gives mean 255
    // and one area of 50 pixels. The values follow the field order of ImageDifference, so
    // reordering its fields changes what this returns.
    if (actual.width != expected.width || actual.height != expected.height || actual.width == 0)
        return { 255, actual.width * actual.height, 0, 0, actual.width, actual.height, actual.width * actual.height };
    const Image a = box_blur(actual), b = box_blur(expected);
    const int w = a.width, h = a.height;
    // 0 is a pixel within the threshold, 1 one that differs and awaits the fill, 2 one already
    // taken into an area.
    std::vector<std::uint8_t> differs(std::size_t(w) * std::size_t(h), 0);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            for (int shift : { 0, 8, 16 })
                sum += std::abs(channel(a.pixels[i], shift) - channel(b.pixels[i], shift));
            if (colour_difference(a.pixels[i], b.pixels[i]) > threshold) {
                differs[i] = 1;
                ++out.differing;
            }
        }
    // Pixels within the threshold count here too. The 3.0 stands for the three channels and keeps
    // the product out of integer arithmetic.
    out.mean = sum / (3.0 * w * h);
    // The largest 8-connected area, by a flood fill over a stack of its own.
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (differs[std::size_t(start)] != 1)
            continue;
        // The box starts inside out, so the first pixel sets all four sides. Right and bottom are
        // exclusive: a lone pixel at x 4 gives left 4 and right 5.
        int area = 0, left = w, top = h, right = 0, bottom = 0;
        stack.push_back(start);
        differs[std::size_t(start)] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++area;
            const int x = i % w, y = i / w;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const std::size_t n = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
                    if (differs[n] == 1) {
                        // Marked when pushed, not when popped; otherwise several neighbours could
                        // push the same pixel and the area would count it more than once.
                        differs[n] = 2;
                        stack.push_back(int(n));
                    }
                }
        }
        // Of equal areas the first in row order stays. With no differing pixel the area and its
        // box remain zero.
        if (area > out.largestArea) {
            out.largestArea = area;
            out.areaLeft = left;
            out.areaTop = top;
            out.areaRight = right;
            out.areaBottom = bottom;
        }
    }
    return out;
}

// `difference` has to come from these same two images, because its box is drawn without being cut
// to them.
std::string write_difference_images(const std::string& name, const Image& actual, const Image& expected,
    const ImageDifference& difference, int threshold)
{
    const std::string dir = test_output_dir();
    write_png(dir + "/" + name + "-actual.png", actual.view());
    write_png(dir + "/" + name + "-expected.png", expected.view());
    // Without a common size there is no difference image; the two inputs are already written by
    // now.
    if (actual.width != expected.width || actual.height != expected.height)
        return dir;
    const Image a = box_blur(actual), b = box_blur(expected);
    Image diff(actual.width, actual.height);
    for (int y = 0; y < diff.height; ++y)
        for (int x = 0; x < diff.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(diff.width) + std::size_t(x);
            const int d = colour_difference(a.pixels[i], b.pixels[i]);
            // The expected image faintly, the differences over it in red.
            const int grey = 200 + channel(expected.pixels[i], 8) / 5;
            // The grey comes from the green channel and lies between 200 and 251, so the page
            // stays pale behind the marks.
            std::uint32_t p = 0xFF000000u | std::uint32_t(grey) << 16 | std::uint32_t(grey) << 8 | std::uint32_t(grey);
            // With a threshold of 30, differences from 31 are red, 11 to 30 pink, and 10 or less
            // stay grey.
            if (d > threshold)
                p = 0xFFFF0000u;
            else if (d > threshold / 3)
                p = 0xFFFFA0A0u;
            diff.pixels[i] = p;
        }
    if (difference.largestArea > 0) {
        for (int x = difference.areaLeft; x < difference.areaRight; ++x)
            for (int y : { difference.areaTop, difference.areaBottom - 1 })
                diff.at(x, y) = 0xFF0000FFu;
        for (int y = difference.areaTop; y < difference.areaBottom; ++y)
            for (int x : { difference.areaLeft, difference.areaRight - 1 })
                diff.at(x, y) = 0xFF0000FFu;
    }
    write_png(dir + "/" + name + "-diff.png", diff.view());
    return dir;
}

std::string describe(const ImageDifference& d)
{
    std::ostringstream s;
    s << "mean difference " << d.mean << ", " << d.differing << " differing pixels, largest differing area "
      << d.largestArea << " pixels at (" << d.areaLeft << ", " << d.areaTop << ")-(" << d.areaRight << ", "
      << d.areaBottom << ")";
    return s.str();
}

double mean_difference_in(const Image& actual, const Image& expected, int left, int top, int right, int bottom)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return 255;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, actual.width);
    bottom = std::min(bottom, actual.height);
    if (right <= left || bottom <= top)
        return 255;
    // The whole images are blurred, not the cut box, so pixels on the box's edge still average in
    // their neighbours outside it.
    const Image a = box_blur(actual), b = box_blur(expected);
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(a.width) + std::size_t(x);
            for (int shift : { 0, 8, 16 })
                sum += std::abs(channel(a.pixels[i], shift) - channel(b.pixels[i], shift));
        }
    return sum / (3.0 * (right - left) * (bottom - top));
}

}
