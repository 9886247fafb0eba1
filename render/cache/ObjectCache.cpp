/*
 * Manages the offscreen worlds in which one object's masks and effects are kept between draws, and
 * saves and maps the object's record around a render. A cache goes through Init, then MakeOutline,
 * whose outline bounds give ComputeWorldRects the size of the worlds. AllocateWorlds then creates
 * or disposes worlds by the wanted flags, LockWorlds publishes their pixel addresses, and
 * UnlockWorlds ends the access. The slot number ties everything together: it indexes the worlds,
 * the base addresses and the table that gives depth and flag. The free functions at the end work
 * on an object's draw and shadow caches or on its geometry.
 */
#include "render/cache/ObjectCache.h"

#include "foundation/BusyCursorState.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/MemoryEstimates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/FixMath.h"
#include "render/DrawObjectRegistry.h"
#include "render/OutlineLists.h"
#include "render/ObjectRendering.h"
#include "render/RectUtilities.h"
#include "foundation/DeviceWorlds.h"

#include <bit>
#include <cstring>
#include <vector>

// The row position is the slot number that the lists in LockWorlds and AllocateWorlds use, so rows
// cannot be reordered. Flag index and slot number part ways after slot 11: slot 16 uses flag 13
// and slot 25 uses flag 22, while flag 12 belongs to no slot.
const std::array<WorldSlotInfo, kCachedWorldSlots> kWorldSlots = { {
    { 8, WorldGroup::EffectWorlds, 0 },
    { 8, WorldGroup::ShapeMasks, 1 },
    { 8, WorldGroup::EffectWorlds, 2 },
    { 8, WorldGroup::EffectWorlds, 3 },
    { 8, WorldGroup::EffectWorlds, 4 },
    { 8, WorldGroup::EffectWorlds, 5 },
    { 8, WorldGroup::EffectWorlds, 6 },
    { 4, WorldGroup::ShapeMasks, 7 },
    { 4, WorldGroup::ShapeMasks, 8 },
    { 4, WorldGroup::ShapeMasks, 9 },
    { 32, WorldGroup::EffectWorlds, 10 },
    { 32, WorldGroup::EffectWorlds, 11 },
    { 1, WorldGroup::DrawObjectOnly, -1 },
    { 1, WorldGroup::DrawObjectOnly, -1 },
    { 1, WorldGroup::DrawObjectOnly, -1 },
    { 1, WorldGroup::DrawObjectOnly, -1 },
    { 8, WorldGroup::LightingWorlds, 13 },
    { 8, WorldGroup::LightingWorlds, 14 },
    { 8, WorldGroup::LightingWorlds, 15 },
    { 8, WorldGroup::LightingWorlds, 16 },
    { 8, WorldGroup::LightingWorlds, 17 },
    { 8, WorldGroup::LightingWorlds, 18 },
    { 8, WorldGroup::LightingWorlds, 19 },
    { 8, WorldGroup::LightingWorlds, 20 },
    { 4, WorldGroup::BypassOnly, 21 },
    { 16, WorldGroup::EffectWorlds, 22 },
} };

namespace {

// Zero and negative values answer true as well, so the widening loop in ComputeWorldRects also
// carries an empty width up to a usable one.
bool is_power_of_two_or_zero(SInt32 v) { return v <= 0 || std::has_single_bit(UInt32(v)); }

CTabHandle table_for_depth(SInt16 depth)
{
    if (depth == 8)
        return GetGreyRampTable();
    if (depth == 4)
        return GetGreyTable4();
    // The remaining depths get no table: pixels of 16 and 32 bits hold their colour directly.
    return nullptr;
}

Rect moved_to_zero(const Rect& r) { return { 0, 0, SInt16(r.bottom - r.top), SInt16(r.right - r.left) }; }

} // namespace

CObjectCache::~CObjectCache() { ReleaseAll(true); }

OSErr CObjectCache::RenderBasicMasks(Boolean, const MaskRenderOptions&) { return noErr; }
OSErr CObjectCache::RerenderBasicMasks(Boolean, const MaskRenderOptions&) { return noErr; }

