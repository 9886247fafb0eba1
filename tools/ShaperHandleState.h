// The shaper tool (10): the envelope of one text or panel object reshaped by dragging its
// corner and control handles or its curved top and bottom edges, live in the tracking
// overlay, with one undo for the drag. The handle state below is what the shape edge
// operations of the object model read while a drag runs.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "shell/WindowControlBlock.h"

extern SInt16 gShaperHandleCode;  // the handle being dragged (codes of the shape handles)
extern UInt8 gControlPointsOnly;  // Shift held at the click: the edges move their control points only
extern SInt16 gHandleTolerance;   // 300 / zoom percent while the shaper tracks
// Set when a drag ended with Option held: the object was reshaped but not rendered again.
extern UInt8 gRenderDeferred;

// The page view's click with the shaper: the handle or edge under the click (page
// coordinates of the window-local `click`) is dragged; a click that hits none changes
// nothing.
// A circle shape moves by its centre handle.
// FIXME: the band edges and the arc's end angles of a circle are not tracked yet, nor the
// Control-click menu, the link and mirror letter keys and the Shift-click on a circle
// text's centre.
void TrackShaperTool(WindowRef window, EventRef event, WindowControlBlock* block, Point click);
// The drag of one handle (gShaperHandleCode) of the active object's non-circle shape.
OSStatus TrackShapeDistortDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);
// The drag of the active object's whole shape (a circle's centre handle).
OSStatus TrackShapeMoveDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);

namespace lv {
void reset_shaper_tool();
}
