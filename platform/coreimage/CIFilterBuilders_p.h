// The builders of the filters kept outside CIFilters.cpp, for its registry, and the
// helpers they share with it.
#pragma once

#include "platform/coreimage/CoreImage.h"

namespace lv::ci {

// The image blurred with a Gaussian of standard deviation `sigma` (σ 0: the image).
CIImageRef gaussian_blurred(const CIImageRef& in, double sigma);

CIImageRef build_twirl(const CIFilter& f);
CIImageRef build_zoom_blur(const CIFilter& f);
CIImageRef build_gloom(const CIFilter& f);
CIImageRef build_perspective(const CIFilter& f);
CIImageRef build_colour_cube(const CIFilter& f);

// The identity cube of `dimension` points a side: straight RGBA floats, red fastest.
std::vector<double> identity_cube(int dimension);

}
