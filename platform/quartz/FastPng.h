// A PNG writer for pictures written on every save and read rarely (document
// thumbnails): the "up" filter and zlib's fastest level, straight from a pixel buffer
// without an image in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lv {

// Runs task(0) … task(count − 1), each once, perhaps several at a time, and returns when
// all are done.
using PngParallelRunner = std::function<void(int count, const std::function<void(int)>& task)>;

// Writes premultiplied native 0xAARRGGBB pixels (rowWords words from one row to the
// next) as an opaque RGB PNG, translucent pixels shown over white, or, with keepAlpha,
// as an RGBA PNG with straight (not premultiplied) colour. A runner packs bands of rows
// at the same time. False on failure.
bool write_pixels_png_fast(const uint32_t* pixels, size_t width, size_t height, size_t rowWords, const char* path,
    bool keepAlpha = false, const PngParallelRunner& runner = {});

// The steps of a PNG's rows that any writer of them shares, sixteen bytes at a time:
// the "up" filter (each byte less the one above it) and zlib's Adler-32 of `length` more
// bytes of the image data, the same value as zlib's adler32() gives.
void png_filter_up(const uint8_t* row, const uint8_t* above, size_t length, uint8_t* out);
uint32_t png_adler32(uint32_t adler, const uint8_t* bytes, size_t length);

}
