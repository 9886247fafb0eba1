// Curve drawing into the current QuickDraw port: cubics as polylines whose step count
// follows the control polygon, the Fixed working path and the integer outline list.
#pragma once

#include "foundation/FixedPoint.h"

void TrackedMoveTo(SInt16 h, SInt16 v);
void TrackedLineTo(SInt16 h, SInt16 v);
// The cubic from gQDCurrentPoint (the step rule of CubicStepCountFromPoints).
void DrawCubicCurveTo(Point end, Point c1, Point c2);
void DrawCubicCurve(Point start, Point end, Point c1, Point c2);
void DrawCubicCurveFixedMath(Point start, Point end, Point c1, Point c2);
// Always 16 steps, each marked with a zero-length line (curved guides).
void DrawCubicFixedSteps(Point start, Point end, Point c1, Point c2);
void DrawQDOutlineList();

void FixedMoveTo(Fixed h, Fixed v);
void FixedLineTo(Fixed h, Fixed v);
void FixedCurveTo(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h);
void FramePathNodeList();
void FramePathNodeRange(SInt32 first, SInt32 last);
void DrawPathNodeMarkers();
void DrawPathNodeMarkersWithHandles();
