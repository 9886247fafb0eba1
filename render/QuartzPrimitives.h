// Simple figures drawn with Quartz into any context in its current colour, width and
// transform (lines, crosses, ovals and oval arcs, rounded rectangles, cleared
// rectangles), raw pixel memory for bitmap contexts, and images from bundle PNG files,
// from the pixels of offscreen worlds and scaled copies of images.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"

// Pixel memory for a bitmap context, owned through the record.
struct BitmapBuffer {
    void* data = nullptr; // height × rowBytes zero bytes, or null when allocation failed
    UInt32 height = 0;
    UInt32 width = 0;
    UInt32 rowBytes = 0;
};

// Width × bytes per pixel rounded up to 16, then 16 more while that is a power of two (or
// 0): strides that are powers of two make rows collide in the processor's caches.
UInt32 BitmapRowBytes(UInt32 width, UInt32 bytesPerPixel);
void AllocBitmapBuffer(BitmapBuffer* buffer, UInt32 height, UInt32 width, UInt32 bytesPerPixel);
void FreeBitmapBuffer(BitmapBuffer* buffer);
// `size` zero bytes aligned to 16; *block receives what to free (with free()).
void* AllocAligned16(size_t size, void** block);

void StrokeCGLine(CGContextRef c, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1);
void ClearCGRect(CGContextRef c, CGRect r);
// The rectangle's two diagonals with round caps at the width, then a flush.
void StrokeCGCross(CGContextRef c, const CGRect* r, CGFloat width);
void StrokeCGCrossInRect(CGContextRef c, const Rect* r, CGFloat width);
// A closed ellipse about the centre added to the context's path.
void AddOvalToCGContext(CGContextRef c, CGPoint centre, CGFloat rx, CGFloat ry);
void StrokeCGOval(CGContextRef c, CGRect r);
void FillCGOval(CGContextRef c, CGRect r);
void ClipToCGOval(CGContextRef c, CGRect r);
// Ovals of the rectangle shrinking by `step` in width and height until it is empty.
void DrawConcentricCGOvals(CGContextRef c, CGRect r, CGFloat step, Boolean fill, Boolean stroke);
// The open arc of the ellipse from the start to the end angle (degrees).
void AddOvalArcToCGContext(CGContextRef c, CGPoint centre, CGFloat rx, CGFloat ry, CGFloat startDegrees,
    CGFloat endDegrees, int clockwise);
void StrokeCGOvalArc(CGContextRef c, CGRect r, CGFloat startDegrees, CGFloat endDegrees, int clockwise);
// Corners of radius ovalWidth across and ovalHeight down; a plain rectangle when either is 0.
void AddRoundRectToCGContext(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight);
void StrokeCGRoundRect(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight);
void FillCGRoundRect(CGContextRef c, CGRect r, CGFloat ovalWidth, CGFloat ovalHeight);
void InsetFloatRect(const CGRect* source, CGRect* dest, SInt32 dx, SInt32 dy);
// The image in the rectangle, flipped left to right within it when asked.
void DrawCGImageInRect(CGContextRef c, CGRect r, CGImageRef image, Boolean mirror);

// A PNG of the application's resources by name; null when missing or damaged. The caller
// releases it.
CGImageRef CreateCGImageFromBundlePNG(const char* name);
// "Gloss.png", kept for the life of the program.
extern CGImageRef gGlossImage;
void LoadGlossImage();
// An 8-bit world's pixels as a grey image (null for another depth).
CGImageRef CreateGrayCGImageFromGWorld(GWorldPtr world);
// A 32-bit world turned upside down in place and made into an image (null for another
// depth).
CGImageRef CreateFlippedCGImageFromGWorld(GWorldPtr world);
// The image scaled into width × height, proportions kept, centred on transparency.
CGImageRef CreateScaledCGImage(CGImageRef image, size_t width, size_t height);
