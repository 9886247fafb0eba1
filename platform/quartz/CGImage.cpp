/*
 * Builds reference-counted images whose pixels live in cairo ARGB32 surfaces, and the byte
 * providers they are made from. Raw rows are decoded through a pixel layout, PNG data goes through
 * cairo, and crops are painted from an existing image; all of them end in image_from_surface,
 * which gives the surface to the new image. An image also carries the layout it reports to
 * clients, which may differ from its stored words. CGImageGetDataProvider uses that layout to turn
 * the pixels back into bytes on demand and keeps the result on the image.
 */
#include "platform/quartz/Quartz_p.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using namespace lv;

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
    CGDataProviderReleaseDataCallback releaseData)
{
    // A null pointer is accepted only with size 0, which makes an empty provider. On refusal the
    // release callback is not called.
    if (!data && size)
        return nullptr;
    auto* p = new CGDataProvider;
    p->bytes.assign(static_cast<const UInt8*>(data), static_cast<const UInt8*>(data) + size);
    // Our provider keeps its own copy, so the client's buffer is free at once.
    if (releaseData)
        releaseData(info, data, size);
    return p;
}

CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data)
{
    if (!data)
        return nullptr;
    // No release callback is passed: the bytes are copied during the call, so the CFData need not
    // outlive it.
    return CGDataProviderCreateWithData(nullptr, CFDataGetBytePtr(data), size_t(CFDataGetLength(data)), nullptr);
}

CGDataProviderRef CGDataProviderCreateWithFilename(const char* filename)
{
    // The whole file is read into memory at once, so later changes to it do not reach the
    // provider. A file that cannot be opened gives null.
    std::ifstream in(filename, std::ios::binary);
    if (!in)
        return nullptr;
    auto* p = new CGDataProvider;
    p->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return p;
}

CFDataRef CGDataProviderCopyData(CGDataProviderRef provider)
{
    return provider ? CFDataCreate(nullptr, provider->bytes.data(), CFIndex(provider->bytes.size())) : nullptr;
}

CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider)
{
    if (provider)
        ++provider->retainCount;
    return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
    if (provider && --provider->retainCount == 0)
        delete provider;
}

