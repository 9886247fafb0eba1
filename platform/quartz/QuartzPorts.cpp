/*
 * Opens Quartz contexts directly over the pixels of a 32-bit QuickDraw port, with the origin at
 * the port's bottom-left corner and the clip taken from its clip and visible regions.
 * QDBeginCGContext and QDEndCGContext work as a pair through a table that allows one open context
 * per port. CreateCGContextForPort uses the same construction but stays out of the table, so its
 * contexts do not block a begin and cannot be closed with QDEndCGContext.
 */
#include "platform/quartz/QuartzPorts.h"
#include "platform/quartz/Quartz_p.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <map>

namespace {

std::map<CGrafPtr, CGContextRef>& open_contexts()
{
    static std::map<CGrafPtr, CGContextRef> table;
    return table;
}

// The CTM that puts (0, 0) at the port rectangle's bottom-left corner inside the bitmap
// context over the pixel map (whose own origin is the bottom-left pixel).
CGAffineTransform port_origin(CGrafPtr port)
{
    Rect portRect;
    GetPortBounds(port, &portRect);
    PixMapHandle pm = GetPortPixMap(port);
    Rect b = (*pm)->bounds;
    double height = b.bottom - b.top;
    // b.top + height is simply b.bottom. With bounds (0, 0) to (640, 480) and a port rectangle
    // whose left is 10 and bottom 220, the shift is (10, 260).
    return CGAffineTransformMakeTranslation(portRect.left - b.left, b.top + height - portRect.bottom);
}

OSStatus make_context(CGrafPtr port, CGContextRef* out)
{
    if (!port || !out)
        return paramErr;
    *out = nullptr;
    PixMapHandle pm = GetPortPixMap(port);
    if (!pm || !*pm || (*pm)->pixelSize != 32 || !(*pm)->baseAddr)
        return paramErr;
    Rect b = (*pm)->bounds;
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate((*pm)->baseAddr, size_t(b.right - b.left), size_t(b.bottom - b.top), 8,
        size_t(GetPixRowBytes(pm)), rgb, CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    if (!c)
        return paramErr;
    // The origin must be in place before the clip below, whose rectangles are given in port space.
    c->gs.ctm = port_origin(port);
    Rect portRect;
    GetPortBounds(port, &portRect);
    RgnHandle clip = NewRgn(), vis = NewRgn();
    GetPortClipRegion(port, clip);
    GetPortVisibleRegion(port, vis);
    SectRgn(clip, vis, clip);
    ClipCGContextToRegion(c, &portRect, clip);
    DisposeRgn(clip);
    DisposeRgn(vis);
    *out = c;
    return noErr;
}

struct ClipBuilder {
    CGContextRef context;
    Rect portRect;
    bool any = false;
};

OSStatus add_rect(UInt16 message, RgnHandle, const Rect* r, void* refCon)
{
    auto* b = static_cast<ClipBuilder*>(refCon);
    // Only the parse messages carry a rectangle to add; the others pass through without setting
    // `any`.
    if (message == kQDRegionToRectsMsgParse && r) {
        // Flips y within the port: with a port bottom of 100, a rectangle from top 10 to bottom 30
        // starts at y = 70 and is 20 high.
        CGContextAddRect(b->context,
            CGRectMake(r->left - b->portRect.left, b->portRect.bottom - r->bottom, r->right - r->left, r->bottom - r->top));
        b->any = true;
    }
    return noErr;
}

}

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context)
{
    if (!port || !context)
        return paramErr;
    if (open_contexts().count(port))
        return paramErr; // contexts on a port do not nest
    OSStatus err = make_context(port, context);
    if (err == noErr)
        open_contexts()[port] = *context;
    return err;
}

OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context)
{
    if (!port || !context || !*context)
        return paramErr;
    auto it = open_contexts().find(port);
    // Only the context handed out by QDBeginCGContext for this port can end it. Afterwards the
    // caller's pointer is null, so a second call returns paramErr.
    if (it == open_contexts().end() || it->second != *context)
        return paramErr;
    open_contexts().erase(it);
    CGContextFlush(*context);
    CGContextRelease(*context);
    *context = nullptr;
    return noErr;
}

OSStatus CreateCGContextForPort(CGrafPtr port, CGContextRef* context) { return make_context(port, context); }

OSStatus SyncCGContextOriginWithPort(CGContextRef context, CGrafPtr port)
{
    if (!context || !port)
        return paramErr;
    // Replaces the whole matrix, so any scale or rotation set on the context is lost.
    context->gs.ctm = port_origin(port);
    return noErr;
}

OSStatus ClipCGContextToRegion(CGContextRef context, const Rect* portRect, RgnHandle region)
{
    if (!context || !portRect || !region)
        return paramErr;
    // The region is in local coordinates: clip in the port's own user space.
    CGAffineTransform saved = context->gs.ctm;
    // Clipping uses up the current path, so the caller's path is copied first and added back under
    // the same matrix.
    CGPathRef kept = CGContextCopyPath(context);
    CGContextBeginPath(context);
    ClipBuilder builder { context, *portRect };
    QDRegionToRects(region, kQDParseRegionFromTopLeft, add_rect, &builder);
    // An empty region has to hide everything, so a rectangle without area is clipped to instead of
    // an empty path.
    if (!builder.any)
        CGContextAddRect(context, CGRectMake(0, 0, 0, 0));
    CGContextClip(context);
    context->gs.ctm = saved;
    CGContextAddPath(context, kept);
    CGPathRelease(kept);
    return noErr;
}
