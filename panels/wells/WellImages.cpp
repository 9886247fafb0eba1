/*
 * Carries well images between decoded pixels, Quartz images and the file formats a drag hands out.
 * Pixels are straight outside and premultiplied inside the bitmap contexts, so each direction
 * converts the colours on its way. The TIFF and PDF makers both write to a scratch file, read it
 * back as bytes and let the scratch object remove it. Failure comes back as a null image, an empty
 * raster or empty bytes, which callers have to test.
 */
#include "panels/wells/WellImages.h"

#include "platform/files/FileSystem.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGPDFContext.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> read_all(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

}

namespace lv {

// An image of straight 0xAARRGGBB pixels, premultiplied for drawing.
CGImageRef well_image_from_raster(const RasterImage& raster)
{
    if (raster.width == 0 || raster.height == 0)
        return nullptr;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, raster.width, raster.height, 8, raster.width * 4, space,
                                           kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return nullptr;
    auto* data = static_cast<std::uint8_t*>(CGBitmapContextGetData(c));
    // Quartz may pad its rows, so they are stepped by the context's own row length, while the
    // raster's rows follow each other at exactly its width.
    const std::size_t rowBytes = CGBitmapContextGetBytesPerRow(c);
    for (std::size_t y = 0; y < raster.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * rowBytes);
        for (std::size_t x = 0; x < raster.width; ++x) {
            const std::uint32_t p = raster.pixels[y * raster.width + x];
            const std::uint32_t a = p >> 24;
            // Scales a colour by its alpha, rounding to the nearest: 200 at alpha 128 gives (25600
            // + 127) / 255 = 100.
            auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            row[x] = a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
        }
    }
    // The image keeps the pixels as they are now, so the context can be released straight away.
    // The caller owns the image.
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

// The image's pixels back as straight words.
RasterImage well_raster_from_image(CGImageRef image)
{
    lv::RasterImage out;
    if (!image)
        return out;
    const std::size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, w, h, 8, w * 4, space,
                                           kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return out;
    CGContextDrawImage(c, CGRectMake(0, 0, CGFloat(w), CGFloat(h)), image);
    const auto* data = static_cast<const std::uint8_t*>(CGBitmapContextGetData(c));
    const std::size_t rowBytes = CGBitmapContextGetBytesPerRow(c);
    // The size is set only once the pixels can be had; on the early returns the raster stays
    // empty.
    out.width = w;
    out.height = h;
    out.pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * rowBytes);
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            // Undoes the premultiplying, with rounding. Alpha 0 gives 0 instead of dividing by it,
            // and the cap keeps a colour larger than its alpha within 8 bits. The way back is not
            // exact: 200 at alpha 128 was stored as 100 and returns as (25500 + 64) / 128 = 199.
            auto un = [a](std::uint32_t v) { return a ? std::min<std::uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
            out.pixels[y * w + x] = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
        }
    }
    CGContextRelease(c);
    return out;
}

CGImageRef well_image_from_file(const std::string& path, std::size_t maxSide)
{
    RasterImage raster;
    // An empty path, like a file that cannot be read, gives null without a log line.
    if (path.empty() || read_raster_thumbnail(path, maxSide, raster) != noErr)
        return nullptr;
    return well_image_from_raster(raster);
}

CGImageRef well_image_from_bytes(const std::vector<std::uint8_t>& bytes)
{
    RasterImage raster;
    if (bytes.empty() || read_raster_bytes(bytes.data(), bytes.size(), raster) != noErr)
        return nullptr;
    return well_image_from_raster(raster);
}

void draw_well_image(CGContextRef context, CGRect bounds, CGImageRef image)
{
    if (!context || !image)
        return;
    const CGFloat w = CGFloat(CGImageGetWidth(image)), h = CGFloat(CGImageGetHeight(image));
    if (w <= 0 || h <= 0)
        return;
    // The smaller ratio makes the whole image fit. 200 by 100 in a well of 50 by 50 scales by 0.25
    // to 50 by 25 and sits 12.5 down. Small images are enlarged by the same rule.
    const CGFloat scale = std::min(bounds.size.width / w, bounds.size.height / h);
    const CGRect r = CGRectMake(bounds.origin.x + (bounds.size.width - w * scale) / 2,
                                bounds.origin.y + (bounds.size.height - h * scale) / 2, w * scale, h * scale);
    CGContextSaveGState(context);
    // Upright in the wells' flipped coordinates.
    CGContextTranslateCTM(context, r.origin.x, r.origin.y + r.size.height);
    // With the origin moved to the fitted rectangle's lower edge, turning y round makes the image
    // fill the rectangle upwards from there. The saved state keeps this from affecting later
    // drawing.
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, r.size.width, r.size.height), image);
    CGContextRestoreGState(context);
}

std::vector<std::uint8_t> well_tiff_data(CGImageRef image)
{
    if (!image)
        return {};
    // The TIFF is made from the image's pixels at their full size, not from the well's face.
    const RasterImage raster = well_raster_from_image(image);
    WellScratchFile scratch(".tif");
    if (scratch.path.empty())
        return {};
    const RasterView view{ raster.pixels.data(), raster.width, raster.height, raster.width };
    if (OSErr err = write_raster_file(RasterFormat::TIFF, view, {}, scratch.path); err != noErr) {
        log_well_failure("Writing the dragged image as TIFF to", scratch.path, err);
        return {};
    }
    // The bytes are read before scratch goes out of scope and removes the file.
    return read_all(scratch.path);
}

std::vector<std::uint8_t> well_pdf_data(CGSize size, const std::function<void(CGContextRef, CGRect)>& draw)
{
    if (size.width <= 0 || size.height <= 0)
        return {};
    WellScratchFile scratch(".pdf");
    if (scratch.path.empty())
        return {};
    const CGRect box = CGRectMake(0, 0, size.width, size.height);
    CGContextRef pdf = pdf_context_create(scratch.path.c_str(), &box);
    if (!pdf)
        return {};
    CGPDFContextBeginPage(pdf, nullptr);
    // The page draws as the well draws in its flipped view.
    CGContextSaveGState(pdf);
    CGContextTranslateCTM(pdf, 0, size.height);
    // The page's y grows upwards and the well's downwards. For a height of 40, the well's y of 0
    // lands at 40 on the page and its 40 at 0.
    CGContextScaleCTM(pdf, 1, -1);
    draw(pdf, box);
    CGContextRestoreGState(pdf);
    CGPDFContextEndPage(pdf);
    // The result of closing decides whether the file is used; it has to be taken before the
    // context is released and before the file is read.
    const bool written = pdf_context_close(pdf);
    CGContextRelease(pdf);
    if (!written) {
        log_well_failure("Writing the dragged image as PDF to", scratch.path, ioErr);
        return {};
    }
    return read_all(scratch.path);
}

void log_well_failure(const char* what, const std::string& path, int err)
{
    std::fprintf(stderr, "Lettrovane: %s \"%s\" failed (error %d).\n", what, path.c_str(), err);
}

WellScratchFile::WellScratchFile(const char* suffix)
{
    std::string pattern = temporary_directory() + "/lettrovane-well-XXXXXX";
    // If no unique file can be made, path stays empty, and the TIFF and PDF makers give up on
    // seeing that.
    if (make_unique_file(&pattern) == 0) {
        (void)remove_path(pattern);
        path = pattern + suffix;
    }
}

WellScratchFile::~WellScratchFile()
{
    // The result is ignored, as the writer may have failed before it made the file.
    if (!path.empty())
        (void)remove_path(path);
}

}
