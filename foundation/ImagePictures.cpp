/*
 * Decodes image bytes, lays the pixels over white in a 32-bit offscreen world, and records a copy
 * of that world as a QuickDraw picture. The size limits are checked before any world is made, and
 * the world is disposed once the picture is closed. A null result goes with an error code, which
 * is handed out when the caller asks for it.
 */
#include "foundation/ImagePictures.h"

#include "foundation/QDStateSavers.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cmath>

namespace {

// A straight-alpha pixel laid over white, opaque.
UInt32 over_white(UInt32 pixel)
{
    const UInt32 a = pixel >> 24;
    UInt32 out = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const UInt32 c = (pixel >> shift) & 0xFF;
        // Adding 127 rounds the division to nearest. Black at alpha 128 gives (0 + 255 * 127 +
        // 127) / 255 = 127, alpha 255 keeps the colour and alpha 0 gives 255.
        out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}

namespace lv {

Point size_at_72_dpi(std::size_t width, std::size_t height, double dpiX, double dpiY)
{
    // Written as a negated test so that a NaN resolution also falls back. One bad axis resets both
    // to 72.
    if (!(dpiX > 0) || !(dpiY > 0))
        dpiX = dpiY = 72;
    const double w = std::round(double(width) * 72 / dpiX), h = std::round(double(height) * 72 / dpiY);
    // Point holds v before h, so the height goes first. Clamping before the cast keeps the values
    // within SInt16.
    return { SInt16(std::clamp(h, 0.0, double(kMaxPictureSide))), SInt16(std::clamp(w, 0.0, double(kMaxPictureSide))) };
}

PicHandle picture_from_image_bytes(std::string_view bytes, Point topLeft, bool atResolution, SInt32 maxSide,
    OSErr* why)
{
    OSErr unused = noErr;
    OSErr& err = why ? *why : unused;
    err = memFullErr;
    // Keeps the limit within 1 to 32767, so the SInt16 casts of the image's sides below cannot
    // overflow.
    maxSide = std::clamp<SInt32>(maxSide, 1, kMaxPictureSide);
    RasterImage image;
    if ((err = read_raster_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image)) != noErr)
        return nullptr;
    if (image.width == 0 || image.height == 0) {
        err = codecBadDataErr;
        return nullptr;
    }
    if (image.width > std::size_t(maxSide) || image.height > std::size_t(maxSide)) {
        err = kImageTooLargeErr;
        return nullptr;
    }
    // From here on a failure means that the world or the picture could not be made, which is
    // reported as a lack of memory.
    err = memFullErr;
    Point size { SInt16(image.height), SInt16(image.width) };
    // A low resolution enlarges the frame: 1000 pixels at 36 dpi become 2000 points, which maxSide
    // then caps.
    if (atResolution)
        size = size_at_72_dpi(image.width, image.height, image.dpiX, image.dpiY);
    // A tiny image at a fine resolution still shows, as one point.
    size.h = SInt16(std::clamp<SInt32>(size.h, 1, maxSide));
    size.v = SInt16(std::clamp<SInt32>(size.v, 1, maxSide));

    const Rect natural { 0, 0, SInt16(image.height), SInt16(image.width) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &natural, nullptr, nullptr, 0) != noErr || !world)
        return nullptr;
    PixMapHandle pm = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    for (std::size_t y = 0; y < image.height; ++y) {
        // Rows are found through rowBytes because a pixel map's rows may be padded beyond width *
        // 4 bytes.
        auto* row = reinterpret_cast<UInt32*>(base + long(y) * rowBytes);
        for (std::size_t x = 0; x < image.width; ++x)
            row[x] = over_white(image.pixels[y * image.width + x]);
    }
    Rect frame { 0, 0, size.v, size.h };
    OffsetRect(&frame, topLeft.h, topLeft.v);
    PicHandle picture = nullptr;
    {
        // The inner scope makes the saver's destructor run before the world is disposed.
        StSaveGWorld saved(world);
        picture = OpenPicture(&frame);
        if (picture) {
            const BitMap* bits = GetPortBitMapForCopyBits(world);
            // Copying the world onto itself is enough: while a picture is open, QuickDraw records
            // the drawing, scaled from natural to frame, instead of showing it.
            CopyBits(bits, bits, &natural, &frame, srcCopy, nullptr);
            ClosePicture();
        }
    }
    DisposeGWorld(world);
    if (picture)
        err = noErr;
    return picture;
}

}
