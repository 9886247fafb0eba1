// The effective stroke widths and shadow offsets of the current style settings, scaled
// by the stroke and shadow percentages and then by the document render scale, and the
// split of each side's strokes into the amounts inside and outside the shape's edge.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "platform/core/MacTypes.h"

// Whether ScaleCurrentStyleWidths scales the widths by the render scale (the screen and
// drawing for output) or leaves them as the percents give them (printer and EPS
// coordinates, already at output size). Where it scales them, the percents must be those
// of the object at its own size.
bool StyleWidthsFollowRenderScale();
// A length of the geometry as drawn (an envelope's edge) at the object's own size: taken
// back from the render scale, to the nearest whole point, where the widths follow it.
SInt32 LengthAtOwnSize(SInt32 length);
// pinStripeOuter, pinStripeInner, outlineReach and strokeReach of the main parts; all 0
// for the parts that are off or below full rendering (paint type 3).
void SplitMainStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth);
// The same for the shadow parts (off also for shadow fill type 5); strokeReach is kept.
void SplitShadowStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth);
