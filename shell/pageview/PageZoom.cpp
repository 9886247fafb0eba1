#include "shell/pageview/PageZoom.h"

#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewState.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/PageViewEvents.h"
#include "shell/window/WindowTable.h"

#include <algorithm>

const SInt32 kZoomSteps[kZoomStepCount] = { 25, 50, 75, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650,
    700, 750, 800 };

Point gZoomedPageSize;
Rect gPageSetupRect;
Rect gDragLimitRect = { -900, -900, 1500, 1500 };
Rect gPageMarginRect;

namespace {

constexpr SInt32 kMaxCoordinate = 32767;

SInt16 zoomed(SInt16 size, SInt32 percent) { return SInt16(SInt32(size) * percent / 100); }

// The margin around the zoomed page that drags may use.
SInt16 page_margin(SInt32 percent)
{
    switch (percent) {
    case 25: return 50;
    case 75: return 150;
    case 100: return 200;
    case 150: return 300;
    case 200: return 400;
    default: return 100;
    }
}

// The page is the current document's page setup (its overall bounds); the printing page
// rectangle stands in while the setup has none.
void set_page_size_from_setup(Rect* page)
{
    GetDefaultPageRect(page);
    if (!EmptyRect(&gCurDocTemplate.overallBounds))
        *page = gCurDocTemplate.overallBounds;
    gPageSize = { SInt16(page->bottom - page->top), SInt16(page->right - page->left) };
}

void map_object(ObjectRecHandle h, const Rect& imageSrc)
{
    // The view geometry follows from the document geometry; recomputing the bounds from
    // the view would write rounded values back into the document.
    MapObjectGeometry(h, &gPageRect, &gPageViewRect, &imageSrc);
    MarkObjectChanged(h, false);
}

}

SInt32 NextZoomStepIn(double factor)
{
    for (int i = 0; i + 1 < kZoomStepCount; ++i)
        if (factor <= kZoomSteps[i] / 100.0)
            return kZoomSteps[i + 1];
    return 800;
}

SInt32 NextZoomStepOut(double factor)
{
    for (int i = 1; i < kZoomStepCount; ++i)
        if (factor <= kZoomSteps[i] / 100.0)
            return kZoomSteps[i - 1];
    return 800;
}

SInt32 ZoomStepAtOrBelow(SInt32 percent)
{
    SInt32 step = kZoomSteps[0];
    for (SInt32 s : kZoomSteps)
        if (s <= percent)
            step = s;
    return step;
}

SInt32 MaxZoomPercentForPage()
{
    const SInt32 largest = std::max<SInt32>({ gPageSize.h, gPageSize.v, 1 });
    return kMaxCoordinate * 100 / largest;
}

SInt32 FitZoomToPage(SInt32 percent)
{
    const SInt32 most = MaxZoomPercentForPage();
    return percent <= most ? percent : ZoomStepAtOrBelow(most);
}

void SnapZoomPercentToStep() { gZoomPercent = ZoomStepAtOrBelow(gZoomPercent); }

void ResetDragLimitRect() { gDragLimitRect = { -900, -900, 1500, 1500 }; }

void RecomputeZoomedPageRects()
{
    Rect page;
    set_page_size_from_setup(&page);
    gZoomPercent = FitZoomToPage(gZoomPercent);
    gZoomedPageSize = { zoomed(gPageSize.v, gZoomPercent), zoomed(gPageSize.h, gZoomPercent) };
    RecomputePageViewRects();
    gDragLimitRect.bottom = SInt16(std::min<SInt32>(gDragLimitRect.top + SInt32(gZoomedPageSize.v) + 1800, kMaxCoordinate));
    gDragLimitRect.right = SInt16(std::min<SInt32>(gDragLimitRect.left + SInt32(gZoomedPageSize.h) + 1800, kMaxCoordinate));
    gPageMarginRect = gPageViewRect;
    const SInt16 margin = page_margin(gZoomPercent);
    InsetRect(&gPageMarginRect, SInt16(-margin), SInt16(-margin));
}

void RegenerateObjectViewGeometry(Boolean selectedOnly)
{
    const Rect imageSrc = gPageViewRect;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (selectedOnly && !(*h)->active())
            continue;
        if ((*h)->alternateStatesH)
            lv::for_each_state(h, [&](ObjectRecHandle s) { map_object(s, imageSrc); });
        map_object(h, imageSrc);
    }
    if (gCurObjectHandle && *gCurObjectHandle)
        gSelectionRect = (*gCurObjectHandle)->totalImageRect;
    ComputeAllObjectsBounds(selectedOnly, false);
    ScaleGuidesToZoom();
}

void RecalcPageZoom()
{
    WindowRef window = WindowOfBlock(gCurDocControlBlock);
    if (!window)
        return;
    const UInt8 dirty = gFileIsDirty;
    const Rect oldScaled = gPageViewRect;
    Rect page;
    set_page_size_from_setup(&page);
    RecomputeZoomedPageRects();
    if (!EqualRect(&oldScaled, &gPageViewRect))
        RegenerateObjectViewGeometry(false);
    gFileIsDirty = dirty;
    SaveDocStateToControlBlock(gCurDocControlBlock);
    SetWindowTitleWithZoom(gCurDocControlBlock);
    Rect content;
    GetDocumentContentRect(gCurDocControlBlock->wWindow, &content);
    InvalidateWindowContent(window);
    gPageSetupRect = page;
}

void ApplyZoomToDocument(SInt32 newPercent, Boolean, Point, Point, Boolean selectedOnly, Boolean)
{
    if (!gCurDocControlBlock)
        return;
    ResetUndo();
    const UInt8 dirty = gFileIsDirty;
    gZoomPercent = std::max<SInt32>(newPercent, 1);
    RecomputeZoomedPageRects();
    RegenerateObjectViewGeometry(selectedOnly);
    gFileIsDirty = dirty;
    InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

void lv::reset_page_zoom()
{
    gZoomedPageSize = {};
    gPageSetupRect = {};
    gPageMarginRect = {};
    ResetDragLimitRect();
}
