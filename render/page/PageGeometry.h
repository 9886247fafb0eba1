// The page geometry of the current document (the page in points at 100 % and in view
// pixels at the zoom), invalidation of document areas, the output marks that choose
// what an output pass draws, and the output-scale limit.
//
// A rectangle in view pixels goes to points by MapRect from gPageViewRect to gPageRect,
// and back with the two swapped.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "model/ObjectRecords.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "render/page/ZoomedPage.h"
#include "foundation/UpwardCall.h"

// Sizes are (v = height, h = width). The page size, its size at the zoom (gZoomedPageSize),
// the page setup rectangle and the content rectangle belong to the page view.
extern Rect gPageRect;                 // (0, 0, page height, page width)
extern Rect gPageViewRect;             // (0, 0, scaled height, scaled width)
extern MyFixedRect gPageFixedRect;
extern MyFixedRect gPageViewFixedRect;
extern Point gPageAreaSize;
extern Point gPageAreaOffset;
extern Rect gPageAreaRect;
extern Rect gPageAreaViewRect;
extern Point gPageAreaViewSize;
extern Rect gBackgroundRect;
extern Rect gBackgroundViewRect;

// Reads the current template's page setup and recomputes every page rectangle of
// gPageSize at the zoom.
void UpdatePageGeometryFromSetup();
// Recomputes the view, area and background rectangles from gPageSize, gZoomedPageSize,
// gPageAreaSize and gPageAreaOffset.
void RecomputePageViewRects();

// Invalidate in the front document window what of the region (or of the rectangle
// outset by 7) lies inside its content; the argument is clipped in place.
void InvalidateDocumentRectRegion(RgnHandle region);
void InvalidateDocumentRect(Rect* r);
// Black foreground, white background, copy pen on the current port.
void ResetDrawingColors();

// Marks every drawable output object (kinds 7 to 11, 20, 21) of the current list, or only
// the selected ones; every other object is unmarked. The first two values are not read.
void MarkObjectsForOutput(SInt32 unused1, SInt32 unused2, Boolean allObjects);
// The output scale at which the largest styled object stays within 2303 pixels: lowered
// in steps of 100 from `scale` (above 100 only).
SInt32 LimitOutputScale(SInt32 scale, Boolean allObjects);

namespace lv {
// Moves a rectangle from page view coordinates to the window's (where the scroll and the
// rulers put the page). The page view fills it; while nothing is installed the rectangle
// stays as it is, as in a window without a scroller.
extern UpwardCall<void(WindowRef window, Rect* r)> offset_page_rect_to_window;
// True for the kinds an output pass draws.
bool is_output_kind(unsigned kind);
// The largest width or height in points of the texts and shaded panels among the selected
// objects (or all of them); 0 when none counts.
SInt32 largest_output_dimension(Boolean allObjects, Boolean selectedOnlyAlways);
// The scale lowered in hundreds while maxDim at that scale exceeds 2303 pixels.
SInt32 limit_scale_for_dimension(SInt32 scale, SInt32 maxDim);
void reset_page_geometry();
// What takes the page view's local coordinates (those of the objects' rectangles) into the
// Quartz context that shows the page view, whose space starts at the view's frame in the
// window; its zoom, 1 without a current document window.
CGPoint page_view_context_offset(double* zoom = nullptr);
}
