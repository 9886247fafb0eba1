// Plane geometry on QuickDraw integers, 32-bit integers, Fixed and floats: distances,
// side-of-line tests, line intersection, interpolation, rotation about a centre and
// rectangle fitting, each with its exact arithmetic and rounding.
//
// Geometry routines change their arguments in place and report nothing; side tests answer
// -1 or 1 (never 0). Integer products of 16-bit coordinates are formed in 32 bits and
// divisions truncate toward zero; a zero divisor gives a defined result, never a trap.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "platform/quartz/CGGeometry.h"

// A rectangle of signed 32-bit values in Rect order.
struct LongRect {
    SInt32 top;
    SInt32 left;
    SInt32 bottom;
    SInt32 right;
};

// ---- Distances and angles ----------------------------------------------------------

// Square root as a double, truncated toward zero; a negative n gives 0x80000000.
SInt32 IntegerSquareRoot(SInt32 n);
// Distance between (h1, v1) and (h2, v2), returned as the low 16 bits of the root.
UInt16 PointDistance(SInt32 h1, SInt32 h2, SInt32 v1, SInt32 v2);
UInt16 PointDistance3D(SInt32 x1, SInt32 x2, SInt32 y1, SInt32 y2, SInt32 z1, SInt32 z2);
// Differences in double, each rounded to a float, squared and summed in single precision,
// root in double, back through X2Fix.
Fixed FixedPointDistance(Fixed a1, Fixed a2, Fixed b1, Fixed b2);
float FloatPointDistance(float x1, float x2, float y1, float y2);
// Whole degrees (truncated) between p2 − p1 and q2 − q1, low 16 bits.
SInt16 AngleBetweenPointVectors(Point p1, Point p2, Point q1, Point q2);
// Fixed degrees (0 to 180) between p2 − p1 and q2 − q1.
Fixed AngleBetweenFixedSegments(MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint q1, MyFixedPoint q2);

// ---- Lines -------------------------------------------------------------------------

// -1 when p lies on the negative side of the line a→b, else 1 (on the line: 1).
SInt16 PointSideOfLine(Point p, Point a, Point b);
// The same for the points (a, b), (c, d), (e, f) in single precision.
SInt16 PointSideOfLineSign(SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e, SInt32 f);
// Three-way forms: -1, 0 on the line, 1.
SInt16 PointSideOfLineTri(Point p, Point a, Point b);
SInt16 PointSideOfLineTriFloat(SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e, SInt32 f);
// Signed distance from p to the line a→b, truncated; 0 when a and b coincide.
SInt32 PointToLineDistance(Point p, Point a, Point b);
Boolean IsPointOnLine(Point a, Point b, Point p);
Boolean AreLinesParallel(Point a, Point b, Point c, Point d);
// Crossing of p1p2 with p3p4: 1 with h and v, or 0 for parallel lines.
SInt16 IntersectLines(SInt32* h, SInt32* v, Point p1, Point p2, Point p3, Point p4);
// The same on 32-bit points (u, w) with w the independent variable: 1 with w and u.
SInt16 IntersectLinesLong(SInt32* w, SInt32* u, SInt32 u1, SInt32 w1, SInt32 u2, SInt32 w2, SInt32 u3,
    SInt32 w3, SInt32 u4, SInt32 w4);
SInt16 IntersectFixedLinesAsDoubles(double* w, double* u, Fixed u1, Fixed w1, Fixed u2, Fixed w2, Fixed u3,
    Fixed w3, Fixed u4, Fixed w4);

// ---- Moving along lines ------------------------------------------------------------

// result = a + num·(b − a)/den per coordinate (truncating); den 0 leaves a. Returns v.
SInt16 InterpolatePoint(Point a, Point b, Point* result, SInt32 num, SInt32 den);
// result = origin + distance·(dx, dy)/len; returns len, or 0 (result untouched).
SInt32 PointAlongVector(Point* result, Point origin, SInt32 distance, SInt32 dx, SInt32 dy);
Fixed OffsetFixedPointAlongVector(MyFixedPoint* result, Fixed v, Fixed h, Fixed distance, Fixed dx, Fixed dy);
void DoublePointAlongVector(double* x, double* y, Fixed v, Fixed h, double distance, double dx, double dy);

// ---- Rotation ----------------------------------------------------------------------

// Turns the point about the centre by whole degrees (clockwise on screen for positive
// angles). One half is added before the floor of Fix2Long, so 0 degrees moves nothing.
void RotatePointAboutCenter(Point* pt, Point center, SInt32 degrees);
void RotatePointAboutCenterRadians(Point* pt, Point center, Fixed radians);
// The point at twelve o'clock of `rect` (its top, above the centre), turned about the
// centre by `degrees` clockwise on screen.
void MakeRotatedPoint(Point* result, Point center, const Rect* rect, SInt32 degrees);
void RotateFixedPointAboutCenter(MyFixedPoint* pt, Fixed centerV, Fixed centerH, Fixed degrees);
void RotateRectCorners(Rect r, Point center, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight, SInt32 degrees);
// The same as RotateRectCorners, under its second name.
void RotateRectCornersCopy(Rect r, Point center, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight, SInt32 degrees);
void RotateRectCornersAboutCenter(Rect r, SInt32 degrees, Point* topLeft, Point* bottomLeft, Point* topRight,
    Point* bottomRight);
// Bounds of the rectangle turned by the negated angle about the centre, grown by 2.
void RotatedRectBounds(const Rect* r, float degrees, Rect* result, Point center);
// Bounds of the rectangle turned by the angle about its own centre, grown by 2.
void RotatedRectBoundsAboutCenter(const Rect* r, float degrees, Rect* result);

// ---- Rectangles and nearness -------------------------------------------------------

void GetRectCenter(Point* center, Rect r);
void CenterRectOnPoint(Rect* r, Point pt);
void CenterLongRectOnPoint(LongRect* r, SInt32 v, SInt32 h);
void ScaleRect(Rect* result, const Rect* src, SInt32 num, SInt32 den);
// The shorter side grows until the rectangle is square, keeping the top-left corner.
void SquareUpRect(Rect* r);
MyFixedRect* SquareUpFixedRect(MyFixedRect* r);
void EnsureRectNotEmpty(Rect* r);
Boolean IsRectInsideRect(const Rect* a, const Rect* b);
void MoveRectInsideRect(Rect* r, const Rect* bounds);
// True when both coordinates lie strictly within the tolerance.
Boolean PointsAreNear(Point a, Point b, SInt16 tolerance);
Boolean FixedPointsAreNear(MyFixedPoint a, MyFixedPoint b, Fixed tolerance);
// The grid cell under p (the bottom and right edges of the grid are outside it).
Boolean FindGridCell(Point p, Rect* cell, const Rect* grid, SInt16* column, SInt16* row);
void GetGridCellRect(Rect* result, const Rect* grid, SInt16 columns, SInt16 rows, SInt16 column, SInt16 row);
// The same on Quartz rectangles: false when the grid does not contain (x, y); otherwise the
// column and row are the truncated quotients of the point's offset from the grid's origin by
// the cell's size (0 along an axis where the cell has no size), and the cell keeps its size
// and moves to the grid's origin offset by whole cells.
Boolean FindGridCellCG(CGFloat x, CGFloat y, CGRect* cell, const CGRect* grid, SInt32* column, SInt32* row);
