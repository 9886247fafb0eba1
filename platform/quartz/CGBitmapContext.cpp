/*
 * Creates bitmap contexts that draw with cairo into memory given by the caller or allocated here,
 * and gives access to their pixels and properties. Where cairo can use the pixel layout as it is,
 * its surface lies directly on that memory. Otherwise the surface lies on a shadow buffer of
 * 32-bit pixels, decoded from the memory at creation and encoded back by sync_shadow_out. The
 * functions that hand out pixels therefore flush the context first.
 */
#include "platform/quartz/Quartz_p.h"

#include <cstdlib>
#include <cstring>
#include <limits>

using namespace lv;

namespace {

// Cairo needs rows whose length is a multiple of 4 and has no format for unpremultiplied alpha. An
// 8-bit alpha mask with rows of 30 bytes thus goes through the shadow, one with rows of 32 does
// not.
bool draws_directly(const PixelLayout& layout, size_t bytesPerRow)
{
    bool aligned = bytesPerRow % 4 == 0;
    return aligned
        && ((layout.kind == PixelLayout::Kind::NativeFirst && (layout.premultiplied || !layout.hasAlpha))
            || layout.kind == PixelLayout::Kind::Alpha8);
}

}

namespace lv {

// Encodes the whole picture, not just the changed part. An empty shadow means that cairo already
// draws into the context's own memory, so there is nothing to copy.
void sync_shadow_out(CGContextRef c)
{
    if (!c || c->shadow.empty())
        return;
    // Cairo may still hold back drawing; it has to reach the shadow before the rows are read.
    cairo_surface_flush(c->surface);
    // Shadow rows are exactly width pixels long, while those of the destination are bytesPerRow
    // apart and may end in padding, which this loop does not address.
    for (size_t y = 0; y < c->height; ++y)
        encode_row(c->layout, c->shadow.data() + y * c->width, static_cast<UInt8*>(c->data) + y * c->bytesPerRow, c->width);
}

}

CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bpc, size_t bytesPerRow,
    CGColorSpaceRef space, CGBitmapInfo bitmapInfo)
{
    CGColorSpaceModel model = space ? CGColorSpaceGetModel(space) : kCGColorSpaceModelUnknown;
    size_t bpp = model == kCGColorSpaceModelRGB ? 32 : 8;
    PixelLayout layout;
    if (!pixel_layout(bpc, bpp, model, bitmapInfo, layout) || layout.kind == PixelLayout::Kind::RGB24)
        return nullptr;
    if (layout.hasAlpha && !layout.premultiplied && layout.kind != PixelLayout::Kind::Alpha8)
        return nullptr; // Quartz draws only into premultiplied or opaque pixels
    // The upper bound of 131068 also keeps the later conversions to int in range, width * 4
    // included.
    if (width == 0 || height == 0 || width > 32767 * 4 || height > 32767 * 4)
        return nullptr;
    size_t minRow = width * size_t(layout.bytesPerPixel);
    // Rounds up to a multiple of 16: 5 pixels of 4 bytes need 20, which becomes 32.
    if (bytesPerRow == 0)
        bytesPerRow = (minRow + 15) & ~size_t(15);
    // The division tests whether height * bytesPerRow would overflow without computing the
    // product.
    if (bytesPerRow < minRow || height > std::numeric_limits<size_t>::max() / bytesPerRow)
        return nullptr;
    bool owns = data == nullptr;
    if (owns) {
        // Zeroed memory is already transparent for layouts with alpha; a caller's own memory keeps
        // its contents.
        data = std::calloc(height, bytesPerRow);
        if (!data)
            return nullptr;
        if (!layout.hasAlpha && layout.kind == PixelLayout::Kind::NativeFirst) {
            // Opaque pixels start black with their pad byte set.
            for (size_t y = 0; y < height; ++y)
                for (size_t x = 0; x < width; ++x) {
                    uint32_t w = 0xFF000000u;
                    std::memcpy(static_cast<UInt8*>(data) + y * bytesPerRow + x * 4, &w, 4);
                }
        }
    }
    SurfaceOwner surface;
    std::vector<uint32_t> shadow;
    if (draws_directly(layout, bytesPerRow)) {
        cairo_format_t format = layout.kind == PixelLayout::Kind::Alpha8 ? CAIRO_FORMAT_A8
            : layout.hasAlpha                                            ? CAIRO_FORMAT_ARGB32
                                                                         : CAIRO_FORMAT_RGB24;
        surface.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), format, int(width),
            int(height), int(bytesPerRow)));
    } else {
        // The existing pixels are decoded first because sync_shadow_out writes every row back;
        // starting from an empty shadow would wipe what the caller's memory held.
        shadow.resize(width * height);
        for (size_t y = 0; y < height; ++y)
            decode_row(layout, static_cast<UInt8*>(data) + y * bytesPerRow, shadow.data() + y * width, width);
        surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shadow.data()),
            layout.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, int(width), int(height), int(width * 4)));
    }
    // Cairo reports failure through the status of the surface it returns, not by a null pointer.
    // Memory is freed only if it was allocated here.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        if (owns)
            std::free(data);
        return nullptr;
    }
    CGContextRef c = context_create(CGContext::Kind::Bitmap, surface.release(), double(width), double(height));
    c->data = data;
    c->ownsData = owns;
    c->width = width;
    c->height = height;
    c->bytesPerRow = bytesPerRow;
    c->bitsPerComponent = bpc;
    c->bitsPerPixel = bpp;
    c->bitmapInfo = bitmapInfo;
    c->space = space ? CGColorSpaceRetain(space) : nullptr;
    c->layout = layout;
    // Moving the vector hands over its buffer without relocating it, so the surface's pointer into
    // the shadow stays valid; a copy would leave the surface on freed memory.
    c->shadow = std::move(shadow);
    if (model == kCGColorSpaceModelMonochrome)
        c->gs.fillModel = c->gs.strokeModel = kCGColorSpaceModelMonochrome;
    return c;
}