// Each pointer is nulled after its disposal, so a second call finds no world to dispose again. The
// wanted and in-use flags are left alone, which lets AllocateWorlds build the same set anew.
void CObjectCache::ReleaseAll(Boolean disposeOutlineList)
{
    for (int slot = 0; slot < kCachedWorldSlots; ++slot) {
        if (worldSlot[slot])
            DisposeGWorld(worldSlot[slot]);
        worldSlot[slot] = nullptr;
        slotBase[slot] = nullptr;
    }
    DisposeOutlineList(scaledOutlineList);
    scaledOutlineList = nullptr;
    if (outlineRegion)
        DisposeRgn(outlineRegion);
    outlineRegion = nullptr;
    if (disposeOutlineList) {
        DisposeOutlineList(outlineList);
        outlineList = nullptr;
    }
}

void CObjectCache::DisposeWorlds(Boolean disposeOutlineList) { ReleaseAll(disposeOutlineList); }

void CObjectCache::DisposeSlot(int slot)
{
    if (slot < 0 || slot >= kCachedWorldSlots)
        return;
    if (worldSlot[slot])
        DisposeGWorld(worldSlot[slot]);
    worldSlot[slot] = nullptr;
    slotBase[slot] = nullptr;
}

Boolean CObjectCache::SlotWanted(int slot) const
{
    int f = kWorldSlots[slot].flagIndex;
    // The sign test comes first because slots 12 to 15 have index -1, which must not reach the
    // flag array.
    return f >= 0 && worldWanted[f];
}

void CObjectCache::SetSlotWanted(int slot, Boolean wanted)
{
    int f = kWorldSlots[slot].flagIndex;
    if (f >= 0)
        worldWanted[f] = wanted ? 1 : 0;
}

Boolean CObjectCache::SlotInUse(int slot) const
{
    int f = kWorldSlots[slot].flagIndex;
    return f >= 0 && worldInUse[f];
}

void CObjectCache::SetSlotInUse(int slot, Boolean inUse)
{
    int f = kWorldSlots[slot].flagIndex;
    if (f >= 0)
        worldInUse[f] = inUse ? 1 : 0;
}

Boolean CObjectCache::LockSlot(int slot)
{
    GWorldPtr world = worldSlot[slot];
    if (!world)
        return false;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!LockPixels(pm))
        return false;
    // The address holds only while the pixels are locked, so it is read after LockPixels and must
    // be fetched again at the next lock.
    slotBase[slot] = GetPixBaseAddr(pm);
    slotRowBytes[slot] = SInt32(GetPixRowBytes(pm));
    // The 8-bit and 4-bit row bytes are also kept once per depth, and the last slot locked sets
    // them. This relies on all worlds of one depth having the same width.
    if (kWorldSlots[slot].depth == 8)
        rowBytes8 = slotRowBytes[slot];
    else if (kWorldSlots[slot].depth == 4)
        rowBytes4 = slotRowBytes[slot];
    return true;
}

// Locks the slots flagged as wanted, or with onlyInUse those flagged as both wanted and in use.
// Slots without the flags are passed over and count as success, but a flagged slot whose world is
// absent makes the whole call fail. Worlds locked before a failure stay locked, and UnlockWorlds
// goes through the slots whatever the outcome was.
Boolean CObjectCache::LockWorlds(Boolean onlyInUse)
{
    auto lock_flagged = [&](int slot) {
        if (!SlotWanted(slot) || (onlyInUse && !SlotInUse(slot)))
            return true;
        return bool(LockSlot(slot));
    };
    if (gObjectCacheMode == 1) {
        for (int slot : { 24, 0, 2, 1, 3, 7 })
            if (!lock_flagged(slot))
                return false;
        return true;
    }
    if (finishedImageWorld && finishedMaskWorld) {
        PixMapHandle image = GetGWorldPixMap(finishedImageWorld);
        PixMapHandle mask = GetGWorldPixMap(finishedMaskWorld);
        if (!LockPixels(image) || !LockPixels(mask))
            return false;
        finishedImageBase = GetPixBaseAddr(image);
        finishedMaskBase = GetPixBaseAddr(mask);
        // With a finished image and mask at hand the separate masks are locked only when
        // finishedImageNeedsMasks asks for them.
        if (!finishedImageNeedsMasks)
            return true;
    }
    for (int slot : { 0, 3, 4, 5, 6, 7, 8, 9, 1, 2, 25, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23 })
        if (!lock_flagged(slot))
            return false;
    return true;
}

void CObjectCache::UnlockWorlds()
{
    // Slots 12 to 15 are skipped, as LockWorlds does not lock them either.
    for (int slot = 0; slot < kCachedWorldSlots; ++slot)
        if (worldSlot[slot] && (slot < 12 || slot > 15))
            UnlockPixels(GetGWorldPixMap(worldSlot[slot]));
}

