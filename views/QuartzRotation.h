// Small Quartz routines of the dial views: points and rects turned about a centre, and
// paths stroked or filled in fixed ways. A positive angle (radians) turns clockwise on
// the screen in a view's y-down coordinates.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGPath.h"

CGPoint RotateCGPointAboutCenter(CGPoint point, CGPoint center, float angle);
// The smallest upright rect that holds the rect turned about the centre.
CGRect RotateCGRectAboutCenter(const CGRect* rect, CGPoint center, float angle);
void RotateTwoPointsAboutCenter(CGPoint* p1, CGPoint* p2, const CGPoint* center, float angle);
void RotateThreePointsAboutCenter(CGPoint* p1, CGPoint* p2, CGPoint* p3, const CGPoint* center, float angle);
void AddLineSegmentToPath(CGMutablePathRef path, const CGPoint* from, const CGPoint* to);
// A move and three lines back to the first point (no close element).
void AddTriangleToPath(CGMutablePathRef path, const CGPoint* a, const CGPoint* b, const CGPoint* c);
void StrokePathRGB(CGContextRef context, CGPathRef path, float width, float red, float green, float blue);
// Half-transparent grey one unit below the path, with round joins (which stay set).
void StrokePathShadow(CGContextRef context, CGPathRef path, float width, float grey);
void FillPathRGB(CGContextRef context, CGPathRef path, float width, float red, float green, float blue);
