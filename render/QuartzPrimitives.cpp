/*
 * Builds and paints simple Quartz paths, allocates pixel memory, and makes images from files,
 * offscreen worlds and other images. The oval and rounded-rectangle routines add a unit-sized
 * shape under a temporary transform, and the stroke, fill and clip routines then use that path.
 * Functions with Create in their name return an image the caller must release, or null on failure.
 */
#include "render/QuartzPrimitives.h"

#include "platform/files/Bundle.h"
#include "platform/quartz/CGGeometry.h"
#include "render/RectInterpolation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

CGImageRef gGlossImage;

// At 4 bytes per pixel, width 100 gives 400 and stays, while width 64 gives 256, a power of two,
// and becomes 272. The loop can run more than once: width 0 goes through 16 and 32 to 48.
UInt32 BitmapRowBytes(UInt32 width, UInt32 bytesPerPixel)
{
    UInt32 rowBytes = (width * bytesPerPixel + 15) & ~15u;
    while ((rowBytes & (rowBytes - 1)) == 0)
        rowBytes += 16;
    return rowBytes;
}

// The record's old data pointer is overwritten, so memory it still owns must be freed first. The
// size is multiplied as size_t, so it is not limited to 32 bits where size_t is wider.
void AllocBitmapBuffer(BitmapBuffer* buffer, UInt32 height, UInt32 width, UInt32 bytesPerPixel)
{
    buffer->height = height;
    buffer->width = width;
    buffer->rowBytes = BitmapRowBytes(width, bytesPerPixel);
    buffer->data = std::calloc(1, size_t(height) * buffer->rowBytes);
}

void FreeBitmapBuffer(BitmapBuffer* buffer)
{
    if (buffer && buffer->data) {
        std::free(buffer->data);
        // Nulled so that a second call does nothing; height, width and rowBytes keep their values.
        buffer->data = nullptr;
    }
}

// The 15 extra bytes leave room to move up to the next multiple of 16: a block at 0x1008 gives
// 0x1010. Only *block may be passed to free(), as the returned pointer can lie inside the
// allocation.
void* AllocAligned16(size_t size, void** block)
{
    *block = std::calloc(1, size + 15);
    if (!*block)
        return nullptr;
    return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(*block) + 15) & ~uintptr_t(15));
}

void StrokeCGLine(CGContextRef c, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1)
{
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, x0, y0);
    CGContextAddLineToPoint(c, x1, y1);
    CGContextStrokePath(c);
}

void ClearCGRect(CGContextRef c, CGRect r) { CGContextClearRect(c, r); }

// Both diagonals are in one path and stroked once, so a translucent colour does not darken where
// they cross. The line cap and width stay set in the context afterwards.
void StrokeCGCross(CGContextRef c, const CGRect* r, CGFloat width)
{
    CGContextSetLineCap(c, kCGLineCapRound);
    CGContextSetLineWidth(c, width);
    const CGFloat x = r->origin.x, y = r->origin.y, w = r->size.width, h = r->size.height;
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, x, y);
    CGContextAddLineToPoint(c, x + w, y + h);
    CGContextMoveToPoint(c, x + w, y);
    CGContextAddLineToPoint(c, x, y + h);
    CGContextStrokePath(c);
    CGContextFlush(c);
}

void StrokeCGCrossInRect(CGContextRef c, const Rect* r, CGFloat width)
{
    const CGRect rect = CGRectMake(r->left, r->top, r->right - r->left, r->bottom - r->top);
    StrokeCGCross(c, &rect, width);
}

// Adds a unit circle under a scaled transform. Points are transformed as they are added and the
// path is not part of the saved state, so the ellipse survives the restore. A later stroke
// therefore has an even width instead of one stretched by rx and ry.
void AddOvalToCGContext(CGContextRef c, CGPoint centre, CGFloat rx, CGFloat ry)
{
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, centre.x, centre.y);
    CGContextScaleCTM(c, rx, ry);
    // Starts a new subpath, so no line joins the ellipse to an earlier point of the path.
    CGContextMoveToPoint(c, 1, 0);
    CGContextAddArc(c, 0, 0, 1, 0, CGFloat(6.2831855f), 0);
    CGContextClosePath(c);
    CGContextRestoreGState(c);
}

namespace {
// Starts a fresh path, so whatever the caller had added to the context's path before is dropped.
void add_rect_oval(CGContextRef c, CGRect r)
{
    CGContextBeginPath(c);
    AddOvalToCGContext(c, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)), r.size.width / 2, r.size.height / 2);
}
}

void StrokeCGOval(CGContextRef c, CGRect r)
{
    add_rect_oval(c, r);
    CGContextStrokePath(c);
}

void FillCGOval(CGContextRef c, CGRect r)
{
    add_rect_oval(c, r);
    CGContextFillPath(c);
}

