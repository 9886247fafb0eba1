// The shaper tool's view of a shape envelope: which handle lies under the mouse, the two
// drag axes of the shape, dragging a handle together with its linked or mirrored
// partners, dragging whole edges, and the constraints that keep the sides of a shape
// parallel or square after a drag. All points are view coordinates of a DistortionRec.
#pragma once

#include "paths/PathTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

// Handle codes: 1 topPt1, 2 topPt2, 3/4 top controls, 5 botPt1, 6 botPt2, 7/8 bottom
// controls, 9/10 the top/bottom curve itself, 12 topPt2_B, 13/14 its controls, 16
// botPt2_B, 17/18 its controls. 0 means no handle.
enum : SInt16 {
    kNoShapeHandle = 0,
    kTopCurveHandle = 9,
    kBottomCurveHandle = 10,
};

extern Point AxisTop, AxisBottom, AxisLeft, AxisRight; // the shape's drag axes
extern Point gShapeHitOffset;                          // mouse minus the grabbed curve's first control point

// The field a handle code names, or nullptr for codes without one.
Point* ShapeHandleField(DistortionRec* shape, SInt16 code);

SInt16 HitTestShapeHandles(Point mouse, Point** field, DistortionRec* shape);
SInt16 HitTestShapeCurves(Point mouse, Point** field, DistortionRec* shape);
void ComputeShapeHandleMidpoints();
void GetShapeAxisDeltas(SInt16* a, SInt16* b, Point previous, Point current);
void MoveAlongShapeAxes(Point* result, Point origin, SInt32 a, SInt32 b);
void DragShapeHandle(DistortionRec* working, const DistortionRec* start, SInt16 dh, SInt16 dv, Boolean verticalLock);
void DragShapeEdges(DistortionRec* working, const DistortionRec* start, Point previous, Point current, Boolean topEdge);
void ConstrainShapeHandleDrag(Boolean carryControls, Handle content);
// The envelope tool's moves, from the envelope as the drag found it: the handle
// gShaperHandleCode follows the mouse's offset from the start (with its linked and
// mirrored partners; `linked` links top and bottom for this move), or the top (topEdge)
// or bottom edge moves whole.
void MoveEnvelopeHandle(DistortionRec* envelope, const DistortionRec* saved, Point start, Point mouse, Boolean linked);
void MoveEnvelopeWholeEdge(DistortionRec* envelope, const DistortionRec* saved, Point start, Point mouse,
    Boolean topEdge);

void ParallelRightSideByTop(DistortionRec* d);
void ParallelRightSideByBottom(DistortionRec* d);
void ParallelLeftSideByBottom(DistortionRec* d);
void ParallelLeftSideByTop(DistortionRec* d);
void SquareSidesToBottom(DistortionRec* d, Boolean carry);
void SquareSidesToTop(DistortionRec* d, Boolean carry);
void SquareToTopKeepTopLeft(DistortionRec* d);
void SquareToTopKeepTopRight(DistortionRec* d);
void SquareToBottomKeepBottomLeft(DistortionRec* d);
void SquareToBottomKeepBottomRight(DistortionRec* d);
void KeepTopControlsBetweenSides(DistortionRec* d);
void KeepBottomControlsBetweenSides(DistortionRec* d);

void SetEdgeEndPoints(Point* first, Point* far, Point* ctl1, Point* ctl2, Point newFirst, Point newFar, Boolean carry);
void SetDoubleEdgeEndPoints(Point* first, Point* ctl1, Point* ctl2, Point* joint, Point* ctl1B, Point* ctl2B,
    Point* far, Point newFirst, Point newFar, Boolean carry);
void SetEdgeEndPointsMirrored(Point* first, Point* far, Point* ctl1, Point* ctl2, Point newFirst, Point newFar,
    Boolean carry, Boolean mirror);
void SetDoubleEdgeEndPointsMirrored(Point* first, Point* ctl1, Point* ctl2, Point* joint, Point* ctl1B, Point* ctl2B,
    Point* far, Point newFirst, Point newFar, Boolean carry, Boolean mirror);
void CarryControlPoint(Point* result, Point c, Point a, Point b, Point a2, Point b2);
void CarryControlPointMirrored(Point* result, Point c, Point a, Point b, Point a2, Point b2, Boolean mirror);
