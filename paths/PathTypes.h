// What earlier folders may use of paths/ in their own headers: its record types.
#pragma once

#include "paths/DistortionRec.h"
#include "paths/PathRecords.h"
#include "paths/ShapeEnvelopes.h"
