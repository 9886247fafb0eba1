// Plane geometry and envelope mapping of the object model that the outline builders call.
//
// FIXME: the object-model branch provides these under the same names; this file goes
// away when that branch reaches main.
#pragma once

#include "foundation/FixedPoint.h"
#include "paths/DistortionRec.h"

// Rotates the point about the centre by a Fixed angle in degrees (clockwise on screen).
void RotateFixedPointAboutCenter(MyFixedPoint* p, Fixed centreV, Fixed centreH, Fixed angle);
// Distance between (a1, b1) and (a2, b2) as Fixed.
Fixed FixedPointDistance(Fixed a1, Fixed a2, Fixed b1, Fixed b2);
// result = (v, h) moved `distance` along (dy, dx); returns the vector's length (0: unmoved).
Fixed OffsetFixedPointAlongVector(MyFixedPoint* result, Fixed v, Fixed h, Fixed distance, Fixed dx, Fixed dy);
void MapFixedPoint(MyFixedPoint* p, const MyFixedRect* src, const MyFixedRect* dst);

// Sampled envelope edges (gEdgeSampleCount + 1 points, gEdgeSampleCount running lengths).
constexpr SInt16 kMaxEdgeSamples = 512;
extern MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gTopEdgeLengths[kMaxEdgeSamples];
extern MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gBottomEdgeLengths[kMaxEdgeSamples];

Fixed FlattenDistortionRecFEdge(const DistortionRecF* recF, Boolean isTop, MyFixedPoint* points, Fixed* lengths);
// Samples whichever edges of the envelope are curved into the edge tables.
void PrepareEnvelopeEdges(const DistortionRecF* recF);

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last);

#include "model/ObjectRecords.h"

// The active object of the current document.
extern ObjectRecHandle gCurObjectHandle;
// A styled object (kinds 7-10) whose stored path is set.
Boolean HasCustomPath(ObjectRecHandle object);
// The front-most object of the current document.
extern ObjectRecHandle gTopObjectHandle;
// The text settings' current font family and QuickDraw face bits.
extern SInt16 gCurTextFont;
extern SInt16 gCurTextFace;

// Object model services the path editing commands call.
void SetActiveObject(ObjectRecHandle object);
// Stores the working list as the object's path (replacing its old one only on success)
// and gives the object a plain envelope around the stored bounds.
void SetObjectShapeFromPath(ObjectRecHandle object, Boolean markClear, SInt32 markIndex);
SInt16 DeleteObject(ObjectRecHandle object);
Boolean GetFirstTempFlaggedObject(ObjectRecHandle* found);
Boolean GetFirstSelectedObject(ObjectRecHandle* found);
SInt32 CountSelectedObjects();
SInt32 CountSelectedPathObjects();
void PurgeDeletedObjects();
void ClearSelectedObjects(Boolean toMover);
void SelectPathPoint(SInt32 index);
