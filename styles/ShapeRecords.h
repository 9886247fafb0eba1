// Bounds of shape records; initialisation and outline bounds are the envelopes' own
// (paths/ShapeEnvelopes.h).
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "paths/DistortionRec.h"
#include "paths/ShapeEnvelopes.h"
