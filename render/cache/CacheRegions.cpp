/*
 * Turns shapes into QuickDraw regions, either by recording outline strokes between OpenRgn and
 * CloseRgn or by reducing pixels to a 1-bit world for BitMapToRegion. Those worlds are temporary:
 * new_bit_world hands them over locked, and the function that asked for one fills it and disposes
 * of it. Pictures and world copies are reduced through ReplaceColorSearchProc, which reads the two
 * search colours, so these must be set before the drawing starts.
 */
#include "render/cache/CacheRegions.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/MemoryEstimates.h"
#include "render/DrawObject.h"
#include "render/OutlineLists.h"

#include <algorithm>

RGBColor gSearchKeepColor { 0xFFFF, 0xFFFF, 0xFFFF };
RGBColor gSearchReplaceColor { 0, 0, 0 };
SInt16 gLastRegionError;

namespace {
bool same_colour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A 1-bit world of r, current; null (with the error) when it cannot be made.
GWorldPtr new_bit_world(const Rect* r, OSErr* err)
{
    GWorldPtr world = nullptr;
    *err = NewGWorldIfMemory(&world, 1, r, nullptr, nullptr, 0);
    if (*err != noErr)
        return nullptr;
    if (!LockPixels(GetGWorldPixMap(world))) {
        DisposeGWorld(world);
        return nullptr;
    }
    return world;
}

// Records the outline's strokes into the cache's region; an empty result is recorded
// again from the parts' rectangles, so that a flat outline still has a region.
void record_outline_strokes(CObjectCache* cache)
{
    const SInt16 last = GetLastOutlinePartIndex(cache);
    OpenRgn();
    StrokeOutlineParts(cache, 0, last);
    CloseRgn(cache->outlineRegion);
    if (!EmptyRgn(cache->outlineRegion))
        return;
    OpenRgn();
    FrameOutlinePartRects(cache, 0, last);
    CloseRgn(cache->outlineRegion);
}

// The non-white pixels of an 8-bit mask (0 covers fully, 255 is empty) as a region.
OSErr region_from_mask(GWorldPtr mask, GWorldPtr bits, RgnHandle region)
{
    PixMapHandle m = GetGWorldPixMap(mask);
    PixMapHandle b = GetGWorldPixMap(bits);
    const Rect& mb = (*m)->bounds;
    const Rect& bb = (*b)->bounds;
    // Just the overlap of the two sizes is read, each world counted from its own top-left corner,
    // so their bounds need not share an origin.
    const SInt32 width = std::min(mb.right - mb.left, bb.right - bb.left);
    const SInt32 height = std::min(mb.bottom - mb.top, bb.bottom - bb.top);
    const long mRow = GetPixRowBytes(m), bRow = GetPixRowBytes(b);
    for (SInt32 v = 0; v < height; ++v) {
        const UInt8* src = reinterpret_cast<const UInt8*>((*m)->baseAddr) + v * mRow;
        UInt8* dst = reinterpret_cast<UInt8*>((*b)->baseAddr) + v * bRow;
        // The loop below only sets bits, so a row has to start as zeros; leftover ones would join
        // the region.
        std::fill(dst, dst + bRow, 0);
        // The leftmost pixel is the high bit: h = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        for (SInt32 h = 0; h < width; ++h)
            if (src[h] != 0xFF)
                dst[h >> 3] |= UInt8(0x80 >> (h & 7));
    }
    // The region comes out in the coordinates of the bit world's bounds, not the mask's.
    return BitMapToRegion(region, GetPortBitMapForCopyBits(bits));
}
}

Boolean ReplaceColorSearchProc(RGBColor* rgb, long*)
{
    // The match is exact in all three components: with white as the keep colour, a single
    // component of 0xFFFE is enough for the pixel to turn grey.
    if (!same_colour(*rgb, gSearchKeepColor))
        rgb->red = rgb->green = rgb->blue = gSearchReplaceColor.red;
    return false;
}

void SafeCopyRgn(RgnHandle source, RgnHandle destination)
{
    if (source && destination)
        CopyRgn(source, destination);
}

