// The edges of a shape record as one-pixel solid lines in the current QuickDraw port, as
// the pixel hit test of the shape edges draws them.
#pragma once

#include "paths/DistortionRec.h"

// Draws the chosen edges: straight or as cubic curves (two per edge with doubleBeziers);
// for a circle record the top edge is the outer arc and the bottom edge the inner arc of
// the band. `inverting` draws in XOR mode, so that drawing twice takes them away. The pen
// is left as it was found.
void DrawSolidShapeEdges(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom);
