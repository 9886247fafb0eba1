/*
 * Lays a GWorld and a Quartz bitmap context over one block of memory, so that both draw on the
 * same pixels. Create allocates the zeroed block and the GWorld; the context follows on first use
 * through CreateCGContext. The block belongs to m_memory, which must not be resized or freed while
 * either view exists.
 */
#include "render/cache/GBuffer.h"

#include "platform/quartz/CGImage.h"

#include <cstdio>
#include <new>

std::unique_ptr<GBuffer> GBuffer::Create(CGSize size, UInt8 bitDepth)
{
    std::unique_ptr<GBuffer> buffer(new (std::nothrow) GBuffer);
    if (!buffer || !buffer->CreateImageBuffer(size, bitDepth))
        return nullptr;
    return buffer;
}

// Both views go before the pixels: m_memory is destroyed after this body has run.
GBuffer::~GBuffer()
{
    if (cg_context)
        CGContextRelease(cg_context);
    if (gworld_ptr)
        DisposeGWorld(gworld_ptr);
}

bool GBuffer::CreateImageBuffer(CGSize size, UInt8 bitDepth)
{
    const long width = long(size.width), height = long(size.height);
    // A depth other than 16 becomes 32, so asking for 8 gives a 32-bit buffer.
    const unsigned depth = bitDepth == 16 ? 16 : 32;
    // A QuickDraw Rect has 16-bit coordinates, hence the limit on each side.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    // Rows have no padding: 100 pixels at 32 bits take 400 bytes. CreateCGContext and copyTo work
    // out the same length again as width times 4, so the three must agree.
    const SInt32 rowBytes = SInt32(width * long(depth) / 8);
    try {
        m_memory.assign(std::size_t(rowBytes) * std::size_t(height), 0);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "buffer malloc failed\n");
        return false;
    }
    buffer_memory_size = unsigned(m_memory.size());
    buffer_ptr = m_memory.data();
    const Rect bounds { 0, 0, SInt16(height), SInt16(width) };
    const OSErr err = NewGWorldFromPtr(&gworld_ptr, depth == 16 ? k16BE555PixelFormat : k32ARGBPixelFormat, &bounds,
        nullptr, nullptr, 0x0C, buffer_ptr, rowBytes);
    if (err != noErr) {
        std::fprintf(stderr, "NewGWorld failed %d, %1.f x %1.f\n", err, double(size.width), double(size.height));
        return false;
    }
    pixmap_handle = GetGWorldPixMap(gworld_ptr);
    if (!pixmap_handle) {
        std::fprintf(stderr, "GetGWorldPixMap\n");
        return false;
    }
    LockPixels(pixmap_handle);
    buffer_bitdepth = depth;
    buffer_size = { CGFloat(width), CGFloat(height) };
    return true;
}

bool GBuffer::CreateCGContext()
{
    // A 16-bit buffer gets no context, and the answer is then false.
    if (!cg_context && buffer_bitdepth == 32) {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        cg_context = CGBitmapContextCreate(buffer_ptr, std::size_t(buffer_size.width), std::size_t(buffer_size.height), 8,
            std::size_t(buffer_size.width) * 4, rgb, kCGImageAlphaPremultipliedFirst);
        if (cg_context) {
            CGContextSetFillColorSpace(cg_context, rgb);
            CGContextSetStrokeColorSpace(cg_context, rgb);
        }
        // The context holds its own reference to the colour space, so the local one can go.
        CGColorSpaceRelease(rgb);
    }
    return cg_context != nullptr;
}

void GBuffer::copyTo(GBuffer& target)
{
    if (!target.CreateCGContext() || buffer_bitdepth != 32)
        return;
    const std::size_t width = std::size_t(buffer_size.width), height = std::size_t(buffer_size.height);
    // The provider borrows the pixels and has no release callback; the image made from it is gone
    // before this buffer can be.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, buffer_ptr, width * height * 4, nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(width, height, 8, 32, width * 4, rgb, kCGImageAlphaPremultipliedFirst, provider,
        nullptr, false, kCGRenderingIntentDefault);
    if (image) {
        // Sizes may differ: a source 200 wide drawn into a target 100 wide is squeezed to half its
        // width.
        CGContextDrawImage(target.cg_context, CGRectMake(0, 0, target.buffer_size.width, target.buffer_size.height), image);
        CGImageRelease(image);
    }
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(provider);
}
