#include "render/DrawObject.h"
#include "render/AlignmentTestPage.h"
#include "render/page/DocumentRendering.h"
#include "render/OutlinePointList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"

#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/MemoryEstimates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/FixMath.h"
#include "render/composite/CastShadow.h"
#include "render/DrawObjectMaskFields.h"
#include "render/DrawObjectRegistry.h"
#include "render/composite/MaskOperations.h"
#include "render/OutlineLists.h"
#include "render/composite/PixelCompositing.h"
#include "render/RectUtilities.h"
#include "render/page/RenderScale.h"
#include "render/composite/ShaderLayers.h"
#include "render/composite/StyledLayers.h"
#include "foundation/DeviceWorlds.h"
#include "styles/BlurConvolution.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillMask.h"
#include "styles/MaskReduction.h"
#include "styles/StrokeMask.h"
#include "styles/StyleWidthScaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SInt32 ScaleByRenderPercent(SInt32 value) { return SInt32(SInt64(value) * gRenderScalePercent / 100); }

namespace {

bool part_on(int part) { return gCurrentStyleSettings.parts[part].partValue != 0; }

// The far copy of a zoom shadow: the object's rectangle moved by the shadow offset and
// scaled by the shadow scale about its own centre.
Rect zoom_end_rect(const Rect& from, SInt16 dh, SInt16 dv)
{
    Rect to = from;
    OffsetRect(&to, dh, dv);
    const SInt32 scale = gCurrentStyleSettings.shadowScale > 0 ? gCurrentStyleSettings.shadowScale : 100;
    const SInt32 growH = (to.right - to.left) * (scale - 100) / 200, growV = (to.bottom - to.top) * (scale - 100) / 200;
    InsetRect(&to, SInt16(-growH), SInt16(-growV));
    return to;
}

UInt32 part_ref(Handle list, SInt32 i)
{
    UInt32 ref;
    std::memcpy(&ref, *list + kOutlinePartHandlesOffset + 4 * std::size_t(i), 4);
    return ref;
}

// Takes the hidden glyphs out of a list the caller owns, so that every mask painter sees
// only the glyphs shown: the records of the parts kept move down, the hidden parts are
// disposed.
void drop_hidden_parts(Handle list)
{
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(list), 0, kMaxOutlineParts);
    bool anyHidden = false;
    for (SInt32 i = 0; i < parts && !anyHidden; ++i)
        if (const OutlinePartRecord* part = OutlinePart(list, i))
            anyHidden = (part->flags & kOutlinePartHidden) != 0;
    if (!anyHidden)
        return;
    const SInt32 lastRecord = OutlineLastIndex(list);
    SInt32 write = 0, kept = 0;
    for (SInt32 i = 0; i < parts; ++i) {
        const UInt32 ref = part_ref(list, i);
        Handle handle = Handle::from_ref(ref);
        OutlinePartRecord* part = handle ? reinterpret_cast<OutlinePartRecord*>(*handle) : nullptr;
        if (!part)
            continue;
        const SInt32 first = std::max<SInt32>(part->firstIndex, 0);
        const SInt32 last = std::min(part->lastIndex, lastRecord);
        if ((part->flags & kOutlinePartHidden) || first < write || last < first) {
            DisposeHandle(handle);
            continue;
        }
        const SInt32 n = last - first + 1;
        std::memmove(OutlineRecord(list, write), OutlineRecord(list, first), std::size_t(n) * kOutlinePointRecordSize);
        part->firstIndex = write;
        part->lastIndex = write + n - 1;
        std::memcpy(*list + kOutlinePartHandlesOffset + 4 * std::size_t(kept), &ref, 4);
        ++kept;
        write += n;
    }
    std::memset(*list + kOutlinePartHandlesOffset + 4 * std::size_t(kept), 0, 4 * std::size_t(parts - kept));
    std::memcpy(*list + kOutlinePartCountOffset, &kept, 4);
    SetOutlineLastIndex(list, write - 1);
    RecomputeOutlineListBounds(list);
}

// The pixel of a world at a point of its own coordinates.
template <typename T> T* world_pixel(GWorldPtr w, SInt32 h, SInt32 v)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    const Rect& b = (*pm)->bounds;
    return reinterpret_cast<T*>(GetPixBaseAddr(pm) + (v - b.top) * GetPixRowBytes(pm)) + (h - b.left);
}

// Lays a finished pair over another (a glyph's over the glyphs before it, an object's over
// its shadow): the coverages join as one layer over another, and the colour where both
// cover is the top's over the under's. Masks hold 0 where covered. The top pair's `from`
// rectangle lands on the under pair's `to`, each in its own world's coordinates.
void lay_pair_over(GWorldPtr image, GWorldPtr mask, const Rect& from, GWorldPtr underImage, GWorldPtr underMask,
    const Rect& to)
{
    const SInt32 w = from.right - from.left, h = from.bottom - from.top;
    for (SInt32 y = 0; y < h; ++y) {
        const UInt32* top = world_pixel<const UInt32>(image, from.left, from.top + y);
        const UInt8* topMask = world_pixel<const UInt8>(mask, from.left, from.top + y);
        UInt32* under = world_pixel<UInt32>(underImage, to.left, to.top + y);
        UInt8* underM = world_pixel<UInt8>(underMask, to.left, to.top + y);
        for (SInt32 x = 0; x < w; ++x) {
            // Most of a glyph's world lies outside it: sixteen uncovered samples are passed
            // in one test.
            if ((x & 15) == 0 && x + 16 <= w) {
                UInt64 q[2];
                std::memcpy(q, topMask + x, 16);
                if ((q[0] & q[1]) == ~UInt64(0)) {
                    x += 15;
                    continue;
                }
            }
            const UInt32 ct = 255u - topMask[x];
            if (ct == 0)
                continue;
            if (ct == 255) {
                // Wholly covered: the top's colour, as the sums below give it.
                under[x] = (under[x] & 0xFF000000u) | (top[x] & 0x00FFFFFFu);
                underM[x] = 0;
                continue;
            }
            const UInt32 cu = (255u - underM[x]) * (255u - ct) / 255u;
            const UInt32 cov = ct + cu;
            UInt32 px = 0;
            for (int sh = 0; sh <= 16; sh += 8) {
                const UInt32 a = (top[x] >> sh) & 0xFF, b = (under[x] >> sh) & 0xFF;
                px |= ((a * ct + b * cu + cov / 2) / cov) << sh;
            }
            under[x] = (under[x] & 0xFF000000u) | px;
            underM[x] = UInt8(255u - cov);
        }
    }
}

constexpr UInt8 kOutlineLineKind = 2;
constexpr SInt32 kThinRunLimit = 32;