Boolean CObjectCache::MakeOutline(SInt32 a, SInt32 b, SInt32 c)
{
    DisposeOutlineList(outlineList);
    outlineList = BuildObjectOutlineList(objectHandle, a, b, c, 1);
    // The new outline is built from the object's present position, so any movement gathered for
    // the old one must not be added again.
    placeOffsetH = placeOffsetV = 0;
    if (const PanelObjectData* d = lv::styled_prefix(objectHandle))
        outlineAnchor = d->shape.botPt1;
    return outlineList != nullptr;
}

void CObjectCache::Init(ObjectRecHandle object)
{
    // Must run before the fields are cleared, while the old worlds and outline lists can still be
    // reached.
    ReleaseAll(true);
    objectHandle = object;
    cacheTag = kObjectCacheTag;
    placeOffsetH = placeOffsetV = 0;
    outlineAnchor = {};
    objectBounds = worldRect = worldBounds = unalignedWorldRect = renderScaleRect = rampRect = {};
    wholeWorldRect = wholeWorldBounds = pieceRectWithMargin = pieceRect = {};
    pieceIndex = pieceHeight = pieceCount = 0;
    drawnInPieces = false;
    expandOffsetH = expandOffsetV = 0;
    fillMargin = pinStripeMargin = outlineMargin = 0;
    rowBytes8 = rowBytes4 = 0;
    finishedImageNeedsMasks = 0;
    worldWanted.fill(0);
    worldInUse.fill(0);
    finishedImageWorld = finishedMaskWorld = nullptr;
    finishedImageBase = finishedMaskBase = nullptr;
    finishedImageRect = maskContentBounds = expandedRect = {};
    // Without a record the rate is 1, meaning no oversampling.
    SInt32 rate = object && *object ? (*object)->overSampleRate() : 1;
    savedOverSampleRate = overSampleRate = rate;
}

// Derives the world rectangles from the outline's bounds: an optional forced width, then room for
// an offset copy or for expandedRect, then the margin, then the size rounding, and last the cut
// into pieces. It writes only rectangles, offsets and the piece count. The outline list,
// worldMargin and, for pieces, pieceHeight and pieceIndex must be set beforehand.
void CObjectCache::ComputeWorldRects(Boolean unionWithOffset, Boolean expandForShape, SInt16 dx, SInt16 dy, SInt32,
    SInt16 forcedWidth, Boolean inPieces)
{
    MyFixedRect fb = OutlineListBounds(outlineList);
    FixedRectToRectMin(&fb, &objectBounds, true);
    if (forcedWidth > 0 && objectBounds.right - objectBounds.left != forcedWidth)
        objectBounds.right = SInt16(objectBounds.left + forcedWidth);

    Rect r = objectBounds;
    // Only r grows here; objectBounds stays on the object itself. Bounds from 10 to 60 with dx 8
    // give a world from 10 to 68 before the margin.
    if (unionWithOffset) {
        Rect moved = objectBounds;
        OffsetRect(&moved, dx, dy);
        UnionRect(&r, &moved, &r);
    } else if (expandForShape && !EmptyRect(&expandedRect)) {
        UnionRect(&objectBounds, &expandedRect, &r);
        Rect centred = objectBounds;
        CenterRectOnRect(&centred, &r);
        // The offset leads from the centred place back to the original one. Bounds 0 to 40 inside
        // a union of 0 to 100 are centred at 30 to 70, so expandOffsetH becomes -30.
        expandOffsetH = SInt16(objectBounds.left - centred.left);
        expandOffsetV = SInt16(objectBounds.top - centred.top);
        objectBounds = centred;
    }
    InsetRect(&r, SInt16(-worldMargin), SInt16(-worldMargin));
    unalignedWorldRect = r;
    // Only the right and bottom edges move, so the top left corner stays at the bounds less the
    // margin. Bounds 100 wide and 50 high with a margin of 2 become 104 by 54, then 112 by 56.
    while ((r.right - r.left) % 16 != 0)
        ++r.right;
    while ((r.bottom - r.top) % 4 != 0)
        ++r.bottom;
    // Widths that are a power of two are avoided, in steps of 16 that keep the earlier rounding. A
    // width of 64 becomes 80; 16 passes through 32 and ends at 48.
    while (is_power_of_two_or_zero(r.right - r.left))
        r.right = SInt16(r.right + 16);
    worldRect = r;
    worldBounds = moved_to_zero(r);
    wholeWorldRect = worldRect;
    wholeWorldBounds = worldBounds;

    if (inPieces && pieceHeight > 0) {
        SInt32 whole = SInt32(wholeWorldRect.bottom) - wholeWorldRect.top;
        // A remainder adds one shorter piece. A height of 100 in pieces of 40 gives three: 0 to
        // 40, 40 to 80 and 80 to 100. An index past the last piece yields an empty pieceRect at
        // the bottom edge, because both ends are clamped.
        pieceCount = SInt16(whole / pieceHeight + (whole % pieceHeight ? 1 : 0));
        SInt32 top = std::min<SInt32>(wholeWorldRect.top + SInt32(pieceHeight) * pieceIndex, wholeWorldRect.bottom);
        SInt32 bottom = std::min<SInt32>(top + pieceHeight, wholeWorldRect.bottom);
        pieceRect = { SInt16(top), wholeWorldRect.left, SInt16(bottom), wholeWorldRect.right };
        pieceRectWithMargin = pieceRect;
        // The margin is added above and below, so neighbouring pieces overlap by twice
        // worldMargin. pieceRect keeps the rows without it.
        pieceRectWithMargin.top = SInt16(pieceRectWithMargin.top - worldMargin);
        pieceRectWithMargin.bottom = SInt16(pieceRectWithMargin.bottom + worldMargin);
        worldRect = pieceRectWithMargin;
        worldBounds = moved_to_zero(worldRect);
    }
}