// Narrows the current clip; to undo it the caller must save the graphics state before and restore
// it after.
void ClipToCGOval(CGContextRef c, CGRect r)
{
    add_rect_oval(c, r);
    CGContextClip(c);
}

void DrawConcentricCGOvals(CGContextRef c, CGRect r, CGFloat step, Boolean fill, Boolean stroke)
{
    // A step of 0 or less would never empty the rectangle.
    if (step <= 0)
        return;
    while (!CGRectIsEmpty(r)) {
        // The fill comes first so that it does not cover the inner half of the same oval's
        // outline.
        if (fill)
            FillCGOval(c, r);
        if (stroke)
            StrokeCGOval(c, r);
        r.size.width -= step;
        r.size.height -= step;
    }
}

void AddOvalArcToCGContext(CGContextRef c, CGPoint centre, CGFloat rx, CGFloat ry, CGFloat startDegrees,
    CGFloat endDegrees, int clockwise)
{
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, centre.x, centre.y);
    CGContextScaleCTM(c, rx, ry);
    // The arc alone: no line from the ellipse's rightmost point to its start.
    CGContextBeginPath(c);
    // Angles are measured on the unit circle before scaling. With rx 20 and ry 10, 45 degrees
    // gives the point (14.1, 7.1), which lies at about 27 degrees as seen from the centre.
    CGContextAddArc(c, 0, 0, 1, startDegrees * CGFloat(M_PI) / 180, endDegrees * CGFloat(M_PI) / 180, clockwise);
    CGContextRestoreGState(c);
}

void StrokeCGOvalArc(CGContextRef c, CGRect r, CGFloat startDegrees, CGFloat endDegrees, int clockwise)
{
    CGContextBeginPath(c);
    AddOvalArcToCGContext(c, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)), r.size.width / 2, r.size.height / 2,
        startDegrees, endDegrees, clockwise);
    CGContextStrokePath(c);
}

void AddRoundRectToCGContext(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight)
{
    // Either value would be a divisor below, so 0 is handled here as square corners.
    if (ovalWidth == 0 || ovalHeight == 0) {
        CGContextAddRect(c, r);
        return;
    }
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, CGRectGetMinX(r), CGRectGetMinY(r));
    // In this scale a corner arc of radius 1 becomes ovalWidth by ovalHeight. A 100 by 60
    // rectangle with corners of 10 by 10 is drawn as 10 by 6 units.
    CGContextScaleCTM(c, ovalWidth, ovalHeight);
    const CGFloat fw = r.size.width / ovalWidth, fh = r.size.height / ovalHeight;
    // Starts halfway along one side, so that each arc has a straight piece to join; closing the
    // path draws the rest of that side.
    CGContextMoveToPoint(c, fw, fh / 2);
    CGContextAddArcToPoint(c, fw, fh, fw / 2, fh, 1);
    CGContextAddArcToPoint(c, 0, fh, 0, fh / 2, 1);
    CGContextAddArcToPoint(c, 0, 0, fw / 2, 0, 1);
    CGContextAddArcToPoint(c, fw, 0, fw, fh / 2, 1);
    CGContextClosePath(c);
    CGContextRestoreGState(c);
}

void StrokeCGRoundRect(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight)
{
    CGContextBeginPath(c);
    AddRoundRectToCGContext(c, r, ovalWidth, ovalHeight);
    CGContextStrokePath(c);
}

void FillCGRoundRect(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight)
{
    CGContextBeginPath(c);
    AddRoundRectToCGContext(c, r, ovalWidth, ovalHeight);
    CGContextFillPath(c);
}

// Each side moves by dx or dy, so a width of 100 with dx 5 becomes 90, and negative values enlarge
// the rectangle. The source and dest may be the same record.
void InsetFloatRect(const CGRect* source, CGRect* dest, SInt32 dx, SInt32 dy)
{
    *dest = CGRectMake(source->origin.x + dx, source->origin.y + dy, source->size.width - 2 * dx,
        source->size.height - 2 * dy);
}

void DrawCGImageInRect(CGContextRef c, CGRect r, CGImageRef image, Boolean mirror)
{
    if (!mirror) {
        CGContextDrawImage(c, r, image);
        return;
    }
    CGContextSaveGState(c);
    // Together with the scale this maps x to 2 * origin.x + width - x. For a rectangle from 10 to
    // 40 that is 50 - x, which swaps its two edges and keeps it in place.
    CGContextTranslateCTM(c, 2 * r.origin.x + r.size.width, 0);
    CGContextScaleCTM(c, -1, 1);
    CGContextDrawImage(c, r, image);
    CGContextRestoreGState(c);
}

