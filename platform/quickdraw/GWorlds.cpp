// Offscreen worlds and pixel maps.
#include "platform/quickdraw/QDInternal_p.h"

#include "platform/core/LargePages.h"

#include <cstdlib>

namespace lv {
void init_port_state(CGrafPort* p);
void dispose_port_state(CGrafPort* p);

namespace {
    bool valid_depth(int d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32; }

    long row_bytes_for(int width, int depth)
    {
        long bits = long(width) * depth;
        long bytes = (bits + 7) / 8;
        return (bytes + 15) & ~15L;
    }

    void fill_pixmap_fields(PixMap* pm, int depth, const Rect& bounds, long rowBytes, CTabHandle table)
    {
        pm->rowBytes = kPixMapRowBytesFlag | UInt32(rowBytes);
        pm->bounds = bounds;
        pm->pmVersion = 4;
        pm->hRes = pm->vRes = 72 << 16;
        pm->pixelSize = SInt16(depth);
        pm->pixelType = depth >= 16 ? 16 : 0;
        pm->cmpCount = depth >= 16 ? 3 : 1;
        pm->cmpSize = SInt16(depth == 32 ? 8 : depth == 16 ? 5 : depth);
        pm->pixelFormat = OSType(depth);
        pm->pmTable = depth <= 8 ? (table ? table : standard_table(depth)) : nullptr;
    }

    // The world's pixels, zero-filled; null on failure. `mapped` gets the mapping's size
    // when they are a mapping of their own (LargePages.h; 0 when they come from calloc).
    // calloc clears only memory it hands out again: a large world comes as fresh pages,
    // which are zero already.
    UInt8* allocate_pixels(long rowBytes, int height, std::size_t* mapped)
    {
        std::size_t n = std::size_t(rowBytes) * std::size_t(height > 0 ? height : 1);
        *mapped = 0;
        if (n >= kLargeBufferBytes)
            if (void* p = map_large_buffer(n, mapped))
                return static_cast<UInt8*>(p);
        return static_cast<UInt8*>(std::calloc(n ? n : 16, 1));
    }

    void release_pixels(UInt8* pixels, std::size_t mapped)
    {
        if (mapped)
            release_large_buffer(pixels, mapped);
        else
            std::free(pixels);
    }
}

}

using namespace lv;

PixMapHandle NewPixMap()
{
    Handle h = NewHandleClear(sizeof(PixMap));
    if (!h) {
        set_qd_error(memFullErr);
        return nullptr;
    }
    PixMapHandle pm(h);
    (*pm)->rowBytes = kPixMapRowBytesFlag;
    (*pm)->pixelSize = 32;
    (*pm)->hRes = (*pm)->vRes = 72 << 16;
    return pm;
}

void DisposePixMap(PixMapHandle pm)
{
    if (pm)
        DisposeHandle(pm);
}

void CopyPixMap(PixMapHandle src, PixMapHandle dst)
{
    if (src && dst)
        **dst = **src;
}

namespace {
QDErr make_world(GWorldPtr* out, int depth, const Rect* bounds, CTabHandle table, Ptr buffer, long rowBytes)
{
    *out = nullptr;
    if (depth == 0)
        depth = 32;
    if (!valid_depth(depth)) {
        set_qd_error(cDepthErr);
        return cDepthErr;
    }
    int w = bounds->right - bounds->left, h = bounds->bottom - bounds->top;
    if (w < 0 || h < 0) {
        set_qd_error(paramErr);
        return paramErr;
    }
    auto* port = new (std::nothrow) CGrafPort {};
    PixMapHandle pm = NewPixMap();
    UInt8* pixels = buffer ? reinterpret_cast<UInt8*>(buffer) : nullptr;
    std::size_t mapped = 0;
    if (!buffer) {
        rowBytes = row_bytes_for(w, depth);
        pixels = allocate_pixels(rowBytes, h, &mapped);
    }
    if (!port || !pm || !pixels) {
        delete port;
        DisposePixMap(pm);
        if (!buffer && pixels)
            release_pixels(pixels, mapped);
        set_qd_error(memFullErr);
        return memFullErr;
    }
    fill_pixmap_fields(*pm, depth, *bounds, rowBytes, table);
    (*pm)->baseAddr = reinterpret_cast<Ptr>(pixels);
    port->portPixMap = pm;
    port->portRect = *bounds;
    port->isGWorld = true;
    port->ownsPixels = !buffer;
    port->mappedPixelBytes = mapped;
    port->device = device_for_depth(depth);
    init_port_state(port);
    *out = port;
    set_qd_error(noErr);
    return noErr;
}
}

