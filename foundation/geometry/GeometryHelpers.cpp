/*
 * Turns a point in place, taking both offsets from the centre before either coordinate is
 * overwritten, since each result needs both.
 */
#include "foundation/geometry/GeometryHelpers.h"

#include <cmath>

void RotatePointAboutCenterCG(CGPoint* pt, CGPoint center, double radians)
{
    double c = std::cos(radians), s = std::sin(radians);
    double dx = double(pt->x) - double(center.x), dy = double(pt->y) - double(center.y);
    pt->x = CGFloat(double(center.x) + dx * c - dy * s);
    pt->y = CGFloat(double(center.y) + dx * s + dy * c);
}
