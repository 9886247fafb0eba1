#include "views/ImageFilePictures.h"

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

UInt32 be32(const std::string& b, std::size_t at)
{
    return UInt32(UInt8(b[at])) << 24 | UInt32(UInt8(b[at + 1])) << 16 | UInt32(UInt8(b[at + 2])) << 8 | UInt8(b[at + 3]);
}

std::string path_of(const FSSpec* fileSpec, CFURLRef url)
{
    if (url) {
        UInt8 path[1024];
        if (CFURLGetFileSystemRepresentation(url, true, path, sizeof path))
            return reinterpret_cast<const char*>(path);
    }
    return fileSpec ? lv::path_from_spec(*fileSpec) : std::string();
}

}

namespace lv {

Point png_size_at_72_dpi(const std::string& bytes, UInt32 width, UInt32 height)
{
    double hRes = 72, vRes = 72;
    // The chunks after the signature: length, type, data, CRC.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const UInt32 length = be32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "pHYs" && length == 9 && at + 8 + 9 <= bytes.size() && bytes[at + 16] == 1) {
            const UInt32 x = be32(bytes, at + 8), y = be32(bytes, at + 12);
            if (x > 0 && y > 0) {
                hRes = x * 0.0254;
                vRes = y * 0.0254;
            }
            break;
        }
        if (type == "IDAT" || type == "IEND" || length > bytes.size())
            break;
        at += 12 + std::size_t(length);
    }
    const double w = std::round(width * 72 / hRes), h = std::round(height * 72 / vRes);
    return { SInt16(std::min(32767.0, h)), SInt16(std::min(32767.0, w)) };
}

}

PicHandle LoadImageFileAsPicture(const FSSpec* fileSpec, CFURLRef url)
{
    const std::string path = path_of(fileSpec, url);
    std::string bytes;
    if (path.empty() || lv::read_whole_file(path, &bytes, false, kMaxDecodedImagePixels * 4) != noErr)
        return nullptr;
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    CGImageRef image = provider ? CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault) : nullptr;
    if (provider)
        CGDataProviderRelease(provider);
    if (!image)
        return nullptr;
    const UInt32 width = UInt32(CGImageGetWidth(image)), height = UInt32(CGImageGetHeight(image));
    const Point size = lv::png_size_at_72_dpi(bytes, width, height);
    const Rect frame { 0, 0, size.v, size.h };
    PicHandle picture = nullptr;
    GWorldPtr world = nullptr;
    const Rect natural { 0, 0, SInt16(height), SInt16(width) };
    if (size.v > 0 && size.h > 0 && NewGWorld(&world, 32, &natural, nullptr, nullptr, 0) == noErr) {
        PixMapHandle pm = GetGWorldPixMap(world);
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef context = CGBitmapContextCreate(GetPixBaseAddr(pm), width, height, 8, size_t(GetPixRowBytes(pm)),
            space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        if (context) {
            // Transparent parts of the image come out white, as over a page.
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
            CGContextFillRect(context, CGRectMake(0, 0, width, height));
            CGContextDrawImage(context, CGRectMake(0, 0, width, height), image);
            CGContextRelease(context);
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
        }
        DisposeGWorld(world);
    }
    CGImageRelease(image);
    return picture;
}
