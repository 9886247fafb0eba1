/*
 * Picks zoom percentages from a fixed step table and derives the zoomed page, drag limit and
 * margin from them. RecomputeZoomedPageRects runs the whole chain: page size from the template,
 * zoom lowered to fit, view rectangles through RecomputePageViewRects, then the rectangles around
 * the page.
 */
#include "render/page/ZoomedPage.h"

#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/ObjectRegions.h"
#include "model/PageViewState.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/page/PageGeometry.h"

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
    // The listed zooms get two pixels per percent, and so does 50 % through the default. Zooms
    // from 250 % up also take the default of 100.
    switch (percent) {
    case 25: return 50;
    case 75: return 150;
    case 100: return 200;
    case 150: return 300;
    case 200: return 400;
    default: return 100;
    }
}

}

void lv::set_page_size_from_setup(Rect* page)
{
    GetDefaultPageRect(page);
    if (!EmptyRect(&gCurDocTemplate.overallBounds))
        *page = gCurDocTemplate.overallBounds;
    gPageSize = { SInt16(page->bottom - page->top), SInt16(page->right - page->left) };
}

SInt32 NextZoomStepIn(double factor)
{
    // Stops one short of the table's end so that i + 1 stays valid. A factor of 1.0 gives 150, and
    // 8.0 falls through to 800.
    for (int i = 0; i + 1 < kZoomStepCount; ++i)
        if (factor <= kZoomSteps[i] / 100.0)
            return kZoomSteps[i + 1];
    return 800;
}

SInt32 NextZoomStepOut(double factor)
{
    // Starts at the second step so that i - 1 stays valid: 1.0 gives 75, and 0.25 stays at 25.
    for (int i = 1; i < kZoomStepCount; ++i)
        if (factor <= kZoomSteps[i] / 100.0)
            return kZoomSteps[i - 1];
    return 800;
}

SInt32 ZoomStepAtOrBelow(SInt32 percent)
{
    SInt32 step = kZoomSteps[0];
    // The last match wins, which relies on the table being in ascending order.
    for (SInt32 s : kZoomSteps)
        if (s <= percent)
            step = s;
    return step;
}

SInt32 MaxZoomPercentForPage()
{
    // The 1 keeps the division below from dividing by zero when the page has no size. A longest
    // side of 8000 allows 409 %, which FitZoomToPage lowers to 400 for any larger request.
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
    lv::set_page_size_from_setup(&page);
    // Needs the page size set just above, and must precede the 16-bit sizes below, which a larger
    // zoom could overflow.
    gZoomPercent = FitZoomToPage(gZoomPercent);
    gZoomedPageSize = { zoomed(gPageSize.v, gZoomPercent), zoomed(gPageSize.h, gZoomPercent) };
    RecomputePageViewRects();
    // With the top at -900, a zoomed height of 792 puts the bottom at 1692, 900 beyond the page.
    // The sum is capped in 32 bits before it is narrowed.
    gDragLimitRect.bottom = SInt16(std::min<SInt32>(gDragLimitRect.top + SInt32(gZoomedPageSize.v) + 1800, kMaxCoordinate));
    gDragLimitRect.right = SInt16(std::min<SInt32>(gDragLimitRect.left + SInt32(gZoomedPageSize.h) + 1800, kMaxCoordinate));
    gPageMarginRect = gPageViewRect;
    const SInt16 margin = page_margin(gZoomPercent);
    // A negative inset grows the rectangle outwards.
    InsetRect(&gPageMarginRect, SInt16(-margin), SInt16(-margin));
}

void lv::reset_page_zoom()
{
    gZoomedPageSize = {};
    gPageSetupRect = {};
    gPageMarginRect = {};
    ResetDragLimitRect();
}

lv::UpwardCall<void(SInt32, Boolean)> lv::scroll_to_show_rect;

void ScrollToShowRect(SInt32 percent, Boolean selectedOnly)
{
    lv::scroll_to_show_rect(percent, selectedOnly);
    // The view maps every object's geometry; the texts set in their panels have no render
    // to bring their image bounds to the zoom, so they take their panels'.
    FitContainedTextsToPanels(selectedOnly);
}
