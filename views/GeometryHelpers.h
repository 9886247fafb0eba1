// Small geometry helpers of the view framework that the object model uses.
//
// LV_STANDIN("views") FIXME: the least the object model needs; the view framework completes its helpers.
#pragma once

#include "platform/quartz/CGGeometry.h"

// Turns the point about the centre by the angle in radians (positive angles turn from
// the x axis toward the y axis).
void RotatePointAboutCenterCG(CGPoint* pt, CGPoint center, double radians);
