// Straight cubic Bezier segments made from rectangles, and their sampling with the
// distortion envelopes' edge sampler. A segment is four points: start, first control
// point, second control point, end.
#pragma once

#include "platform/core/MacTypes.h"

// The segment along the rectangle's rising diagonal, from its bottom-left to its top-right
// corner, with its control points a little over a quarter of the way from each end.
void RectToPointPair(Point segment[4], const Rect* r);
// Samples the segment into the top-edge tables of the envelope code (gTopEdgePoints and
// gTopEdgeLengths); the segment's length.
Fixed RectToDrawRect(const Point segment[4]);
