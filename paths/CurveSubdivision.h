// Cubic step counts shared by curve drawing and bounds sampling, and the appends that
// replace a line or a cubic by four shorter cubics so that outlines bend under an envelope.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"
#include "paths/PathEngineState.h"

// The integer step rule: one step per 64 units of control polygon plus 13, halved while
// dragging; a count above 200 beeps once. The polygon length is summed in 32 bits so that
// long curves cannot wrap into a huge or negative count.
void CubicStepCountFromPoints(Point p0, Point p1, Point p2, Point p3);

// From gPathCurrentPoint: four straight cubics (12 nodes) ending at (v, h).
void AppendSubdividedLine(Fixed h, Fixed v);
// From gPathCurrentPoint: the cubic split into four cubics (12 nodes).
void AppendSubdividedCubic(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h);

// One spike of the star builder: four Fixed points per vertex.
struct StarVertex {
    MyFixedPoint p1; // outer point
    MyFixedPoint p2; // the inner point that follows it
    MyFixedPoint p3; // midpoint to the next outer point
    MyFixedPoint p4; // midpoint to the next inner point
};
void AppendStarEdgeCurves(const StarVertex* vertices, SInt32 i, SInt32 j);

// ---- Alternatives kept with the step rules and appends (nothing in the application
// calls them) ------------------------------------------------------------------------------

// From gPathCurrentPoint: the straight line to (v, h) as two straight cubics split at its
// midpoint, control points at the thirds of each half; the join is smooth.
void AppendLineAsTwoCubics(Fixed h, Fixed v);
// A step count from the cubic's third difference P3 - 3 P2 + 3 P1 - P0: the smallest n
// with n^3 at least half its largest coordinate (in whole units, rounded up), within
// 1..30. Leaves gCubicStepCount alone.
SInt32 CubicFlatnessStepCount(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3);
// The cubic at t = 0, 1/n, ..., (n-1)/n by forward differencing in fixed point with 30
// fraction bits, each point rounded to the nearest unit, then the end point itself: n + 1
// points into `out`. Returns the number written (0 for n below 1).
SInt32 ForwardDifferenceCubicPoints(Point p0, Point p1, Point p2, Point p3, SInt32 n, Point* out);
