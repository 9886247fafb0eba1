// Small Quartz figures: each begins a fresh path and draws it.
#pragma once

#include "platform/quartz/CGContext.h"

// A line from (x0, y0) to (x1, y1) in the current stroke state.
void StrokeCGLine(CGContextRef context, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1);
// Adds a closed ellipse about `centre` with the two radii to the current path.
void AddOvalToCGContext(CGContextRef context, CGPoint centre, CGFloat radiusX, CGFloat radiusY);
void StrokeCGOval(CGContextRef context, CGRect rect);
void FillCGOval(CGContextRef context, CGRect rect);
// Adds the open arc of the ellipse from `startAngle` to `endAngle` (degrees; 0 at three
// o'clock, growing towards +y) to the current path, without a line from the current point.
void AddOvalArcToCGContext(CGContextRef context, CGPoint centre, CGFloat radiusX, CGFloat radiusY, CGFloat startAngle,
    CGFloat endAngle, int clockwise);
void StrokeCGOvalArc(CGContextRef context, CGRect rect, CGFloat startAngle, CGFloat endAngle, int clockwise);
