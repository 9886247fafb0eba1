// The page of the current document at its zoom: the zoom steps, the page size at the zoom
// and the view rectangles the zoom gives (the page setup, the drag limit, the margin).
//
// The zoomed page must fit the 16-bit coordinates of the view rectangles: a zoom that a
// large page could not take is lowered to the largest step that fits.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/PageViewState.h"
#include "platform/core/MacTypes.h"

constexpr int kZoomStepCount = 18;
// 25, 50, 75, 100, 150, 200 ... 750, 800.
extern const SInt32 kZoomSteps[kZoomStepCount];

extern Point gZoomedPageSize; // gPageSize at the current zoom
extern Rect gPageSetupRect;
extern Rect gDragLimitRect;
extern Rect gPageMarginRect;

// The step after (in) or before (out) the zoom factor, as the zoom commands take it.
SInt32 NextZoomStepIn(double factor);
SInt32 NextZoomStepOut(double factor);
// The largest step not above the percentage (25 below 50, 800 from 800 up).
SInt32 ZoomStepAtOrBelow(SInt32 percent);
// The largest zoom at which the current page still fits the 16-bit coordinate range.
SInt32 MaxZoomPercentForPage();
// The percentage lowered to the largest step that fits the page (unchanged when it fits).
SInt32 FitZoomToPage(SInt32 percent);
// Replaces gZoomPercent by the largest step not above it.
void SnapZoomPercentToStep();
// Zooms the current document to the percentage (the output and export code draw at a
// fixed zoom); with selectedOnly only the selected objects are regenerated. The page view
// installs the zoom; while none is installed (an engine without windows) nothing changes
// but that texts set in their panels by the text system take their panels' view bounds.
void ScrollToShowRect(SInt32 percent, Boolean selectedOnly);

namespace lv {
extern UpwardCall<void(SInt32 percent, Boolean selectedOnly)> scroll_to_show_rect;
}

// The page size, the view rectangles, the drag limit and the page margin for the zoom.
void RecomputeZoomedPageRects();
void ResetDragLimitRect();

namespace lv {
// Sets gPageSize from the current document's page setup (its overall bounds; the printing
// page rectangle while the setup has none) and gives that page.
void set_page_size_from_setup(Rect* page);
void reset_page_zoom();
}
