/*
 * Keeps an object's stored rectangles in step with its view geometry and works out which part of
 * the window an edit touches. A move changes the view rectangles and shapes, and
 * RecalcObjectBounds then derives the document ones by mapping from the view page to the document
 * page. Styled kinds hold their geometry in the content record and other kinds in displayRect_F,
 * so the two take separate paths throughout. MoveSelectedObjects ties the pieces together: it
 * records the undo offset, takes the selection's region before and after the move, and invalidates
 * the union.
 */
#include "model/ObjectRegions.h"

#include "model/MemoryEstimates.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"
#include "model/Undo.h"
#include "model/WindowTable.h"
#include "foundation/ToolSelection.h"

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

// An object with an objectCache of its own keeps its bounds, and so does one whose partner is
// missing or whose partner handle is empty.
void adopt_partner_rect(ObjectRecHandle h)
{
    ObjectRecHandle partner = (*h)->containerPartner;
    if ((*h)->objectCache || !partner || !*partner)
        return;
    Rect r = (*partner)->rect;
    (*h)->rect = r;
    (*h)->totalImageRect = r;
    (*h)->actualRect = r;
}

// Refreshes the document shape and the bounds from the Fixed view shape. A contained text drawn as
// pure type leaves early with its panel's rectangle, so its docShape is not touched here.
void recalc_styled(ObjectRecHandle h)
{
    if ((*h)->type() == kTextObject && (*h)->containerPartner && (*h)->canBeRenderedWithPureType()) {
        adopt_partner_rect(h);
        return;
    }
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    // Mapped as a copy, because f is the view shape itself: mapping it in place would leave
    // document coordinates in the view record.
    DistortionRecF docF = *f;
    MapFixedShape(&docF, &gPageViewFixedRect, &gPageFixedRect);
    ConvertDistortionRecFToRec(&docF, &d->docShape);
    GetFixedShapeBounds(f, &f->boundsF);
    GetDistortionRecBounds(&d->docShape, &d->docShape.boundsR);
    (*h)->actualRect = d->docShape.boundsR;
}

}

void RecalcObjectBounds(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    RecomputePageViewRects();
    if (IsStyledKind(kind_of(h))) {
        Handle content = (*h)->dataHandle;
        // recalc_styled keeps raw pointers into this block across several calls; the lock stops
        // the block from moving under them.
        HLock(content);
        recalc_styled(h);
        HUnlock(content);
    } else {
        // displayRect_F shares its bytes with zqExtraInfo, so it holds coordinates only for
        // unstyled kinds; the kind test above must come first.
        MyFixedRect docRect = (*h)->displayRect_F;
        MapFixedRect(&docRect, &gPageViewFixedRect, &gPageFixedRect);
        FixedRectToRect(&docRect, &(*h)->actualRect);
    }
    (*h)->actualLastAlign = (*h)->curLastAlign;
}

void OffsetObject(ObjectRecHandle h, SInt16 dh, SInt16 dv)
{
    if (!h || !*h)
        return;
    lv::offset_rect((*h)->totalImageRect, dh, dv);
    lv::offset_rect((*h)->rect, dh, dv);
    if (IsStyledKind(kind_of(h))) {
        PanelObjectData* d = lv::styled_prefix(h);
        DistortionRecF* f = lv::shape_f_of(h);
        if (d && f) {
            // The integer and Fixed shapes have to move together, since docShape is later derived
            // from the Fixed one alone. Long2Fix puts the whole number in the upper 16 bits: 3
            // becomes 0x00030000.
            OffsetDistortion(&d->shape, dh, dv);
            OffsetFixedShape(f, Long2Fix(dh), Long2Fix(dv));
        }
        if ((*h)->objectCache)
            OffsetObjectCaches(h, dh, dv);
    } else {
        lv::offset_fixed_rect((*h)->displayRect_F, Long2Fix(dh), Long2Fix(dv));
    }
    // The offset is in view units, so actualRect is derived again rather than shifted: with a view
    // page twice the size of the document page, a move of 10 comes out as 5.
    RecalcObjectBounds(h);
}

// Numbers the drawable, undeleted objects from 0 at the head. A skipped object gets the current
// counter without advancing it, so it shares the number of the next counted one: drawable, marker,
// drawable yields 0, 1, 1.
void AssignZOrderIndexes()
{
    if (lv::list_is_empty())
        return;
    SInt32 counter = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        (*h)->zOrderIndex = counter;
        if (!(*h)->deleted() && IsDrawableKind((*h)->type()))
            ++counter;
    }
}

