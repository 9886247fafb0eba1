// The working path and outline lists drawn into Quartz contexts. A Fixed point (v, h)
// becomes the Quartz point (h, v); in a flipped context, whose y axis points up, (h, -v).
#pragma once

#include "platform/core/Memory.h"
#include "platform/quartz/CGContext.h"

// Adds the whole working path to the context's path; an empty path only moves the
// current point to (0, 0).
void AddPathNodeListToCGContext(CGContextRef context, Boolean flip);
// Fills (even-odd, grey; darker with emphasis) or strokes (black, alpha 0.6) the
// working path with round joins, line width 1 (1 / the page view's zoom with zoomWidth,
// one screen pixel) and miter limit 20. An empty path draws nothing.
void DrawOutlinePathCG(CGContextRef context, Boolean zoomWidth, Boolean flip, Boolean fill, Boolean emphasis);

// Paints the outline list's parts into a mask context: filled (non-zero winding) and/or
// stroked in black, alpha 1 when `opaque` else 0.6. Joins and caps follow the current
// style's line join (0 miter with miterLimit / 10 and square caps, 2 bevel with square
// caps, otherwise round with miter limit 4); antialiased when the active object
// oversamples by 2 or more. Outline coordinates are moved by minus `origin` and divided
// by `scale`; the context's top-left is (0, 0), y down. A null list draws nothing.
// Hidden parts are left out. Every point of a part is kept, also one on a short straight
// run: dropping such points one after another (each tested against a neighbour that was
// itself dropped) turns a finely flattened curve into chords that cut into it.
void RenderOutlineIntoMaskCG(CGContextRef context, Handle outline, Point origin, float lineWidth, SInt32 scale,
    SInt32 unused, Boolean fill, Boolean stroke, Boolean opaque);

// Begins a new path of points first..last of the outline list: a subpath at each start
// point, closed back to its start when the part is closed (its first point a close mark,
// or a start whose subpath a close mark ends). False, adding nothing, when first >= last
// or there is no list. With flip, y is the negated v.
Boolean AddOutlinePartToCGContext(CGContextRef context, Boolean flip, SInt32 unused, Handle outline, SInt32 first,
    SInt32 last);
