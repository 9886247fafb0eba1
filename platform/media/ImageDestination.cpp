/*
 * Writes Quartz images to PNG files, either through a destination object or directly with
 * lv::write_png_file(). A destination is created for a path, given images, finalized and then
 * released; finalizing hands the first image to write_png_file(). That function turns
 * premultiplied pixels into straight alpha and passes them to the raster writer.
 */
#include "platform/media/ImageIO.h"

#include "platform/media/RasterFiles.h"

#include <algorithm>
#include <string>
#include <vector>

struct ImageDestination {
    std::string path;
    size_t capacity = 0;
    // Each entry holds a reference taken in CGImageDestinationAddImage and given back in
    // CGImageDestinationRelease.
    std::vector<CGImageRef> images;
};

CFStringRef lv_png_type() { return CFSTR("public.png"); }

namespace {

std::string url_path(CFURLRef url)
{
    std::vector<UInt8> buffer(4096);
    // A null URL, or a path that does not fit the buffer with its terminator, gives an empty
    // string, which the caller treats as failure.
    if (!url || !CFURLGetFileSystemRepresentation(url, true, buffer.data(), CFIndex(buffer.size())))
        return {};
    return reinterpret_cast<const char*>(buffer.data());
}

bool same_string(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

// The image's premultiplied words as straight ones.
std::vector<uint32_t> straight_words(CGImageRef image, size_t width, size_t height)
{
    const uint32_t* words = lv::image_pixels(image);
    std::vector<uint32_t> out(width * height);
    for (size_t i = 0; i < width * height; ++i) {
        const uint32_t p = words[i];
        const unsigned a = p >> 24;
        unsigned rgb[3] = { (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF };
        // Divides by alpha with rounding: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. Alpha
        // 0 has no colour to recover and would divide by zero, and the cap at 255 keeps a channel
        // larger than its alpha from spilling into its neighbour.
        for (unsigned& c : rgb)
            c = a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
        out[i] = uint32_t(a) << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    }
    return out;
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
    // Images beyond the count given at creation are ignored without an error.
    if (!dest || !image || dest->images.size() >= dest->capacity)
        return;
    CGImageRetain(image);
    dest->images.push_back(image);
}

bool CGImageDestinationFinalize(CGImageDestinationRef dest)
{
    if (!dest || dest->images.empty())
        return false;
    // The destination and its images stay alive, so the caller must still release it.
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
    if (!image || !path || !lv::image_pixels(image))
        return false;
    const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    // The sides are checked before straight_words() allocates width * height words.
    if (!width || !height || width > kMaxRasterSide || height > kMaxRasterSide)
        return false;
    const std::vector<uint32_t> words = straight_words(image, width, height);
    const RasterView view { words.data(), width, height, width };
    return write_raster_file(RasterFormat::PNG, view, RasterWriteOptions {}, path) == noErr;
}
