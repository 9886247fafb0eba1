// The small pictures of the workshop's element panes that show what a setting does: a
// filled against a stroked circle beside the fill pane's Fill and Stroke radio buttons, and
// where the stroke lies on an edge beside the inline and outline panes' position radio
// buttons. Both pages' panes draw them from their own layout tables.
#pragma once

#include "platform/quartz/CGContext.h"

// From a fill pane's table: the filled circle in entry 27, the stroked one in entry 29,
// with leader lines to the radio button in entry 28.
void DrawFillStrokeDiagram(CGContextRef context, const Rect* layout);
// From an inline or outline pane's table: the edge's circle in entry 20, its stroke drawn
// inside and across the edge (inline) or across and outside it (outline), with a leader
// line to each position radio button (entries 21-23 inline, 21-22 outline).
void DrawStrokePositionDiagram(CGContextRef context, const Rect* layout, bool isInline);