// Drops the points a mask cannot show: a point along a curve or a straight run that lies
// within `tolerance` of the line from the last point kept to the next point moves no edge
// of the mask by more than that. The points of moves and closes, and each part's ends,
// stay. Small text is flattened as finely as large text, and its outline then holds
// many points a fraction of a pixel apart, each of which a stroke would join round.
void thin_outline(Handle list, double tolerance)
{
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(list), 0, kMaxOutlineParts);
    const SInt32 lastRecord = OutlineLastIndex(list);
    // Only a list whose parts follow one another is thinned in place.
    SInt32 end = 0;
    for (SInt32 i = 0; i < parts; ++i) {
        const OutlinePartRecord* part = OutlinePart(list, i);
        if (!part || part->firstIndex < end || part->lastIndex < part->firstIndex || part->lastIndex > lastRecord)
            return;
        end = part->lastIndex + 1;
    }
    // The records are read through one pointer: the list neither grows nor moves while
    // it is thinned, and a lookup a point would cost more than the check itself.
    if (parts == 0 || !OutlineRecord(list, lastRecord))
        return;
    OutlinePointRecord* const records = OutlineRecord(list, 0);
    SInt32 write = 0;
    for (SInt32 i = 0; i < parts; ++i) {
        OutlinePartRecord* part = OutlinePart(list, i);
        const SInt32 first = part->firstIndex, last = part->lastIndex;
        const SInt32 newFirst = write;
        MyFixedPoint kept {};
        SInt32 keptIndex = first;
        for (SInt32 k = first; k <= last; ++k) {
            const OutlinePointRecord* r = records + k;
            const OutlinePointRecord* next = k < last ? r + 1 : nullptr;
            // Every point dropped since the last one kept, this one too, must lie near the
            // line that will stand for them; a long run is cut to bound the checking.
            if (k > first && next && r->kind() == kOutlineLineKind && next->kind() == kOutlineLineKind
                && k - keptIndex <= kThinRunLimit) {
                const double ax = kept.h, ay = kept.v;
                const double bx = next->point.h - ax, by = next->point.v - ay;
                const double length = std::hypot(bx, by);
                bool near = length > 0;
                for (SInt32 j = keptIndex + 1; near && j <= k; ++j) {
                    const MyFixedPoint q = records[j].point;
                    near = std::abs(bx * (q.v - ay) - by * (q.h - ax)) < tolerance * length;
                }
                if (near)
                    continue;
            }
            kept = r->point;
            keptIndex = k;
            if (write != k)
                std::memmove(records + write, r, kOutlinePointRecordSize);
            ++write;
        }
        part->firstIndex = newFirst;
        part->lastIndex = write - 1;
    }
    SetOutlineLastIndex(list, write - 1);
    RecomputeOutlineListBounds(list);
}

// A copy of an outline list that shares nothing with it: its part records are copied
// too. Null when memory runs out.
Handle copy_outline_list(Handle list)
{
    Handle copy = list;
    if (!list || HandToHand(&copy) != noErr || !copy)
        return nullptr;
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(copy), 0, kMaxOutlineParts);
    for (SInt32 i = 0; i < parts; ++i) {
        OutlinePartRecord* src = OutlinePart(list, i);
        Handle part = NewHandle(sizeof(OutlinePartRecord));
        if (!part) {
            std::memset(*copy + kOutlinePartHandlesOffset + 4 * std::size_t(i), 0, 4 * std::size_t(parts - i));
            std::memcpy(*copy + kOutlinePartCountOffset, &i, 4);
            DisposeOutlineList(copy);
            return nullptr;
        }
        std::memcpy(*part, src, sizeof(OutlinePartRecord));
        const UInt32 ref = part.ref();
        std::memcpy(*copy + kOutlinePartHandlesOffset + 4 * std::size_t(i), &ref, 4);
    }
    return copy;
}

// The number of whole point records the list's handle holds, at most its last index + 1.
SInt32 outline_record_count(Handle list)
{
    const SInt64 room
        = (SInt64(GetHandleSize(list)) - SInt64(kOutlinePointListHeaderSize)) / SInt64(kOutlinePointRecordSize);
    return SInt32(std::clamp<SInt64>(SInt64(OutlineLastIndex(list)) + 1, 0, std::max<SInt64>(room, 0)));
}

UInt8* base8(const CObjectCache* c, int slot) { return reinterpret_cast<UInt8*>(c->SlotBase(slot)); }

} // namespace

namespace lv {

GWorldPtr new_cache_world(SInt16 depth, const Rect& r, OSErr* err)
{
    GWorldPtr w = nullptr;
    CTabHandle table = depth == 8 ? GetGreyRampTable() : nullptr;
    *err = NewGWorldIfMemory(&w, depth, &r, table, nullptr, noNewDevice);
    if (*err == noErr && w && !LockPixels(GetGWorldPixMap(w))) {
        DisposeGWorld(w);
        w = nullptr;
        *err = memFullErr;
    }
    return *err == noErr ? w : nullptr;
}

// Copies an 8-bit plane of the cache into an 8-bit world of the same size.
void copy_plane_into_world(const CObjectCache* c, const UInt8* plane, GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    UInt8* dst = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    long rb = GetPixRowBytes(pm);
    for (SInt32 y = 0; y < c->PlaneHeight(); ++y)
        std::memcpy(dst + y * rb, plane + std::size_t(y) * std::size_t(c->rowBytes8), std::size_t(c->PlaneWidth()));
}

} // namespace lv

// ---- Life --------------------------------------------------------------------------------

CDrawObject::~CDrawObject()
{
    DisposeFinishedImagePair();
    if (scratchTarget)
        DisposeGWorld(scratchTarget);
    ForgetDrawObjectMaskFields(this);
}

Boolean CDrawObject::Init(ObjectRecHandle object, Boolean buildOutline, GWorldPtr, SInt16 dh, SInt16 dv)
{
    CObjectCache::Init(object);
    DisposeFinishedImagePair();
    if (!buildOutline)
        return true;
    // The outline is made with the shape moved by (-dh, -dv); the record is put back.
    ObjectRenderSnapshot snapshot(object, true);
    if (DistortionRecF* f = lv::shape_f_of(object); f && (dh || dv)) {
        OffsetFixedShape(f, -Long2Fix(dh), -Long2Fix(dv));
    }
    return MakeOutline(0, 1, 0);
}

void CDrawObject::DisposeFinishedImagePair()
{
    if (finishedImageWorld)
        DisposeGWorld(finishedImageWorld);
    if (finishedMaskWorld)
        DisposeGWorld(finishedMaskWorld);
    finishedImageWorld = finishedMaskWorld = nullptr;
    finishedImageBase = finishedMaskBase = nullptr;
}

void CDrawObject::DisposeWorlds(Boolean disposeFinishedImage)
{
    CObjectCache::DisposeWorlds(disposeFinishedImage);
    cachedSourceWorld = cachedMaskWorld = workingSourceWorld = workingMaskWorld = nullptr;
    if (disposeFinishedImage)
        DisposeFinishedImagePair();
}

Boolean CDrawObject::LockWorlds(Boolean onlyInUse)
{
    if (HasFinishedImage() && !finishedImageNeedsMasks)
        cachedSourceWorld = cachedMaskWorld = workingSourceWorld = workingMaskWorld = nullptr;
    return CObjectCache::LockWorlds(onlyInUse);
}

OSErr CDrawObject::RenderBasicMasks(Boolean, const MaskRenderOptions&) { return RenderPartMasks(false); }
OSErr CDrawObject::RerenderBasicMasks(Boolean full, const MaskRenderOptions& options)
{
    return RenderBasicMasks(full, options);
}

// ---- Worlds ---------------------------------------------------------------------------

void CDrawObject::DecideNeededWorlds()
{
    worldWanted.fill(0);
    for (int slot : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 })
        SetSlotWanted(slot, true);
    // The height map and the mask pair of each lighting effect switched on.
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool lit = s.doEmboss || s.doBevel || s.doTexture || s.doGloss;
    SetSlotWanted(25, lit);
    const UInt8 on[4] = { s.doEmboss, s.doBevel, s.doTexture, s.doGloss };
    for (int effect = 0; effect < 4; ++effect) {
        SetSlotWanted(16 + 2 * effect, on[effect] != 0);
        SetSlotWanted(17 + 2 * effect, on[effect] != 0);
    }
}

void CDrawObject::NoteKeptWorlds()
{
    for (int slot : { 7, 8, 9 })
        SetSlotInUse(slot, SlotWanted(slot));
}

