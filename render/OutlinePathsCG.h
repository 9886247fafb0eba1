// The working path drawn into Quartz contexts.
//
// LV_STANDIN("render") FIXME: the least glyph outlines need (preview drawing); the Quartz outline drawing
// completes it with the zoom of the page view and flipped contexts.
#pragma once

#include "platform/core/Memory.h"
#include "platform/quartz/CGContext.h"

// Fills (even-odd, grey; darker with emphasis) or strokes (black, alpha 0.6) the
// working path with round joins, line width 1 and miter limit 20. An empty path draws
// nothing. The zoom-width and flip flags are not applied yet.
void DrawOutlinePathCG(CGContextRef context, Boolean zoomWidth, Boolean flip, Boolean fill, Boolean emphasis);

// Paints the outline list's parts into a mask context: filled (non-zero winding) and/or
// stroked in black, alpha 1 when `opaque` else 0.6. Joins and caps follow the current
// style's line join (0 miter with miterLimit / 10 and square caps, 2 bevel with square
// caps, otherwise round with miter limit 4); antialiased when the active object
// oversamples by 2 or more. Outline coordinates are moved by minus `origin` and divided
// by `scale`; the context's top-left is (0, 0), y down. A null list draws nothing.
// Hidden parts are left out. FIXME: points on a short straight run are kept; the path
// engine's near-collinear test is not built yet.
void RenderOutlineIntoMaskCG(CGContextRef context, Handle outline, Point origin, float lineWidth, SInt32 scale,
    SInt32 unused, Boolean fill, Boolean stroke, Boolean opaque);

// Begins a new path of points first..last of the outline list: a subpath at each start
// point, closed back to its start when the part is closed (its first point a close mark,
// or a start whose subpath a close mark ends). False, adding nothing, when first >= last
// or there is no list. With flip, y is the negated v.
Boolean AddOutlinePartToCGContext(CGContextRef context, Boolean flip, SInt32 unused, Handle outline, SInt32 first,
    SInt32 last);
