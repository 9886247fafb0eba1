// Flat page areas become rows of zeros under the "up" filter, which zlib's fastest
// level packs almost as well as the default level with adaptive filtering, at a
// fraction of the time.
#include "platform/quartz/FastPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// RGB of one row of native 0xAARRGGBB words, composited on white so that
// a translucent pixel looks in the thumbnail as it does on the page.
void opaque_rgb_row(const uint32_t* src, size_t width, png_byte* out)
{
    for (size_t x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = p >> 24, under = 255 - a;
        out[3 * x + 0] = png_byte(((p >> 16) & 0xFF) + under);
        out[3 * x + 1] = png_byte(((p >> 8) & 0xFF) + under);
        out[3 * x + 2] = png_byte((p & 0xFF) + under);
    }
}

// Premultiplied colour c under alpha a (1..255) made straight, rounded: kStraight[a][c].
// The division is the writer's costliest step per pixel, so it is looked up.
struct StraightTable {
    png_byte v[256][256];
    StraightTable()
    {
        for (uint32_t c = 0; c < 256; ++c)
            v[0][c] = 0;
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c)
                v[a][c] = png_byte(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    }
};

// RGBA of one row, the colour divided back out of the premultiplied alpha.
void straight_rgba_row(const uint32_t* src, size_t width, png_byte* out)
{
    static const StraightTable table;
    for (size_t x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = p >> 24;
        png_byte* o = out + 4 * x;
        o[3] = png_byte(a);
        if (a == 255) {
            // Opaque: the colour is already straight.
            o[0] = png_byte(p >> 16);
            o[1] = png_byte(p >> 8);
            o[2] = png_byte(p);
            continue;
        }
        const png_byte* row = table.v[a];
        o[0] = row[(p >> 16) & 0xFF];
        o[1] = row[(p >> 8) & 0xFF];
        o[2] = row[p & 0xFF];
    }
}

bool write_rows(FILE* file, const uint32_t* pixels, size_t width, size_t height, size_t strideWords, bool keepAlpha)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(width * (keepAlpha ? 4 : 3));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (size_t y = 0; y < height; ++y) {
        if (keepAlpha)
            straight_rgba_row(pixels + y * strideWords, width, row.data());
        else
            opaque_rgb_row(pixels + y * strideWords, width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

namespace lv {

bool write_pixels_png_fast(const uint32_t* pixels, size_t width, size_t height, size_t rowWords, const char* path,
    bool keepAlpha)
{
    if (!pixels || !path || !width || !height || rowWords < width)
        return false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    bool written = write_rows(file.get(), pixels, width, height, rowWords, keepAlpha);
    return std::fclose(file.release()) == 0 && written;
}

}