void CDrawObject::NoteValidWorlds()
{
    worldInUse.fill(0);
    NoteKeptWorlds();
}

OSErr CDrawObject::MakeCachedWorlds()
{
    DecideNeededWorlds();
    return AllocateWorlds(false, false, 0, 0, false, 0, true, true, true, false);
}

void CDrawObject::SelectWorkingWorlds(Boolean secondPass, Boolean fillOnly)
{
    cachedSourceWorld = worldSlot[10];
    workingSourceWorld = worldSlot[11];
    cachedMaskWorld = secondPass ? worldSlot[2] : worldSlot[0];
    workingMaskWorld = secondPass ? worldSlot[0] : worldSlot[2];
    if (fillOnly && !secondPass && drawMainFill) {
        cachedSourceWorld = worldSlot[11];
        cachedMaskWorld = worldSlot[1];
        workingSourceWorld = worldSlot[10];
        workingMaskWorld = worldSlot[2];
    }
}

void CDrawObject::GetRenderedBounds(Rect* bounds)
{
    *bounds = objectBounds;
    if ((drawMainFill || drawMainOutline || drawMainPinStripe) && !EmptyRect(&maskContentBounds))
        *bounds = maskContentBounds;
    OffsetRect(bounds, placeOffsetH, placeOffsetV);
}

// ---- Masks -----------------------------------------------------------------------------

Handle CDrawObject::MakeScaledOutline(SInt32 rate)
{
    // The outline at the supersampled scale about the world's top-left, as the mask
    // classes read it.
    Handle scaled = copy_outline_list(outlineList);
    if (!scaled)
        return nullptr;
    drop_hidden_parts(scaled);
    const Fixed oh = Long2Fix(worldRect.left), ov = Long2Fix(worldRect.top);
    // Only whole records within the handle are scaled, read through one pointer.
    const SInt32 count = outline_record_count(scaled);
    if (count > 0) {
        OutlinePointRecord* const records = OutlineRecord(scaled, 0);
        for (SInt32 i = 0; i < count; ++i) {
            OutlinePointRecord& p = records[i];
            p.point.h = Fixed(oh + SInt64(p.point.h - oh) * rate);
            p.point.v = Fixed(ov + SInt64(p.point.v - ov) * rate);
        }
    }
    // For a thumbnail, a text's letters lose the points within a sixteenth of a pixel of
    // the finished image (at the supersampled scale): the same letters to the eye, edges
    // off by a few levels at most. Renders kept for the window keep every point.
    if (gDrawingThumbnail && objectHandle && IsTextKind(lv::kind_of(objectHandle)))
        thin_outline(scaled, rate * 65536.0 / 16);
    return scaled;
}

CDrawObject::StrokeModes CDrawObject::MaskStrokeModes() const
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    StrokeModes m;
    if (firstPart == kPartShadowFill) {
        // A cast shadow's fill is never a stroke: the stroke would follow the projected
        // outline, not the shadow's silhouette.
        m.fillIsStroke = s.shadowFillIsStroke && !s.castShadow;
        m.outlineIsStroke = s.shadowOutlineIsStroke;
        m.inlineStrokeType = s.shadowInlineStrokeType;
    } else {
        m.fillIsStroke = s.fillIsStroke;
        m.outlineIsStroke = s.outlineIsStroke;
        m.inlineStrokeType = s.inlineStrokeType;
    }
    if (m.inlineStrokeType == 3)
        m.inlineStrokeType = 0;
    return m;
}

CDrawObject::StrokeModes CDrawObject::CompositeStrokeModes() const
{
    if (firstPart == kPartShadowFill)
        return MaskStrokeModes();
    const ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
    StrokeModes m;
    m.fillIsStroke = x.fillIsStroke();
    m.outlineIsStroke = x.outlineIsStroke();
    m.inlineStrokeType = x.inlineStrokeType() == 3 ? 0 : SInt32(x.inlineStrokeType());
    return m;
}

OSErr CDrawObject::RenderPartMasks(Boolean)
{
    if (!outlineList)
        return memFullErr;
    if (!base8(this, 1) || !base8(this, 7))
        return memFullErr;
    const SInt32 rate = std::clamp<SInt32>(overSampleRate, 1, 4);
    DisposeOutlineList(scaledOutlineList);
    scaledOutlineList = MakeScaledOutline(rate);
    if (!scaledOutlineList)
        return memFullErr;
    if (scratchTarget)
        DisposeGWorld(scratchTarget);
    scratchTarget = nullptr;
    Rect target = { worldRect.top, worldRect.left, SInt16(worldRect.top + PlaneHeight() * rate),
        SInt16(worldRect.left + PlaneWidth() * rate) };
    OSErr err = noErr;
    scratchTarget = lv::new_cache_world(1, target, &err);
    if (!scratchTarget)
        return err;
    StSaveGWorld port;
    if (DrawObjectMaskFields* fields = GetDrawObjectMaskFields(this)) {
        fields->baseOutline = outlineList;
        fields->outlineWidth = outlineWidth;
        fields->pinStripeWidth = pinStripeWidth;
    }
    // Pen widths at the supersampled scale: a fill drawn as a stroke, and the pinstripe
    // and outline reaching past it (or past the edge) by their widths.
    const StrokeModes modes = MaskStrokeModes();
    const bool fused = objectHandle && IsFusedTextObject(objectHandle);
    const SInt32 type = modes.inlineStrokeType;
    fillMargin = modes.fillIsStroke && drawMainFill ? fillWidth * rate : 0;
    pinStripeMargin = 0;
    if (drawMainPinStripe) {
        if (fused)
            pinStripeMargin = pinStripeWidth * rate * 2 + fillMargin;
        else if (type == 1)
            pinStripeMargin = fillMargin <= 0 ? pinStripeWidth * rate : fillMargin + pinStripeWidth * rate * 2;
        else
            pinStripeMargin = pinStripeWidth * rate * 2;
    }
    outlineMargin = 0;
    if (drawMainOutline) {
        if (!drawMainPinStripe && modes.outlineIsStroke)
            outlineMargin = fillMargin <= 0 ? outlineWidth * rate : fillMargin + outlineWidth * rate * 2;
        else if (drawMainPinStripe && (fused || type == 1 || type == 2))
            outlineMargin = outlineWidth * rate * 2 + pinStripeMargin;
        else
            outlineMargin = outlineWidth * rate * 2;
    }
    if (fillMargin > 0) {
        CStrokeMask stroke;
        stroke.Make(1, fillMargin, this, scaledOutlineList, scratchTarget, nullptr, nullptr, nullptr, worldSlot[7],
            rate, 0);
    } else {
        CFillMask fill;
        fill.Make(scaledOutlineList, scratchTarget, worldSlot[7], this, nullptr, drawMainOutline, nullptr, 0, rate, 0, 0,
            0, 0);
        if (fill.maskRegion)
            DisposeRgn(fill.maskRegion);
    }
    if (outlineMargin > 0) {
        CStrokeMask stroke;
        stroke.Make(1, outlineMargin, this, scaledOutlineList, scratchTarget, nullptr, nullptr, nullptr, worldSlot[9],
            rate, 0);
    }
    if (pinStripeMargin > 0) {
        CStrokeMask stroke;
        stroke.Make(1, pinStripeMargin, this, scaledOutlineList, scratchTarget, nullptr, nullptr, nullptr,
            worldSlot[8], rate, 0);
    }
    // The fill mask as an 8-bit plane, which the composite starts from.
    ExpandPlane4To8(this, base8(this, 7), base8(this, 1), false, false);
    return noErr;
}

