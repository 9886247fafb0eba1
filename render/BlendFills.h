// Blend fills of regions: a region painted with flat colour bands between the port's
// foreground and background colours.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// A linear blend across the region's bounds at `direction` degrees (0 up, clockwise).
// Mode 0 runs from the foreground to the background colour; 1 mirrors it with the
// foreground at both ends; any other mode with the background at both ends.
void PaintBlendFill(RgnHandle region, SInt32 direction, SInt32 bandCount, const Pattern* pattern, SInt32 mode);
// A radial blend from the region's centre: the foreground at the centre and the
// background outside, swapped with `reverse`. The current world is left as it was.
void PaintBlendFillPreservingWorld(RgnHandle region, SInt32 reverse, SInt32 bandCount, const Pattern* pattern);
