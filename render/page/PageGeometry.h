// The page geometry of the current document (the page in points at 100 % and in view
// pixels at the zoom), invalidation of document areas, the output marks that choose
// what an output pass draws, and the output-scale limit.
//
// A rectangle in view pixels goes to points by MapRect from gPageViewRect to gPageRect,
// and back with the two swapped.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there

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
extern Point gPageAreaSize;
extern Point gPageAreaOffset;
extern Rect gPageAreaRect;
extern Rect gPageAreaViewRect;
extern Point gPageAreaViewSize;
extern Rect gBackgroundRect;
extern Rect gBackgroundViewRect;

// Black foreground, white background, copy pen on the current port.
void ResetDrawingColors();

// Marks every drawable output object (kinds 7 to 11, 20, 21) of the current list, or only
// the selected ones; every other object is unmarked. The first two values are not read.
void MarkObjectsForOutput(SInt32 unused1, SInt32 unused2, Boolean allObjects);
// The output scale at which the largest styled object stays within 2303 pixels: lowered
// in steps of 100 from `scale` (above 100 only).
SInt32 LimitOutputScale(SInt32 scale, Boolean allObjects);

namespace lv {
// True for the kinds an output pass draws.
bool is_output_kind(unsigned kind);
// The largest width or height in points of the texts and shaded panels among the selected
// objects (or all of them); 0 when none counts.
SInt32 largest_output_dimension(Boolean allObjects, Boolean selectedOnlyAlways);
// The scale lowered in hundreds while maxDim at that scale exceeds 2303 pixels.
SInt32 limit_scale_for_dimension(SInt32 scale, SInt32 maxDim);
void reset_page_geometry();
}
