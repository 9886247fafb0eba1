/*
 * Turns a rectangle into a four-point segment, and measures such a segment by copying it into the
 * top edge of a zeroed distortion record for the envelope sampler.
 */
#include "paths/BezierSegments.h"

#include "foundation/geometry/FixedPoint.h"
#include "model/ShapeConversions.h"
#include "paths/PathServices.h"

#include <cstring>

void RectToPointPair(Point segment[4], const Rect* r)
{
    // Point holds v before h, hence bottom before left; both ends must be set before the control
    // points are derived.
    segment[0] = { r->bottom, r->left };
    segment[3] = { r->top, r->right };
    ControlPointsAlongSegment(segment[0], segment[3], &segment[1], &segment[2]);
}

Fixed RectToDrawRect(const Point segment[4])
{
    DistortionRecF rec;
    std::memset(&rec, 0, sizeof rec);
    PointPtrToFixedPoint(&segment[0], &rec.topPt1);
    PointPtrToFixedPoint(&segment[1], &rec.topCtlPt1);
    PointPtrToFixedPoint(&segment[2], &rec.topCtlPt2);
    PointPtrToFixedPoint(&segment[3], &rec.topPt2);
    rec.curveTop = 1;
    rec.set_doubleBeziers(0);
    return FlattenDistortionRecFEdge(&rec, true, gTopEdgePoints, gTopEdgeLengths);
}
