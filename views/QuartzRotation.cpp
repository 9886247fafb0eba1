/*
 * Turns points and rects about a centre and builds, strokes and fills simple paths. The rotations
 * work on values or rewrite the caller's points in place; the path routines add to a path that the
 * caller owns, and the drawing routines leave that path intact, so one path can be stroked and
 * then filled.
 */
#include "views/QuartzRotation.h"

CGPoint RotateCGPointAboutCenter(CGPoint point, CGPoint center, float angle)
{
    // The offset from the centre is turned and the centre added back. With a quarter turn about
    // (10, 10), the point (10, 5) has the offset (0, -5) and lands at (15, 10).
    const CGFloat dx = point.x - center.x, dy = point.y - center.y;
    const CGAffineTransform t = CGAffineTransformMakeRotation(angle);
    return CGPointMake(t.a * dx + t.c * dy + t.tx + center.x, t.b * dx + t.d * dy + t.ty + center.y);
}

CGRect RotateCGRectAboutCenter(const CGRect* rect, CGPoint center, float angle)
{
    CGRect r = *rect;
    r.origin.x -= center.x;
    r.origin.y -= center.y;
    // The result is a bounding box, so turns do not undo each other: a 10 by 10 square turned 45
    // degrees about its middle becomes about 14.1 wide, and turning that back gives 20.
    r = CGRectApplyAffineTransform(r, CGAffineTransformMakeRotation(angle));
    r.origin.x += center.x;
    r.origin.y += center.y;
    return r;
}

void RotateTwoPointsAboutCenter(CGPoint* p1, CGPoint* p2, const CGPoint* center, float angle)
{
    *p1 = RotateCGPointAboutCenter(*p1, *center, angle);
    *p2 = RotateCGPointAboutCenter(*p2, *center, angle);
}

void RotateThreePointsAboutCenter(CGPoint* p1, CGPoint* p2, CGPoint* p3, const CGPoint* center, float angle)
{
    RotateTwoPointsAboutCenter(p1, p2, center, angle);
    *p3 = RotateCGPointAboutCenter(*p3, *center, angle);
}

void AddLineSegmentToPath(CGMutablePathRef path, const CGPoint* from, const CGPoint* to)
{
    // The move starts a new subpath, so segments added one after another stay unconnected.
    CGPathMoveToPoint(path, nullptr, from->x, from->y);
    CGPathAddLineToPoint(path, nullptr, to->x, to->y);
}

void AddTriangleToPath(CGMutablePathRef path, const CGPoint* a, const CGPoint* b, const CGPoint* c)
{
    CGPathMoveToPoint(path, nullptr, a->x, a->y);
    CGPathAddLineToPoint(path, nullptr, b->x, b->y);
    CGPathAddLineToPoint(path, nullptr, c->x, c->y);
    CGPathAddLineToPoint(path, nullptr, a->x, a->y);
}

void StrokePathRGB(CGContextRef context, CGPathRef path, float width, float red, float green, float blue)
{
    CGContextSetLineWidth(context, width);
    CGContextBeginPath(context);
    CGContextAddPath(context, path);
    CGContextSetRGBStrokeColor(context, red, green, blue, 1);
    CGContextStrokePath(context);
}

void StrokePathShadow(CGContextRef context, CGPathRef path, float width, float grey)
{
    CGContextSetLineJoin(context, kCGLineJoinRound);
    CGContextSetLineWidth(context, width);
    CGContextSetRGBStrokeColor(context, grey, grey, grey, 0.5f);
    CGContextTranslateCTM(context, 0, 1);
    CGContextBeginPath(context);
    CGContextAddPath(context, path);
    CGContextStrokePath(context);
    // The shift is undone by hand, since no graphics state is saved; width, join and colour stay
    // set in the context.
    CGContextTranslateCTM(context, -0.0f, -1);
}

void FillPathRGB(CGContextRef context, CGPathRef path, float width, float red, float green, float blue)
{
    CGContextSetLineWidth(context, width);
    // Filling uses up the context's current path, not the caller's, so the path has to be added
    // again for each drawing.
    CGContextBeginPath(context);
    CGContextAddPath(context, path);
    CGContextSetRGBFillColor(context, red, green, blue, 1);
    CGContextFillPath(context);
}
