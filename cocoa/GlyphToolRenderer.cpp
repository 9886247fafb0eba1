/*
 * Draws the selected glyph into a small offscreen bitmap and copies it, scaled, into a port.
 * QuickDraw erases the bitmap and Quartz draws the glyph over it, both in the same memory, so
 * neither needs a copy of the other's pixels. The bitmap is made on the first successful call and
 * reused until it is reset; width and height count only when it is made.
 */
#include "cocoa/GlyphToolRenderer.h"

#include "foundation/QDStateSavers.h"
#include "palettes/shapes/PaletteGeometry.h"
#include "panels/PanelServices.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "render/PortCGContext.h"
#include "render/QuartzPrimitives.h"
#include "render/RectInterpolation.h"

namespace {

// The glyph button's bitmap, made on the first call and kept for the run: one buffer
// seen at once as a Quartz bitmap context and as a QuickDraw world.
struct GlyphToolBitmap {
    BitmapBuffer buffer;
    CGContextRef context = nullptr;
    Rect bounds {};
    GWorldPtr world = nullptr;
};

GlyphToolBitmap gGlyphToolBitmap;
Boolean gGlyphToolBitmapReady = false;

bool make_glyph_tool_bitmap(SInt32 width, SInt32 height)
{
    GlyphToolBitmap& b = gGlyphToolBitmap;
    if (width <= 0 || height <= 0)
        return false;
    AllocBitmapBuffer(&b.buffer, UInt32(height), UInt32(width), 4);
    if (!b.buffer.data)
        return false;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // Must describe the pixels as the world below does: 32 bits, alpha first, the same row bytes.
    b.context = CGBitmapContextCreate(b.buffer.data, size_t(width), size_t(height), 8, b.buffer.rowBytes, space,
        kCGImageAlphaPremultipliedFirst);
    CGColorSpaceRelease(space);
    b.bounds = { 0, 0, SInt16(height), SInt16(width) };
    if (!b.context
        || NewGWorldFromPtr(&b.world, k32ARGBPixelFormat, &b.bounds, nullptr, nullptr, keepLocal | useTempMem,
               Ptr(b.buffer.data), SInt32(b.buffer.rowBytes))
            != noErr) {
        // Frees whatever was made before the failure, so a later call starts afresh.
        lv::reset_glyph_tool_bitmap();
        return false;
    }
    LockPixels(GetGWorldPixMap(b.world));
    StSaveGWorld saved;
    SetGWorld(b.world, nullptr);
    SetupCGContextForPort(b.context, b.world);
    gGlyphToolBitmapReady = true;
    return true;
}

}

void RenderGlyphToGWorld(CGrafPtr port, const Rect* destRect, SInt32 width, SInt32 height, Boolean lightBack,
    Boolean darkBack)
{
    if (!port || !destRect)
        return;
    if (!gGlyphToolBitmapReady && !make_glyph_tool_bitmap(width, height))
        return;
    GlyphToolBitmap& b = gGlyphToolBitmap;
    StSaveGWorld saved;
    SetGWorld(b.world, nullptr);
    // lightBack wins when both flags are set; with neither, the ground is white.
    const unsigned short grey = lightBack ? 0xEEEE : darkBack ? 0xAAAA : 0xFFFF;
    const RGBColor back { grey, grey, grey };
    RGBBackColor(&back);
    EraseRect(&b.bounds);

    // A 32 by 32 bitmap leaves 30 by 30 here, a pixel free on each side.
    Rect inner = b.bounds;
    InsetRect(&inner, 1, 1);
    // Starts as the destination's shape, so that the copy back keeps the glyph's proportions.
    Rect src = *destRect;
    FitRectProportionallyInRect(&src, &inner);
    if (gSelectedGlyphCell) {
        CGRect r {};
        RectToCGRect(&src, &r);
        const HIRect glyphRect = HIRectMake(float(r.origin.x), float(r.origin.y), float(r.size.width),
            float(r.size.height));
        DrawGlyphPresetIntoCGContext(&glyphRect, 0, 0, b.context, 0, false, false);
        // Quartz must finish before CopyBits reads the shared pixels.
        CGContextFlush(b.context);
    }

    SetGWorld(port, nullptr);
    // CopyBits tints with the port's colours unless they are black on white.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(b.world), GetPortBitMapForCopyBits(port), &src, destRect, ditherCopy, nullptr);
    QDFlushPortBuffer(port, nullptr);
}

bool lv::glyph_tool_bitmap_ready() { return gGlyphToolBitmapReady; }

void lv::reset_glyph_tool_bitmap()
{
    GlyphToolBitmap& b = gGlyphToolBitmap;
    if (b.world)
        DisposeGWorld(b.world);
    if (b.context)
        CGContextRelease(b.context);
    // Goes last: the world and the context both point into this memory.
    FreeBitmapBuffer(&b.buffer);
    b = {};
    gGlyphToolBitmapReady = false;
}
