/*
 * Draws feedback geometry into a Quartz context that the caller has already set up; a null context
 * or input makes each function return without drawing. The arc and line helpers begin a path of
 * their own and stroke it at once, so colour and width must be set beforehand. The shape helper
 * also begins a new path, dropping any pending one, but leaves it in the context for the caller to
 * stroke or fill.
 */
#include "render/ShapeEdgeFeedback.h"
#include "foundation/PlaneGeometry.h"

#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <numbers>

void MakeRotatedPoint(Point* result, Point center, const Rect* rect, SInt32 degrees)
{
    if (!result || !rect)
        return;
    *result = { rect->top, center.h };
    // The point is turned in place: centre (50, 50) with a top of 10 starts at h 50, v 10, and 90
    // degrees brings it to h 90, v 50.
    RotatePointAboutCenter(result, center, degrees);
}

void DrawArcBandFeedback(CGContextRef ctx, const Rect* bounds, SInt16 start, SInt16 extent, UInt8, SInt32 bandWidth,
    Boolean, Boolean, Boolean, Boolean)
{
    if (!ctx || !bounds)
        return;
    double cx = (bounds->left + bounds->right) / 2.0, cy = (bounds->top + bounds->bottom) / 2.0;
    double rOuter = (bounds->right - bounds->left) / 2.0;
    // A band wider than the radius would give a negative inner radius, so it stops at zero.
    double rInner = std::max(0.0, rOuter - bandWidth);
    // Angles from twelve o'clock, clockwise on screen (y down in the flipped context).
    double a0 = (start - 90) * std::numbers::pi / 180, a1 = (start + extent - 90) * std::numbers::pi / 180;
    for (double r : { rOuter, rInner }) {
        // Each arc needs a fresh path; in a shared one Quartz would join the outer arc's end to
        // the inner arc's start with a straight line.
        CGContextBeginPath(ctx);
        CGContextAddArc(ctx, cx, cy, r, a0, a1, 0);
        CGContextStrokePath(ctx);
    }
}

namespace {

void add_edge(CGContextRef ctx, Point p1, Point c1, Point c2, Point p2, Point c1b, Point c2b, Point p2b, bool curved,
    bool twoSegments, bool move)
{
    if (move)
        CGContextMoveToPoint(ctx, p1.h, p1.v);
    else
        CGContextAddLineToPoint(ctx, p1.h, p1.v);
    if (curved) {
        CGContextAddCurveToPoint(ctx, c1.h, c1.v, c2.h, c2.v, p2.h, p2.v);
        if (twoSegments)
            CGContextAddCurveToPoint(ctx, c1b.h, c1b.v, c2b.h, c2b.v, p2b.h, p2b.v);
    } else {
        // A straight edge of two segments runs directly to the far end and ignores the middle
        // point p2.
        Point end = twoSegments ? p2b : p2;
        CGContextAddLineToPoint(ctx, end.h, end.v);
    }
}

}

void AddShapeEdgesToPath(CGContextRef ctx, const DistortionRec* r, Boolean top, Boolean bottom)
{
    if (!ctx || !r)
        return;
    CGContextBeginPath(ctx);
    bool two = r->doubleBeziers();
    if (top)
        add_edge(ctx, r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2, r->topCtlPt1_B, r->topCtlPt2_B, r->topPt2_B,
            r->curveTop, two, true);
    if (top && bottom) {
        // The closed envelope: down the right side, the bottom edge backwards, up the left.
        Point last = two ? r->botPt2_B : r->botPt2;
        // The top edge left the current point at its right end, so this line forms the right side.
        CGContextAddLineToPoint(ctx, last.h, last.v);
        if (r->curveBottom) {
            // Walking a cubic backwards swaps its control points, and the second segment comes
            // before the first.
            if (two)
                CGContextAddCurveToPoint(ctx, r->botCtlPt2_B.h, r->botCtlPt2_B.v, r->botCtlPt1_B.h, r->botCtlPt1_B.v,
                    r->botPt2.h, r->botPt2.v);
            CGContextAddCurveToPoint(ctx, r->botCtlPt2.h, r->botCtlPt2.v, r->botCtlPt1.h, r->botCtlPt1.v, r->botPt1.h,
                r->botPt1.v);
        } else {
            CGContextAddLineToPoint(ctx, r->botPt1.h, r->botPt1.v);
        }
        CGContextClosePath(ctx);
    } else if (bottom) {
        add_edge(ctx, r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2, r->botCtlPt1_B, r->botCtlPt2_B, r->botPt2_B,
            r->curveBottom, two, true);
    }
}

void StrokeLineCG(CGContextRef ctx, SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, Boolean)
{
    if (!ctx)
        return;
    CGContextBeginPath(ctx);
    CGContextMoveToPoint(ctx, h1, v1);
    CGContextAddLineToPoint(ctx, h2, v2);
    CGContextStrokePath(ctx);
}
