// Angles measured about the rotation centre gRotationCenter (foundation/ToolSelection.h): 0
// straight above it, 90 to its left, 180 below, -90 to its right.
#pragma once

#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

// Whole degrees from the centre to the point: atan2 in degrees plus 0.5, truncated
// toward zero (so -89.6 gives -89 and 89.6 gives 90).
SInt32 AngleFromAnchorPoint(Point point);
// The same from the Fixed point (v, h), without the rounding.
double AngleToRotateCenter(Fixed v, Fixed h);
