// Bounds of shape records; initialisation and outline bounds are the envelopes' own
// (paths/ShapeEnvelopes.h).
#pragma once

#include "paths/DistortionRec.h"
#include "paths/ShapeEnvelopes.h"

// Bounds of all points, control points included (boundsR for a circle record).
void GetDistortionRecPointBounds(const DistortionRec* r, Rect* bounds);
