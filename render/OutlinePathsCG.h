// The working path drawn into Quartz contexts.
//
// LV_STANDIN("render") FIXME: the least glyph outlines need (preview drawing); the Quartz outline drawing
// completes it with the zoom of the page view and flipped contexts.
#pragma once

#include "platform/quartz/CGContext.h"

// Fills (even-odd, grey; darker with emphasis) or strokes (black, alpha 0.6) the
// working path with round joins, line width 1 and miter limit 20. An empty path draws
// nothing. The zoom-width and flip flags are not applied yet.
void DrawOutlinePathCG(CGContextRef context, Boolean zoomWidth, Boolean flip, Boolean fill, Boolean emphasis);
