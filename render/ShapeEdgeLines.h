// The edges of a shape record as one-pixel solid lines in the current QuickDraw port, as
// the pixel hit test of the shape edges draws them.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "paths/DistortionRec.h"