QDErr NewGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect, CTabHandle cTable, GDHandle,
    GWorldFlags)
{
    return make_world(offscreenGWorld, pixelDepth, boundsRect, cTable, nullptr, 0);
}

QDErr NewGWorldFromPtr(GWorldPtr* offscreenGWorld, UInt32 pixelFormat, const Rect* boundsRect, CTabHandle cTable,
    GDHandle, GWorldFlags, Ptr newBuffer, SInt32 rowBytes)
{
    int depth = pixelFormat == k8IndexedGrayPixelFormat ? 8 : int(pixelFormat);
    if (!newBuffer || rowBytes <= 0) {
        *offscreenGWorld = nullptr;
        set_qd_error(paramErr);
        return paramErr;
    }
    CTabHandle table = cTable;
    if (!table && pixelFormat == k8IndexedGrayPixelFormat)
        table = GetCTable(40);
    return make_world(offscreenGWorld, depth, boundsRect, table, newBuffer, rowBytes);
}

void DisposeGWorld(GWorldPtr world)
{
    if (!world || world->magic != kPortMagic)
        return;
    if (current_port() == world)
        SetPort(nullptr);
    if (world->ownsPixels)
        release_pixels(reinterpret_cast<UInt8*>((*world->portPixMap)->baseAddr), world->mappedPixelBytes);
    DisposePixMap(world->portPixMap);
    dispose_port_state(world);
    delete world;
}

GWorldFlags UpdateGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect, CTabHandle cTable,
    GDHandle aGDevice, GWorldFlags flags)
{
    GWorldPtr old = *offscreenGWorld;
    if (!old)
        return gwFlagErr;
    PixMap* pm = *old->portPixMap;
    int depth = pixelDepth ? pixelDepth : pm->pixelSize;
    bool sameSize = EqualRect(boundsRect, &old->portRect) && depth == pm->pixelSize;
    if (sameSize && (!cTable || cTable == pm->pmTable))
        return 0;
    GWorldPtr fresh = nullptr;
    if (make_world(&fresh, depth, boundsRect, cTable ? cTable : pm->pmTable, nullptr, 0) != noErr)
        return gwFlagErr;
    if (flags & (clipPix | stretchPix)) {
        Rect src = old->portRect, dst = fresh->portRect;
        if (flags & clipPix) {
            dst = src;
            OffsetRect(&dst, short(boundsRect->left - src.left), short(boundsRect->top - src.top));
        }
        CopyBits(GetPortBitMapForCopyBits(old), GetPortBitMapForCopyBits(fresh), &src, &dst, srcCopy, nullptr);
    }
    bool wasCurrent = current_port() == old;
    DisposeGWorld(old);
    *offscreenGWorld = fresh;
    if (wasCurrent)
        SetPort(fresh);
    return (flags & (clipPix | stretchPix)) | reallocPix;
}

void GetGWorld(CGrafPtr* port, GDHandle* gdh)
{
    if (port)
        *port = current_port();
    if (gdh)
        *gdh = GetGDevice();
}

void SetGWorld(CGrafPtr port, GDHandle gdh)
{
    SetPort(port);
    if (port && port->isGWorld)
        SetGDevice(port->device);
    else if (gdh)
        SetGDevice(gdh);
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? world->portPixMap : nullptr; }
GDHandle GetGWorldDevice(GWorldPtr world) { return world ? world->device : nullptr; }
Boolean LockPixels(PixMapHandle pm) { return pm != nullptr; }
void UnlockPixels(PixMapHandle) { }
GWorldFlags GetPixelsState(PixMapHandle) { return pixelsLocked; }
void SetPixelsState(PixMapHandle, GWorldFlags) { }
Ptr GetPixBaseAddr(PixMapHandle pm) { return pm ? (*pm)->baseAddr : nullptr; }
long GetPixRowBytes(PixMapHandle pm) { return pm ? long((*pm)->rowBytes & kRowBytesMask) : 0; }
long GetPixDepth(PixMapHandle pm) { return pm ? (*pm)->pixelSize : 0; }
Boolean PixMap32Bit(PixMapHandle) { return true; }
void AllowPurgePixels(PixMapHandle) { }
void NoPurgePixels(PixMapHandle) { }
Boolean PortChanged(GrafPtr) { return false; }
OSErr LockPortBits(GrafPtr) { return noErr; }
OSErr UnlockPortBits(GrafPtr) { return noErr; }
