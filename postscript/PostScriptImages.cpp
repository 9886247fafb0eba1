/*
 * Sends pixels of an offscreen world to the PostScript stream as data for the colorimage operator.
 * A picture object is first drawn into a temporary 32-bit world, then its place and size go out as
 * a translate and a scale, followed by the image header and the pixel rows. Header and rows must
 * agree on width, height, bytes per pixel and the hexadecimal or binary setting, since the
 * interpreter reads exactly what the header promised. Failures are kept in gRasterFileError, which
 * outlives a single image.
 */
#include "postscript/PostScriptImages.h"

#include "foundation/QDStateSavers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "foundation/ProgressState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A picture is rendered at this many pixels per point, and at most this many pixels a side.
constexpr SInt32 kPictureImageFactor = 2;
constexpr SInt32 kLargestImageSide = 6000;

const char kHexDigits[] = "0123456789abcdef";

// High half first, as readhexstring expects: 0xA5 becomes "a5".
void append_hex(std::string& out, UInt8 byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

// The separation settings as factors; reading them never changes them.
double undercolour_factor() { return gUndercolorRemovalPercent / 100.0; }
double black_factor() { return gBlackGenerationPercent / 100.0; }

}

// The grey share n of the three inks is partly taken out of each and returned as black. RGB 200,
// 100, 50 with u 0.5 and bg 1 gives c 55, m 155, y 205 and n 55; 27 is removed, so the result is
// 28, 128, 178 and black 55.
void lv::rgb_to_cmyk_pixel(UInt8 r, UInt8 g, UInt8 b, double u, double bg, UInt8 out[4])
{
    const int c = 255 - r, m = 255 - g, y = 255 - b;
    const int n = std::min({ c, m, y });
    const int removed = int(n * u) & 0xFF;
    // With u above 1 more can be removed than an ink holds, so the difference is held at 0 or
    // more.
    out[0] = UInt8(std::clamp(c - removed, 0, 255));
    out[1] = UInt8(std::clamp(m - removed, 0, 255));
    out[2] = UInt8(std::clamp(y - removed, 0, 255));
    // Limited while still a double, because converting a value outside 0 to 255 straight to UInt8
    // is undefined.
    const double k = n * bg;
    out[3] = k < 0 ? 0 : k > 255 ? 255 : UInt8(k);
}

// Between the brackets the interpreter runs neg, so the matrix becomes [w 0 0 -h 0 h]. It puts the
// first row sent at y = 1 of the unit square, which is why WritePSImageData starts with the bottom
// row.
void WriteColorImageHeader(SInt32 width, SInt32 height, SInt32 components)
{
    if (width <= 0 || height <= 0)
        return;
    const std::string w = std::to_string(width), h = std::to_string(height);
    // The string holds one row, so each call of the data procedure delivers one; 64 bits keep the
    // product from overflowing.
    lv::ps_line(" /chanData " + std::to_string(SInt64(components) * width) + " string def");
    lv::ps_line(w + " " + h + " 8 [" + w + " 0 0 " + h + " neg 0 " + h + "]");
    // readhexstring skips line ends between rows, but readstring takes every byte as a sample, so
    // binary rows go out without line ends.
    lv::ps_line(gPSImageHexData ? "{currentfile chanData readhexstring pop}" : "{currentfile chanData readstring pop}");
    // false announces a single data source with interleaved components.
    lv::ps_line(" false " + std::to_string(components));
    lv::ps_line("colorimage");
}

