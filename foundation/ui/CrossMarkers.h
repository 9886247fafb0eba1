// Cross-shaped markers drawn with QuickDraw pens in the current port: a vertical arm from
// (h, v − arm) to (h, v + arm), drawn first, then a horizontal arm from (h − arm, v) to
// (h + arm, v).
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// Arm 10; the pen state is saved and restored.
void DrawCrossAtPoint(Point pt, const Pattern* pat);
// Arm 5; the pen state is saved and restored.
void DrawCrossAtXY(SInt16 h, SInt16 v, const Pattern* pat);
// The pen size set on both axes; the pen state is saved and restored.
void DrawCrossAtXYSized(SInt16 h, SInt16 v, const Pattern* pat, SInt16 penSize, SInt16 arm);
// The pen size set; PenNormal afterwards.
void DrawCrossAtPointSized(Point pt, const Pattern* pat, SInt16 penSize, SInt16 arm);
// As DrawCrossAtPointSized, then the pen moves back to (h, v) before PenNormal.
void DrawCrossAtXYSizedMoveBack(SInt16 h, SInt16 v, const Pattern* pat, SInt16 penSize, SInt16 arm);
// Fixed coordinates, rounded with FixRound each time they are used; PenNormal afterwards.
void DrawCrossAtFixedPoint(MyFixedPoint pt, const Pattern* pat, SInt16 penSize, SInt16 arm);
void DrawCrossAtFixedXY(Fixed x, Fixed y, const Pattern* pat, SInt16 penSize, SInt16 arm);