void* CGBitmapContextGetData(CGContextRef c)
{
    if (!c || c->kind == CGContext::Kind::PDF)
        return nullptr;
    // Flushing first lets the bytes show what has been drawn so far; after further drawing a new
    // flush is needed.
    CGContextFlush(c);
    return c->data;
}

size_t CGBitmapContextGetWidth(CGContextRef c) { return c ? c->width : 0; }
size_t CGBitmapContextGetHeight(CGContextRef c) { return c ? c->height : 0; }
size_t CGBitmapContextGetBytesPerRow(CGContextRef c) { return c ? c->bytesPerRow : 0; }
size_t CGBitmapContextGetBitsPerPixel(CGContextRef c) { return c ? c->bitsPerPixel : 0; }
size_t CGBitmapContextGetBitsPerComponent(CGContextRef c) { return c ? c->bitsPerComponent : 0; }
CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef c) { return c ? c->bitmapInfo : 0; }
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef c)
{
    return c ? CGImageAlphaInfo(c->bitmapInfo & kCGBitmapAlphaInfoMask) : kCGImageAlphaNone;
}
// The caller gets a borrowed reference and must retain it to keep it beyond the context.
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef c) { return c ? c->space : nullptr; }

CGImageRef CGBitmapContextCreateImage(CGContextRef c)
{
    if (!c || !c->data)
        return nullptr;
    CGContextFlush(c);
    // Without a release callback the provider does not free the bytes, which still belong to the
    // context or its caller.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, c->data, c->bytesPerRow * c->height, nullptr);
    CGColorSpaceRef space = c->space ? CGColorSpaceRetain(c->space) : nullptr;
    CGImageRef image = CGImageCreate(c->width, c->height, c->bitsPerComponent, c->bitsPerPixel, c->bytesPerRow, space,
        c->bitmapInfo, provider, nullptr, true, kCGRenderingIntentDefault);
    // Balances the retain above; the image holds its own references to the colour space and the
    // provider.
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}