// Pixels are read as 32-bit words with red, green and blue in the low three bytes, so the world
// must be 32 bits deep. An empty rectangle writes nothing and is no error.
OSErr WritePSImageData(GWorldPtr world, const Rect* rect)
{
    // The job's first error stays: an image written after a failed procedure set must not
    // make the job look sound (the export and print start the job with no error).
    if (!world || !rect)
        return paramErr;
    const Rect r = *rect;
    const SInt32 W = r.right - r.left, H = r.bottom - r.top;
    if (W <= 0 || H <= 0)
        return noErr;
    PixMapHandle pixels = GetGWorldPixMap(world);
    const Rect bounds = (*pixels)->bounds;
    Rect inside;
    if (!SectRect(rect, &bounds, &inside) || !EqualRect(&inside, rect))
        return paramErr; // a rectangle outside the world would promise pixels it has not
    const SInt32 perPixel = gImageCMYK ? (gImagePlanar ? 5 : 4) : 3;
    std::vector<UInt8> row;
    std::string text;
    try {
        row.resize(std::size_t(W) * std::size_t(perPixel));
        if (gPSImageHexData)
            text.reserve(row.size() * 2 + 1);
    } catch (const std::bad_alloc&) {
        if (gRasterFileError == noErr)
            gRasterFileError = memFullErr;
        return memFullErr;
    }
    const Ptr base = GetPixBaseAddr(pixels);
    const long rowBytes = GetPixRowBytes(pixels);
    const double u = undercolour_factor(), bg = black_factor();
    OSErr first = noErr;
    // A failed row does not end the loop; the later rows are still sent and the earliest error is
    // the one returned. A cancel is tested before the row is built, and does not replace an
    // earlier error.
    for (SInt32 line = 0; line < H; ++line) {
        if (gProgressShown && !UpdateProgressBar(line + 1, H)) {
            if (first == noErr)
                first = userCanceledErr;
            break;
        }
        const SInt32 v = r.bottom - 1 - line - bounds.top;
        const UInt32* src = reinterpret_cast<const UInt32*>(base + v * rowBytes) + (r.left - bounds.left);
        for (SInt32 x = 0; x < W; ++x) {
            const UInt32 p = src[x];
            const UInt8 R = UInt8(p >> 16), G = UInt8(p >> 8), B = UInt8(p);
            if (!gImageCMYK) {
                UInt8* out = &row[std::size_t(x) * 3];
                out[0] = R;
                out[1] = G;
                out[2] = B;
                continue;
            }
            UInt8 cmyk[4];
            lv::rgb_to_cmyk_pixel(R, G, B, u, bg, cmyk);
            if (gImagePlanar) {
                // A planar row holds W bytes of each ink in turn, then W bytes of grey: with W
                // 100, pixel 5 fills bytes 5, 105, 205, 305 and 405.
                for (int plane = 0; plane < 4; ++plane)
                    row[std::size_t(plane) * W + x] = cmyk[plane];
                row[std::size_t(4) * W + x] = UInt8((3 * R + 6 * G + B) / 10);
            } else {
                std::copy(cmyk, cmyk + 4, &row[std::size_t(x) * 4]);
            }
        }
        OSErr err;
        if (gPSImageHexData) {
            text.clear();
            for (UInt8 byte : row)
                append_hex(text, byte);
            err = lv::ps_line(text);
        } else {
            err = WritePSBytes(row.data(), SInt32(row.size()));
        }
        if (err != noErr && first == noErr)
            first = err;
    }
    if (gRasterFileError == noErr)
        gRasterFileError = first;
    return first;
}

// True also when there is nothing to write, so false is left for a real failure.
Boolean WritePictureObjectImage(ObjectRecHandle object, Point origin)
{
    PicHandle picture(object && *object ? (*object)->thePicHandle : nullptr);
    // An image object's picture goes into plain PostScript only: an export in the
    // Illustrator form leaves it out.
    if (!picture || !*picture || gIllustratorForm)
        return true;
    const Rect place = (*object)->rect;
    const SInt32 width = place.right - place.left, height = place.bottom - place.top;
    if (width <= 0 || height <= 0)
        return true;
    // The longer side sets the factor for both: 400 points give 800 pixels, 4000 stay 4000, and
    // 8000 would give factor 0, is raised to 1 and then capped at 6000 below.
    const SInt32 factor = std::min<SInt32>(
        kPictureImageFactor, std::max<SInt32>(1, kLargestImageSide / std::max(width, height)));
    Rect frame { 0, 0, SInt16(std::min<SInt32>(height * factor, kLargestImageSide)),
        SInt16(std::min<SInt32>(width * factor, kLargestImageSide)) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world) {
        gRasterFileError = memFullErr;
        return false;
    }
    {
        // Puts the former port back at the end of the block, before the world is disposed of. The
        // white erase shows wherever the picture paints nothing.
        StSaveGWorld saver;
        SetGWorld(world, nullptr);
        BackColor(whiteColor);
        EraseRect(&frame);
        DrawPicture(picture, &frame);
    }
    // Outside the objects' own blocks the page is in points, whatever unit they use.
    lv::ps_line("gsave");
    // colorimage paints the unit square, so this scale stretches it over the object's rectangle
    // whatever the pixel count.
    lv::ps_line(std::to_string(place.left - origin.h) + " " + std::to_string(place.top - origin.v) + " translate "
        + std::to_string(width) + " " + std::to_string(height) + " scale");
    WriteColorImageHeader(frame.right, frame.bottom, gImageCMYK ? 4 : 3);
    // Planar rows would carry five bytes a pixel where the header has announced four.
    const SInt32 savedPlanar = gImagePlanar;
    gImagePlanar = 0; // colorimage takes interleaved pixels
    const OSErr err = WritePSImageData(world, &frame);
    gImagePlanar = UInt8(savedPlanar);
    DisposeGWorld(world);
    lv::ps_line("grestore");
    // An error left from earlier output also answers false, even if this image went out whole.
    return err == noErr && gRasterFileError == noErr;
}