OSErr CObjectCache::AllocateWorlds(Boolean unionWithOffset, Boolean expandForShape, SInt16 dx, SInt16 dy,
    Boolean rectsReady, SInt16 forcedWidth, Boolean shapeMasks, Boolean effectWorlds, Boolean lightingWorlds,
    Boolean inPieces)
{
    // A missing outline is reported as lack of memory, so MakeOutline must have succeeded first.
    if (!outlineList)
        return memFullErr;
    StSaveGWorld saved;
    if (!rectsReady)
        ComputeWorldRects(unionWithOffset, expandForShape, dx, dy, 0, forcedWidth, inPieces);
    // With a margin even a single piece counts as drawn in pieces, since its rectangle then
    // reaches beyond the whole one.
    drawnInPieces = !EqualRect(&worldRect, &wholeWorldRect);

    std::vector<int> considered;
    // In mode 1 the three group arguments have no effect and only these two slots are looked at.
    // In either mode, slots outside the list keep their worlds, wanted or not.
    if (gObjectCacheMode == 1) {
        considered = { 24, 7 };
    } else {
        if (shapeMasks)
            considered.insert(considered.end(), { 1, 7, 8, 9 });
        if (effectWorlds)
            considered.insert(considered.end(), { 0, 2, 3, 4, 5, 6, 25, 10, 11 });
        if (lightingWorlds)
            considered.insert(considered.end(), { 16, 17, 18, 19, 20, 21, 22, 23 });
    }
    OSErr err = noErr;
    for (int slot : considered) {
        bool wanted = SlotWanted(slot);
        GWorldPtr& world = worldSlot[slot];
        // A wanted world that exists is kept at the size it was made with. After worldRect
        // changes, the old worlds have to be disposed before this call for the new size to take
        // effect.
        if (wanted && !world) {
            SInt16 depth = kWorldSlots[slot].depth;
            err = NewGWorldIfMemory(&world, depth, &worldRect, table_for_depth(depth), nullptr, noNewDevice);
            if (err != noErr) {
                world = nullptr;
                // Worlds made before the failure stay in their slots, where a later call finds
                // them or ReleaseAll disposes them.
                break;
            }
            ++lv::render_counters().worldsCreated;
        } else if (!wanted && world) {
            DisposeGWorld(world);
            world = nullptr;
            slotBase[slot] = nullptr;
        }
        if (gBusyCursorActive)
            SpinBusyCursor();
    }
    return err;
}

