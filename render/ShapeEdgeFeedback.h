// Drawing helpers of the renderer that the foundation's shape feedback uses.
//
// LV_STANDIN("render") FIXME: the least the foundation needs: the rendering subsystem owns the full arc
// feedback (handles, radials, shading) and the edge paths of its Parts.
#pragma once

#include "paths/DistortionRec.h"
#include "platform/quartz/CGContext.h"

// The point at twelve o'clock of `rect` (its top, above the centre), turned about the
// centre by `degrees` clockwise on screen.
void MakeRotatedPoint(Point* result, Point center, const Rect* rect, SInt32 degrees);
// Strokes the band's outer and inner arcs in the context's current stroke state.
void DrawArcBandFeedback(CGContextRef ctx, const Rect* bounds, SInt16 start, SInt16 extent, UInt8 buildFromTop,
    SInt32 bandWidth, Boolean drawActive, Boolean drawOther, Boolean startHandles, Boolean endHandles);
// Begins a path with the top and/or bottom edge of the shape (straight or cubic, one
// or two segments each). With both edges the path is the closed envelope.
void AddShapeEdgesToPath(CGContextRef ctx, const DistortionRec* rec, Boolean top, Boolean bottom);
// Strokes the line from (h1, v1) to (h2, v2).
void StrokeLineCG(CGContextRef ctx, SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, Boolean flag);
