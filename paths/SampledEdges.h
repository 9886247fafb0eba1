// The prepared shape's top and bottom edges sampled into point tables with cumulative
// lengths: gEdgeSampleCount + 1 points and gEdgeSampleCount lengths per edge.
#pragma once

#include "foundation/FixedPoint.h"

constexpr int kMaxEdgeSamples = 40;

extern SInt16 gEdgeSampleCount; // 40
extern MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gTopEdgeLengths[kMaxEdgeSamples];
extern MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gBottomEdgeLengths[kMaxEdgeSamples];

// The same edges in integer form (FlattenDistortionEdgeToPoints), for the integer outline list.
extern Point gTopEdgeQDPoints[kMaxEdgeSamples + 1];
extern SInt16 gTopEdgeQDLengths[kMaxEdgeSamples];
extern Point gBottomEdgeQDPoints[kMaxEdgeSamples + 1];
extern SInt16 gBottomEdgeQDLengths[kMaxEdgeSamples];
