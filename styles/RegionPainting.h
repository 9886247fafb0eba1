// Region painting of styled objects: the state the outline builders read while an object
// is painted through QuickDraw regions.
//
// LV_STANDIN("styles") FIXME: the least the outline builders need; the region painter (DrawObjectWithRegions)
// comes with styled drawing and sets the record for the duration of one object.
#pragma once

#include "paths/DistortionRec.h"

// The arc record being painted, or null when the object being painted is not an arc
// record (and outside painting). Sample outlines are built as arc bands while it is set.
extern const DistortionRec* gCurrentArcRecord;