ObjectRecHandle FindObjectByZOrderIndex(SInt32 index)
{
    if (lv::list_is_empty())
        return nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        // The same filter as in AssignZOrderIndexes is needed here, or a marker or deleted object
        // sharing the number could be returned first.
        if (!(*h)->deleted() && IsDrawableKind((*h)->type()) && (*h)->zOrderIndex == index)
            return h;
    }
    return nullptr;
}

// Walks from the tail to the head: objects before the first selected one get !value, that one and
// the rest up to the head get value, selected or not. With no selection the whole list gets
// !value. Alternate states take their object's mark.
void SetMarkedFromSelection(Boolean value)
{
    auto mark = [](ObjectRecHandle h, bool v) {
        (*h)->set_marked(v);
        lv::for_each_state(h, [v](ObjectRecHandle s) { (*s)->set_marked(v); });
    };
    ObjectRecHandle any;
    if (!GetFirstSelectedObject(&any)) {
        for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h))
            mark(h, !value);
        return;
    }
    bool reached = false;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        reached = reached || (*h)->active();
        mark(h, reached ? value : !value);
    }
}

void FitContainedTextsToPanels(Boolean selectedOnly)
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        // Unlike SyncContainedTextRects, this pass ignores objectCache and writes only rect and
        // totalImageRect.
        if (!IsContainedPureTypeText(h) || (selectedOnly && !(*h)->active()))
            continue;
        ObjectRecHandle partner = (*h)->containerPartner;
        if (!*partner)
            continue;
        (*h)->rect = (*partner)->rect;
        (*h)->totalImageRect = (*partner)->rect;
    }
}

void SyncContainedTextRects()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (IsTextKind(kind_of(h)) && (*h)->containerPartner)
            adopt_partner_rect(h);
    }
}

// Created by the first move that needs it, then reused; each move overwrites its contents.
RgnHandle gInvalRgn;
RgnHandle gPreviousSelectionRgn;

namespace {

// Adds r to the region, or with rings only its one-pixel border, made by subtracting a copy inset
// by 1. While `empty` is set the region is overwritten, which is how a caller's old contents get
// dropped.
void add_rect(RgnHandle region, RgnHandle scratch, Rect r, bool& empty, bool rings)
{
    RectRgn(scratch, &r);
    if (rings) {
        RgnHandle inner = NewRgn();
        if (inner) {
            RectRgn(inner, &r);
            InsetRgn(inner, 1, 1);
            DiffRgn(scratch, inner, scratch);
            DisposeRgn(inner);
        }
    }
    if (empty)
        CopyRgn(scratch, region);
    else
        UnionRgn(region, scratch, region);
    empty = false;
}

// Keeps a process-wide region alive across calls.
RgnHandle ensure(RgnHandle& rgn)
{
    // NewRgn can fail, so the result may still be null; the next call then tries again.
    if (!rgn)
        rgn = NewRgn();
    return rgn;
}

}

