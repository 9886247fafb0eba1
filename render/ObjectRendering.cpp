#include "render/ObjectRendering.h"
#include "model/ObjectRegions.h"
#include "shell/PageViewState.h"

Rect gDocPageRect;
Rect gViewPageRect;
MyFixedRect gDocPageRectF;
MyFixedRect gViewPageRectF;
SInt32 gObjectCacheMode;

void RecomputePageViewRects()
{
    gDocPageRect = { 0, 0, gDocPageSize.v, gDocPageSize.h };
    gViewPageRect = { 0, 0, SInt16(SInt32(gDocPageSize.v) * gZoomPercent / 100),
        SInt16(SInt32(gDocPageSize.h) * gZoomPercent / 100) };
    RectToFixedRect(&gDocPageRect, &gDocPageRectF);
    RectToFixedRect(&gViewPageRect, &gViewPageRectF);
}

Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt)
{
    if (!h || !*h)
        return false;
    const Rect& r = (*h)->totalImageRect;
    return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

void MarkObjectChanged(ObjectRecHandle h, Boolean recompute)
{
    if (!h || !*h)
        return;
    (*h)->set_needsPictMade(1);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
    if (recompute)
        RecalcObjectBounds(h);
}

void UpdatePageGeometryFromSetup() { RecomputePageViewRects(); }

void OffsetObjectCaches(ObjectRecHandle, SInt16, SInt16) { }

#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"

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