// ---- Rendering ---------------------------------------------------------------------------

void CDrawObject::PaintPartLayer(int part, GWorldPtr world)
{
    // Parts with a shader switched on show their shaded relief instead of a flat layer.
    if (part <= kPartMainPinStripe && PartShaderIsOn(part)) {
        const CurrentStyleSettings& s = gCurrentStyleSettings;
        if (part == kPartMainFill)
            RenderFillShader(this, world, 0);
        else if (part == kPartMainOutline)
            RenderOutlineShader(this, world, ScaleByRenderPercent(s.parts[part].thickness));
        else
            RenderInlineShader(this, world, ScaleByRenderPercent(s.parts[part].thickness));
        return;
    }
    PaintPartColourLayer(part, world, objectBounds, this);
}

void CDrawObject::ChooseDrawnParts(int first)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool shadow = first == kPartShadowFill;
    firstPart = first;
    drawMainFill = part_on(first);
    drawMainOutline = part_on(first + 1);
    drawMainPinStripe = part_on(first + 2);
    fillWidth = std::max<SInt32>(1, shadow ? s.scaledShadowFillWidth : s.scaledMainFillWidth);
    outlineWidth = std::max<SInt32>(1, shadow ? s.scaledShadowOutlineWidth : s.scaledMainOutlineWidth);
    pinStripeWidth = std::max<SInt32>(1, shadow ? s.scaledShadowPinStripeWidth : s.scaledMainPinStripeWidth);
}

OSErr CDrawObject::RenderObject()
{
    ++lv::render_counters().objectsRendered;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    ScaleCurrentStyleWidths();
    ChooseDrawnParts(kPartMainFill);
    worldMargin = ComputeStyleOutset(nullptr);
    savedLineScalePercent = s.lineWidthPercent;
    savedShadowScalePercent = s.shadowOffsetPercent;

    const OSErr err = RenderChosenParts(true);
    // The test print's calibration page is drawn in place of the object's own style.
    if (err == noErr)
        DrawAlignmentTestPageIntoFinishedImage(this);
    return err;
}

OSErr CDrawObject::RenderChosenParts(Boolean letterByLetter)
{
    // The finished pair is made again; while it exists the worlds would not be locked.
    DisposeFinishedImagePair();
    OSErr err = MakeCachedWorlds();
    if (err != noErr)
        return err;
    NoteValidWorlds();
    for (int slot : { 0, 1, 2, 3, 4, 5, 6, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 25 })
        SetSlotInUse(slot, SlotWanted(slot));
    std::fill(std::begin(lightingBuilt), std::end(lightingBuilt), 0);
    if (!CObjectCache::LockWorlds(true))
        return memFullErr;
    letterOverlap = letterByLetter && (drawMainFill || drawMainOutline || drawMainPinStripe) && DecideLetterOverlap();
    if (letterOverlap) {
        err = CompositeGlyphByGlyph();
    } else {
        err = RenderBasicMasks(true, {});
        if (err == noErr)
            err = CompositeObject(false);
    }
    UnlockWorlds();
    return err;
}

Boolean CDrawObject::DecideLetterOverlap()
{
    if (!objectHandle || !outlineList || !IsTextKind(lv::kind_of(objectHandle)) || IsFusedTextObject(objectHandle))
        return false;
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(outlineList), 0, kMaxOutlineParts);
    const Fixed grow = Long2Fix(std::max<SInt32>(0, worldMargin - 4));
    for (SInt32 i = 0; i + 1 < parts; ++i) {
        const OutlinePartRecord* a = OutlinePart(outlineList, i);
        const OutlinePartRecord* b = OutlinePart(outlineList, i + 1);
        if (!a || !b || a->attributes[2] != b->attributes[2])
            continue; // letters of different lines never meet side by side
        const MyFixedRect ra = a->bounds, rb = b->bounds; // copies: part fields are not aligned
        if (SInt64(ra.right) + grow > SInt64(rb.left) - grow)
            return true;
    }
    return false;
}

void CDrawObject::SelectRenderedGlyph(SInt32 glyph)
{
    if (!outlineList)
        return;
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(outlineList), 0, kMaxOutlineParts);
    if (glyph >= parts)
        return;
    for (SInt32 i = 0; i < parts; ++i) {
        OutlinePartRecord* part = OutlinePart(outlineList, i);
        if (!part)
            continue;
        if (glyph >= 0 && i != glyph)
            part->flags |= kOutlinePartHidden;
        else
            part->flags &= ~kOutlinePartHidden;
    }
}

std::vector<SInt32> CDrawObject::GlyphPasses(Boolean frontToBack)
{
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(outlineList), 0, kMaxOutlineParts);
    std::vector<SInt32> pass(std::size_t(parts), 0);
    // What each letter's render can reach: its outline's bounds grown by the style's reach.
    const SInt64 grow = SInt64(std::max<SInt32>(worldMargin, 0) + 2) << 16;
    struct Reach {
        SInt64 left, top, right, bottom;
        bool shown;
    };
    std::vector<Reach> reach(static_cast<std::size_t>(parts), Reach {});
    for (SInt32 i = 0; i < parts; ++i) {
        const OutlinePartRecord* part = OutlinePart(outlineList, i);
        if (!part)
            continue;
        const MyFixedRect b = part->bounds; // a copy: part fields are not aligned
        reach[std::size_t(i)] = { b.left - grow, b.top - grow, b.right + grow, b.bottom + grow, true };
    }
    auto meet = [](const Reach& a, const Reach& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // In drawing order, each letter goes into the first pass after every pass that holds
    // a letter it meets: letters that meet keep their order, and the letters of one pass
    // never meet, so laying them over the passes before at once gives what laying them
    // one by one gives.
    for (SInt32 k = 0; k < parts; ++k) {
        const SInt32 g = frontToBack ? k : parts - 1 - k;
        if (!reach[std::size_t(g)].shown)
            continue;
        SInt32 p = 0;
        for (SInt32 j = 0; j < k; ++j) {
            const SInt32 before = frontToBack ? j : parts - 1 - j;
            if (reach[std::size_t(before)].shown && meet(reach[std::size_t(before)], reach[std::size_t(g)]))
                p = std::max(p, pass[std::size_t(before)] + 1);
        }
        pass[std::size_t(g)] = p;
    }
    return pass;
}

void CDrawObject::SelectRenderedPass(const std::vector<SInt32>& passes, SInt32 pass)
{
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(outlineList), 0, kMaxOutlineParts);
    for (SInt32 i = 0; i < parts && std::size_t(i) < passes.size(); ++i) {
        OutlinePartRecord* part = OutlinePart(outlineList, i);
        if (!part)
            continue;
        if (passes[std::size_t(i)] != pass)
            part->flags |= kOutlinePartHidden;
        else
            part->flags &= ~kOutlinePartHidden;
    }
}

