// The standing selection feedback of the page view, drawn into the document's overlay:
// frames, handles and state tabs of the selected objects, the handles of the work
// rectangle for the selection tools, and the rotation centre for the rotate tools.
//
// QuickDraw drawing goes to the current port (the overlay's), Quartz drawing to the
// context passed in, which has QuickDraw's orientation (y down, one unit a pixel).
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/page/SelectionFeedbackState.h"

// Draws the feedback of the current tool for the current document; (dh, dv) moves the
// objects' rectangles, the work rectangle and the rotation centre. With the shaper tool the
// active object's envelope is drawn (DrawShapeRecordFeedback), filled and/or glowing as the
// two flags ask: the standing overlay passes 0, 1, the tracking loops 1, 0.
void DrawOverlayFeedback(CGContextRef context, SInt32 dh, SInt32 dv, Boolean envelopeFill, Boolean envelopeGlow);
// Frames the rectangle with the current pen, then paints its four corner handles (solid
// squares when small, rings otherwise). Ends with PenNormal.
void DrawSelectionFrameWithHandles(const Rect* rect, Boolean small);
// The same over a thick frame in gHighlightColor. No caller.
void DrawHighlightedSelectionFrame(const Rect* rect, Boolean small);

namespace lv {
void reset_selection_feedback();
}
