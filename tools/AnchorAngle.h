// Angles measured about the tracking anchor while the mouse is tracked round a centre.
//
// LV_STANDIN("tools") FIXME: the least the miter dial needs; the canvas tools' arc and rotation tracking
// completes it.
#pragma once

#include "platform/core/MacTypes.h"

// The centre of angle tracking; callers set it before tracking.
extern Point gTrackingAnchorPoint;

// Whole degrees from the anchor to the point, rounded: 0 straight above the anchor, 90 to
// its left, 180 below, -90 to its right.
SInt32 AngleFromAnchorPoint(Point point);
