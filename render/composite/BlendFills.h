// Blend fills of regions: a region painted with flat colour bands between the port's
// foreground and background colours.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// A linear blend across the region's bounds at `direction` degrees (0 up, clockwise), the
// bands advancing that way. Mode 0 runs from the background colour to the foreground; 1
// mirrors it with the foreground at both ends; any other mode with the background at both
// ends. The bands are about 200 whatever the render scale (one pixel wide when the blend
// is shorter than 400 pixels); `bandCount` is kept for callers and not used.
void PaintBlendFill(RgnHandle region, SInt32 direction, SInt32 bandCount, const Pattern* pattern, SInt32 mode);
// A radial blend from the region's centre: the foreground at the centre and the
// background outside, swapped with `reverse`. The current world is left as it was.
void PaintBlendFillPreservingWorld(RgnHandle region, SInt32 reverse, SInt32 bandCount, const Pattern* pattern);

// The colour num/den of the way from `from` to `to` (a den of 0 counts as 1), each
// component truncated.
void BlendRGBColor(RGBColor* out, const RGBColor* from, const RGBColor* to, SInt32 num, SInt32 den);
