/*
 * Draws a shape record as a small grey picture and works out the rectangle that an arc record
 * really occupies. Envelopes are filled through BuildEnvelopePathCG, arcs stroked along the middle
 * of their band. Both functions take the band's width and the start angle from the same two
 * helpers.
 */
#include "render/feedback/ShapePreview.h"

#include "foundation/geometry/ArcBands.h"
#include "paths/DistortionRec.h"
#include "render/QuartzPrimitives.h"
#include "render/feedback/ShapeEdgeFeedback.h"

#include <algorithm>
#include <cmath>

namespace {

// The band's width in pixels, by the record's height.
double band_width(const DistortionRec& shape)
{
    // Kept as a fraction: a height of 90 and a thickness word of 5000 give 22.5, where
    // ArcBandThicknessPixels would cut off the half.
    return double(SInt32(shape.boundsR.bottom) - shape.boundsR.top) * ArcThicknessOf(shape) / 20000.0;
}

// Whole degrees from 12 o'clock, brought into 0..359.
SInt32 start_angle(const DistortionRec& shape)
{
    // The remainder keeps the sign of the start angle: -450 gives -90, which becomes 270.
    SInt32 start = ArcStartOf(shape) % 360;
    return start < 0 ? start + 360 : start;
}

} // namespace

void DrawShapePreview(CGContextRef context, const DistortionRec& shape)
{
    if (!context)
        return;
    // Colours and line width are changed below, so the caller's graphics state is saved and
    // restored around them.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0.39, 0.37, 0.36, 1);
    CGContextSetRGBStrokeColor(context, 0.39, 0.37, 0.36, 1);
    if (!shape.IsCircleRec) {
        BuildEnvelopePathCG(context, &shape, true, true);
        CGContextFillPath(context);
    } else {
        const SInt16 half = SInt16(band_width(shape) / 2);
        Rect mid = shape.boundsR;
        InsetRect(&mid, half, half);
        const SInt32 start = start_angle(shape);
        CGContextSetLineWidth(context, 8);
        StrokeCGOvalArc(context, CGRectMake(mid.left, mid.top, SInt32(mid.right) - mid.left, SInt32(mid.bottom) - mid.top),
            CGFloat(start - 90), CGFloat(start + ArcExtentOf(shape) - 90), 0);
    }
    CGContextRestoreGState(context);
}

void GetArcBoundingRect(const DistortionRec& shape, Rect* outRect)
{
    if (!outRect)
        return;
    *outRect = shape.boundsR;
    if (!shape.IsCircleRec)
        return;
    const Rect& b = shape.boundsR;
    const double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
    const double rx = (double(b.right) - b.left) / 2, ry = (double(b.bottom) - b.top) / 2;
    const double inset = band_width(shape);
    double left = cx, top = cy, right = cx, bottom = cy;
    bool first = true;
    // Widens the bounds by the point at this angle on the outer oval, drawn in by shrink. The
    // first point replaces the centre, which would otherwise count as part of the arc. For bounds
    // of 0 to 100 both ways, start 0, extent 90 and a band of 25, the points are (50, 0), (50,
    // 25), (100, 50) and (75, 50), which gives left 50, top 0, right 100, bottom 50.
    auto take = [&](double degrees, double shrink) {
        const double a = degrees * M_PI / 180;
        const double h = cx + (rx - shrink) * std::sin(a), v = cy - (ry - shrink) * std::cos(a);
        left = first ? h : std::min(left, h);
        right = first ? h : std::max(right, h);
        top = first ? v : std::min(top, v);
        bottom = first ? v : std::max(bottom, v);
        first = false;
    };
    // The sweep may run past 360: start 300 with extent 90 ends at 390 and passes the top as 360.
    // This is why the extremes are tried beyond one turn.
    const SInt32 start = start_angle(shape), extent = std::clamp<SInt32>(ArcExtentOf(shape), 0, 360);
    for (double end : { double(start), double(start + extent) }) {
        take(end, 0);
        take(end, inset);
    }
    // The top, right, bottom and left of the outer circle where the sweep passes them.
    for (SInt32 extreme = 0; extreme < 720; extreme += 90)
        if (extreme >= start && extreme <= start + extent)
            take(extreme, 0);
    // Sines of whole quarter turns are not exactly 0: a point on a whole pixel stays there.
    constexpr double kSlack = 1e-6;
    *outRect = Rect { SInt16(std::floor(top + kSlack)), SInt16(std::floor(left + kSlack)),
        SInt16(std::ceil(bottom - kSlack)), SInt16(std::ceil(right - kSlack)) };
}