namespace {

// Takes over the caller's reference to the surface, which CGImageRelease later destroys, so the
// caller must not destroy it too. The image always holds its own colour space reference, retained
// or newly made. The layout set here describes the stored premultiplied words; CGImageCreate
// replaces it with the client's.
CGImageRef image_from_surface(cairo_surface_t* surface, CGColorSpaceRef space, bool interpolate)
{
    auto* image = new CGImage;
    image->surface = surface;
    image->width = size_t(cairo_image_surface_get_width(surface));
    image->height = size_t(cairo_image_surface_get_height(surface));
    image->bytesPerRow = image->width * 4;
    image->bitmapInfo = CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host;
    image->space = space ? CGColorSpaceRetain(space) : CGColorSpaceCreateDeviceRGB();
    image->interpolate = interpolate;
    return image;
}

cairo_surface_t* new_argb_surface(size_t width, size_t height)
{
    // Checked before the casts to int below, so a large size_t cannot be narrowed into a wrong
    // size.
    if (width == 0 || height == 0 || width > 32767 * 4 || height > 32767 * 4)
        return nullptr;
    SurfaceOwner s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // tested. The owner destroys that surface on the early return, and release() hands a good one
    // to the caller.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return s.release();
}

// The read position for cairo's PNG callback. It borrows the byte vector, which must stay alive
// until decoding ends.
struct PngReader {
    const std::vector<UInt8>* bytes;
    size_t pos = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    // A request is met in full or fails, so truncated data ends as a read error and nothing is
    // copied past the end of the vector.
    if (r->pos + length > r->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// The dimensions a PNG states in its header chunk, which must come first; false when
// the bytes do not start as a PNG does.
bool png_dimensions(const std::vector<UInt8>& bytes, size_t* width, size_t* height)
{
    static const UInt8 kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // 24 bytes cover the 8-byte signature, the chunk's length and type of 4 bytes each, and the
    // width and height at offsets 16 and 20. The size test comes first so the reads below stay in
    // range.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores integers with the high byte first: 00 00 01 2C gives 1 * 256 + 44 = 300.
    auto be32 = [&](size_t at) {
        return size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bpc, size_t bpp, size_t bytesPerRow, CGColorSpaceRef space,
    CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat*, bool shouldInterpolate, CGColorRenderingIntent)
{
    PixelLayout layout;
    CGColorSpaceModel model = space ? CGColorSpaceGetModel(space) : kCGColorSpaceModelUnknown;
    if (!provider || !pixel_layout(bpc, bpp, model, bitmapInfo, layout))
        return nullptr;
    // The row test runs before the division, so bytesPerRow is not zero there, and the division
    // keeps the row product from overflowing. The last row needs its pixels but no padding: width
    // 10 at 4 bytes, rows of 48 and height 3 need 48 * 2 + 40 = 136 bytes, not 144.
    if (width == 0 || height == 0 || bytesPerRow < width * size_t(layout.bytesPerPixel)
        || height > std::numeric_limits<size_t>::max() / bytesPerRow
        || provider->bytes.size() < bytesPerRow * (height - 1) + width * size_t(layout.bytesPerPixel))
        return nullptr;
    cairo_surface_t* surface = new_argb_surface(width, height);
    if (!surface)
        return nullptr;
    // Cairo requires a flush before its pixels are touched directly and a mark-dirty call
    // afterwards, or it may go on using stale state.
    cairo_surface_flush(surface);
    auto* dst = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Source rows advance by the client's bytesPerRow and destination rows by cairo's stride; the
    // two are independent.
    for (size_t y = 0; y < height; ++y)
        decode_row(layout, provider->bytes.data() + y * bytesPerRow, reinterpret_cast<uint32_t*>(dst + y * size_t(stride)), width);
    cairo_surface_mark_dirty(surface);
    CGImageRef image = image_from_surface(surface, space, shouldInterpolate);
    // From here the image reports the client's layout though its surface holds ARGB32 words.
    // CGImageGetDataProvider relies on these four fields to encode the rows back.
    image->bitsPerComponent = bpc;
    image->bitsPerPixel = bpp;
    image->bytesPerRow = bytesPerRow;
    image->bitmapInfo = bitmapInfo;
    // The image keeps its decoded pixels alone: keeping the provider too would hold every
    // picture's bytes twice (a movie frame's on each frame shown). CGImageGetDataProvider
    // gives them back in the image's layout.
    return image;
}

CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const CGFloat*, bool shouldInterpolate,
    CGColorRenderingIntent)
{
    size_t width = 0, height = 0;
    // The stated dimensions are checked before cairo decodes anything, so an oversized picture is
    // refused before its pixels are allocated. Each side is bounded before the two are multiplied.
    if (!source || !png_dimensions(source->bytes, &width, &height) || width == 0 || height == 0
        || width > kMaxDecodedImageSide || height > kMaxDecodedImageSide || width * height > kMaxDecodedImagePixels)
        return nullptr;
    PngReader reader { &source->bytes };
    SurfaceOwner png(cairo_image_surface_create_from_png_stream(read_png_bytes, &reader));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Bring every PNG to ARGB32 (cairo may give RGB24 or A8).
    int w = cairo_image_surface_get_width(png.get()), h = cairo_image_surface_get_height(png.get());
    cairo_surface_t* surface = new_argb_surface(size_t(w), size_t(h));
    if (!surface)
        return nullptr;
    {
        // The SOURCE operator copies colour and alpha instead of blending. The block ends the
        // drawing context before the surface passes to the image.
        CairoOwner cr(cairo_create(surface));
        cairo_set_source_surface(cr.get(), png.get(), 0, 0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    CGImageRef image = image_from_surface(surface, nullptr, shouldInterpolate);
    // The source is retained here, so CGImageGetDataProvider returns the encoded PNG bytes for
    // this image, not pixel rows.
    image->provider = CGDataProviderRetain(source);
    return image;
}

CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect)
{
    if (!image)
        return nullptr;
    // Partial pixels are included by rounding outwards, then the result is cut to the image: x 1.5
    // with width 2 becomes 1 to 4, three pixels. Coordinates count from the first row downwards.
    CGRect r = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, double(image->width), double(image->height)));
    // Tests for empty, not just null, because a rectangle that touches the image's edge intersects
    // it with zero width or height.
    if (CGRectIsEmpty(r))
        return nullptr;
    cairo_surface_t* surface = new_argb_surface(size_t(r.size.width), size_t(r.size.height));
    if (!surface)
        return nullptr;
    {
        CairoOwner cr(cairo_create(surface));
        // The negative offset puts the crop's first pixel at 0, 0 of the new surface. The result
        // owns its pixels, so the original may be released afterwards.
        cairo_set_source_surface(cr.get(), image->surface, -r.origin.x, -r.origin.y);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    return image_from_surface(surface, image->space, image->interpolate);
}

// A full-size crop: the pixels are duplicated, and the copy reports premultiplied words whatever
// layout the original had. The provider is not carried over.
CGImageRef CGImageCreateCopy(CGImageRef image)
{
    return image ? CGImageCreateWithImageInRect(image, CGRectMake(0, 0, double(image->width), double(image->height))) : nullptr;
}

CGImageRef CGImageRetain(CGImageRef image)
{
    if (image)
        ++image->retainCount;
    return image;
}

void CGImageRelease(CGImageRef image)
{
    // Only the last release goes on to give up the surface, the colour space and the provider. The
    // provider may still be null if nobody asked for it, which its release function accepts.
    if (!image || --image->retainCount > 0)
        return;
    cairo_surface_destroy(image->surface);
    CGColorSpaceRelease(image->space);
    CGDataProviderRelease(image->provider);
    delete image;
}

size_t CGImageGetWidth(CGImageRef image) { return image ? image->width : 0; }
size_t CGImageGetHeight(CGImageRef image) { return image ? image->height : 0; }
size_t CGImageGetBitsPerComponent(CGImageRef image) { return image ? image->bitsPerComponent : 0; }
size_t CGImageGetBitsPerPixel(CGImageRef image) { return image ? image->bitsPerPixel : 0; }
size_t CGImageGetBytesPerRow(CGImageRef image) { return image ? image->bytesPerRow : 0; }
// The reference is borrowed: the image keeps ownership, so a caller that needs the space for
// longer must retain it.
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image) { return image ? image->space : nullptr; }
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image)
{
    return image ? CGImageAlphaInfo(image->bitmapInfo & kCGBitmapAlphaInfoMask) : kCGImageAlphaNone;
}
CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image) { return image ? image->bitmapInfo : 0; }
bool CGImageGetShouldInterpolate(CGImageRef image) { return image && image->interpolate; }

