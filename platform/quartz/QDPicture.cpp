/*
 * Keeps a picture's bytes behind a reference count and replays them whenever the picture is drawn.
 * Both creators end in make_pict, which checks the bytes before it allocates, so a QDPict that
 * exists has passed that check. Drawing redirects QuickDraw into a temporary world, plays the
 * bytes there, puts the caller's port back, and only then wraps the world's pixels in an image for
 * the context.
 */
#include "platform/quartz/QDPicture.h"
#include "platform/core/ByteOrder.h"
#include "platform/quartz/Quartz_p.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

struct QDPict {
    std::vector<UInt8> bytes; // from the picture's size word on
    Rect frame;
    long retainCount = 1;
};

namespace {

QDPictRef make_pict(const UInt8* data, size_t size)
{
    // A file starts with a 512-byte header; a bare picture parses from its first byte.
    for (size_t skip : { size_t(0), size_t(512) }) {
        // Ten bytes are the size word plus the four frame words read below. Testing the length
        // first also keeps size - skip from wrapping: 300 bytes are tried at offset 0 only.
        if (size < skip + 10 || lv::check_picture_bytes(data + skip, size - skip) != noErr)
            continue;
        auto* p = new QDPict;
        // The picture gets its own copy, so the provider can be released right after creation, as
        // QDPictCreateWithURL does.
        p->bytes.assign(data + skip, data + size);
        const UInt8* f = p->bytes.data() + 2;
        p->frame = { SInt16(lv::load_be16(f)), SInt16(lv::load_be16(f + 2)), SInt16(lv::load_be16(f + 4)),
            SInt16(lv::load_be16(f + 6)) };
        return p;
    }
    return nullptr;
}

}

QDPictRef QDPictCreateWithProvider(CGDataProviderRef provider)
{
    return provider ? make_pict(provider->bytes.data(), provider->bytes.size()) : nullptr;
}

QDPictRef QDPictCreateWithURL(CFURLRef url)
{
    std::string path = lv::cfurl_path(url);
    CGDataProviderRef provider = path.empty() ? nullptr : CGDataProviderCreateWithFilename(path.c_str());
    QDPictRef pict = QDPictCreateWithProvider(provider);
    CGDataProviderRelease(provider);
    return pict;
}

QDPictRef QDPictRetain(QDPictRef pict)
{
    if (pict)
        ++pict->retainCount;
    return pict;
}

void QDPictRelease(QDPictRef pict)
{
    if (pict && --pict->retainCount == 0)
        delete pict;
}

CGRect QDPictGetBounds(QDPictRef pict)
{
    if (!pict)
        return CGRectZero;
    return CGRectMake(0, 0, pict->frame.right - pict->frame.left, pict->frame.bottom - pict->frame.top);
}

OSStatus QDPictDrawToCGContext(CGContextRef ctx, CGRect rect, QDPictRef pict)
{
    if (!ctx || !pict || CGRectIsEmpty(rect))
        return paramErr;
    // Play at the rectangle's size on the device (at least one pixel, at most 8192).
    CGRect device = CGContextConvertRectToDeviceSpace(ctx, rect);
    // Clamping comes before the narrowing to short: a width of 0.3 rounds to 0 and becomes 1, and
    // 10000 becomes 8192, which the final draw stretches to the rectangle.
    short w = short(std::clamp(std::lround(device.size.width), 1L, 8192L));
    short h = short(std::clamp(std::lround(device.size.height), 1L, 8192L));
    Rect bounds { 0, 0, h, w };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr)
        return memFullErr;
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    // A damaged picture still shows what played before the damage, and says so.
    const OSErr played = lv::play_picture_bytes(pict->bytes.data(), pict->bytes.size(), &bounds);
    SetGWorld(savedPort, savedDevice);
    PixMapHandle pm = GetGWorldPixMap(world);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, GetPixBaseAddr(pm), size_t(GetPixRowBytes(pm)) * size_t(h), nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(size_t(w), size_t(h), 8, 32, size_t(GetPixRowBytes(pm)), rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host, provider, nullptr, true,
        kCGRenderingIntentDefault);
    CGContextDrawImage(ctx, rect, image);
    CGImageRelease(image);
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(provider);
    // The world goes last because the image and its provider were built over its pixels.
    DisposeGWorld(world);
    return played;
}
