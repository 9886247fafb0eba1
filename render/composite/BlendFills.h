// Blend fills of regions: a region painted with flat colour bands between the port's
// foreground and background colours.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/quickdraw/Quickdraw.h"

// The colour num/den of the way from `from` to `to` (a den of 0 counts as 1), each
// component truncated.
void BlendRGBColor(RGBColor* out, const RGBColor* from, const RGBColor* to, SInt32 num, SInt32 den);
