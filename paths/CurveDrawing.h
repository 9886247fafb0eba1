// Curve drawing into the current QuickDraw port: cubics as polylines whose step count
// follows the control polygon, the Fixed working path and the integer outline list.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"

void TrackedMoveTo(SInt16 h, SInt16 v);
void DrawCubicCurveFixedMath(Point start, Point end, Point c1, Point c2);
// Always 16 steps, each marked with a zero-length line (curved guides).
void DrawCubicFixedSteps(Point start, Point end, Point c1, Point c2);
// MoveTo p0, then the cubic to p3 as 16 plain LineTo segments (the envelope feedback).
void DrawCubicBezierQD(Point p0, Point p3, Point c1, Point c2);
void DrawQDOutlineList();

void FramePathNodeList();
void FramePathNodeRange(SInt32 first, SInt32 last);
void DrawPathNodeMarkers();
void DrawPathNodeMarkersWithHandles();

// ---- Variants kept with the drawing calls (nothing in the application calls them) -------

// FixedMoveTo the start, then as FixedCurveTo.
void DrawFixedCubicCurve(Fixed startV, Fixed startH, Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v,
    Fixed c2h);
// As DrawFixedCubicCurve, ending with a zero-length Line at the end point.
void FixedCurveToWithMove(Fixed startV, Fixed startH, Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v,
    Fixed c2h);
// The straight segment from gPathCurrentPoint to (v, h) drawn as a cubic whose control
// points lie 18094/65536 of the way in from each end.
void FixedStraightCurveTo(Fixed h, Fixed v);
// The integer form: control points 2761/10000 of the way in, from gQDCurrentPoint.
void DrawStraightCubicTo(Point end);
// As DrawCubicCurveFixedMath (which starts with a MoveTo too).
void DrawCubicCurveFixed(Point start, Point end, Point c1, Point c2);

// Developer checks of the curve code, drawn into the current port.
// Three sample cubics with their control points (cyan) and sample points (red) marked.
void TestDrawSampleCubics();
// While the button is down: the curve point nearest the mouse is marked on a sample cubic
// and the curve redrawn as its two halves. Returns the number of positions tracked.
SInt32 TestNearestPointTracking();
