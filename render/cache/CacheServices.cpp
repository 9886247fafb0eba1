/*
 * Decides which offscreen worlds of an object's draw and shadow caches survive, frees the others
 * and picks the worlds that drawing goes into. Marking has to come before trimming, because
 * TrimCacheWorlds disposes of slots that are wanted but not flagged in use, and mark_kept sets
 * those flags. The cache's source and mask pointers refer to worlds held in the slots, so trimming
 * clears the matching pointers as well.
 */
#include "render/cache/CacheServices.h"
#include "render/DrawObject.h"

#include "foundation/BusyCursorState.h"
#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "render/page/DocumentRendering.h"
#include "render/ObjectRendering.h"
#include "render/composite/PixelCompositing.h"
#include "render/page/RenderScale.h"

namespace {
void mark_kept(CDrawObject* cache, Boolean redecide)
{
    if (!cache)
        return;
    if (redecide)
        cache->DecideNeededWorlds();
    cache->NoteValidWorlds();
    // The worlds that hold the current image and mask stay too.
    for (int slot = 0; slot < kCachedWorldSlots; ++slot) {
        GWorldPtr w = cache->worldSlot[slot];
        if (w && (w == cache->cachedSourceWorld || w == cache->cachedMaskWorld))
            cache->SetSlotInUse(slot, true);
    }
}
}

void MarkCacheWorldsToKeep(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache, Boolean redecide)
{
    if (!h || !*h || !IsStyledKind((*h)->type()))
        return;
    if (drawCache)
        mark_kept(GetObjectDrawObject(h), redecide);
    if (shadowCache)
        mark_kept(GetObjectShadowObject(h), redecide);
}

void TrimCacheWorlds(CDrawObject* cache)
{
    if (!cache)
        return;
    for (int slot = 0; slot < kCachedWorldSlots; ++slot) {
        GWorldPtr w = cache->worldSlot[slot];
        // A slot that is not wanted is passed over, even if it holds a world.
        if (!w || !cache->SlotWanted(slot) || cache->SlotInUse(slot))
            continue;
        // Several of the four pointers may name the same world, so each is tested on its own. One
        // left set would point to a disposed world.
        if (cache->cachedSourceWorld == w)
            cache->cachedSourceWorld = nullptr;
        if (cache->cachedMaskWorld == w)
            cache->cachedMaskWorld = nullptr;
        if (cache->workingSourceWorld == w)
            cache->workingSourceWorld = nullptr;
        if (cache->workingMaskWorld == w)
            cache->workingMaskWorld = nullptr;
        cache->DisposeSlot(slot);
        cache->SetSlotWanted(slot, false);
    }
}

void PurgeObjectRenderCaches(Boolean remark, Boolean trim)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (remark) {
            // The earlier active object is not put back: after the walk the last object marked
            // stays active.
            SetActiveObject(h);
            MarkCacheWorldsToKeep(h, true, true, true);
        }
        // Trimming follows marking within the same step, so with both flags set each object is
        // judged by fresh marks.
        if (trim && IsStyledKind((*h)->type())) {
            TrimCacheWorlds(GetObjectDrawObject(h));
            TrimCacheWorlds(GetObjectShadowObject(h));
        }
    }
}

void GetObjectWorldOffset(ObjectRecHandle h, SInt16* dh, SInt16* dv)
{
    *dh = *dv = 0;
    CDrawObject* draw = h && *h && IsStyledKind((*h)->type()) ? GetObjectDrawObject(h) : nullptr;
    if (draw) {
        *dh = draw->placeOffsetH;
        *dv = draw->placeOffsetV;
    }
}

void SelectDefaultWorkingWorlds(CDrawObject* cache)
{
    auto& slot = cache->worldSlot;
    auto erase_new = [&](GWorldPtr w) {
        if (!w)
            return;
        // EraseRect paints in the current port, so w is made current just for the erase.
        StSaveGWorld saved(w);
        Rect bounds;
        GetPortBounds(w, &bounds);
        EraseRect(&bounds);
    };
    // A choice that still names slot 10 or 11 stands and keeps its pixels. A pointer that matches
    // neither, for example after its slot was refilled, is replaced.
    if (!cache->workingSourceWorld || (cache->workingSourceWorld != slot[10] && cache->workingSourceWorld != slot[11])) {
        cache->workingSourceWorld = slot[10] ? slot[10] : slot[11];
        erase_new(cache->workingSourceWorld);
    }
    GWorldPtr m = cache->workingMaskWorld;
    if (!m || (m != slot[2] && m != slot[1] && m != slot[0])) {
        // With all three slots empty the result is null, which erase_new accepts.
        cache->workingMaskWorld = slot[2] ? slot[2] : (slot[1] ? slot[1] : slot[0]);
        erase_new(cache->workingMaskWorld);
    }
}

void GetObjectWorkingWorlds(ObjectRecHandle h, Boolean shadow, GWorldPtr* source, GWorldPtr* mask)
{
    *source = *mask = nullptr;
    if (!h || !*h || !IsStyledKind((*h)->type()))
        return;
    // For a shadow the mask handed out below is the cached one, so the default mask chosen on the
    // way matters just for the draw object.
    CDrawObject* cache = shadow ? GetObjectShadowObject(h) : GetObjectDrawObject(h);
    if (!cache)
        return;
    SelectDefaultWorkingWorlds(cache);
    *source = cache->workingSourceWorld;
    *mask = shadow ? cache->cachedMaskWorld : cache->workingMaskWorld;
    // This changes the source's own pixels and needs both worlds; if either is missing, the source
    // goes out as it is.
    if (*source && *mask)
        UnmatteFromMask32(GetGWorldPixMap(*source), GetGWorldPixMap(*mask), &cache->worldBounds, false);
}
