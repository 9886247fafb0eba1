/*
 * Derives the page's rectangles from gPageSize, gPageAreaSize, gPageAreaOffset and gZoomPercent,
 * and keeps them in globals that the rest of the code reads. RecomputePageViewRects is the centre:
 * it must run after any of those inputs change, or the point and view rectangles disagree. The
 * invalidation routines take page view coordinates and shift them by the window's page offset
 * before clipping to the content. The output routines walk the object list from gTopObjectHandle,
 * and use the same two page rectangles to turn view pixels back into points.
 */
#include "render/page/PageGeometry.h"

#include "foundation/ResetRegistry.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"
#include "model/PageViewRecord.h"
#include "model/WindowTable.h"
#include "render/page/WindowPort.h"

#include <algorithm>

lv::UpwardCall<void(WindowRef window, Rect* r)> lv::offset_page_rect_to_window;

Rect gPageRect;
Rect gPageViewRect;
MyFixedRect gPageFixedRect;
MyFixedRect gPageViewFixedRect;
Point gPageAreaSize;
Point gPageAreaOffset;
Rect gPageAreaRect;
Rect gPageAreaViewRect;
Point gPageAreaViewSize;
Rect gBackgroundRect;
Rect gBackgroundViewRect;

namespace {

// Multiplies in 32 bits, since 792 * 100 already exceeds 16, and drops the fraction: 611 at 50 %
// gives 305. The result must still fit 16 bits.
SInt16 scaled(SInt16 size) { return SInt16(SInt32(size) * gZoomPercent / 100); }


}

void UpdatePageGeometryFromSetup()
{
    gPageSetupRect = gCurDocTemplate.businessBounds;
    // The page is the setup's page; a setup without one (not yet loaded) keeps the page
    // the document already has rather than collapsing it to nothing.
    if (!EmptyRect(&gPageSetupRect))
        gPageSize = { SInt16(gPageSetupRect.bottom - gPageSetupRect.top), SInt16(gPageSetupRect.right - gPageSetupRect.left) };
    // The page area goes back to the whole page here, but gPageAreaOffset keeps its value and
    // still shifts the area rectangle.
    gPageAreaSize = gPageSize;
    RecomputePageViewRects();
}

void RecomputePageViewRects()
{
    // The scaled size follows the zoom whichever way the page size was set.
    gZoomedPageSize = { scaled(gPageSize.v), scaled(gPageSize.h) };
    // Only an area with both sides zero counts as unset, as after a reset. An area set earlier
    // survives a later change of gPageSize.
    if (gPageAreaSize.v == 0 && gPageAreaSize.h == 0)
        gPageAreaSize = gPageSize;
    gPageViewRect = { 0, 0, gZoomedPageSize.v, gZoomedPageSize.h };
    gPageRect = { 0, 0, gPageSize.v, gPageSize.h };
    gPageAreaRect = { 0, 0, gPageAreaSize.v, gPageAreaSize.h };
    OffsetRect(&gPageAreaRect, gPageAreaOffset.h, gPageAreaOffset.v);
    gPageAreaViewRect = gPageAreaRect;
    // MapRect scales from the page to its view, so both rectangles have to be set by now. An area
    // starting 100 points from the left starts at 50 in the view at 50 %.
    MapRect(&gPageAreaViewRect, &gPageRect, &gPageViewRect);
    gBackgroundRect = gPageRect;
    gPageAreaViewSize = { SInt16(gPageAreaViewRect.bottom - gPageAreaViewRect.top),
        SInt16(gPageAreaViewRect.right - gPageAreaViewRect.left) };
    gBackgroundViewRect = gBackgroundRect;
    MapRect(&gBackgroundViewRect, &gPageRect, &gPageViewRect);
    // The fixed-point copies are taken from the finished integer rectangles, so they carry the
    // same rounding.
    RectToFixedRect(&gPageViewRect, &gPageViewFixedRect);
    RectToFixedRect(&gPageRect, &gPageFixedRect);
}

// Clips the region to the visible content in page view coordinates, then moves only the result
// into the window. Nothing is invalidated when the region is null, the window reference resolves
// to no window or the two do not overlap.
void InvalidateDocumentRectRegion(RgnHandle region)
{
    if (!region)
        return;
    StSaveGWorld saved;
    GetDocumentContentRect(gFrontDocumentWindow, &gDocumentContentRect);
    RgnHandle content = NewRgn();
    if (!content)
        return;
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    // The region is in page view coordinates (the caller's stays so); the window's invalid
    // area is window-local, where the scroll and the rulers put the page.
    Rect offset {};
    // Starting from a zero rectangle, the routine leaves the page's shift in left and top. With a
    // shift of 15, page position 100 lies at window position 115.
    if (window)
        lv::offset_page_rect_to_window(window, &offset);
    RectRgn(content, &gDocumentContentRect);
    OffsetRgn(content, SInt16(-offset.left), SInt16(-offset.top));
    SectRgn(content, region, content);
    OffsetRgn(content, offset.left, offset.top);
    SetPortToWindow(gFrontDocumentWindow);
    if (window && !EmptyRgn(content))
        InvalWindowRgn(window, content);
    DisposeRgn(content);
}

