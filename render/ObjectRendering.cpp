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
