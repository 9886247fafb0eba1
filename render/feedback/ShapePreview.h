// Small drawings of a shape record for the pickers that show the shape table.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

struct DistortionRec;

// The shape in a Quartz context whose coordinates are the record's (y downward), in the
// preview grey: an envelope's closed outline filled; an arc record's arc stroked 8 wide
// along the middle of its band.
void DrawShapePreview(CGContextRef context, const DistortionRec& shape);
// The bounds of the arc an arc record draws: its ends on the outer and on the inner circle
// and the outer circle's extreme points that the sweep passes (the bounds rectangle for
// any other record). A start angle below 0 counts as the same angle in 0..359.
void GetArcBoundingRect(const DistortionRec& shape, Rect* outRect);
