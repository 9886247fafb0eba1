// Envelope mapping of outlines and the path services of the object model that the path
// builders and commands call.
//
// FIXME: the object model's envelope mapping and path-shape Parts provide these under the
// same names; this file goes away when they exist.
#pragma once

#include "foundation/FixedPoint.h"
#include "foundation/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectRecords.h"
#include "model/ShapeConversions.h"
#include "paths/DistortionRec.h"
#include "paths/SampledEdges.h"

// Samples whichever edges of the envelope are curved into the edge tables.
void PrepareEnvelopeEdges(const DistortionRecF* recF);

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last);

// Stores the working list as the object's path (replacing its old one only on success)
// and gives the object a plain envelope around the stored bounds.
void SetObjectShapeFromPath(ObjectRecHandle object, Boolean markClear, SInt32 markIndex);
SInt32 CountSelectedPathObjects();
void SelectPathPoint(SInt32 index);
