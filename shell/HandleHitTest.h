// Hit testing of the small square handles the document window draws on shapes and paths.
//
// FIXME: the least the shape handles need; the document window code completes it.
#pragma once

#include "platform/core/MacTypes.h"

extern Point gHitHandlePoint;  // the handle last hit
extern Point gHitHandleOffset; // mouse minus that handle

// True when both coordinate differences of mouse and handle are at most the handle
// tolerance (kept within 3..8 pixels); a hit records the handle and the offset.
Boolean PointNearPoint(Point mouse, Point handle);
