/*
 * Computes the angle an arc's band takes up and trims the arc by it at both ends.
 */
#include "foundation/ArcBands.h"

#include "paths/PathNodeList.h"

#include <algorithm>
#include <cmath>

void ArcBandAngle(Fixed* result, Fixed R, Fixed t)
{
    double ratio = Fix2X(t) / Fix2X(R - t);
    // A band at least as wide as the radius would take asin out of its domain.
    ratio = std::clamp(ratio, -1.0, 1.0);
    *result = X2Fix(std::asin(ratio) * 57.2957795);
}

void InsetArcAnglesForThicknessF(DistortionRecF* recF)
{
    Fixed width = recF->boundsF.right - recF->boundsF.left;
    Fixed t = X2Fix(Fix2X(width) * recF->arcThickness / 20000.0);
    if (recF->arcExtent > 359)
        return;
    Fixed a;
    ArcBandAngle(&a, width, t);
    // The inset is in whole degrees: thickness 5000 makes t a quarter of the width, the ratio 1/3
    // and the inset 19, so start 350 becomes 9 and extent 90 becomes 52.
    long inset = Fix2Long(a);
    recF->arcStartAngle = SInt16((recF->arcStartAngle + inset) % 360);
    long extent = recF->arcExtent - 2 * inset;
    recF->arcExtent = SInt16(extent <= 0 ? 1 : extent);
}

SInt32 CountOutlineNodes()
{
    return CountPathNodes();
}
