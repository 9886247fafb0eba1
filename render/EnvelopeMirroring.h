// Mirroring the active object's envelope about the middle of its bounds.
#pragma once

#include "platform/core/MacTypes.h"

// Top to bottom; with `exchangeEdges` the top and bottom edges also swap roles (points,
// curve flags) and the build direction turns over, so the text stays on the top edge.
void FlipActiveShapeVertically(Boolean exchangeEdges);
// Left to right; with `reverseEdges` each edge also runs the other way (a two-segment
// edge about its join), so it starts at the left again.
void FlipActiveShapeHorizontally(Boolean reverseEdges);