// The provider returned belongs to the image, and a caller that outlives the image must retain it.
// Later calls return the same one.
CGDataProviderRef CGImageGetDataProvider(CGImageRef image)
{
    if (!image)
        return nullptr;
    if (!image->provider) {
        // The pixels in the image's own layout, made on first call: its rows as it was
        // made from (a straight alpha comes back from the premultiplied pixels), and for an
        // image made from a context its premultiplied words.
        cairo_surface_flush(image->surface);
        const auto* data = cairo_image_surface_get_data(image->surface);
        const size_t stride = size_t(cairo_image_surface_get_stride(image->surface));
        PixelLayout layout;
        const CGColorSpaceModel model = image->space ? CGColorSpaceGetModel(image->space) : kCGColorSpaceModelUnknown;
        auto* p = new CGDataProvider;
        // The row length is checked as well as the layout, since encode_row writes a full row of
        // pixels at each bytesPerRow step.
        if (pixel_layout(image->bitsPerComponent, image->bitsPerPixel, model, image->bitmapInfo, layout)
            && image->bytesPerRow >= image->width * size_t(layout.bytesPerPixel)) {
            // Resizing fills with zeros, so any padding at the ends of rows is zero and not the
            // client's original bytes.
            p->bytes.resize(image->bytesPerRow * image->height);
            for (size_t y = 0; y < image->height; ++y)
                encode_row(layout, reinterpret_cast<const uint32_t*>(data + y * stride),
                    p->bytes.data() + y * image->bytesPerRow, image->width);
        } else {
            // Fallback for a layout that cannot be encoded: the stored 4-byte words are copied row
            // by row without stride padding.
            for (size_t y = 0; y < image->height; ++y)
                p->bytes.insert(p->bytes.end(), data + y * stride, data + y * stride + image->width * 4);
        }
        image->provider = p;
    }
    return image->provider;
}

namespace lv {

// Lends the image's premultiplied ARGB words, first row first. The pointer is valid only while the
// image lives, and the flush completes any pending drawing before it is read.
const uint32_t* image_pixels(CGImageRef image)
{
    if (!image)
        return nullptr;
    cairo_surface_flush(image->surface);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image->surface));
}

// False for a null image as well as for any error cairo reports while writing. Cairo converts the
// premultiplied pixels to the straight alpha that PNG uses.
bool write_image_png(CGImageRef image, const char* path)
{
    return image && cairo_surface_write_to_png(image->surface, path) == CAIRO_STATUS_SUCCESS;
}

}