OSErr CDrawObject::CompositeGlyphByGlyph()
{
    // Back to front the last letter is drawn first and the first lies on top; front to
    // back the other way round. Letters far enough apart not to meet share a pass: each
    // pass renders the whole world, and a line of text needs two or three, not one a letter.
    const TextObjectData* t = lv::text_data(objectHandle);
    const bool frontToBack = t && t->frontToBack;
    const std::vector<SInt32> passes = GlyphPasses(frontToBack);
    const SInt32 passCount = passes.empty() ? 0 : *std::max_element(passes.begin(), passes.end()) + 1;
    GWorldPtr image = nullptr, mask = nullptr;
    Rect bounds {};
    OSErr err = noErr;
    for (SInt32 k = 0; k < passCount && err == noErr; ++k) {
        SelectRenderedPass(passes, k);
        // Each letter gets its own lighting.
        std::fill(std::begin(lightingBuilt), std::end(lightingBuilt), 0);
        err = RenderBasicMasks(true, {});
        if (err == noErr)
            err = CompositeObject(false);
        if (err != noErr || !HasFinishedImage())
            break;
        if (EmptyRect(&bounds))
            bounds = maskContentBounds;
        else if (!EmptyRect(&maskContentBounds))
            lv::unite_rect(bounds, maskContentBounds);
        if (!image) {
            image = finishedImageWorld;
            mask = finishedMaskWorld;
            finishedImageWorld = finishedMaskWorld = nullptr;
        } else {
            lay_pair_over(finishedImageWorld, finishedMaskWorld, worldRect, image, mask, worldRect);
        }
        DisposeFinishedImagePair();
    }
    // Every letter shows again. The planes hold the last pass only and go: what is kept of
    // the render is the finished pair, which the shadow and the hit tests read, and masks of
    // the whole text would give a composite of its own, not this one letter over letter.
    SelectRenderedGlyph(-1);
    CObjectCache::DisposeWorlds(false);
    if (err != noErr || !image) {
        if (image)
            DisposeGWorld(image);
        if (mask)
            DisposeGWorld(mask);
        return err != noErr ? err : OSErr(memFullErr);
    }
    finishedImageWorld = image;
    finishedMaskWorld = mask;
    finishedImageRect = worldRect;
    MaskToAlpha32(GetGWorldPixMap(image), GetGWorldPixMap(mask), &worldRect, false);
    maskContentBounds = bounds;
    return noErr;
}

namespace {
// The mask copy mixes every byte of the image into the port by the mask's coverage, its
// alpha too; the image's alpha is that same coverage, so the port's alpha came out as the
// coverage squared (a see-through object over a transparent world, as an export renders
// each object, lost its opacity twice; an opaque page lost some of its own). The image
// lies over the port as paint does: the coverage adds to what the port had.
struct AlphaCover {
    PixMapHandle image, port;
    Rect src, dst;
};

// Whether any of eight pixels has an alpha other than 0 and 255 (((a + 1) & 0xFE) is 0
// for those two alone).
inline bool any_partial_alpha8(const UInt32* in)
{
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi32(1), keep = _mm_set1_epi32(0xFE);
    const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), 24);
    const __m128i b = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4)), 24);
    const __m128i partial = _mm_or_si128(_mm_and_si128(_mm_add_epi32(a, one), keep), _mm_and_si128(_mm_add_epi32(b, one), keep));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(partial, _mm_setzero_si128())) != 0xFFFF;
#else
    UInt32 partial = 0;
    for (int k = 0; k < 8; ++k)
        partial |= ((in[k] >> 24) + 1) & 0xFE;
    return partial != 0;
#endif
}

OSStatus cover_alpha_in(UInt16 message, RgnHandle, const Rect* r, void* refCon)
{
    if (message != kQDRegionToRectsMsgParse || !r)
        return noErr;
    const auto* c = static_cast<const AlphaCover*>(refCon);
    const Rect ib = (*c->image)->bounds, pb = (*c->port)->bounds;
    const SInt32 dx = c->src.left - c->dst.left, dy = c->src.top - c->dst.top;
    // The rows and columns inside both the port and the image.
    const SInt32 top = std::max<SInt32>({ r->top, pb.top, ib.top - dy }),
                 bottom = std::min<SInt32>({ r->bottom, pb.bottom, ib.bottom - dy });
    const SInt32 left = std::max<SInt32>({ r->left, pb.left, ib.left - dx }),
                 right = std::min<SInt32>({ r->right, pb.right, ib.right - dx });
    // The pixel maps' addresses once for the whole rectangle, not again for every row.
    Ptr const portBase = GetPixBaseAddr(c->port), imageBase = GetPixBaseAddr(c->image);
    const SInt32 portRow = GetPixRowBytes(c->port), imageRow = GetPixRowBytes(c->image);
    for (SInt32 y = top; y < bottom; ++y) {
        auto* out = reinterpret_cast<UInt32*>(portBase + (y - pb.top) * portRow);
        const auto* in = reinterpret_cast<const UInt32*>(imageBase + (y + dy - ib.top) * imageRow);
        const SInt32 shift = dx - ib.left;
        auto cover = [&](SInt32 x) {
            const UInt32 a = in[x + shift] >> 24;
            if (a == 0 || a == 255)
                return;
            UInt32& p = out[x - pb.left];
            const UInt32 alpha = std::min<UInt32>(255, (p >> 24) + ((255 - a) * a + 127) / 255);
            p = (p & 0x00FFFFFFu) | alpha << 24;
        };
        // Most of an image is empty or solid, which leaves the port's alpha as it is: eight
        // such pixels are passed over at once.
        SInt32 x = left;
        for (; x + 8 <= right; x += 8)
            if (any_partial_alpha8(in + x + shift))
                for (int k = 0; k < 8; ++k)
                    cover(x + k);
        for (; x < right; ++x)
            cover(x);
    }
    return noErr;
}

void cover_alpha_where_drawn(CGrafPtr port, GWorldPtr image, const Rect& src, const Rect& dst)
{
    PixMapHandle pp = GetPortPixMap(port), ip = GetGWorldPixMap(image);
    if (!pp || !*pp || !ip || !*ip || (*pp)->pixelSize != 32 || (*ip)->pixelSize != 32)
        return;
    // Only where the copy reached: the port's clip and visible regions over the image.
    RgnHandle area = NewRgn(), other = NewRgn();
    RectRgn(area, &dst);
    GetPortClipRegion(port, other);
    SectRgn(area, other, area);
    GetPortVisibleRegion(port, other);
    SectRgn(area, other, area);
    AlphaCover cover { ip, pp, src, dst };
    QDRegionToRects(area, kQDParseRegionFromTopLeft, cover_alpha_in, &cover);
    DisposeRgn(other);
    DisposeRgn(area);
}

// Copies an image onto the port through its mask (src in the pair's coordinates, dst in
// the port's), and darkens the caller's 32-bit mask world by the coverage.
void draw_pair(CGrafPtr port, GWorldPtr maskWorld, GWorldPtr image, GWorldPtr mask, const Rect& src, const Rect& dst)
{
    StSaveGWorld saved;
    SetGWorld(port, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyDeepMask(GetPortBitMapForCopyBits(image), GetPortBitMapForCopyBits(mask), GetPortBitMapForCopyBits(port),
        &src, &src, &dst, srcCopy, nullptr);
    cover_alpha_where_drawn(port, image, src, dst);
    if (maskWorld && GetPixDepth(GetGWorldPixMap(maskWorld)) == 32) {
        // The coverage darkens the caller's mask world towards black.
        PixMapHandle mp = GetGWorldPixMap(maskWorld);
        Rect mb = (*mp)->bounds;
        Rect area;
        if (SectRect(&dst, &mb, &area)) {
            PixMapHandle fm = GetGWorldPixMap(mask);
            for (SInt32 y = area.top; y < area.bottom; ++y) {
                UInt32* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(mp) + (y - mb.top) * GetPixRowBytes(mp));
                const UInt8* m = reinterpret_cast<const UInt8*>(GetPixBaseAddr(fm))
                    + (y - dst.top) * GetPixRowBytes(fm);
                for (SInt32 x = area.left; x < area.right; ++x) {
                    UInt32 keep = m[x - dst.left];
                    UInt32 px = row[x - mb.left];
                    auto dim = [&](int sh) { return (((px >> sh) & 0xFF) * keep / 255) << sh; };
                    row[x - mb.left] = 0xFF000000u | dim(16) | dim(8) | dim(0);
                }
            }
        }
    }
}

}

