// Hit tests of the small square handles the document window draws: the eight handles of
// a rectangle (a selection or an object's image) and single handles on shapes and paths.
#pragma once

#include "platform/core/MacTypes.h"

// The handle last hit: 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right,
// 6 left, 7 right, 8 top, 9 bottom; 0 when none.
extern SInt16 gHitHandle;

// Non-zero when the point lies on a corner handle of r; records the handle in
// gHitHandle (0 when none) and gives the opposite corner.
Boolean HitTestRectHandles(const Point* pt, Rect r, Point* opposite);
// Non-zero when the point lies on the middle handle of an edge of r; records the handle
// (6-9) in *handle and gives the middle of the opposite edge.
Boolean HitTestRectEdges(const Point* pt, Rect r, Point* opposite, SInt16* handle);

extern Point gHitHandlePoint;  // the handle last hit by PointNearPoint
extern Point gHitHandleOffset; // mouse minus that handle

// True when both coordinate differences of mouse and handle are at most the handle
// tolerance (kept within 3..8 pixels); a hit records the handle and the offset.
Boolean PointNearPoint(Point mouse, Point handle);
// The same test with the tolerance given; the stored tolerance is neither read nor changed.
Boolean PointNearPointWithin(Point mouse, Point handle, SInt16 tolerance);