void MakeObjectRegion(RgnHandle region, Boolean allObjects, Boolean outlines, SInt32 frameArg, Boolean cachedArg,
    Boolean ringsOnly)
{
    RgnHandle scratch = NewRgn();
    if (!scratch) {
        SetEmptyRgn(region);
        return;
    }
    bool empty = true, groupHandled = false;
    Boolean emptyFlag = true;
    // Cache mode 1 overrides the caller's wish for cached frames.
    Boolean cached = gObjectCacheMode == 1 ? false : cachedArg;
    auto add_object = [&](ObjectRecHandle h) {
        if (!outlines) {
            Rect padded;
            GetPaddedObjectRect(h, &padded);
            add_rect(region, scratch, padded, empty, ringsOnly);
            return true;
        }
        // Group markers have no outline of their own; skipping one counts as success, so the walk
        // goes on.
        if (IsStyledKind(kind_of(h)) || !((*h)->type() == kGroupBeginMarker || (*h)->type() == kGroupEndMarker)) {
            emptyFlag = empty;
            if (!MakeObjectFrameRegion(h, region, scratch, &emptyFlag, frameArg, cached, ringsOnly))
                return false;
            empty = emptyFlag;
        }
        return true;
    };
    bool failed = false;
    for (ObjectRecHandle h = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle; h && !failed;
         h = next_of(h)) {
        if (!allObjects && !(*h)->active())
            continue;
        unsigned kind = (*h)->type();
        bool marker = kind == kGroupBeginMarker || kind == kGroupEndMarker;
        // Ungrouped objects are added directly. In a group, the first entry met is added and sets
        // groupHandled; later entries are added only in outline mode, so in rectangle mode one
        // entry stands for the group. Only an end marker at level 1 clears the flag, so nested
        // groups count as part of the outer one.
        if ((*h)->groupingLevel() == 0) {
            failed = !add_object(h);
        } else if (kind == kGroupEndMarker && (*h)->groupingLevel() == 1) {
            groupHandled = false;
        } else if (groupHandled) {
            if (outlines && !marker)
                failed = !add_object(h);
        } else {
            failed = !add_object(h);
            groupHandled = true;
        }
    }
    // Setting `empty` again makes add_rect overwrite the outlines gathered so far instead of
    // joining them.
    if (failed) {
        // The selection frame stands in when an outline could not be made.
        add_rect(region, scratch, gSelectionRect, empty = true, true);
    } else if (empty) {
        SetEmptyRgn(region);
    } else if (gCurrentTool == kShaperTool && lv::styled_prefix(gCurObjectHandle)) {
        // The shape's bounds and the bounds of its points are added whole, even with ringsOnly, so
        // that points lying outside the outline are covered too.
        Rect bounds, points;
        const DistortionRec& shape = lv::styled_prefix(gCurObjectHandle)->shape;
        GetDistortionRecBounds(&shape, &bounds);
        GetDistortionRecPointBounds(&shape, &points);
        add_rect(region, scratch, bounds, empty, false);
        add_rect(region, scratch, points, empty, false);
    }
    DisposeRgn(scratch);
}

SInt32 EstimateSelectionMemory(Boolean selectedOnly)
{
    // Summed in 64 bits so that large estimates cannot wrap before the clamp to INT32_MAX.
    SInt64 sum = 0;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (selectedOnly && !(*h)->active())
            continue;
        sum += EstimateObjectMemory(h, false, 1, 1);
    }
    return SInt32(std::min<SInt64>(sum, INT32_MAX));
}

Boolean ReserveMemoryForDocument()
{
    ReserveMem(EstimateSelectionMemory(true) + 10000);
    return MemError() == noErr;
}

void MoveSelectedObjects(SInt16 dh, SInt16 dv, Boolean currentStateOnly, Boolean startUndo)
{
    UndoRecord* undo = CurrentUndoRecord();
    if (!undo)
        return;
    if (startUndo) {
        PrepareUndo(kUndoMove, 0, 0, currentStateOnly ? 0 : 1);
        undo->offset = { dv, dh };
    } else {
        // A continued drag adds up: steps of (5, 3) and (2, -1) are recorded as (7, 2), so one
        // undo covers both.
        undo->offset.v = SInt16(undo->offset.v + dv);
        undo->offset.h = SInt16(undo->offset.h + dh);
    }
    // Must be taken before anything moves, as the area being left has to be redrawn as well.
    RgnHandle old = NewRgn();
    if (old)
        MakeObjectRegion(old, false, false, 1, 1, false);
    lv::offset_rect(gSelectionRect, dh, dv);
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (!(*h)->active())
            continue;
        OffsetObject(h, dh, dv);
        if (!currentStateOnly && IsDrawableKind(kind_of(h)))
            lv::for_each_state(h, [&](ObjectRecHandle s) { OffsetObject(s, dh, dv); });
    }
    if (RgnHandle inval = ensure(gInvalRgn)) {
        MakeObjectRegion(inval, false, false, 1, 1, false);
        if (gCurrentTool != gEffectiveTool && gPreviousSelectionRgn)
            UnionRgn(inval, gPreviousSelectionRgn, inval);
        if (old)
            UnionRgn(inval, old, inval);
        InvalidateDocumentRectRegion(inval);
        // With object caching on, styled objects whose image meets the region's bounding box are
        // invalidated too, selected or not, each by its image rectangle drawn in 10 units per
        // side.
        if (gObjectCacheMode != 0) {
            Rect bounds;
            GetRegionBounds(inval, &bounds);
            for (ObjectRecHandle h = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle; h; h = next_of(h)) {
                Rect r = (*h)->totalImageRect, overlap;
                if (IsStyledKind(kind_of(h)) && SectRect(&r, &bounds, &overlap)) {
                    InsetRect(&r, 10, 10);
                    InvalidateDocumentRect(&r);
                }
            }
        }
    }
    if (old)
        DisposeRgn(old);
    BumpDocumentChangeCount();
}