void CDrawObject::DrawFinishedImage(CGrafPtr port, GWorldPtr maskWorld)
{
    if (!HasFinishedImage() || !port)
        return;
    Rect dst = finishedImageRect;
    OffsetRect(&dst, placeOffsetH, placeOffsetV);
    draw_pair(port, maskWorld, finishedImageWorld, finishedMaskWorld, finishedImageRect, dst);
}

void DrawFinishedImagesAtOpacity(
    CGrafPtr port, GWorldPtr maskWorld, CDrawObject* shadow, CDrawObject* object, unsigned percent)
{
    if (!port || percent == 0)
        return;
    CDrawObject* const parts[2] = { shadow && shadow->HasFinishedImage() ? shadow : nullptr,
        object && object->HasFinishedImage() ? object : nullptr };
    Rect group {};
    for (CDrawObject* part : parts)
        if (part) {
            Rect dst = part->finishedImageRect;
            OffsetRect(&dst, part->placeOffsetH, part->placeOffsetV);
            if (EmptyRect(&group))
                group = dst;
            else
                UnionRect(&group, &dst, &group);
        }
    if (EmptyRect(&group))
        return;
    OSErr err = noErr;
    GWorldPtr image = lv::new_cache_world(32, group, &err);
    GWorldPtr mask = image ? lv::new_cache_world(8, group, &err) : nullptr;
    if (!image || !mask) {
        // Without room for the group the object is drawn as it is, opaque, rather than not at all.
        if (image)
            DisposeGWorld(image);
        for (CDrawObject* part : parts)
            if (part)
                part->DrawFinishedImage(port, maskWorld);
        return;
    }
    const SInt32 w = group.right - group.left, h = group.bottom - group.top;
    for (SInt32 y = 0; y < h; ++y)
        std::memset(world_pixel<UInt8>(mask, group.left, group.top + y), 0xFF, std::size_t(w));
    for (CDrawObject* part : parts)
        if (part) {
            Rect dst = part->finishedImageRect;
            OffsetRect(&dst, part->placeOffsetH, part->placeOffsetV);
            lay_pair_over(part->finishedImageWorld, part->finishedMaskWorld, part->finishedImageRect, image, mask, dst);
        }
    // The picture's coverage taken down to the percentage, and its alpha with it.
    for (SInt32 y = 0; y < h; ++y) {
        UInt8* m = world_pixel<UInt8>(mask, group.left, group.top + y);
        for (SInt32 x = 0; x < w; ++x)
            m[x] = UInt8(255u - ((255u - m[x]) * percent + 50) / 100);
    }
    MaskToAlpha32(GetGWorldPixMap(image), GetGWorldPixMap(mask), &group, false);
    draw_pair(port, maskWorld, image, mask, group, group);
    DisposeGWorld(mask);
    DisposeGWorld(image);
}

Boolean CDrawObject::CoversPoint(Point pt) const
{
    if (!HasFinishedImage())
        return false;
    Rect r = finishedImageRect;
    OffsetRect(&r, placeOffsetH, placeOffsetV);
    if (!PtInRect(pt, &r))
        return false;
    PixMapHandle pm = GetGWorldPixMap(finishedMaskWorld);
    const UInt8* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + (pt.v - r.top) * GetPixRowBytes(pm);
    return row[pt.h - r.left] < 128;
}

// ---- Shadow object -------------------------------------------------------------------------

SInt16 CShadowObject::CurrentShadowKind()
{
    // A shadow with any part of its own is drawn; only a shadow fill makes a block or
    // zoom shadow, so without one the outline or pin stripe is dropped like a drop shadow.
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const bool fill = part_on(kPartShadowFill);
    if (!s.shadowOn || (!fill && !part_on(kPartShadowOutline) && !part_on(kPartShadowPinStripe)))
        return kShadowNone;
    if (s.castShadow)
        return kShadowCast;
    if (fill && s.shadowFillType == 5)
        return kShadowBlock;
    if (fill && s.shadowFillType >= 6)
        return kShadowZoom;
    return kShadowDrop;
}

Boolean CShadowObject::DrawsOwnParts()
{
    // Block and zoom shadows have no stroke parts of their own width; a cast shadow's fill
    // is never a stroke.
    const SInt16 kind = CurrentShadowKind();
    if (kind != kShadowDrop && kind != kShadowCast)
        return false;
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    return part_on(kPartShadowOutline) || part_on(kPartShadowPinStripe) || (kind == kShadowDrop && s.shadowFillIsStroke);
}

void CShadowObject::DecideNeededWorlds()
{
    // A silhouette shadow needs no cached worlds; a shadow with parts of its own needs the
    // part masks and the colour worlds of the composite, never the lighting worlds.
    worldWanted.fill(0);
    if (firstPart != kPartShadowFill)
        return;
    for (int slot : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 })
        SetSlotWanted(slot, true);
}

SInt32 CShadowObject::ComputeStyleOutset(const StyleRecord*)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    auto fuzz = [&](int part) { return std::max<SInt32>(0, ScaleByRenderPercent(s.parts[part].fuzziness)); };
    if (firstPart != kPartShadowFill)
        return 2 + 2 * fuzz(kPartShadowFill);
    // How far the shadow's parts reach past its outline, at the render scale: the widths
    // are the ones RenderPartMasks strokes with, a blur reaches half its fuzz further.
    const StrokeModes modes = MaskStrokeModes();
    const bool fused = objectHandle && IsFusedTextObject(objectHandle);
    const bool outline = drawMainOutline, pinStripe = drawMainPinStripe;
    SInt32 reach = 0;
    if (modes.fillIsStroke) {
        reach = fillWidth / 2;
        if (outline)
            reach += outlineWidth + fuzz(kPartShadowOutline) / 2;
        if (pinStripe)
            reach += pinStripeWidth + fuzz(kPartShadowPinStripe) / 2;
        if (!outline && !pinStripe)
            reach += fuzz(kPartShadowFill) / 2;
        reach = std::max<SInt32>(reach, 1);
    } else {
        if (outline)
            reach = (modes.outlineIsStroke && !pinStripe && !fused ? outlineWidth / 2 : outlineWidth)
                + fuzz(kPartShadowOutline) / 2;
        if (pinStripe)
            reach += (!fused && modes.inlineStrokeType == 1 ? pinStripeWidth / 2 : pinStripeWidth)
                + fuzz(kPartShadowPinStripe) / 2;
    }
    SInt32 cap = ScaleByRenderPercent(132);
    cap += cap & 1;
    // Two pixels more when the object's own fill is a stroke; the shadow's reach above
    // already holds its own fill's stroke and softness (a table test checks every mix).
    SInt32 margin = std::min(reach + (s.fillIsStroke ? 4 : 2) + 2, std::max<SInt32>(cap, 4));
    margin += margin & 1;
    return std::max<SInt32>(margin, 4);
}

