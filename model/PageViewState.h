// The page view state of the current document: the page size at 100 %, the zoom (the
// page view's gPageZoomPercent) and whether new windows show rulers.
#pragma once

#include "platform/core/MacTypes.h"

extern Point gPageSize;      // page size at 100 %: v = height, h = width
extern SInt32 gZoomPercent;  // zoom of the page view in percent
extern UInt8 gRulersVisible;
// The point the canvas tools keep while they track the mouse; scrolling moves it along.
extern Point gTrackingReferencePoint;
