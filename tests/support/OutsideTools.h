// Running the outside programs tests check output against (Ghostscript, poppler, unrtf)
// and the build's own tools.
#pragma once

#include "ImagePredicate.h"

#include <string>
#include <vector>

namespace lv::test {

// Runs argv[0] (looked up on PATH unless it holds a slash) with the arguments, without a
// shell. Its standard output goes into `output` when one is given and is dropped
// otherwise; its standard error is dropped unless `showErrors`. Answers the exit code, or
// -1 when the program could not start or did not exit normally.
int run_program(const std::vector<std::string>& argv, std::string* output = nullptr, bool showErrors = false);

// What a shell command line writes to standard output.
std::string shell_output(const std::string& command);

// Whether `program` is on PATH.
bool have_program(const std::string& program);

// A PDF file of `objects`, numbered from 1 (the catalogue first), with their cross-reference
// table and trailer.
std::string pdf_of_objects(const std::vector<std::string>& objects);

// Page 1 of `pdf` rasterised by poppler's pdftoppm at `dpi`, written as `<pngStem>.png`
// and read back into `out`. False when pdftoppm fails or its PNG cannot be read.
bool rasterise_pdf(const std::string& pdf, const std::string& pngStem, Image& out, int dpi = 72);

// An image file (an image of a file of several as "file[index]") as ImageMagick decodes
// it, 8-bit RGBA. False when convert fails or does not give width x height pixels.
bool magick_rgba(const std::string& file, int width, int height, Image& out);

// An EPS file rasterised by Ghostscript at `dpi` (png16m, cropped to its bounding box),
// written as `png` and read back into `out`. False when gs fails or its PNG cannot be read.
bool rasterise_eps(const std::string& eps, const std::string& png, Image& out, int dpi = 72);

}
