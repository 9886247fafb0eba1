#include "model/ObjectRegions.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "render/ObjectRendering.h"
#include "styles/ShapeRecords.h"

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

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
    DistortionRecF docF = *f;
    MapFixedShape(&docF, &gViewPageRectF, &gDocPageRectF);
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
        HLock(content);
        recalc_styled(h);
        HUnlock(content);
    } else {
        MyFixedRect docRect = (*h)->displayRect_F;
        MapFixedRect(&docRect, &gViewPageRectF, &gDocPageRectF);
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
            OffsetDistortion(&d->shape, dh, dv);
            OffsetFixedShape(f, Long2Fix(dh), Long2Fix(dv));
        }
        if ((*h)->objectCache)
            OffsetObjectCaches(h, dh, dv);
    } else {
        lv::offset_fixed_rect((*h)->displayRect_F, Long2Fix(dh), Long2Fix(dv));
    }
    RecalcObjectBounds(h);
}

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
        if (!(*h)->deleted() && IsDrawableKind((*h)->type()) && (*h)->zOrderIndex == index)
            return h;
    }
    return nullptr;
}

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

void SyncContainedTextRects()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (IsTextKind(kind_of(h)) && (*h)->containerPartner)
            adopt_partner_rect(h);
    }
}

#include "model/Undo.h"
#include "shell/WindowTable.h"

void MoveSelectedObjects(SInt16 dh, SInt16 dv, Boolean currentStateOnly, Boolean startUndo)
{
    UndoRecord* undo = CurrentUndoRecord();
    if (!undo)
        return;
    if (startUndo) {
        PrepareUndo(kUndoMove, 0, 0, currentStateOnly ? 0 : 1);
        undo->offset = { dv, dh };
    } else {
        undo->offset.v = SInt16(undo->offset.v + dv);
        undo->offset.h = SInt16(undo->offset.h + dh);
    }
    lv::offset_rect(gSelectionRect, dh, dv);
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (!(*h)->active())
            continue;
        OffsetObject(h, dh, dv);
        if (!currentStateOnly && IsDrawableKind(kind_of(h)))
            lv::for_each_state(h, [&](ObjectRecHandle s) { OffsetObject(s, dh, dv); });
    }
    BumpDocumentChangeCount();
}
