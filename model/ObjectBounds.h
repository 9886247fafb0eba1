// Bounds of objects, of the selection and of point sets (view space).
#pragma once

#include "platform/core/MacTypes.h"

// The smallest Rect holding the four points.
void BoundsOfFourPoints(Rect* bounds, Point a, Point b, Point c, Point d);
