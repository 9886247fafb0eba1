// Shape envelopes: initialisation, bounds and edge sampling of DistortionRec and
// DistortionRecF, the quadrilateral (or arc band) every styled object is mapped into.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "paths/DistortionRec.h"
#include "paths/PathEngineState.h"

// Resets the record for the box; `IsCircleRec` is set by the caller. An arc record keeps
// the bytes of its Bezier points (offsets 20 to 45), as an existing record re-initialised
// in place must: use NewDistortionRecs for a record that did not exist before.
void InitDistortionRec(DistortionRec* rec, const Rect* box);
void InitDistortionRecF(DistortionRecF* recF, const MyFixedRect* box);
// A new envelope pair for the box: both records fully zeroed first, so no stale byte ever
// reaches a document.
void NewDistortionRecs(DistortionRec* rec, DistortionRecF* recF, Boolean isCircle, const Rect* box);

// Integer bounds of the outline. A degenerate record gives a non-empty Rect as if its left
// side and top edge had been moved out one unit at a time; the record itself is not
// changed.
void GetDistortionRecBounds(const DistortionRec* rec, Rect* bounds);
void GetFixedShapeBounds(const DistortionRecF* recF, MyFixedRect* bounds);
void GetDistortionRecHandleBounds(const DistortionRec* rec, Rect* bounds);
Boolean IsPlainRectDistortion(const DistortionRec* rec);
void SquareCharacterBox(Point* tl, Point* bl, Point* tr, Point* br, const DistortionRec* rec);
// Samples an edge into gEdgeSampleCount + 1 points and gEdgeSampleCount running lengths;
// returns the total length.
SInt16 FlattenDistortionEdgeToPoints(const DistortionRec* rec, Boolean top, Point* points, SInt16* lengths);
SInt16 FlattenDoubleBezierEdgeToPoints(const DistortionRec* rec, Boolean top, Point* points, SInt16* lengths);
// Places the control points of the chosen edges on their straight end-to-end lines.
void SetStraightEdgeControlPoints(DistortionRecF* recF, Boolean top, Boolean bottom);