CGImageRef CreateCGImageFromBundlePNG(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const std::string folder = lv::bundle_directory();
    // A name is one file of the bundle's resources, never a path out of it.
    if (folder.empty() || std::strchr(name, '/'))
        return nullptr;
    CGDataProviderRef file = CGDataProviderCreateWithFilename((folder + "/" + name).c_str());
    if (!file)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(file, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(file);
    return image;
}

// A failed load leaves the global null, so the next call tries again.
void LoadGlossImage()
{
    if (!gGlossImage)
        gGlossImage = CreateCGImageFromBundlePNG("Gloss.png");
}

CGImageRef CreateGrayCGImageFromGWorld(GWorldPtr world)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : PixMapHandle();
    if (!pm || GetPixDepth(pm) != 8)
        return nullptr;
    const Rect& b = (*pm)->bounds;
    const size_t width = size_t(b.right - b.left), height = size_t(b.bottom - b.top);
    const size_t rowBytes = size_t(GetPixRowBytes(pm));
    // Images keep their own copy of the pixels, so the world may change or go afterwards.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, GetPixBaseAddr(pm), rowBytes * height, nullptr);
    CGColorSpaceRef grey = CGColorSpaceCreateDeviceGray();
    CGImageRef image = CGImageCreate(width, height, 8, 8, rowBytes, grey, kCGImageAlphaNone, provider, nullptr, false,
        kCGRenderingIntentDefault);
    CGColorSpaceRelease(grey);
    CGDataProviderRelease(provider);
    return image;
}

// The rows are swapped in the world's own memory, so the world stays upside down after the call,
// and a second call turns it back.
CGImageRef CreateFlippedCGImageFromGWorld(GWorldPtr world)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : PixMapHandle();
    if (!pm || GetPixDepth(pm) != 32)
        return nullptr;
    const Rect& b = (*pm)->bounds;
    const size_t width = size_t(b.right - b.left), height = size_t(b.bottom - b.top);
    const size_t rowBytes = size_t(GetPixRowBytes(pm));
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    std::vector<UInt8> row(rowBytes);
    // Swaps rows from the outside in: of 5 rows, 0 and 4, then 1 and 3, and row 2 stays. A height
    // of 0 starts with both at 0 and swaps nothing.
    for (size_t top = 0, bottom = height ? height - 1 : 0; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), base + top * rowBytes, rowBytes);
        std::memcpy(base + top * rowBytes, base + bottom * rowBytes, rowBytes);
        std::memcpy(base + bottom * rowBytes, row.data(), rowBytes);
    }
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, base, rowBytes * height, nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(width, height, 8, 32, rowBytes, rgb, kCGImageAlphaNoneSkipFirst, provider, nullptr,
        false, kCGRenderingIntentDefault);
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(provider);
    return image;
}

namespace {
// The info pointer is the start of the allocation, which can differ from the aligned pixel pointer
// passed as data.
void free_block(void* info, const void*, size_t) { std::free(info); }
}

CGImageRef CreateScaledCGImage(CGImageRef image, size_t width, size_t height)
{
    if (!image || width == 0 || height == 0)
        return nullptr;
    const size_t rowBytes = 4 * width;
    void* block = nullptr;
    // The memory starts as zeros, which is transparent in this format, so the margins round the
    // fitted image need no erasing.
    void* pixels = AllocAligned16(rowBytes * height, &block);
    if (!pixels)
        return nullptr;
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef context = CGBitmapContextCreate(pixels, width, height, 8, rowBytes, rgb, kCGImageAlphaPremultipliedLast);
    if (!context) {
        CGColorSpaceRelease(rgb);
        // No provider owns the block yet, so it has to be freed here.
        std::free(block);
        return nullptr;
    }
    Rect fitted { 0, 0, SInt16(CGImageGetHeight(image)), SInt16(CGImageGetWidth(image)) };
    const Rect frame { 0, 0, SInt16(height), SInt16(width) };
    // A 200 by 100 image in a 100 by 100 frame gets top 25 and bottom 75, and is drawn from y =
    // 100 - 75 = 25.
    FitRectProportionallyInRect(&fitted, &frame);
    // Quartz's y axis points up: the fitted rectangle's top is measured from the bottom.
    CGContextDrawImage(context,
        CGRectMake(fitted.left, CGFloat(height) - fitted.bottom, fitted.right - fitted.left, fitted.bottom - fitted.top),
        image);
    CGContextRelease(context);
    // From here the provider owns the block and frees it through free_block when it is itself
    // destroyed.
    CGDataProviderRef provider = CGDataProviderCreateWithData(block, pixels, rowBytes * height, free_block);
    CGImageRef scaled = CGImageCreate(width, height, 8, 32, rowBytes, rgb, kCGImageAlphaPremultipliedLast, provider,
        nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(rgb);
    return scaled;
}
