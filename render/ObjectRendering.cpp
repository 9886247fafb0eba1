#include "render/ObjectRendering.h"

#include <initializer_list>
#include <algorithm>
#include "model/ObjectKinds.h"
#include "render/ObjectCache.h"
#include "model/ObjectRegions.h"
#include "shell/PageViewState.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ActiveObject.h"
#include "foundation/PlaneGeometry.h"
#include "model/ShapeConversions.h"
#include "styles/ShapeRecords.h"
#include "tools/ToolServices.h"

SInt32 gObjectCacheMode;

void MarkObjectChanged(ObjectRecHandle h, Boolean recompute)
{
    if (!h || !*h)
        return;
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
    Rect r = (*h)->rect;
    SInt32 height = SInt32(r.bottom) - r.top;
    InsetRect(&r, -36, -36);
    r.top = SInt16(r.top - height * 22 / 100);
    r.bottom = SInt16(r.bottom + height * 16 / 100);
    *padded = r;
}

Boolean MakeObjectFrameRegion(ObjectRecHandle h, RgnHandle region, RgnHandle scratch, Boolean* isEmpty,
    SInt32, Boolean, Boolean ringsOnly)
{
    if (!h || !*h)
        return false;
    RectRgn(scratch, &(*h)->totalImageRect);
    if (ringsOnly) {
        RgnHandle inner = NewRgn();
        if (!inner)
            return false;
        CopyRgn(scratch, inner);
        InsetRgn(inner, 1, 1);
        DiffRgn(scratch, inner, scratch);
        DisposeRgn(inner);
    }
    if (*isEmpty) {
        CopyRgn(scratch, region);
        *isEmpty = false;
    } else {
        UnionRgn(region, scratch, region);
    }
    return true;
}

void RotateObjectShape(ObjectRecHandle h, float degrees)
{
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f || f->IsCircleRec)
        return;
    Fixed angle = X2Fix(double(degrees));
    Fixed cv = Long2Fix(gRotationCenter.v), ch = Long2Fix(gRotationCenter.h);
    for (MyFixedPoint* p : { &f->topPt1, &f->topPt2, &f->topCtlPt1, &f->topCtlPt2, &f->botPt1, &f->botPt2,
             &f->botCtlPt1, &f->botCtlPt2, &f->topPt2_B, &f->topCtlPt1_B, &f->topCtlPt2_B, &f->botPt2_B,
             &f->botCtlPt1_B, &f->botCtlPt2_B })
        RotateFixedPointAboutCenter(p, cv, ch, angle);
    GetFixedShapeBounds(f, &f->boundsF);
    ConvertDistortionRecFToRec(f, &d->shape);
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
}

SInt32 GetObjectCacheMemoryInUse()
{
    if (!gCurDocControlBlock || lv::list_is_empty())
        return 0;
    SInt64 total = 0;
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (!IsStyledKind(lv::kind_of(h)) && IsDrawableKind(lv::kind_of(h)))
            total += 2000;
    RestoreAlternateStates();
    return SInt32(std::min<SInt64>(total, INT32_MAX));
}
