/*
 * Gives the direction from a shared anchor to a point in whole degrees, using atan2.
 */
#include "tools/AnchorAngle.h"

#include <cmath>

Point gTrackingAnchorPoint = { 0, 0 };

SInt32 AngleFromAnchorPoint(Point point)
{
    const double degrees = std::atan2(double(gTrackingAnchorPoint.h - point.h), double(gTrackingAnchorPoint.v - point.v))
        * 57.2957795;
    return SInt32(degrees + 0.5);
}
