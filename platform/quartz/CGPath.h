// Quartz paths: subpaths of lines and cubic curves. Arcs, ellipses and quadratic
// curves are stored as cubics, so every consumer (cairo, the PostScript writer, the
// outline code) sees only move, line, cubic and close elements.
#pragma once

#include "platform/quartz/CGGeometry.h"

struct CGPath;
using CGPathRef = const CGPath*;
using CGMutablePathRef = CGPath*;

enum CGLineJoin : SInt32 { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };
enum CGLineCap : SInt32 { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };

enum CGPathElementType : SInt32 {
    kCGPathElementMoveToPoint = 0,
    kCGPathElementAddLineToPoint = 1,
    kCGPathElementAddQuadCurveToPoint = 2,
    kCGPathElementAddCurveToPoint = 3,
    kCGPathElementCloseSubpath = 4,
};

struct CGPathElement {
    CGPathElementType type;
    CGPoint* points;
};
using CGPathApplierFunction = void (*)(void* info, const CGPathElement* element);

CGMutablePathRef CGPathCreateMutable();
CGPathRef CGPathCreateCopy(CGPathRef path);
CGMutablePathRef CGPathCreateMutableCopy(CGPathRef path);
CGPathRef CGPathCreateCopyByTransformingPath(CGPathRef path, const CGAffineTransform* transform);
// The outline of the path's stroke, as a path to fill with the non-zero rule.
CGPathRef CGPathCreateCopyByStrokingPath(CGPathRef path, const CGAffineTransform* transform, CGFloat lineWidth,
    CGLineCap lineCap, CGLineJoin lineJoin, CGFloat miterLimit);
CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* transform);
CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* transform);
CGPathRef CGPathRetain(CGPathRef path);
void CGPathRelease(CGPathRef path);

// Each `m` (may be null) transforms the points before they are added.
void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy, CGFloat x,
    CGFloat y);
void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x,
    CGFloat cp2y, CGFloat x, CGFloat y);
void CGPathCloseSubpath(CGMutablePathRef path);
void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
void CGPathAddRects(CGMutablePathRef path, const CGAffineTransform* m, const CGRect* rects, size_t count);
void CGPathAddLines(CGMutablePathRef path, const CGAffineTransform* m, const CGPoint* points, size_t count);
void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
// An arc of the circle at (x, y): angles in radians from the x axis; `clockwise`
// turns toward decreasing angles (clockwise on a y-up page). A line joins the current
// point to the arc's start; without a current point the arc starts a subpath.
void CGPathAddArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
    CGFloat startAngle, CGFloat endAngle, bool clockwise);
void CGPathAddRelativeArc(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
    CGFloat startAngle, CGFloat delta);
// The arc tangent to the lines current point → (x1, y1) → (x2, y2).
void CGPathAddArcToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2,
    CGFloat radius);
void CGPathAddRoundedRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect, CGFloat cornerWidth,
    CGFloat cornerHeight);
void CGPathAddPath(CGMutablePathRef path, const CGAffineTransform* m, CGPathRef other);

bool CGPathIsEmpty(CGPathRef path);
bool CGPathEqualToPath(CGPathRef a, CGPathRef b);
bool CGPathIsRect(CGPathRef path, CGRect* rect);
CGPoint CGPathGetCurrentPoint(CGPathRef path);
// Bounds of all points, control points included (CGRectNull for an empty path).
CGRect CGPathGetBoundingBox(CGPathRef path);
// Bounds of the curve itself.
CGRect CGPathGetPathBoundingBox(CGPathRef path);
bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill);
void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function);
