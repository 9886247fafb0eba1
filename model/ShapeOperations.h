// Edits of shape records in place: moving, turning a circle record into two double-Bezier
// edges, straightening and smoothing curves, and the small point and rectangle helpers
// that serve them.
#pragma once

#include "paths/PathTypes.h"

// Set by the last circle conversion: 1 when its arc was 360 degrees or more.
extern UInt8 gCircleWasFullCircle;
// The character-warp mode of the PICT-to-PostScript conversion and its option byte.
extern UInt8 gCharWarpMode;
extern UInt8 gCharWarpOption;
extern DistortionRec* gCurIntegerWarpRec;
extern UInt8 gIntegerWarpCharacters;
extern UInt8 gIntegerWarpPrecise;

void OffsetDistortion(DistortionRec* r, SInt16 dh, SInt16 dv);
void OffsetFixedShape(DistortionRecF* r, Fixed dh, Fixed dv);
// Moves the top and/or bottom edge by the current link and mirror settings.
void OffsetDistortionEdges(DistortionRec* r, SInt16 dh, SInt16 dv, Boolean topEdge);
void OffsetFixedShapeEdges(DistortionRecF* r, Fixed dh, Fixed dv, Boolean topEdge);
// A circle record becomes its band's two arcs as double-Bezier edges; others unchanged.
void CircleDistortionToBeziers(DistortionRec* r);
void CircleShapeToBeziers(DistortionRecF* r);
// Control points of the two cubics P0→Pm and Pm→P1 of an arc about C.
void BuildArcBeziers(MyFixedPoint p0, MyFixedPoint pm, MyFixedPoint p1, MyFixedPoint center, double radius,
    Boolean fullCircle, MyFixedPoint quarter1, MyFixedPoint quarter2, MyFixedPoint* c1a, MyFixedPoint* c2a,
    MyFixedPoint* c1b, MyFixedPoint* c2b);
// The two control points of one cubic arc from p0 to p1 whose tangents meet at apex
// (coordinates as h, v pairs); false when the arc is degenerate.
Boolean ArcBezierControls(const double p0[2], const double apex[2], const double p1[2], double radius, double c1[2],
    double c2[2]);
Boolean IsRectangularDistortion(const DistortionRec* r);
void ResetEdgeControlPoints(DistortionRec* r, Boolean top, Boolean bottom);
void SmoothDoubleJoints(DistortionRec* r);
void ClearSmoothJoins(DistortionRec* r);
void SetCharWarpFlagsForRec(DistortionRec* r);
void FixedRectToRectMin(const MyFixedRect* fr, Rect* r, Boolean minimum);
void CircumscribeSquareAt(Rect* r, Point center);
void ThirdPointsOfSegment(Point a, Point b, Point* nearA, Point* nearB);
void SplitCubicAtMidpoint(Point p0, Point c1, Point c2, Point p1, Point* l0, Point* l1, Point* l2, Point* l3,
    Point* r0, Point* r1, Point* r2, Point* r3);
void ReflectControlPoints(Point p, Point c, Point d, Point q, Point* outP, Point* outC, Point* outD, Point* outQ);
