/*
 * Builds a 16 x 16 colour cursor from a picture and switches the pointer for drags and for the
 * text editor. The picture is scaled into a premultiplied bitmap, turned into straight colour, and
 * reduced to one-bit image and mask rows for the same cursor record. The result is kept in
 * gDropCursor, which start-up fills once; while it is empty, setting the drop cursor falls back to
 * a cursor resource. The reset disposes of it and empties it, so it can be made again.
 */
#include "cocoa/CocoaCursors.h"

#include "cocoa/TextEditorWindow.h"
#include "platform/files/Bundle.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>
#include <cmath>

CCrsrHandle gDropCursor;

namespace {

constexpr int kSide = 16;
// Measured in the picture's pixels, not the cursor's: for a picture 32 pixels wide, 12 becomes 12
// * 16 / 32 = 6.
constexpr float kDropCursorHotSpot = 12.0f;

// The 16 x 16 pixels of the picture, drawn scaled into a cleared premultiplied bitmap.
void draw_cursor_pixels(CGImageRef image, UInt32 (&pixels)[kSide * kSide])
{
    // Clearing comes first so that a missing picture or a failed context still leaves defined,
    // fully transparent pixels.
    std::fill(std::begin(pixels), std::end(pixels), 0u);
    if (!image || !CGImageGetWidth(image) || !CGImageGetHeight(image))
        return;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // Alpha first in host byte order makes each UInt32 read as 0xAARRGGBB, the layout the shifts
    // below rely on.
    CGContextRef c = CGBitmapContextCreate(pixels, kSide, kSide, 8, kSide * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return;
    CGContextDrawImage(c, CGRectMake(0, 0, kSide, kSide), image);
    CGContextRelease(c);
}

// Straight colour from a premultiplied pixel, as the colour cursor keeps it.
UInt32 unpremultiplied(UInt32 p)
{
    const UInt32 a = p >> 24;
    if (a == 0)
        return 0;
    // Adding half of alpha rounds to nearest: alpha 128 and value 64 give (16320 + 64) / 128 =
    // 128. The cap holds a value larger than its alpha to 255.
    auto channel = [a](UInt32 v) { return std::min<UInt32>(255, (v * 255 + a / 2) / a); };
    return a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 | channel(p & 0xFF);
}

} // namespace

CCrsrHandle CreateCocoaDropCursor(float x, float y, CGImageRef image)
{
    UInt32 pixels[kSide * kSide];
    draw_cursor_pixels(image, pixels);
    CCrsrHandle cursor(NewHandleClear(sizeof(CCrsr)));
    Handle data = NewHandle(sizeof pixels);
    if (!cursor || !data) {
        if (cursor)
            DisposeHandle(cursor);
        if (data)
            DisposeHandle(data);
        return {};
    }
    // Both handles are dereferenced only after both allocations, since allocating can move blocks;
    // nothing that allocates handles may be added while these pointers are in use.
    UInt32* out = reinterpret_cast<UInt32*>(*data);
    CCrsr& c = **cursor;
    c.crsrType = SInt16(0x8001);
    c.crsrData = data;
    for (int row = 0; row < kSide; ++row) {
        UInt16 bits = 0, mask = 0;
        for (int col = 0; col < kSide; ++col) {
            const UInt32 p = unpremultiplied(pixels[row * kSide + col]);
            out[row * kSide + col] = p;
            const UInt32 a = p >> 24;
            // Pixels under half opacity stay out of the one-bit mask and image, but their colour
            // and alpha are already stored above.
            if (a < 128)
                continue;
            // The weights add up to 100, so the result stays within 0 to 255. Pure red gives 76
            // and sets a black bit; pure green gives 150 and stays white.
            const UInt32 luma = ((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
            // The leftmost column is the highest bit: column 3 sets 0x1000.
            mask |= UInt16(0x8000 >> col);
            if (luma < 128)
                bits |= UInt16(0x8000 >> col);
        }
        c.crsr1Data[row] = bits;
        c.crsrMask[row] = mask;
    }
    // The hot spot is given in the picture's pixels; the cursor is the picture scaled.
    const float w = image ? float(std::max<size_t>(CGImageGetWidth(image), 1)) : float(kSide);
    const float h = image ? float(std::max<size_t>(CGImageGetHeight(image), 1)) : float(kSide);
    auto spot = [](float v, float side) {
        const float scaled = std::isfinite(v) ? v * kSide / side : 0.0f;
        return SInt16(std::clamp(int(scaled), 0, kSide - 1));
    };
    // Point holds the vertical coordinate first, so y goes before x. Clamping keeps the spot
    // inside the cursor: 40 in a 32-pixel picture scales to 20 and becomes 15.
    c.crsrHotSpot = Point { spot(y, h), spot(x, w) };
    return cursor;
}

void MakeCocoaDropCursor()
{
    if (gDropCursor)
        return;
    CGImageRef image = nullptr;
    const std::string path = lv::bundle_resource_path("ZQDropCursor", "png");
    if (!path.empty()) {
        if (CGDataProviderRef provider = CGDataProviderCreateWithFilename(path.c_str())) {
            image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
            CGDataProviderRelease(provider);
        }
    }
    // A missing picture makes an empty cursor, as the layer always has one.
    gDropCursor = CreateCocoaDropCursor(kDropCursorHotSpot, kDropCursorHotSpot, image);
    // The cursor has its own copy of the pixels, so the picture is no longer needed.
    if (image)
        CGImageRelease(image);
}

void SetCocoaDropCursor()
{
    if (gDropCursor) {
        SetCCursor(gDropCursor);
        return;
    }
    constexpr SInt16 kDropCursorID = 7048;
    if (CursHandle h = GetCursor(kDropCursorID)) {
        // A resource may be purgeable, so it is marked to stay in memory before its contents are
        // used.
        HNoPurge(h);
        SetCursor(*h);
    }
}

Boolean AdjustCursorForCocoaTextEditor(Point globalMouse)
{
    if (!IsCocoaTextEditorVisible())
        return false;
    Rect r;
    GetCocoaTextEditorScreenRect(&r);
    // PtInRect leaves out the right and bottom edges, so a pointer exactly on them gets the arrow.
    if (PtInRect(globalMouse, &r))
        (void)SetThemeCursor(kThemeIBeamCursor); // the theme cursors always exist
    else
        InitCursor();
    return true;
}

void lv::reset_cocoa_cursors()
{
    if (gDropCursor)
        DisposeCCursor(gDropCursor);
    // Emptying the handle keeps SetCocoaDropCursor off the disposed cursor and lets
    // MakeCocoaDropCursor pass its check.
    gDropCursor = {};
}
