// The effective stroke widths and shadow offsets of the current style settings, scaled
// by the stroke and shadow percentages and then by the document render scale, and the
// split of each side's strokes into the amounts inside and outside the shape's edge.
#pragma once

#include "platform/core/MacTypes.h"

// Products are held to 16 bits instead of wrapping; every width ends at least 1.
void ScaleCurrentStyleWidths();
// pinStripeOuter, pinStripeInner, outlineReach and strokeReach of the main parts; all 0
// for the parts that are off or below full rendering (paint type 3).
void SplitMainStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth);
// The same for the shadow parts (off also for shadow fill type 5); strokeReach is kept.
void SplitShadowStrokeWidth(SInt32 outlineWidth, SInt32 pinStripeWidth);
