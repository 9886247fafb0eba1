#include "views/ImageFilePictures.h"

#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string path_of(const FSSpec* fileSpec, CFURLRef url)
{
    if (url) {
        UInt8 path[1024];
        if (CFURLGetFileSystemRepresentation(url, true, path, sizeof path))
            return reinterpret_cast<const char*>(path);
    }
    return fileSpec ? lv::path_from_spec(*fileSpec) : std::string();
}

// A straight-alpha pixel laid over white, opaque.
UInt32 over_white(UInt32 pixel)
{
    const UInt32 a = pixel >> 24;
    UInt32 out = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const UInt32 c = (pixel >> shift) & 0xFF;
        out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}

namespace lv {

Point size_at_72_dpi(std::size_t width, std::size_t height, double dpiX, double dpiY)
{
    if (!(dpiX > 0) || !(dpiY > 0))
        dpiX = dpiY = 72;
    const double w = std::round(double(width) * 72 / dpiX), h = std::round(double(height) * 72 / dpiY);
    return { SInt16(std::clamp(h, 0.0, 32767.0)), SInt16(std::clamp(w, 0.0, 32767.0)) };
}

}

PicHandle LoadImageFileAsPicture(const FSSpec* fileSpec, CFURLRef url)
{
    const std::string path = path_of(fileSpec, url);
    lv::RasterImage image;
    if (path.empty() || lv::read_raster_file(path, image) != noErr)
        return nullptr;
    if (image.width > 32767 || image.height > 32767)
        return nullptr;
    const Point size = lv::size_at_72_dpi(image.width, image.height, image.dpiX, image.dpiY);
    const Rect frame { 0, 0, size.v, size.h };
    const Rect natural { 0, 0, SInt16(image.height), SInt16(image.width) };
    PicHandle picture = nullptr;
    GWorldPtr world = nullptr;
    if (size.v <= 0 || size.h <= 0 || NewGWorld(&world, 32, &natural, nullptr, nullptr, 0) != noErr)
        return nullptr;
    PixMapHandle pm = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    // Transparent parts of the image come out white, as over a page.
    for (std::size_t y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<UInt32*>(base + long(y) * rowBytes);
        for (std::size_t x = 0; x < image.width; ++x)
            row[x] = over_white(image.pixels[y * image.width + x]);
    }
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    picture = OpenPicture(&frame);
    if (picture) {
        const BitMap* bits = GetPortBitMapForCopyBits(world);
        CopyBits(bits, bits, &natural, &frame, srcCopy, nullptr);
        ClosePicture();
    }
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return picture;
}
