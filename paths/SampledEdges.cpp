#include "paths/SampledEdges.h"

SInt16 gEdgeSampleCount = kMaxEdgeSamples;
MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
Fixed gTopEdgeLengths[kMaxEdgeSamples];
MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
Fixed gBottomEdgeLengths[kMaxEdgeSamples];
