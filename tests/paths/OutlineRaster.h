// Test helpers: the working path as polygons, a reference scan-line filler, a PostScript
// rendition of the same path for Ghostscript, and a text dump for golden node lists.
#pragma once

#include "support/ImagePredicate.h"

#include <string>
#include <vector>

namespace lv::test {

struct PolyPoint {
    double x, y;
};
using Polygon = std::vector<PolyPoint>;

// The working path flattened (each cubic in `steps` chords), one polygon per subpath.
std::vector<Polygon> flatten_working_path(int steps = 48);
// Fills the polygons into a white image with black coverage: `samples` x `samples`
// sub-pixel samples per pixel, non-zero winding when `nonZero`, else even-odd.
Image rasterize(const std::vector<Polygon>& polygons, int width, int height, int samples, bool nonZero);
// PostScript of the working path filled in black on a page of width x height points,
// y flipped so that the page reads like the screen.
std::string working_path_postscript(int width, int height, bool nonZero);
// Renders PostScript through Ghostscript into a grey image (no antialiasing when
// alphaBits is 1). False when gs fails.
bool render_with_ghostscript(const std::string& postscript, int width, int height, int alphaBits, Image& out);
// One line per node in list order: kind, flags (hex), v and h as raw Fixed values.
std::string dump_working_path();

}
