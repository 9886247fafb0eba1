#include "platform/media/ImageIO.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

struct ImageDestination {
    std::string path;
    size_t capacity = 0;
    std::vector<CGImageRef> images;
};

CFStringRef lv_png_type() { return CFSTR("public.png"); }

namespace {

std::string url_path(CFURLRef url)
{
    std::vector<UInt8> buffer(4096);
    if (!url || !CFURLGetFileSystemRepresentation(url, true, buffer.data(), CFIndex(buffer.size())))
        return {};
    return reinterpret_cast<const char*>(buffer.data());
}

bool same_string(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

// The rows of the image as straight (un-premultiplied) RGBA bytes.
std::vector<png_byte> rgba_rows(CGImageRef image, size_t width, size_t height)
{
    const uint32_t* words = lv::image_pixels(image);
    std::vector<png_byte> out(width * height * 4);
    for (size_t i = 0; i < width * height; ++i) {
        const uint32_t p = words[i];
        const unsigned a = p >> 24;
        unsigned rgb[3] = { (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF };
        for (unsigned& c : rgb)
            c = a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
        out[i * 4 + 0] = png_byte(rgb[0]);
        out[i * 4 + 1] = png_byte(rgb[1]);
        out[i * 4 + 2] = png_byte(rgb[2]);
        out[i * 4 + 3] = png_byte(a);
    }
    return out;
}

bool encode(CGImageRef image, FILE* file)
{
    const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    if (!width || !height || width > 0x7FFFFFFF || height > 0x7FFFFFFF || !lv::image_pixels(image))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> rows = rgba_rows(image, width, height);
    std::vector<png_bytep> pointers(height);
    for (size_t y = 0; y < height; ++y)
        pointers[y] = rows.data() + y * width * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

CGImageDestinationRef CGImageDestinationCreateWithURL(CFURLRef url, CFStringRef type, size_t count, CFDictionaryRef)
{
    std::string path = url_path(url);
    if (path.empty() || count == 0 || !same_string(type, kUTTypePNG))
        return nullptr;
    auto* d = new ImageDestination;
    d->path = path;
    d->capacity = count;
    return d;
}

void CGImageDestinationAddImage(CGImageDestinationRef dest, CGImageRef image, CFDictionaryRef)
{
    if (!dest || !image || dest->images.size() >= dest->capacity)
        return;
    CGImageRetain(image);
    dest->images.push_back(image);
}

bool CGImageDestinationFinalize(CGImageDestinationRef dest)
{
    if (!dest || dest->images.empty())
        return false;
    return lv::write_png_file(dest->images.front(), dest->path.c_str());
}

void CGImageDestinationRelease(CGImageDestinationRef dest)
{
    if (!dest)
        return;
    for (CGImageRef image : dest->images)
        CGImageRelease(image);
    delete dest;
}

bool lv::write_png_file(CGImageRef image, const char* path)
{
    if (!image || !path)
        return false;
    const std::string temporary = std::string(path) + ".partial";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = encode(image, file);
    ok = (std::fflush(file) == 0) && ok;
    ok = (::fsync(fileno(file)) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
