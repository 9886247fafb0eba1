// Painting a styled region with the style's fill: the painters the region painter calls
// for shadows and block fills.
//
// LV_STANDIN("palettes") FIXME: the least the region painter needs: every call fills the region with the
// pattern in the port's colours; the style workshop's stepped and lit fills come with it.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Which styled region PaintStyledRegion paints (0 or 1), set before the call.
extern SInt16 gStyledRegionSelector;

void PaintStyledRegion(RgnHandle region, SInt32 first, SInt32 second);
void PaintRegionWithCurrentFill(RgnHandle region, SInt32 level, const Pattern* pattern);
