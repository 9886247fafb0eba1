// Offscreen worlds and pixel maps.
#include "platform/quickdraw/QDInternal_p.h"

#include "platform/core/LargePages.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// The arguments are still evaluated, so a variable used only for poisoning does not count as
// unused.
#define LV_POISON(p, n) ((void)(p), (void)(n))
#define LV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace lv {
void init_port_state(CGrafPort* p);
void dispose_port_state(CGrafPort* p);

namespace {
    bool valid_depth(int d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32; }

    // Rounds a row up to whole bytes and then to a multiple of 16. A width of 100 at depth 8 takes
    // 100 bytes and gets 112; a width of 3 at depth 1 takes 1 byte and gets 16.
    long row_bytes_for(int width, int depth)
    {
        long bits = long(width) * depth;
        long bytes = (bits + 7) / 8;
        return (bytes + 15) & ~15L;
    }

    void fill_pixmap_fields(PixMap* pm, int depth, const Rect& bounds, long rowBytes, CTabHandle table)
    {
        // The flag marks the record as a PixMap and shares the field with the row length, so
        // readers have to mask it off as GetPixRowBytes does.
        pm->rowBytes = kPixMapRowBytesFlag | UInt32(rowBytes);
        pm->bounds = bounds;
        pm->pmVersion = 4;
        pm->hRes = pm->vRes = 72 << 16;
        pm->pixelSize = SInt16(depth);
        pm->pixelType = depth >= 16 ? 16 : 0;
        pm->cmpCount = depth >= 16 ? 3 : 1;
        // Direct pixels have three components, of 8 bits each at depth 32 and 5 bits each at depth
        // 16. Indexed pixels have a single component as wide as the pixel.
        pm->cmpSize = SInt16(depth == 32 ? 8 : depth == 16 ? 5 : depth);
        pm->pixelFormat = OSType(depth);
        // Only indexed depths carry a colour table, the caller's or else the standard one; a table
        // passed for depth 16 or 32 is ignored.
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
        // When the mapping fails, control falls through to calloc with mapped expected to be 0, so
        // release_pixels picks the matching way to free.
        if (n >= kLargeBufferBytes)
            if (void* p = map_large_buffer(n, mapped))
                return static_cast<UInt8*>(p);
        // A world of zero width needs no bytes, but it still gets 16, because a null result would
        // be taken for a failure.
        return static_cast<UInt8*>(std::calloc(n ? n : 16, 1));
    }

    void release_pixels(UInt8* pixels, std::size_t mapped)
    {
        if (mapped)
            release_large_buffer(pixels, mapped);
        else
            std::free(pixels);
    }

    // Rendering a document makes and disposes thousands of small worlds (each styled
    // object's masks and images), and making one is a port, a pixel map, its pixels and two
    // regions from the allocator. A disposed small world that owned its pixels is kept here
    // whole and handed out again, cleared, for the next world whose pixels take as many
    // bytes. While kept, its port and pixels are poisoned for the address sanitizer, so a
    // use after disposal is still caught.
    class WorldPool {
    public:
        static constexpr std::size_t kMaxWorldBytes = 64 * 1024, kMaxWorlds = 64;

        // A kept world whose pixels take `bytes`, or null.
        CGrafPort* take(std::size_t bytes)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The byte count must match exactly, but the shape need not: 64 by 64 at depth 8 and
            // 32 by 32 at depth 32 both take 4096 bytes. That is why make_world fills in every
            // pixel map field again. The search starts with the end of the list.
            for (std::size_t i = m_kept.size(); i-- > 0;)
                if (m_kept[i].bytes == bytes) {
                    CGrafPort* port = m_kept[i].port;
                    // The order of the list does not matter, so the last entry fills the gap and
                    // nothing has to be shifted.
                    m_kept[i] = m_kept.back();
                    m_kept.pop_back();
                    // The port comes first, because pixels_of reads it to find the pixels.
                    LV_UNPOISON(port, sizeof(CGrafPort));
                    LV_UNPOISON(pixels_of(port), bytes);
                    return port;
                }
            return nullptr;
        }

