// The render cache of one styled object: the offscreen worlds (1, 4, 8, 16 and 32 bits)
// that rendering the object keeps between two draws, their size and placement, the
// object's outline lists and outline region, and the placement offset by which a cached
// image moves with its object. The draw object and the shadow object derive from it.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <array>

constexpr UInt32 kObjectCacheTag = 822;
// The size a draw object counts for in memory estimates.
constexpr UInt32 kDrawObjectMemorySize = 1104;
constexpr int kCachedWorldSlots = 26;
constexpr int kWorldFlagCount = 23;

enum class WorldGroup : UInt8 { ShapeMasks, EffectWorlds, LightingWorlds, DrawObjectOnly, BypassOnly };

struct WorldSlotInfo {
    SInt16 depth;
    WorldGroup group;
    SInt8 flagIndex; // -1: the slot has no wanted/in-use flag
};
// Depth, group and flag index of each slot.
extern const std::array<WorldSlotInfo, kCachedWorldSlots> kWorldSlots;

// The arguments handed on unchanged from RebuildMasks to RenderBasicMasks.
struct MaskRenderOptions {
    SInt32 value[7] {};
};

class CObjectCache {
public:
    CObjectCache() = default;
    virtual ~CObjectCache();
    CObjectCache(const CObjectCache&) = delete;
    CObjectCache& operator=(const CObjectCache&) = delete;

    // Slots 0 to 4.
    virtual OSErr RenderBasicMasks(Boolean full, const MaskRenderOptions& options);
    virtual OSErr RerenderBasicMasks(Boolean full, const MaskRenderOptions& options);
    virtual void DisposeWorlds(Boolean disposeOutlineList);
    virtual Boolean LockWorlds(Boolean onlyInUse);
    virtual Boolean MakeOutline(SInt32 a, SInt32 b, SInt32 c);

    void Init(ObjectRecHandle object);
    void ComputeWorldRects(Boolean unionWithOffset, Boolean expandForShape, SInt16 dx, SInt16 dy, SInt32 ignored,
        SInt16 forcedWidth, Boolean inPieces);
    OSErr AllocateWorlds(Boolean unionWithOffset, Boolean expandForShape, SInt16 dx, SInt16 dy, Boolean rectsReady,
        SInt16 forcedWidth, Boolean shapeMasks, Boolean effectWorlds, Boolean lightingWorlds, Boolean inPieces);
    void UnlockWorlds();
    UInt32 EstimateMemory() const;
    OSErr RebuildMasks(const MaskRenderOptions& options);

    // Plane geometry of the mask operations.
    SInt32 PlaneWidth() const { return worldBounds.right; }
    SInt32 PlaneHeight() const { return worldBounds.bottom; }
    // The locked base address of a slot (null when absent or not locked).
    Ptr SlotBase(int slot) const { return slotBase[slot]; }
    SInt32 SlotRowBytes(int slot) const { return slotRowBytes[slot]; }
    SInt16 CachedWorldWidth() const;
    SInt16 CachedWorldHeight() const;
    SInt32 CachedWorldRowBytes() const;

    UInt32 cacheTag = 0;
    ObjectRecHandle objectHandle;
    Handle outlineList;
    Handle scaledOutlineList;
    RgnHandle outlineRegion;
    SInt16 placeOffsetH = 0;
    SInt16 placeOffsetV = 0;
    Point outlineAnchor {};
    UInt8 levelTable[256] {};
    SInt32 savedOverSampleRate = 0;
    SInt32 overSampleRate = 0;
    SInt32 worldMargin = 0;
    Rect objectBounds {};
    Rect worldRect {};
    Rect worldBounds {};
    Rect unalignedWorldRect {};
    Rect renderScaleRect {};
    Rect rampRect {};
    Rect wholeWorldRect {};
    Rect wholeWorldBounds {};
    Rect pieceRectWithMargin {};
    Rect pieceRect {};
    SInt16 pieceIndex = 0;
    SInt16 pieceHeight = 0;
    Boolean drawnInPieces = false;
    SInt16 pieceCount = 0;
    SInt16 expandOffsetH = 0;
    SInt16 expandOffsetV = 0;
    SInt32 fillMargin = 0;
    SInt32 pinStripeMargin = 0;
    SInt32 outlineMargin = 0;
    SInt32 rowBytes8 = 0;
    SInt32 rowBytes4 = 0;
    UInt8 finishedImageNeedsMasks = 0;
    std::array<UInt8, kWorldFlagCount> worldWanted {};
    std::array<UInt8, kWorldFlagCount> worldInUse {};
    std::array<GWorldPtr, kCachedWorldSlots> worldSlot {};
    GWorldPtr finishedImageWorld = nullptr;
    GWorldPtr finishedMaskWorld = nullptr;
    Ptr finishedImageBase = nullptr;
    Ptr finishedMaskBase = nullptr;
    Rect finishedImageRect {};
    Rect maskContentBounds {};
    Rect expandedRect {};

    // Wanted and in-use flags by slot (false for slots without a flag).
    Boolean SlotWanted(int slot) const;
    void SetSlotWanted(int slot, Boolean wanted);
    Boolean SlotInUse(int slot) const;
    void SetSlotInUse(int slot, Boolean inUse);
    // Disposes the slot's world (nothing when absent).
    void DisposeSlot(int slot);

protected:
    void ReleaseAll(Boolean disposeOutlineList);
    Boolean LockSlot(int slot);

    std::array<Ptr, kCachedWorldSlots> slotBase {};
    std::array<SInt32, kCachedWorldSlots> slotRowBytes {};
};

// ---- Services on an object's caches ------------------------------------------------------

void MoveObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv);
void GetObjectCacheOffset(ObjectRecHandle h, SInt16* dh, SInt16* dv);
UInt32 EstimateDocumentCacheMemory();

// A copy of the object's record and content that rendering puts back on every exit: the
// renderer rewrites the record temporarily (oversampled geometry). Restoring into another
// object does nothing. Only one snapshot of each kind lives at a time.
class ObjectRenderSnapshot {
public:
    // keepCaches: the restore keeps the record's current cache references.
    explicit ObjectRenderSnapshot(ObjectRecHandle h, Boolean keepCaches = false);
    ~ObjectRenderSnapshot();
    ObjectRenderSnapshot(const ObjectRenderSnapshot&) = delete;
    // Puts the saved state back now (once).
    void Restore();
    // Drops the saved state without writing it back.
    void Forget() { m_object = nullptr; }
    ObjectRecHandle object() const { return m_object; }
    ObjectRenderSnapshot& operator=(const ObjectRenderSnapshot&) = delete;

private:
    ObjectRecHandle m_object;
    Boolean m_keepCaches;
    std::array<UInt8, kObjectRecSize> m_record {};
    std::array<UInt8, kTextObjectDataSize> m_content {};
    Size m_contentSize = 0;
};
void SaveObjectForRender(ObjectRecHandle h);
void RestoreObjectAfterRender(ObjectRecHandle h);

// Maps the object's geometry from one rectangle to another (into the oversampled frame and
// back).
void MapObjectGeometryByKind(ObjectRecHandle h, Rect toRect, Rect fromRect);
