// The two region painters of the shadow path: a region in the current shadow fill, and
// the stepped extrusion of a region along the scaled shadow offset (block and zoom
// shadows).
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// The reverse-blend flag: set by the callers of PaintStyledRegion, it swaps the ends of
// the extrusion's blend (the far end takes the back colour).
extern SInt16 gStyledRegionSelector;

// Paints the region at every step from the far end of the scaled shadow offset toward
// the object; with `blend` the steps run from the fore to the back colour. The region
// ends moved by the offset. `unused` is kept for the callers' form.
void PaintStyledRegion(RgnHandle region, SInt32 blend, SInt32 unused);
// Paints the region in the current shadow fill: by the shadow fill type, the level
// (at most 64) chooses the blend's bands or the grey of stepped kinds.
void PaintRegionWithCurrentFill(RgnHandle region, SInt32 level, const Pattern* pattern);

namespace lv {
// The number of steps the last PaintStyledRegion painted (tests).
SInt32 last_styled_region_steps();
}
