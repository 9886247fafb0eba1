/*
 * Starts the page view with a page 792 high and 612 wide, at 100 % with rulers on.
 */
#include "model/PageViewState.h"

Point gPageSize = { 792, 612 };
SInt32 gZoomPercent = 100;
UInt8 gRulersVisible = 1;
Point gTrackingReferencePoint;
