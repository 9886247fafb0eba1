// The arctangent of fixed-point vectors, as the Toolbox's fixed-point maths gives it.
#pragma once

#include "platform/core/FixMath.h"

// The angle of the vector (x, y) from the positive x axis, in Fixed radians within
// -pi .. pi, rounded to the nearest unit; (0, 0) gives 0. x and y are of one type (whole
// numbers, Fixed or Fract): only their ratio counts.
Fixed FixATan2(long x, long y);
