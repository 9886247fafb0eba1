// Raster image files by format: PNG (libpng), TIFF (libtiff) and JPEG (libjpeg-turbo)
// written from and read into straight (not premultiplied) 0xAARRGGBB words, and the
// merged image of Photoshop files read by our own reader. A written file carries its
// resolution (PNG pHYs, TIFF XResolution/YResolution, JFIF density) and goes through a
// temporary file that replaces the destination only when it is complete.
#pragma once

#include "platform/core/ImageLimits.h"
#include "platform/media/MediaErrors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lv {

enum class RasterFormat { PNG, TIFF, JPEG };

// A view of pixels the caller owns: rows of `rowWords` words, top row first.
struct RasterView {
    const uint32_t* pixels = nullptr;
    std::size_t width = 0, height = 0, rowWords = 0;
};

// Pixels a reader made.
struct RasterImage {
    std::size_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // width * height, straight alpha
    double dpiX = 72, dpiY = 72; // 72 when the file gives none
    int components = 0; // as stored: 1 grey, 3 RGB, 4 with alpha
};

// The largest width and height a reader accepts, and the largest pixel count (the one limit
// of every image reader); files that claim more are refused before anything is allocated.
constexpr std::size_t kMaxRasterSide = kMaxImageSide;
constexpr std::size_t kMaxRasterPixels = kMaxImagePixels;

struct RasterWriteOptions {
    double dpi = 72;
    int jpegQuality = 90; // 1-100
    bool keepAlpha = true; // PNG and TIFF; JPEG has none and is flattened on white
    // Runs task(0) … task(count − 1), each once and perhaps on several threads, and
    // returns when all have finished. Given one, the PNG encoder filters and deflates
    // bands of rows as such tasks (a large image is written several times faster); the
    // tasks touch nothing but the view and their own buffers. Unset: one band, here.
    std::function<void(int count, const std::function<void(int)>& task)> runTasks;
};

// noErr, paramErr for an empty or oversized view or a bad path, noCodecErr for TIFF when
// libtiff (loaded by the first TIFF) is not installed, ioErr when the encoder fails, or
// the file step's error. A failure leaves any old file as it was.
[[nodiscard]] OSErr write_raster_file(RasterFormat format, const RasterView& view, const RasterWriteOptions& options,
    const std::string& path);

// Reads the first image of a PNG, TIFF or JPEG file, or the merged image of a Photoshop
// file (PhotoshopReader.h); the format is taken from the first bytes. A JPEG comes upright,
// turned by its EXIF orientation (its width and height swap for a quarter turn). fnfErr
// when the file cannot be opened, codecBadDataErr for anything not decodable or
// truncated, kImageTooLargeErr for a well-formed image beyond the size limits, memFullErr
// when its pixels cannot be allocated, noCodecErr for a TIFF when libtiff is not installed.
[[nodiscard]] OSErr read_raster_file(const std::string& path, RasterImage& out);
// The same from bytes in memory.
[[nodiscard]] OSErr read_raster_bytes(const uint8_t* data, std::size_t size, RasterImage& out);

// A picture of the file of at most maxSide pixels on its longer side, upright: a JPEG is
// turned by its EXIF orientation and decoded at 1/2, 1/4 or 1/8 of its size where that
// still covers maxSide; any image is then averaged down. Errors as read_raster_file.
[[nodiscard]] OSErr read_raster_thumbnail(const std::string& path, std::size_t maxSide, RasterImage& out);
// The resolution in dots per inch of one stored as pixels per metre or centimetre
// (`unitsPerInch` 0.0254 or 2.54) and rounded there to `step` of a unit (1 for a PNG's
// whole pixels a metre, 0 when not rounded): the roundest resolution that the stored
// number could have been made from. 2,835 pixels a metre is how 72 dpi is stored, and
// reads as 72, not 72.009; 28 pixels a centimetre as 72, not 71.12.
double dpi_from_density(double pixelsPerUnit, double unitsPerInch, double step);
// The EXIF orientation (1-8) of JPEG bytes; 1 when they carry none or are not JPEG.
int jpeg_exif_orientation(const uint8_t* data, std::size_t size);

}
