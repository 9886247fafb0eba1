// Small Fixed and integer geometry of the path engine that the object model uses:
// interpolation, control points along a segment, perpendiculars and emptiness tests.
//
// FIXME: the least the object model needs; the path engine completes its services.
#pragma once

#include "foundation/FixedPoint.h"

// p0 + (p1 − p0) × t per coordinate by the product rule.
void InterpolateFixedPoint(Fixed v0, Fixed h0, Fixed v1, Fixed h1, MyFixedPoint* result, Fixed t);
// The points 2761/10000 of the way from each end of the segment a–b.
void ControlPointsAlongSegment(Point a, Point b, Point* nearA, Point* nearB);
// centre + (−(b.h − a.h), b.v − a.v) and centre + (b.h − a.h, −(b.v − a.v)) in (v, h) order.
void PerpendicularFixedPoints(MyFixedPoint* first, MyFixedPoint* second, MyFixedPoint a, MyFixedPoint b,
    MyFixedPoint center);
Boolean IsFixedRectEmpty(const MyFixedRect* r);
