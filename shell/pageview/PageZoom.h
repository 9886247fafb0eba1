// The zoom of the current document: the zoom steps, the page at the zoom, and the view
// geometry of the objects regenerated from their document geometry when the zoom changes.
//
// The zoomed page must fit the 16-bit coordinates of the view rectangles: a zoom that a
// large page could not take is lowered to the largest step that fits.
#pragma once

#include "platform/core/MacTypes.h"
#include "shell/pageview/PageViewState.h"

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

// Rescales the page globals for gZoomPercent, regenerates the objects' view geometry from
// their document geometry, refreshes the window title and the view. The document's change
// state is left as it was: looking is not editing.
void RecalcPageZoom();
// The page size, the view rectangles, the drag limit and the page margin for the zoom.
void RecomputeZoomedPageRects();
// Zooms the current document (object-cache and undo handling included); the centre
// arguments do not change what it does.
void ApplyZoomToDocument(SInt32 newPercent, Boolean mapCentre, Point centre, Point offset, Boolean selectedOnly,
    Boolean forceDraft);
// Regenerates every object's view geometry (rectangles, envelopes, bounds) from its
// document geometry for the current zoom.
void RegenerateObjectViewGeometry(Boolean selectedOnly);
void ResetDragLimitRect();

namespace lv {
void reset_page_zoom();
}
