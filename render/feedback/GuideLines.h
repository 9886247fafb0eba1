// The edges of a shape record drawn as guide lines into the current QuickDraw port.
#pragma once

#include "paths/DistortionRec.h"

// Set (the default): guide lines are the envelope's editing outline, grey with a white rim
// and its handles (as DrawEnvelopeQD draws them). Cleared: one-pixel solid edges and no
// handles, as the pixel hit test of the shape edges needs.
extern UInt8 gDrawGuidesPatterned;

// Draws the chosen edges of the shape: straight or as cubic curves (two per edge with
// doubleBeziers); for a circle record the top edge is the outer arc and the bottom edge
// the inner arc of the band. `inverting` draws the edges alone in XOR mode (drag
// feedback), without the white rim or handles, so that drawing twice takes them away. The pen is left as it was found.
void DrawPatternedGuideLines(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom);
