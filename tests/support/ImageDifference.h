// How far an output rendered by an outside tool is from the program's own render of the
// same page: the mean absolute difference over every colour channel and the largest
// connected area of pixels that differ by more than a threshold, both after the two
// images are evened out (renderers place anti-aliased edges differently). The difference
// image is written beside the two images for a person to look at.
#pragma once

#include "ImagePredicate.h"

#include <string>

namespace lv::test {

struct ImageDifference {
    double mean = 0;      // mean absolute difference, 0-255, over R, G and B of every pixel
    int largestArea = 0;  // pixels in the largest 8-connected area of differing pixels
    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0; // that area's box
    int differing = 0;    // differing pixels in all
};

// Compares two images of the same size. A pixel differs when, after a 3x3 box average of
// both, one of its colour channels differs by more than `threshold`.
ImageDifference measure_difference(const Image& actual, const Image& expected, int threshold);

// Writes <name>-actual.png, <name>-expected.png and <name>-diff.png (grey where the
// images agree, the difference in red, the largest differing area framed in blue) into
// the test output folder; answers the folder.
std::string write_difference_images(const std::string& name, const Image& actual, const Image& expected,
    const ImageDifference& difference, int threshold);

std::string describe(const ImageDifference& difference);

// The mean absolute difference (0-255, over R, G and B, after the same evening out) within
// the box [left, right) x [top, bottom) of two images of the same size; the box is cut to
// the images. 255 when the sizes differ or nothing of the box is left.
double mean_difference_in(const Image& actual, const Image& expected, int left, int top, int right, int bottom);

}
