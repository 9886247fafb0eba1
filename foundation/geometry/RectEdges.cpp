/*
 * Does arithmetic on rectangles by numbered edge, where even numbers are x edges and odd ones y
 * edges. RectEdgePosition turns an edge number into a coordinate, and alignment and the
 * coincidence test both build on it. Rectangles are passed by value, so callers get changed
 * copies.
 */
#include "foundation/geometry/RectEdges.h"

#include <algorithm>
#include <cmath>

int OppositeRectEdge(int edge)
{
    switch (edge) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    default: return -1;
    }
}

float RectEdgePosition(NSRect r, int edge)
{
    switch (edge) {
    case 0: return r.origin.x;
    case 1: return r.origin.y;
    case 2: return r.origin.x + r.size.width;
    case 3: return r.origin.y + r.size.height;
    default: return 0.0f;
    }
}

float RectEdgeDistanceToPoint(NSRect r, int edge, NSPoint p)
{
    switch (edge) {
    case 0: return r.origin.x - p.x;
    case 1: return r.origin.y - p.y;
    case 2: return p.x - (r.origin.x + r.size.width);
    case 3: return p.y - (r.origin.y + r.size.height);
    default: return 0.0f;
    }
}

NSRect RectAlignedToRectEdge(NSRect a, int edgeA, NSRect b, int edgeB)
{
    float position = RectEdgePosition(b, edgeB);
    switch (edgeA) {
    case 0: a.origin.x = position; break;
    case 1: a.origin.y = position; break;
    // Moves the origin so that the far edge lands on the position: with width 10 and position 50,
    // the origin becomes 40.
    case 2: a.origin.x = position - a.size.width; break;
    case 3: a.origin.y = position - a.size.height; break;
    default: break;
    }
    return a;
}

bool RectEdgesCoincide(NSRect a, int edgeA, NSRect b, int edgeB, float tolerance)
{
    return std::fabs(RectEdgePosition(a, edgeA) - RectEdgePosition(b, edgeB)) < tolerance;
}

NSRect RectConstrainedToRect(NSRect a, NSRect b)
{
    // The upper limit is applied last, so it wins when a is too big: width 30 in a span of 0 to 20
    // gives origin -10, with the far edges aligned.
    a.origin.x = std::min(std::max(a.origin.x, b.origin.x), b.origin.x + b.size.width - a.size.width);
    a.origin.y = std::min(std::max(a.origin.y, b.origin.y), b.origin.y + b.size.height - a.size.height);
    return a;
}
