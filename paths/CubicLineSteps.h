// Cubic curves drawn as QuickDraw line steps (so that they can be recorded into
// regions and polygons), with the pen position they leave recorded for the next curve.
//
// FIXME: the least the foundation needs of the path engine: draft mode (halving the
// steps) and the warning beep above 200 steps belong to the paths subsystem.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// LineTo that records the pen position for the cubic routines.
void TrackedLineTo(short h, short v);
// Moves the pen to `start` and draws the cubic in (|c1 - start| + |c2 - c1| + |end - c2|) >> 6,
// plus 13, straight steps.
void DrawCubicCurve(Point start, Point end, Point control1, Point control2);
// The same from the recorded pen position.
void DrawCubicCurveTo(Point end, Point control1, Point control2);
