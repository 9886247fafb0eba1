/*
 * Marks objects for new pictures and caches, brings cleared objects back or deletes them again,
 * and gathers the rectangles and regions objects cover. The walks follow the chain from
 * gTopObjectHandle, and state passes between calls in the flags of the object records. Region work
 * reads an object's draw and shadow caches, and falls back to its totalImageRect when there is no
 * draw cache.
 */
#include "render/ObjectRendering.h"

#include "model/DrawingEdits.h"

#include "render/cache/CacheRegions.h"
#include "render/DrawObject.h"

#include <initializer_list>
#include <algorithm>
#include "model/ObjectKinds.h"
#include "render/cache/ObjectCache.h"
#include "model/ObjectRegions.h"
#include "model/PageViewState.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ActiveObject.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ShapeConversions.h"
#include "styles/ShapeRecords.h"

SInt32 gObjectCacheMode;

void MarkObjectChanged(ObjectRecHandle h, Boolean recompute)
{
    if (!h || !*h)
        return;
    ++lv::g_objectDrawingEdits;
    (*h)->set_needsPictMade(1);
    // Only styled objects have render caches; the record of any other kind is never read
    // as a styled one.
    if (IsStyledKind((*h)->type())) {
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    }
    if (recompute)
        RecalcObjectBounds(h);
}

void OffsetObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv)
{
    // A moved object's rendered image is still good: it is drawn at its new place.
    MoveObjectCaches(h, dh, dv);
}

// Deleted objects that are locked or hidden stay deleted. The others become active and get
// undoApplies, the mark by which RedeleteClearedObjects finds them once their deleted flag is
// gone.
void UndeleteClearedObjects()
{
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        ObjectRec* r = *h;
        if (r->deleted() && !r->locked() && !r->hidden()) {
            r->set_deleted(0);
            r->set_active(1);
            r->set_undoApplies(1);
        }
    }
    RestoreAlternateStates();
}

void RedeleteClearedObjects()
{
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        ObjectRec* r = *h;
        if (r->undoApplies() && !r->locked() && !r->hidden()) {
            r->set_active(0);
            r->set_deleted(1);
        }
    }
    RestoreAlternateStates();
}

// Adds to gSelectionRect without clearing it, so a caller that wants these objects alone must
// reset the rectangle first.
void ComputeAllObjectsBounds(Boolean selectedOnly, Boolean)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (selectedOnly && !(*h)->active())
            continue;
        lv::unite_rect(gSelectionRect, (*h)->totalImageRect);
    }
}

void GetPaddedObjectRect(ObjectRecHandle h, Rect* padded)
{
    if (!h || !*h || !padded)
        return;
    // The whole image (outline and shadow included) with room round it, more above and to
    // the right where tall type leans and its accents reach.
    Rect r = (*h)->totalImageRect;
    InsetRect(&r, -36, -36);
    // The height is taken after the inset, so it includes the 72 added points. An image 100 high
    // from top 0 gives 172: the top moves from -36 up by 37 to -73, and the right edge goes out by
    // 27 more.
    const SInt32 height = SInt32(r.bottom) - r.top;
    r.top = SInt16(r.top - height * 22 / 100);
    r.right = SInt16(r.right + height * 16 / 100);
    *padded = r;
}

namespace {
// After a union: the region error is kept; an error or an empty result fails the call.
bool union_failed(RgnHandle region)
{
    // Read straight after the union, before another QuickDraw call can replace the error.
    gLastRegionError = QDError();
    return gLastRegionError != noErr || EmptyRgn(region);
}
}

// Adds one object's shape to region; false means a region could not be made or united. *isEmpty
// tells whether region still holds nothing, so one flag can serve a run of calls over several
// objects. frameOnly matters only for an object without a draw cache. A null handle returns true
// and changes nothing.
Boolean MakeObjectFrameRegion(ObjectRecHandle h, RgnHandle region, RgnHandle scratch, Boolean* isEmpty,
    SInt32 includeObject, Boolean includeShadow, Boolean frameOnly)
{
    if (!h || !*h)
        return true;
    CDrawObject* draw = GetObjectDrawObject(h);
    if (!draw) {
        RgnHandle target = *isEmpty ? region : scratch;
        RectRgn(target, &(*h)->totalImageRect);
        if (frameOnly) {
            RgnHandle inner = NewRgn();
            if (!inner)
                return false;
            // Taking the rectangle inset by one from itself leaves a ring one pixel wide.
            CopyRgn(target, inner);
            InsetRgn(inner, 1, 1);
            DiffRgn(target, inner, target);
            DisposeRgn(inner);
        }
        if (*isEmpty) {
            *isEmpty = false;
            return true;
        }
        UnionRgn(region, scratch, region);
        return !union_failed(region);
    }
    if (includeObject) {
        if (BuildCacheOutlineRegion(draw, nullptr) == noErr && draw->outlineRegion) {
            OffsetRgn(draw->outlineRegion, draw->placeOffsetH, draw->placeOffsetV);
            if (*isEmpty) {
                SafeCopyRgn(draw->outlineRegion, region);
            } else {
                UnionRgn(region, draw->outlineRegion, region);
                if (union_failed(region))
                    return false;
            }
        }
    }
    CShadowObject* shadow = GetObjectShadowObject(h);
    if (shadow && includeShadow) {
        GWorldPtr mask = shadow->worldSlot[1];
        // An outline lies at the object's own place and still needs the shadow offset; a region
        // read from the mask gets only the place offset below.
        const bool fromOutline = shadow->shadowOffsetH == 0 || !mask;
        OSErr err = -1;
        if (shadow->outlineList || mask) {
            err = BuildCacheOutlineRegion(shadow, fromOutline ? nullptr : mask);
            if (err == noErr && shadow->outlineRegion) {
                if (fromOutline)
                    OffsetRgn(shadow->outlineRegion, shadow->shadowOffsetH, shadow->shadowOffsetV);
                OffsetRgn(shadow->outlineRegion, shadow->placeOffsetH, shadow->placeOffsetV);
            }
        } else if (shadow->HasFinishedImage()) {
            // A shadow drawn from its object's silhouette has no outline of its own: its
            // finished mask is its shape.
            if (!shadow->outlineRegion)
                shadow->outlineRegion = NewRgn();
            err = shadow->outlineRegion ? lv::finished_mask_region(shadow, shadow->outlineRegion) : OSErr(memFullErr);
        }
        if (err == noErr && shadow->outlineRegion) {
            // Unlike the object part, this does not look at *isEmpty, so region must really be
            // empty when the flag is set.
            UnionRgn(region, shadow->outlineRegion, region);
            if (union_failed(region))
                return false;
        }
    }
    *isEmpty = false;
    return true;
}

SInt32 GetObjectCacheMemoryInUse()
{
    if (!gCurDocControlBlock || lv::list_is_empty())
        return 0;
    // Capped before the cast, since a larger unsigned total would turn negative.
    return SInt32(std::min<UInt32>(EstimateDocumentCacheMemory(), INT32_MAX));
}