// Adds up the bytes of the worlds that exist and are flagged in use, then the finished pair, the
// outlines and a fixed amount for the object itself. Sizes come from worldRect and not from the
// real row bytes, so row padding is not counted.
UInt32 CObjectCache::EstimateMemory() const
{
    UInt64 area = UInt64(worldRect.right - worldRect.left) * UInt64(std::max(0, worldRect.bottom - worldRect.top));
    UInt64 count8 = 0, count4 = 0, count32 = 0;
    for (int slot = 0; slot < kCachedWorldSlots; ++slot) {
        if (!worldSlot[slot] || !SlotInUse(slot))
            continue;
        if ((slot <= 6) || (slot >= 16 && slot <= 23))
            ++count8;
        else if (slot >= 7 && slot <= 9)
            ++count4;
        else if (slot == 10 || slot == 11)
            ++count32;
    }
    // For a rectangle of 100 by 80 the area is 8000: an 8-bit world adds 8000 bytes, a 4-bit world
    // 4000 and a 32-bit world 32000.
    UInt64 bytes = count8 * area + (count4 * area) / 2 + count32 * area * 4;
    if (finishedImageWorld && finishedMaskWorld)
        bytes += 5 * UInt64(std::max(0, finishedImageRect.right - finishedImageRect.left))
            * UInt64(std::max(0, finishedImageRect.bottom - finishedImageRect.top));
    bytes += kDrawObjectMemorySize + OutlineListSize(outlineList) + OutlineListSize(scaledOutlineList);
    if (outlineRegion)
        bytes += UInt64(GetHandleSize(outlineRegion));
    // The sum is kept in 64 bits and capped, so a huge cache reports the largest value instead of
    // wrapping to a small one.
    return UInt32(std::min<UInt64>(bytes, UINT32_MAX));
}

OSErr CObjectCache::RebuildMasks(const MaskRenderOptions& options)
{
    // The outline list goes too, so the renderer has to call MakeOutline again before
    // AllocateWorlds can succeed. Both calls are virtual and reach the derived class's versions.
    DisposeWorlds(true);
    return RenderBasicMasks(true, options);
}

SInt16 CObjectCache::CachedWorldWidth() const
{
    // Slot 0 stands for the size of the whole cache; without its world the size is reported as 0.
    if (!worldSlot[0])
        return 0;
    Rect r;
    GetPortBounds(worldSlot[0], &r);
    return SInt16(r.right - r.left);
}

SInt16 CObjectCache::CachedWorldHeight() const
{
    if (!worldSlot[0])
        return 0;
    Rect r;
    GetPortBounds(worldSlot[0], &r);
    return SInt16(r.bottom - r.top);
}

SInt32 CObjectCache::CachedWorldRowBytes() const
{
    return worldSlot[0] ? SInt32(GetPixRowBytes(GetGWorldPixMap(worldSlot[0]))) : 0;
}

// ---- Services on an object's caches ------------------------------------------------------

void MoveObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv)
{
    if (!h || !*h)
        return;
    // Moving an object only adds to the placement offset of both caches, so their images can be
    // used again without rendering.
    for (CObjectCache* cache : { lv::draw_cache_of(h), lv::shadow_cache_of(h) })
        if (cache) {
            cache->placeOffsetH = SInt16(cache->placeOffsetH + dh);
            cache->placeOffsetV = SInt16(cache->placeOffsetV + dv);
        }
}

void GetObjectCacheOffset(ObjectRecHandle h, SInt16* dh, SInt16* dv)
{
    if (!h || !*h)
        return;
    // Without a draw cache the outputs are not written, so the caller must give them starting
    // values.
    if (CObjectCache* cache = lv::draw_cache_of(h)) {
        *dh = cache->placeOffsetH;
        *dv = cache->placeOffsetV;
    }
}

UInt32 EstimateDocumentCacheMemory()
{
    if (!gTopObjectHandle)
        return 0;
    UInt64 total = 0;
    // Paired with RestoreAlternateStates after the loop. A return added in between would leave the
    // object list flattened.
    FlattenAlternateStates();
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        unsigned kind = (*h)->type();
        if (IsStyledKind(kind)) {
            if (CObjectCache* c = lv::draw_cache_of(h))
                total += c->EstimateMemory();
            if (CObjectCache* c = lv::shadow_cache_of(h))
                total += c->EstimateMemory();
        } else if (IsDrawableKind(kind)) {
            // A drawable object without caches of this kind counts as a flat amount.
            total += 2000;
        }
    }
    RestoreAlternateStates();
    return UInt32(std::min<UInt64>(total, UINT32_MAX));
}

// ---- Snapshots around rendering ------------------------------------------------------------