Boolean CShadowObject::MakePartsOutline()
{
    if (CurrentShadowKind() == kShadowCast) {
        const SInt16 h = placeOffsetH, v = placeOffsetV;
        const Boolean made = MakeCastOutline();
        placeOffsetH = h;
        placeOffsetV = v;
        return made;
    }
    // The object's own outline, moved by the shadow offset: the shadow's worlds then lie
    // where the shadow is drawn, placed like the object's image.
    Handle moved = copy_outline_list(mainDrawObject->outlineList);
    if (!moved)
        return false;
    const Fixed dh = Long2Fix(shadowOffsetH), dv = Long2Fix(shadowOffsetV);
    const SInt32 count = outline_record_count(moved);
    if (count > 0) {
        OutlinePointRecord* const records = OutlineRecord(moved, 0);
        for (SInt32 i = 0; i < count; ++i) {
            records[i].point.h += dh;
            records[i].point.v += dv;
        }
    }
    const SInt32 parts = std::clamp<SInt32>(OutlinePartCount(moved), 0, kMaxOutlineParts);
    for (SInt32 i = 0; i < parts; ++i) {
        if (OutlinePartRecord* part = OutlinePart(moved, i)) {
            MyFixedRect b = part->bounds; // a copy: part fields are not aligned
            b.left += dh;
            b.right += dh;
            b.top += dv;
            b.bottom += dv;
            part->bounds = b;
        }
    }
    RecomputeOutlineListBounds(moved);
    DisposeOutlineList(outlineList);
    outlineList = moved;
    return true;
}

OSErr CShadowObject::RenderOwnParts()
{
    ChooseDrawnParts(kPartShadowFill);
    if (!mainDrawObject->outlineList || !MakePartsOutline())
        return memFullErr;
    worldMargin = ComputeStyleOutset(nullptr);
    // Worlds left by a render of another size are made again.
    DisposeWorlds(false);
    const OSErr err = RenderChosenParts(false);
    // Only the finished pair is kept between draws. The outline goes too: it is made again
    // for every render, and the shadow's shape, its parts included, is its finished mask.
    DisposeWorlds(err != noErr);
    DisposeOutlineList(outlineList);
    outlineList = nullptr;
    return err;
}

OSErr CShadowObject::RenderObject()
{
    ++lv::render_counters().shadowsRendered;
    if (!mainDrawObject || !mainDrawObject->HasFinishedImage())
        return memFullErr;
    ScaleCurrentStyleWidths();
    shadowOffsetH = gCurrentStyleSettings.scaledShadowHorOffset;
    shadowOffsetV = gCurrentStyleSettings.scaledShadowVertOffset;
    firstPart = DrawsOwnParts() ? kPartShadowFill : kPartMainFill;
    if (firstPart == kPartShadowFill)
        return RenderOwnParts();
    worldMargin = ComputeStyleOutset(nullptr);
    objectBounds = mainDrawObject->objectBounds;
    silhouetteBounds = objectBounds;
    OffsetRect(&silhouetteBounds, shadowOffsetH, shadowOffsetV);
    Rect r = mainDrawObject->finishedImageRect;
    OffsetRect(&r, shadowOffsetH, shadowOffsetV);
    // A block or zoom shadow reaches from the object itself to its offset copy, a zoom
    // shadow's copy scaled up or down.
    if (SInt16 kind = CurrentShadowKind(); kind == kShadowBlock || kind == kShadowZoom) {
        if (kind == kShadowZoom)
            r = zoom_end_rect(mainDrawObject->finishedImageRect, shadowOffsetH, shadowOffsetV);
        UnionRect(&r, &mainDrawObject->finishedImageRect, &r);
    } else if (kind == kShadowCast) {
        // The shadow is the object itself laid into the projected envelope, as wide as
        // the object's silhouette reaches past its shape.
        if (!MakeCastOutline())
            return memFullErr;
        MyFixedRect fb = OutlineListBounds(outlineList);
        FixedRectToRectMin(&fb, &r, true);
        silhouetteBounds = r;
        const SInt32 reach = (CastSilhouetteWidth() + 1) / 2 + 1;
        InsetRect(&r, SInt16(-reach), SInt16(-reach));
    }
    InsetRect(&r, SInt16(-worldMargin), SInt16(-worldMargin));
    worldRect = r;
    worldBounds = { 0, 0, SInt16(r.bottom - r.top), SInt16(r.right - r.left) };
    return CompositeObject(false);
}

namespace {
void apply_silhouette_opacity(GWorldPtr mask)
{
    // The shadow fill's opacity thins the silhouette's coverage (255 is empty): a 60 %
    // shadow lets 40 % of what lies under it through, also where it is softened.
    const OpacityInfo& opacity = gCurrentStyleSettings.parts[kPartShadowFill].opacity;
    const SInt32 percent = std::clamp<SInt32>(SInt32(opacity.startValue()), 0, 100);
    if (percent >= 100 || !mask)
        return;
    PixMapHandle pm = GetGWorldPixMap(mask);
    const Rect b = (*pm)->bounds;
    const long rowBytes = GetPixRowBytes(pm);
    for (SInt32 y = 0; y < b.bottom - b.top; ++y) {
        UInt8* row = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + y * rowBytes;
        for (SInt32 x = 0; x < b.right - b.left; ++x)
            row[x] = UInt8(255 - ((255 - row[x]) * percent + 50) / 100);
    }
}
} // namespace

OSErr CShadowObject::CompositeObject(Boolean recomposite)
{
    if (firstPart == kPartShadowFill)
        return CDrawObject::CompositeObject(recomposite);
    OSErr err = noErr;
    DisposeFinishedImagePair();
    GWorldPtr mask = lv::new_cache_world(8, worldRect, &err);
    if (!mask)
        return err;
    GWorldPtr image = lv::new_cache_world(32, worldRect, &err);
    if (!image) {
        DisposeGWorld(mask);
        return err;
    }
    finishedMaskWorld = mask;
    finishedImageWorld = image;
    finishedImageRect = worldRect;
    {
        StSaveGWorld port;
        SetGWorld(mask, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&worldRect);
    }
    StampShadowSilhouettes(mask);
    SInt32 fuzz = ScaleByRenderPercent(gCurrentStyleSettings.parts[kPartShadowFill].fuzziness);
    if (fuzz > 0) {
        CBlurMask blur;
        if (blur.Init(mask, nullptr) == noErr)
            blur.Blur(fuzz, kBlurGaussian);
    }
    if (gCurrentStyleSettings.parts[kPartShadowFill].opacity.maskIndex() != 0)
        ApplySilhouetteRamp(mask);
    else
        apply_silhouette_opacity(mask);
    PaintPartColourLayer(kPartShadowFill, image, worldRect);
    MaskToAlpha32(GetGWorldPixMap(image), GetGWorldPixMap(mask), &worldRect, false);
    maskContentBounds = worldRect;
    return noErr;
}

void CShadowObject::ApplySilhouetteRamp(GWorldPtr mask)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const OpacityInfo& opacity = s.parts[kPartShadowFill].opacity;
    OSErr err = noErr;
    GWorldPtr ramp = mask ? lv::new_cache_world(8, worldRect, &err) : nullptr;
    if (!ramp)
        return;
    PixMapHandle rampMap = GetGWorldPixMap(ramp), maskMap = GetGWorldPixMap(mask);
    if (GetPixRowBytes(rampMap) == GetPixRowBytes(maskMap)) {
        // The ramp is painted as the object's own ramps are, into the opacity plane of the
        // cache, lent the scratch world for this call. A block or zoom shadow ramps over
        // its whole world, from the object to the far copy; a drop or cast shadow over its
        // silhouette grown by its softness and thickness.
        const GWorldPtr savedWorld = worldSlot[3];
        const Ptr savedBase = slotBase[3];
        const SInt32 savedRowBytes = slotRowBytes[3], savedRowBytes8 = rowBytes8;
        const Rect savedBounds = objectBounds, savedRamp = rampRect;
        worldSlot[3] = ramp;
        slotBase[3] = GetPixBaseAddr(rampMap);
        slotRowBytes[3] = rowBytes8 = SInt32(GetPixRowBytes(rampMap));
        objectBounds = silhouetteBounds;
        const SInt16 kind = CurrentShadowKind();
        rampRect = kind == kShadowBlock || kind == kShadowZoom ? worldRect : Rect {};
        const SInt32 extent = std::max<SInt32>(0, ScaleByRenderPercent(s.parts[kPartShadowFill].fuzziness))
            + std::max<SInt32>(0, ScaleByRenderPercent(s.parts[kPartShadowFill].thickness));
        PaintOpacityRamp(this, &opacity, extent);
        // The ramp scales the silhouette's coverage where it lies: a pixel the silhouette
        // covers fully takes the ramp's level, one it leaves empty stays empty.
        CopyThroughOwnMask(this, reinterpret_cast<const UInt8*>(slotBase[3]),
            reinterpret_cast<UInt8*>(GetPixBaseAddr(maskMap)));
        worldSlot[3] = savedWorld;
        slotBase[3] = savedBase;
        slotRowBytes[3] = savedRowBytes;
        rowBytes8 = savedRowBytes8;
        objectBounds = savedBounds;
        rampRect = savedRamp;
    }
    DisposeGWorld(ramp);
}

