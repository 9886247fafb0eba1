// Bounds of the working path and its integer twin, bulk moves, and the point helpers the
// outline builders place control points with.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"
#include "paths/PathEngineState.h"
#include "paths/PathNodeList.h"
#include "paths/SampledEdges.h"

void AddPointToPathBounds(Fixed h, Fixed v);
void AddCurveToPathBounds(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h);
void ComputePathRangeBounds(SInt32 first, SInt32 last);
void ComputePathRangeControlBounds(SInt32 first, SInt32 last);

void AddPointToShortBounds(SInt16 h, SInt16 v);
void AddCurveToShortBounds(Point end, Point c1, Point c2);
Rect GetQDOutlineBounds();
// The centre of the integer outline's bounds (halves rounded toward minus infinity).
Point GetQDOutlineCenter();

void OffsetPathNodeList(Fixed dh, Fixed dv);
void OffsetSelectedPathNodes(Fixed dh, Fixed dv);
void MapPathNodeListRect(const MyFixedRect* src, const MyFixedRect* dst);

void SetFixedRect(MyFixedRect* r, Fixed left, Fixed top, Fixed right, Fixed bottom);
void InsetFixedRect(MyFixedRect* r, Fixed d);
void FixedControlPointsAlongSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b);
SInt16 FixedTurnDirection(MyFixedPoint a, MyFixedPoint b, MyFixedPoint c);
void RotateFixedPointXY(MyFixedPoint* out, MyFixedPoint centre, Fixed h, const Fixed* v, Fixed angle);
// Vertices on the circle of the 1000 by 1000 box; writes n or n + 1 points (see the
// insert mode); `out` must hold n + 1 points.
void RegularPolygonVertices(MyFixedPoint* out, SInt16 n, Fixed startAngle, SInt16 mode, SInt16 mode2);

void OffsetPathNodeRange(SInt32 first, SInt32 last, Fixed dh, Fixed dv);

// The parameter of the curve point nearest (x, y); the point is replaced by that curve
// point. 0 when the work arrays cannot be had.
double NearestPointOnCubic(const double x[4], const double y[4], double* px, double* py);
// Splits at the nearest point: 1, or 0 when the nearest parameter lies outside 0..1.
SInt32 SplitCubicAtNearestPoint(const double x[4], const double y[4], double leftX[4], double leftY[4],
    double rightX[4], double rightY[4], double px, double py);

// ---- Further geometry: integer rectangle mapping, 32-bit projection, straightness by
// distance and the root finder behind NearestPointOnCubic ---------------------------------

// Maps every node in list order and the two handles (when their node indexes are not -1)
// from one integer rectangle to another.
void MapPathNodeListRectQD(const Rect* src, const Rect* dst);
// The foot of the perpendicular from c onto the line p0-p1, for any 32-bit pairs (v, h),
// found as the crossing of that line with the perpendicular through c. False (out
// untouched) when p0 and p1 coincide or the crossing is out of range.
Boolean ProjectLongPointOntoLine(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint c, MyFixedPoint* out);
// True when both control points lie within less than one unit of the line through the
// end points (always true when the end points coincide). IsQDCubicStraight is the exact
// test (cross products 0).
Boolean IsCubicStraightPoints(Point p0, Point p1, Point p2, Point p3);
// The parameters in 0..1 where a Bezier of the given degree (1 to 5; control points
// (x[i], y[i]) with x the parameter axis) crosses y = 0, found by recursive subdivision
// (depth at most 64). At most `degree` roots are written. Returns their number, or -1
// when the degree is outside 1..5 (no work arrays for it).
SInt32 FindBezierRoots(const double x[], const double y[], SInt32 degree, double roots[], SInt32 depth);
