#include "paths/SampledEdges.h"

SInt16 gEdgeSampleCount = kMaxEdgeSamples;
MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
Fixed gTopEdgeLengths[kMaxEdgeSamples];
MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
Fixed gBottomEdgeLengths[kMaxEdgeSamples];
Point gTopEdgeQDPoints[kMaxEdgeSamples + 1];
SInt16 gTopEdgeQDLengths[kMaxEdgeSamples];
Point gBottomEdgeQDPoints[kMaxEdgeSamples + 1];
SInt16 gBottomEdgeQDLengths[kMaxEdgeSamples];
