// The edges of a shape record drawn as guide lines into the current QuickDraw port.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the renderer completes the guide drawing
// (colours, handles).
#pragma once

#include "paths/DistortionRec.h"

// Set (the default): guide lines are drawn with the grey pattern. Cleared: solid, as the
// pixel hit test of the shape edges needs.
extern UInt8 gDrawGuidesPatterned;

// Draws the chosen edges of the shape: straight or as cubic curves (two per edge with
// doubleBeziers); for a circle record the top edge is the outer arc and the bottom edge
// the inner arc of the band. `inverting` draws in XOR mode (drag feedback). The pen is
// left as it was found.
void DrawPatternedGuideLines(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom);
