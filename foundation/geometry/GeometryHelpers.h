// Small geometry helpers in Quartz coordinates that the object model uses. The turn is
// worked in double precision: a container panel's pivot is turned again at each
// rotation, and single-precision steps would drift.
#pragma once

#include "platform/quartz/CGGeometry.h"

// Turns the point about the centre by the angle in radians (positive angles turn from
// the x axis toward the y axis).
void RotatePointAboutCenterCG(CGPoint* pt, CGPoint center, double radians);
