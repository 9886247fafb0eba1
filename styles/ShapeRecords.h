// Initialisation and bounds of shape records.
//
// FIXME: the least the object model needs; the styles subsystem completes them.
#pragma once

#include "paths/DistortionRec.h"

// Sets the record to the rectangle: a circle record takes the current circle settings;
// others get straight edges with control points a quarter of the way in from the corners.
void InitDistortionRec(DistortionRec* r, const Rect* rect);
// Bounds of the corner points and edge curves (boundsR for a circle record).
void GetDistortionRecBounds(const DistortionRec* r, Rect* bounds);
// Bounds of all points, control points included (boundsR for a circle record).
void GetDistortionRecPointBounds(const DistortionRec* r, Rect* bounds);
// Bounds of the corners and edge curves of a Fixed record (its bounds for a circle).
void GetFixedShapeBounds(const DistortionRecF* r, MyFixedRect* bounds);