ObjectRenderSnapshot::ObjectRenderSnapshot(ObjectRecHandle h, Boolean keepCaches)
    : m_object(h)
    , m_keepCaches(keepCaches)
{
    if (!h || !*h)
        return;
    std::memcpy(m_record.data(), *h, kObjectRecSize);
    if (Handle data = (*h)->dataHandle) {
        // At most the buffer's size is saved, so longer content is only restored up to that
        // length.
        m_contentSize = std::min<Size>(GetHandleSize(data), Size(m_content.size()));
        std::memcpy(m_content.data(), *data, std::size_t(m_contentSize));
    }
}

void ObjectRenderSnapshot::Restore()
{
    if (!m_object || !*m_object)
        return;
    ObjectRec* r = *m_object;
    // The references are read before the copy below overwrites them. With m_keepCaches they go
    // back in, so a cache made or replaced since the save is not lost to an outdated reference.
    Ref32<CDrawObject> drawCache = r->objectCache;
    Ref32<CShadowObject> shadowCache = r->shadowCache;
    std::memcpy(static_cast<void*>(r), m_record.data(), kObjectRecSize);
    if (m_keepCaches) {
        r->objectCache = drawCache;
        r->shadowCache = shadowCache;
    }
    // The data handle is the one from the restored record. The smaller of the two sizes is copied,
    // so a block that has shrunk since the save is not overrun.
    if (Handle data = r->dataHandle; data && m_contentSize)
        std::memcpy(*data, m_content.data(), std::size_t(std::min<Size>(m_contentSize, GetHandleSize(data))));
    // Marks the snapshot as used, so the destructor does not write the old state a second time.
    m_object = nullptr;
}

ObjectRenderSnapshot::~ObjectRenderSnapshot() { Restore(); }

namespace {
std::unique_ptr<ObjectRenderSnapshot>& saved_for_render()
{
    static std::unique_ptr<ObjectRenderSnapshot> s;
    return s;
}
}

void SaveObjectForRender(ObjectRecHandle h)
{
    // A new save replaces an unrestored one without writing it back.
    if (saved_for_render())
        saved_for_render()->Forget();
    // Passing false means the saved cache references replace whatever the record holds at restore
    // time.
    saved_for_render() = std::make_unique<ObjectRenderSnapshot>(h, false);
}

void RestoreObjectAfterRender(ObjectRecHandle h)
{
    // Another object's handle leaves the pending snapshot in place. Resetting the pointer runs the
    // destructor, and that is what writes the record back.
    if (saved_for_render() && saved_for_render()->object() == h && h)
        saved_for_render().reset();
}

void MapObjectGeometryByKind(ObjectRecHandle h, Rect toRect, Rect fromRect)
{
    if (!h || !*h)
        return;
    SetActiveObject(h);
    MyFixedRect toF, fromF;
    RectToFixedRect(&toRect, &toF);
    RectToFixedRect(&fromRect, &fromF);
    unsigned kind = (*h)->type();
    if (kind == 6 || kind == 11 || kind == 20 || kind == 21 || kind == 18) {
        if (kind == 18)
            (*h)->set_needsPictMade(1);
        MapFixedRect(&(*h)->displayRect_F, &fromF, &toF);
        MapRect(&(*h)->rect, &fromRect, &toRect);
        (*h)->totalImageRect = (*h)->rect;
    } else if (IsStyledKind(kind)) {
        PanelObjectData* d = lv::styled_prefix(h);
        DistortionRecF* f = lv::shape_f_of(h);
        if (d && f) {
            // A source rectangle under 10 units in either direction would give a coarse or even
            // undefined scale, so the shape's own bounds take its place. The shape then fills
            // toRect exactly.
            if (fromRect.right - fromRect.left < 10 || fromRect.bottom - fromRect.top < 10) {
                GetFixedShapeBounds(f, &fromF);
                GetDistortionRecBounds(&d->shape, &fromRect);
            }
            MapFixedShape(f, &fromF, &toF);
            // The fixed-point shape is mapped and the integer one derived from it, so rounding
            // does not build up over repeated mappings. Both bounds are taken afterwards, because
            // they must describe the mapped shape.
            ConvertDistortionRecFToRec(f, &d->shape);
            GetFixedShapeBounds(f, &f->boundsF);
            GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
            (*h)->rect = d->shape.boundsR;
        }
    }
    // Runs for every kind, including those that neither branch above has changed.
    RecalcObjectBounds(h);
}
