// The one process-wide set of current style settings into which a style record is
// unpacked for drawing and editing, and from which it is packed back.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "styles/StyleRecord.h"
#include "styles/StyleServices.h"  // the settings record and what other folders call here are declared there

// Puts every setting back to its start-up value (tests; start-up).
void ResetCurrentStyleSettings();
