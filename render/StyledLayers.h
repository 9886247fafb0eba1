// The colour layer of one style part painted into a 32-bit world: the part's pattern in
// its two colours, or for the fills a linear, radial or mirrored band blend between them.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

constexpr int kBlendBands = 64;

// Paints the whole world; blends span `blendBounds` (the object's bounds).
void PaintPartColourLayer(int part, GWorldPtr world, const Rect& blendBounds);

// Linear (kind 2), radial (3) or mirrored linear (4) blend of the two colours over the
// world, `bands` flat bands across `bounds`; the direction in degrees, 0 pointing up and
// clockwise, points from the first colour to the second.
void PaintBandBlend(GWorldPtr world, const Rect& bounds, SInt16 kind, SInt32 direction, SInt32 bands,
    const RGBColor& first, const RGBColor& second);
