// The outline of an arc shape's band, appended to the working path.
#pragma once

#include "paths/DistortionRec.h"

// Appends the ring band of an arc record (centre and outer radius from its bounds, inner
// radius = outer - width x thickness / 20000) as cubic arcs of at most 90 degrees each.
// FIXME: the round-ends option of the renderer is not built yet; the flag is ignored.
void AppendArcBandOutline(const DistortionRecF* recF, Boolean roundEnds);
