// The builders of the filters kept outside CIFilters.cpp, for its registry, and the
// helpers they share with it.
#pragma once

#include "platform/coreimage/CoreImage.h"

namespace lv::ci {

// Float buffers lent for one render and given back. Tens of megabytes of fresh memory
// cost more to fault in than the filters' arithmetic on them, so each render reuses what
// the last one on its thread gave back. The buffer comes with `count` values whose
// contents are unspecified.
std::vector<float> take_scratch(std::size_t count);
void give_scratch(std::vector<float>&& buffer);

// Calls `work(begin, end)` over [0, count) in runs of at least `grain`, spread over the
// processor's cores when there is enough work for more than one (the calling thread takes
// the first run). Every index is visited once; runs must not share what they write.
void parallel_runs(int count, int grain, const std::function<void(int begin, int end)>& work);

// A scratch buffer held for a scope.
class Scratch {
public:
    explicit Scratch(std::size_t count)
        : values(take_scratch(count))
    {
    }
    ~Scratch() { give_scratch(std::move(values)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<float> values;
};

// The image blurred with a Gaussian of standard deviation `sigma` (σ 0: the image).
CIImageRef gaussian_blurred(const CIImageRef& in, double sigma);

CIImageRef build_twirl(const CIFilter& f);
CIImageRef build_zoom_blur(const CIFilter& f);
CIImageRef build_gloom(const CIFilter& f);
CIImageRef build_perspective(const CIFilter& f);
CIImageRef build_colour_cube(const CIFilter& f);
CIImageRef build_copy_machine(const CIFilter& f);
CIImageRef build_dissolve(const CIFilter& f);
CIImageRef build_flash(const CIFilter& f);
CIImageRef build_mod(const CIFilter& f);
CIImageRef build_page_curl(const CIFilter& f);
CIImageRef build_ripple(const CIFilter& f);
CIImageRef build_swipe(const CIFilter& f);

// The identity cube of `dimension` points a side: straight RGBA floats, red fastest.
std::vector<double> identity_cube(int dimension);

}
