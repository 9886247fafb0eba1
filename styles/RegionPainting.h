// Region painting of styled objects: the state the outline builders read while an object
// is painted through QuickDraw regions.
//
// FIXME: the least the outline builders need; the region painter (DrawObjectWithRegions)
// comes with styled drawing and sets the record for the duration of one object.
#pragma once

#include "paths/DistortionRec.h"

// The arc record being painted, or null when the object being painted is not an arc
// record (and outside painting). Sample outlines are built as arc bands while it is set.
extern const DistortionRec* gCurrentArcRecord;

// The outline mode marker: 2 after BuildObjectOutlines, 1 while an object is painted with
// regions, 0 for wireframe drawing.
extern SInt32 gOutlineMode;
// The drawing rectangle: the bounds of the current outline grown by the stroke reach.
// While it is not empty, object outlines are mapped from the object's frame into it.
extern Rect gDrawingRect;
