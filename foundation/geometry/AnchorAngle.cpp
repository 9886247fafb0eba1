/*
 * Measures angles about gRotationCenter; giving atan2 the horizontal difference first puts zero on
 * the upward axis, so a point 10 left and 10 up gives 45.
 */
#include "foundation/geometry/AnchorAngle.h"

#include "platform/core/FixMath.h"
#include "foundation/ToolSelection.h"

#include <cmath>

SInt32 AngleFromAnchorPoint(Point point)
{
    const SInt16 dh = SInt16(gRotationCenter.h - point.h), dv = SInt16(gRotationCenter.v - point.v);
    return SInt32(std::atan2(double(dh), double(dv)) * 57.2957795 + 0.5);
}

double AngleToRotateCenter(Fixed v, Fixed h)
{
    const double cv = Fix2X(Long2Fix(gRotationCenter.v)), ch = Fix2X(Long2Fix(gRotationCenter.h));
    return std::atan2(ch - Fix2X(h), cv - Fix2X(v)) * 57.2957795 + 0.5;
}
