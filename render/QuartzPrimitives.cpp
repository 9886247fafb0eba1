#include "render/QuartzPrimitives.h"

#include <numbers>

namespace {

CGPoint centre_of(CGRect r) { return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

}

void StrokeCGLine(CGContextRef context, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x0, y0);
    CGContextAddLineToPoint(context, x1, y1);
    CGContextStrokePath(context);
}

void AddOvalToCGContext(CGContextRef context, CGPoint centre, CGFloat radiusX, CGFloat radiusY)
{
    // The path keeps the scaled shape after the state is restored: points are placed
    // through the transform in force when they are added.
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, centre.x, centre.y);
    CGContextScaleCTM(context, radiusX, radiusY);
    CGContextMoveToPoint(context, 1, 0);
    CGContextAddArc(context, 0, 0, 1, 0, 6.2831855f, 0);
    CGContextClosePath(context);
    CGContextRestoreGState(context);
}

void StrokeCGOval(CGContextRef context, CGRect rect)
{
    CGContextBeginPath(context);
    AddOvalToCGContext(context, centre_of(rect), rect.size.width / 2, rect.size.height / 2);
    CGContextStrokePath(context);
}

void FillCGOval(CGContextRef context, CGRect rect)
{
    CGContextBeginPath(context);
    AddOvalToCGContext(context, centre_of(rect), rect.size.width / 2, rect.size.height / 2);
    CGContextFillPath(context);
}

void AddOvalArcToCGContext(CGContextRef context, CGPoint centre, CGFloat radiusX, CGFloat radiusY, CGFloat startAngle,
    CGFloat endAngle, int clockwise)
{
    constexpr CGFloat toRadians = std::numbers::pi / 180;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, centre.x, centre.y);
    CGContextScaleCTM(context, radiusX, radiusY);
    CGContextBeginPath(context);
    CGContextAddArc(context, 0, 0, 1, startAngle * toRadians, endAngle * toRadians, clockwise);
    CGContextRestoreGState(context);
}

void StrokeCGOvalArc(CGContextRef context, CGRect rect, CGFloat startAngle, CGFloat endAngle, int clockwise)
{
    CGContextBeginPath(context);
    AddOvalArcToCGContext(
        context, centre_of(rect), rect.size.width / 2, rect.size.height / 2, startAngle, endAngle, clockwise);
    CGContextStrokePath(context);
}