OSErr BuildCacheOutlineRegion(CObjectCache* cache, GWorldPtr mask)
{
    if (!cache)
        return paramErr;
    // An empty rectangle gives no world to draw in, so the strokes are recorded in the current
    // port and the mask is not looked at. A missing outline list counts as success here, but as -1
    // further down.
    if (EmptyRect(&cache->worldRect)) {
        if (!cache->outlineList)
            return noErr;
        if (!cache->outlineRegion && !(cache->outlineRegion = NewRgn()))
            return memFullErr;
        record_outline_strokes(cache);
        return noErr;
    }
    if (!cache->outlineList)
        return -1;
    // The region is made on first need and then reused, so its handle stays the same from one
    // rebuild to the next.
    if (!cache->outlineRegion && !(cache->outlineRegion = NewRgn()))
        return memFullErr;
    OSErr err = noErr;
    GWorldPtr bits = nullptr;
    {
        // The block closes before DisposeGWorld so that the earlier port is current again by then;
        // disposing of the current world would leave QuickDraw with a dead port.
        StSaveGWorld saved;
        bits = new_bit_world(&cache->worldRect, &err);
        if (!bits)
            return err;
        // OpenRgn records in the current port, so the bit world is made current even for the
        // stroke branch, which reads none of its pixels.
        SetGWorld(bits, nullptr);
        if (!mask) {
            record_outline_strokes(cache);
        } else {
            gSearchKeepColor = { 0xFFFF, 0xFFFF, 0xFFFF };
            gSearchReplaceColor = { 0, 0, 0 };
            // A failed conversion leaves the region as it was, reported to the caller.
            RgnHandle fresh = NewRgn();
            err = fresh ? region_from_mask(mask, bits, fresh) : OSErr(memFullErr);
            if (err == noErr)
                CopyRgn(fresh, cache->outlineRegion);
            if (fresh)
                DisposeRgn(fresh);
        }
    }
    DisposeGWorld(bits);
    return err;
}

OSErr RegionFromPicture(PicHandle picture, const Rect* r, RgnHandle region, Boolean invert)
{
    if (!picture || !r || !region)
        return paramErr;
    OSErr err = noErr;
    GWorldPtr bits = nullptr;
    {
        StSaveGWorld saved;
        bits = new_bit_world(r, &err);
        if (!bits)
            return err;
        SetGWorld(bits, nullptr);
        // A new world's pixels are undefined; what the picture does not cover has to be white to
        // stay out of the region.
        EraseRect(r);
        // A search procedure belongs to the current device, so it goes in after SetGWorld and
        // comes out before the port is restored. Left installed, it would recolour later drawing
        // there.
        AddSearch(ReplaceColorSearchProc);
        DrawPicture(picture, r);
        DelSearch(ReplaceColorSearchProc);
        // With the starting colours the region covers what is not white; inverted, it covers the
        // white parts of r instead.
        if (invert)
            InvertRect(r);
        err = BitMapToRegion(region, GetPortBitMapForCopyBits(bits));
    }
    DisposeGWorld(bits);
    return err;
}

void CopyWorldThroughColorSearch(const WorldAndRect* sources, const WorldAndRect* destinations, SInt32 index,
    Boolean invert)
{
    if (!sources || !destinations || index < 0)
        return;
    GWorldPtr source = sources[index].world;
    GWorldPtr destination = destinations[index].world;
    if (!source || !destination)
        return;
    StSaveGWorld saved(destination);
    AddSearch(ReplaceColorSearchProc);
    // This rectangle serves both sides of the copy; the one in the destination record is not read.
    const Rect& r = sources[index].rect;
    CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(destination), &r, &r, srcCopy, nullptr);
    DelSearch(ReplaceColorSearchProc);
    if (invert) {
        // The whole destination is inverted, beyond the copied rectangle too.
        Rect bounds;
        GetPortBounds(destination, &bounds);
        InvertRect(&bounds);
    }
}

void PaintRegionBlended(RgnHandle region, UInt16 weight, Boolean white)
{
    if (!region || EmptyRgn(region))
        return;
    StSaveColorsAndPen saved;
    // The blend mode takes this as the share of new ink per component: black at 0x4000 leaves
    // about three quarters of the brightness underneath.
    RGBColor op { weight, weight, weight };
    OpColor(&op);
    ForeColor(white ? whiteColor : blackColor);
    PenMode(blend);
    Pattern black;
    PenPat(GetQDGlobalsBlack(&black));
    PaintRgn(region);
}

Handle GetDrawObjectOutlineHandle(ObjectRecHandle h)
{
    CDrawObject* draw = h && *h ? GetObjectDrawObject(h) : nullptr;
    return draw ? draw->outlineList : Handle();
}

namespace lv {
OSErr finished_mask_region(const CObjectCache* cache, RgnHandle region)
{
    if (!cache || !cache->finishedMaskWorld || !region)
        return paramErr;
    OSErr err = noErr;
    GWorldPtr bits = nullptr;
    {
        StSaveGWorld saved;
        bits = new_bit_world(&cache->finishedImageRect, &err);
        if (!bits)
            return err;
        err = region_from_mask(cache->finishedMaskWorld, bits, region);
    }
    DisposeGWorld(bits);
    // The mask was converted in finishedImageRect coordinates: a pixel at h = 10 with a
    // placeOffsetH of 100 ends up at 110. After an error the region is not moved.
    if (err == noErr)
        OffsetRgn(region, cache->placeOffsetH, cache->placeOffsetV);
    return err;
}

void reset_cache_regions()
{
    gSearchKeepColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    gSearchReplaceColor = { 0, 0, 0 };
    gLastRegionError = 0;
}
const lv::RegisterReset g_reset_cache_regions("cache regions", 570, reset_cache_regions);
}