void CShadowObject::StampShadowSilhouettes(GWorldPtr mask)
{
    // The object's silhouette stamped into the mask (coverage is the smaller value) at
    // rectangles from the object's own to its offset copy: one for a drop shadow, one a
    // pixel of the offset for a block, the zoom steps for a zoom shadow.
    if (CurrentShadowKind() == kShadowCast) {
        StampCastSilhouette(mask);
        return;
    }
    const Rect from = mainDrawObject->finishedImageRect;
    Rect to = from;
    OffsetRect(&to, shadowOffsetH, shadowOffsetV);
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt16 kind = CurrentShadowKind();
    SInt32 steps = 0;
    if (kind == kShadowBlock) {
        steps = std::max(std::abs(SInt32(shadowOffsetH)), std::abs(SInt32(shadowOffsetV)));
    } else if (kind == kShadowZoom) {
        // The step count follows the corner distance to the far copy and the density, at
        // most kMaxShadowSteps.
        to = zoom_end_rect(from, shadowOffsetH, shadowOffsetV);
        SInt32 n = 0;
        for (int corner = 0; corner < 4; ++corner) {
            SInt32 x0 = corner & 1 ? from.right : from.left, y0 = corner & 2 ? from.bottom : from.top;
            SInt32 x1 = corner & 1 ? to.right : to.left, y1 = corner & 2 ? to.bottom : to.top;
            n = std::max<SInt32>(n, SInt32(std::hypot(double(x1 - x0), double(y1 - y0))));
        }
        const SInt32 density = s.shadowDensity > 0 ? s.shadowDensity : 100;
        steps = n * density / 100 * 100 / std::max<SInt32>(gRenderScalePercent, 1);
    }
    steps = std::clamp<SInt32>(steps, 0, kMaxShadowSteps);
    PixMapHandle mpm = GetGWorldPixMap(mask);
    OSErr err = noErr;
    GWorldPtr stamp = steps > 0 ? lv::new_cache_world(8, worldRect, &err) : nullptr;
    for (SInt32 i = steps; i >= 0; --i) {
        Rect r = to;
        if (steps > 0) {
            r.left = SInt16(from.left + (to.left - from.left) * i / steps);
            r.top = SInt16(from.top + (to.top - from.top) * i / steps);
            r.right = SInt16(from.right + (to.right - from.right) * i / steps);
            r.bottom = SInt16(from.bottom + (to.bottom - from.bottom) * i / steps);
        }
        GWorldPtr target = stamp ? stamp : mask;
        StSaveGWorld port;
        SetGWorld(target, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        if (stamp)
            EraseRect(&worldRect);
        CopyBits(GetPortBitMapForCopyBits(mainDrawObject->finishedMaskWorld), GetPortBitMapForCopyBits(target), &from,
            &r, srcCopy, nullptr);
        if (!stamp)
            break;
        // Fading zoom shadows: type 7 fades the near copies, type 8 the far ones.
        UInt32 fade = 0;
        if (kind == kShadowZoom && s.shadowFillType == 7)
            fade = UInt32(255 - i * 255 / steps);
        else if (kind == kShadowZoom && s.shadowFillType == 8)
            fade = UInt32(i * 255 / steps);
        PixMapHandle spm = GetGWorldPixMap(stamp);
        for (SInt32 y = 0; y < PlaneHeight(); ++y) {
            UInt8* out = reinterpret_cast<UInt8*>(GetPixBaseAddr(mpm)) + y * GetPixRowBytes(mpm);
            const UInt8* in = reinterpret_cast<const UInt8*>(GetPixBaseAddr(spm)) + y * GetPixRowBytes(spm);
            for (SInt32 x = 0; x < PlaneWidth(); ++x) {
                UInt32 v = in[x] + ((255 - in[x]) * fade) / 255;
                out[x] = UInt8(std::min<UInt32>(out[x], v));
            }
        }
    }
    if (stamp)
        DisposeGWorld(stamp);
}

SInt32 CShadowObject::CastSilhouetteWidth() const
{
    // The widest stroke of the object's masks, in page pixels: the silhouette reaches half
    // of it past the shape.
    const CDrawObject* main = mainDrawObject;
    if (!main)
        return 0;
    const SInt32 rate = std::max<SInt32>(1, std::clamp<SInt32>(main->overSampleRate, 1, 4));
    return std::max({ main->fillMargin, main->pinStripeMargin, main->outlineMargin, SInt32(0) }) / rate;
}

Boolean CShadowObject::MakeCastOutline()
{
    PanelObjectData* prefix = lv::styled_prefix(objectHandle);
    DistortionRecF* shapeF = lv::shape_f_of(objectHandle);
    if (!prefix || !shapeF)
        return false;
    // The projected envelope lives in the record only while the outline is made.
    struct ShapeRecordsRestorer {
        ObjectRecHandle object;
        DistortionRec shape;
        DistortionRecF shapeF;
        ~ShapeRecordsRestorer()
        {
            if (PanelObjectData* p = lv::styled_prefix(object))
                p->shape = shape;
            if (DistortionRecF* f = lv::shape_f_of(object))
                *f = shapeF;
        }
    } restorer { objectHandle, prefix->shape, *shapeF };
    ThrowCastShadowEnvelope(&prefix->shape, shapeF);
    return MakeOutline(0, 1, 0);
}

void CShadowObject::StampCastSilhouette(GWorldPtr mask)
{
    const SInt32 width = CastSilhouetteWidth();
    lv::render_outline_mask(outlineList, mask, worldRect, float(std::max<SInt32>(width, 1)), 1, true, width > 0);
}

// ---- Registry access -------------------------------------------------------------------------

CDrawObject* GetObjectDrawObject(ObjectRecHandle h) { return static_cast<CDrawObject*>(lv::draw_cache_of(h)); }
CShadowObject* GetObjectShadowObject(ObjectRecHandle h) { return static_cast<CShadowObject*>(lv::shadow_cache_of(h)); }

void DeleteObjectRenderCachesNow(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache)
{
    if (!h || !*h)
        return;
    if (drawCache) {
        lv::delete_cache((*h)->objectCache.ref);
        (*h)->objectCache = {};
    }
    if (shadowCache) {
        lv::delete_cache((*h)->shadowCache.ref);
        (*h)->shadowCache = {};
    }
}

void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache)
{
    DeleteObjectRenderCachesNow(h, drawCache, shadowCache);
}