// Works in the caller's rectangle: on return r is grown, in window coordinates and clipped to the
// content, so a caller that still needs the original must pass a copy.
void InvalidateDocumentRect(Rect* r)
{
    if (!r)
        return;
    StSaveGWorld saved;
    GetDocumentContentRect(gFrontDocumentWindow, &gDocumentContentRect);
    // Grows the rectangle by 7 on each side, before the clipping so that the added border is
    // clipped too: 10 by 10 becomes 24 by 24.
    InsetRect(r, -7, -7);
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    // From page view coordinates to the window's, as for a region above.
    if (window)
        lv::offset_page_rect_to_window(window, r);
    SectRect(r, &gDocumentContentRect, r);
    SetPortToWindow(gFrontDocumentWindow);
    if (window && !EmptyRect(r))
        InvalWindowRect(window, r);
}

void ResetDrawingColors()
{
    ForeColor(blackColor);
    BackColor(whiteColor);
    PenMode(patCopy);
}

bool lv::is_output_kind(unsigned kind)
{
    return (kind >= kCircleTextObject && kind <= kPictureObject) || IsImageKind(kind);
}

void MarkObjectsForOutput(SInt32, SInt32, Boolean allObjects)
{
    // Clears the marks of all kinds first, because the second pass touches only output kinds and
    // would leave an old mark on the others.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        (*h)->set_marked(0);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (lv::is_output_kind((*h)->type()))
            (*h)->set_marked(allObjects ? 1 : (*h)->active());
}

SInt32 lv::largest_output_dimension(Boolean allObjects, Boolean)
{
    SInt32 maxDim = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        // Unselected objects count only when allObjects is set; the second parameter has no
        // influence.
        const ObjectRec& o = **h;
        if (!o.active() && !allObjects)
            continue;
        unsigned kind = o.type();
        if (IsPanelKind(kind)) {
            const StyleRecord& s = lv::styled_prefix(h)->style;
            // A plain panel without a shadow fill draws without a render cache.
            if (s.mainFillType() == 1 && (s.ShadowFill == 0 || s.ShadowFillType() == 1))
                continue;
        } else if (!IsTextKind(kind)) {
            continue;
        }
        // The image rectangle is in view pixels. Mapping a copy to points makes the result
        // independent of the current zoom, apart from rounding.
        Rect r = o.totalImageRect;
        MapRect(&r, &gPageViewRect, &gPageRect);
        maxDim = std::max({ maxDim, SInt32(r.right) - r.left, SInt32(r.bottom) - r.top });
    }
    return maxDim;
}

// Tests the scaled dimension in 64 bits, so a large product cannot overflow. For a dimension of
// 1000 and a scale of 400, the sizes 4000 and 3000 are too large and 2000 fits, so 200 is
// returned.
SInt32 lv::limit_scale_for_dimension(SInt32 scale, SInt32 maxDim)
{
    if (scale <= 100 || SInt64(maxDim) * scale / 100 <= 2303)
        return scale;
    // Rounds the hundreds above 100 up and caps the loop with them: 400 allows three steps. From a
    // multiple of 100 the scale therefore ends no lower than 100, even if the dimension still
    // exceeds the limit.
    const SInt32 steps = (scale - 100 + 99) / 100;
    for (SInt32 i = 0; i < steps && SInt64(maxDim) * scale / 100 > 2303; ++i)
        scale -= 100;
    return scale;
}

SInt32 LimitOutputScale(SInt32 scale, Boolean allObjects)
{
    return lv::limit_scale_for_dimension(scale, lv::largest_output_dimension(allObjects, false));
}

CGPoint lv::page_view_context_offset(double* zoom)
{
    // Set before the early returns, so a caller without a document or view gets a factor of 1 with
    // the zero offset.
    if (zoom)
        *zoom = 1;
    if (!gCurDocControlBlock)
        return CGPointMake(0, 0);
    const ScalingScrollerData* view = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    if (!view)
        return CGPointMake(0, 0);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(view, &h, &v);
    if (zoom)
        *zoom = view->wPageZoomFactor;
    // The scroll position less the page view's origin in the window: scrolled by 120 with the view
    // starting at 15, the offset is 105.
    return CGPointMake(CGFloat(h - view->pageViewBounds.left), CGFloat(v - view->pageViewBounds.top));
}

void lv::reset_page_geometry()
{
    gZoomedPageSize = {};
    gPageRect = gPageViewRect = gPageAreaRect = gPageAreaViewRect = {};
    gPageFixedRect = gPageViewFixedRect = {};
    // The zero area size makes the next RecomputePageViewRects take the whole page as its area.
    gPageAreaSize = gPageAreaOffset = gPageAreaViewSize = {};
    gBackgroundRect = gBackgroundViewRect = {};
}
const lv::RegisterReset g_reset_page_geometry("page geometry", 200, lv::reset_page_geometry);
