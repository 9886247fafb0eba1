// What the wells share about their images: Quartz images from decoded pixels and back,
// the image fitted into a well, the TIFF and PDF a well hands out when dragged, and the
// log line of a failed step.
#pragma once

#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lv {

// A Quartz image of straight 0xAARRGGBB pixels (premultiplied for drawing); null for an
// empty raster. The caller releases it.
CGImageRef well_image_from_raster(const RasterImage& raster);
// The image's pixels back as straight words.
RasterImage well_raster_from_image(CGImageRef image);
// An image read from a file, at most `maxSide` pixels on its longer side (upright by its
// EXIF orientation), or from PNG, JPEG or TIFF bytes whole; null when it cannot be read.
CGImageRef well_image_from_file(const std::string& path, std::size_t maxSide);
CGImageRef well_image_from_bytes(const std::vector<std::uint8_t>& bytes);
// Draws the image into `bounds`, fitted and centred, upright in the wells' flipped context.
void draw_well_image(CGContextRef context, CGRect bounds, CGImageRef image);
// The image as TIFF bytes; empty without an image or when the writer fails.
std::vector<std::uint8_t> well_tiff_data(CGImageRef image);
// A one-page PDF of `size` whose page `draw` fills; empty when it cannot be written.
std::vector<std::uint8_t> well_pdf_data(CGSize size, const std::function<void(CGContextRef, CGRect)>& draw);
// "Lettrovane: <what> "<path>" failed (error <err>)." on the standard error.
void log_well_failure(const char* what, const std::string& path, int err);

// A scratch file for a writer that wants a path; removed when it goes. An empty path
// when none could be made.
struct WellScratchFile {
    std::string path;
    explicit WellScratchFile(const char* suffix);
    ~WellScratchFile();
    WellScratchFile(const WellScratchFile&) = delete;
    WellScratchFile& operator=(const WellScratchFile&) = delete;
};

}
