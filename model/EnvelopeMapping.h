// Mapping of outline points from a reference rectangle into an envelope: each point keeps
// its horizontal fraction along the top and bottom edges (by arc length on curved edges,
// sampled in the edge tables) and its vertical fraction between them.
//
// FIXME: the least the path builders need (plain mapping, no parallel or warp modes); the
// object model's envelope mapping completes it.
#pragma once

#include "foundation/FixedPoint.h"
#include "paths/DistortionRec.h"

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last);
