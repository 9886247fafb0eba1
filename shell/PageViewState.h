// The page view state of the current document that the object model reads: the page
// size at 100 % and the zoom.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the page view and zoom code of the
// application shell completes it.
#pragma once

#include "platform/core/MacTypes.h"

extern Point gPageSize;   // page size at 100 %: v = height, h = width
extern SInt32 gZoomPercent;  // zoom of the page view in percent
extern UInt8 gRulersVisible;

// Zooms the page view to `percent`: every object is mapped from the page at the old zoom
// to the page at the new one and the page rectangles are recomputed. The flag is not read.
// FIXME: the view is not scrolled to show the page or the objects yet.
void ScrollToShowRect(SInt32 percent, Boolean flag);
