// Rectangle edges: 0 min-x, 1 min-y, 2 max-x, 3 max-y.
#pragma once

#include "platform/cf/NSValues.h"

int OppositeRectEdge(int edge);
float RectEdgePosition(NSRect rect, int edge);
// How far the point lies outside the edge (negative inside).
float RectEdgeDistanceToPoint(NSRect rect, int edge, NSPoint point);
NSRect RectAlignedToRectEdge(NSRect a, int edgeA, NSRect b, int edgeB);
bool RectEdgesCoincide(NSRect a, int edgeA, NSRect b, int edgeB, float tolerance);
NSRect RectConstrainedToRect(NSRect a, NSRect b);
