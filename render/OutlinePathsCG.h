// The working path and outline lists drawn into Quartz contexts. A Fixed point (v, h)
// becomes the Quartz point (h, v); in a flipped context, whose y axis points up, (h, -v).
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/Memory.h"
#include "platform/quartz/CGContext.h"

// Adds the whole working path to the context's path; an empty path only moves the
// current point to (0, 0).
void AddPathNodeListToCGContext(CGContextRef context, Boolean flip);

// Begins a new path of points first..last of the outline list: a subpath at each start
// point, closed back to its start when the part is closed (its first point a close mark,
// or a start whose subpath a close mark ends). False, adding nothing, when first >= last
// or there is no list. With flip, y is the negated v.
Boolean AddOutlinePartToCGContext(CGContextRef context, Boolean flip, SInt32 unused, Handle outline, SInt32 first,
    SInt32 last);
