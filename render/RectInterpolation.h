// Rectangle helpers of the renderer that the object model calls: interpolating two
// rectangles and fitting one rectangle proportionally into another. The long-rectangle
// and centring helpers are in RectUtilities.h.
#pragma once

#include "platform/core/MacTypes.h"

// Each corner of the result lies num/den of the way from a's corner to b's
// (InterpolatePoint's arithmetic: truncating, den 0 leaves a).
void InterpolateRect(const Rect* a, const Rect* b, Rect* result, SInt32 num, SInt32 den);
// When both rectangles have positive width and height, r is scaled to fit inside the
// frame keeping its proportions and centred in it; otherwise r is left unchanged.
void FitRectProportionallyInRect(Rect* r, const Rect* frame);