        // Keeps the disposed world if it may be kept and there is room; false otherwise.
        bool keep(CGrafPort* port)
        {
            const std::size_t bytes = port->ownedPixelBytes;
            // Mapped or borrowed pixels, a missing region or a recording still open rule a world
            // out, as reuse_world hands on only the pixel map, the heap pixels and the two
            // regions.
            if (!port->ownsPixels || port->mappedPixelBytes || bytes == 0 || bytes > kMaxWorldBytes || !port->visRgn
                || !port->clipRgn || port->picSave || port->rgnSave || port->polySave)
                return false;
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_kept.size() >= kMaxWorlds)
                return false;
            // From here on the pool owns the world, and the caller must not touch it after a true
            // result. On false the caller still has to free it.
            m_kept.push_back({ port, bytes });
            port->magic = 0;
            // The pixels are poisoned before the port, since finding them means reading the port.
            LV_POISON(pixels_of(port), bytes);
            LV_POISON(port, sizeof(CGrafPort));
            return true;
        }

        // Every kept world, taken out to be freed.
        std::vector<CGrafPort*> take_all()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<CGrafPort*> all;
            for (const Kept& k : m_kept) {
                LV_UNPOISON(k.port, sizeof(CGrafPort));
                LV_UNPOISON(pixels_of(k.port), k.bytes);
                all.push_back(k.port);
            }
            m_kept.clear();
            return all;
        }

    private:
        static UInt8* pixels_of(CGrafPort* port) { return reinterpret_cast<UInt8*>((*port->portPixMap)->baseAddr); }

        struct Kept {
            CGrafPort* port;
            std::size_t bytes;
        };
        std::mutex m_mutex;
        std::vector<Kept> m_kept;
    };

    // The pixels go first, because their address is stored in the pixel map that is disposed next.
    // A buffer supplied by the caller is left alone.
    void free_world(CGrafPort* world)
    {
        if (world->ownsPixels)
            release_pixels(reinterpret_cast<UInt8*>((*world->portPixMap)->baseAddr), world->mappedPixelBytes);
        DisposePixMap(world->portPixMap);
        dispose_port_state(world);
        delete world;
    }

    // Declared ahead because world_pool registers this function, which in turn calls world_pool.
    void release_kept_worlds();

    // Never destroyed: kept worlds stay reachable to the end, and no world disposed while
    // the program's statics are destroyed meets a destroyed pool.
    WorldPool& world_pool()
    {
        static WorldPool* pool = [] {
            register_kept_blocks(release_kept_worlds);
            return new WorldPool;
        }();
        return *pool;
    }

    void release_kept_worlds()
    {
        for (CGrafPort* world : world_pool().take_all())
            free_world(world);
    }

    // A kept world of `bytes` pixels, its port and pixel map reset as a new one's, its
    // pixels cleared and its regions still its own; null when none is kept.
    CGrafPort* reuse_world(std::size_t bytes)
    {
        CGrafPort* port = world_pool().take(bytes);
        if (!port)
            return nullptr;
        PixMapHandle pm = port->portPixMap;
        UInt8* pixels = reinterpret_cast<UInt8*>((*pm)->baseAddr);
        // The handles are read before the port is overwritten; resetting it first would lose them.
        RgnHandle vis = port->visRgn, clip = port->clipRgn;
        std::memset(pixels, 0, bytes);
        **pm = PixMap {};
        (*pm)->baseAddr = reinterpret_cast<Ptr>(pixels);
        *port = CGrafPort {};
        port->portPixMap = pm;
        port->visRgn = vis;
        port->clipRgn = clip;
        return port;
    }
}

}

using namespace lv;

// Makes the record only, without pixels: depth 32 and a resolution of 72 in 16.16 fixed point.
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

