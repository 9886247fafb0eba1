// Small drawings of a shape record for the pickers that show the shape table.
//
// LV_STANDIN("render") FIXME: the least the shape grid menu needs; the renderer completes it
// (its own preview colours and the arc band's shading).
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

struct DistortionRec;

// The shape in a Quartz context whose coordinates are the record's (y downward): the
// envelope filled in the envelope grey and outlined, an arc record's band stroked.
void DrawShapePreview(CGContextRef context, const DistortionRec& shape);
// The bounds of the band an arc record draws (its bounds rectangle for any other record;
// an empty rectangle when the band is empty).
void GetArcBoundingRect(const DistortionRec& shape, Rect* outRect);