// Copies the fields and not the pixels, so both maps then point at the same base address and
// colour table.
void CopyPixMap(PixMapHandle src, PixMapHandle dst)
{
    if (src && dst)
        **dst = **src;
}

namespace {
// Builds a world around the caller's buffer, or around zeroed pixels of its own when buffer is
// null; rowBytes counts only in the first case. A depth of 0 means 32. On failure *out stays null
// and the error is both set and returned.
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
    std::size_t ownedBytes = 0;
    if (!buffer) {
        rowBytes = row_bytes_for(w, depth);
        // Has to match the size allocate_pixels works out, since this number decides which later
        // world can reuse the block. An empty height counts as one row.
        ownedBytes = std::size_t(rowBytes) * std::size_t(h > 0 ? h : 1);
    }
    CGrafPort* port = buffer ? nullptr : reuse_world(ownedBytes);
    PixMapHandle pm = port ? port->portPixMap : nullptr;
    UInt8* pixels = port ? reinterpret_cast<UInt8*>((*pm)->baseAddr) : nullptr;
    std::size_t mapped = 0;
    if (!port) {
        port = new (std::nothrow) CGrafPort {};
        pm = NewPixMap();
        pixels = buffer ? reinterpret_cast<UInt8*>(buffer) : allocate_pixels(rowBytes, h, &mapped);
    }
    // A reused world has all three parts, so only a newly made one can fail here. Whatever was
    // obtained is given back, except a buffer that belongs to the caller.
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
    port->ownedPixelBytes = ownedBytes;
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
    // Apart from the indexed grey format, the pixel format is read as a plain depth, so a value
    // that is not one of the accepted depths ends in cDepthErr.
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
    // The port is detached while the world still exists, so the current port does not point at a
    // kept or freed world.
    if (current_port() == world)
        SetPort(nullptr);
    if (!world_pool().keep(world))
        free_world(world);
}

GWorldFlags UpdateGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect, CTabHandle cTable,
    GDHandle aGDevice, GWorldFlags flags)
{
    GWorldPtr old = *offscreenGWorld;
    if (!old)
        return gwFlagErr;
    PixMap* pm = *old->portPixMap;
    int depth = pixelDepth ? pixelDepth : pm->pixelSize;
    // Same bounds, same depth and no different table leave the world and its pixels untouched, and
    // 0 is returned.
    bool sameSize = EqualRect(boundsRect, &old->portRect) && depth == pm->pixelSize;
    if (sameSize && (!cTable || cTable == pm->pmTable))
        return 0;
    GWorldPtr fresh = nullptr;
    // The new world is made before the old one is disposed, so on failure the caller keeps the old
    // world unchanged.
    if (make_world(&fresh, depth, boundsRect, cTable ? cTable : pm->pmTable, nullptr, 0) != noErr)
        return gwFlagErr;
    if (flags & (clipPix | stretchPix)) {
        Rect src = old->portRect, dst = fresh->portRect;
        // Clipping keeps the old size and lines up the top left corners; stretching fills the new
        // bounds. Going from 100 to 200 wide, clipping leaves the right half zero and stretching
        // doubles each column. If both flags are set, clipping wins.
        if (flags & clipPix) {
            dst = src;
            OffsetRect(&dst, short(boundsRect->left - src.left), short(boundsRect->top - src.top));
        }
        CopyBits(GetPortBitMapForCopyBits(old), GetPortBitMapForCopyBits(fresh), &src, &dst, srcCopy, nullptr);
    }
    // Read before the disposal, which would set the current port to null.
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
    // An offscreen world brings its own device, so gdh counts only for other ports or a null port.
    if (port && port->isGWorld)
        SetGDevice(port->device);
    else if (gdh)
        SetGDevice(gdh);
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? world->portPixMap : nullptr; }
GDHandle GetGWorldDevice(GWorldPtr world) { return world ? world->device : nullptr; }
// The pixels stay at one address for as long as the world lives, so locking has nothing to do and
// succeeds for every map that is not null.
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
