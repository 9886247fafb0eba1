// The shaper tool (10): the envelope of one text or panel object reshaped by dragging its
// corner and control handles or its curved top and bottom edges, live in the tracking
// overlay, with one undo for the drag. The drag's handle state, which the shape edge
// operations of the object model read while it runs, lives in the tool selection.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "foundation/ToolSelection.h"
#include "platform/toolbox/CarbonEvents.h"
#include "model/WindowControlBlock.h"

// The drag of one handle (gShaperHandleCode) of the active object's non-circle shape.
OSStatus TrackShapeDistortDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);
// The handles of a circle shape, for the shaper's click.
enum : SInt16 {
    kCircleStartHandle = 1,
    kCircleEndHandle = 2,
    kCircleCentreHandle = 3,
    kCircleOuterBand = 4,
    kCircleInnerBand = 5,
};
SInt16 HitTestCircleHandles(Point page, const DistortionRec* shape);
// A circle's band edge (0 outer: the size; 1 inner: the band thickness, 400..9000).
OSStatus TrackCircleBandDrag(WindowRef window, SInt16 band, EventRef event, WindowControlBlock* block, Point click);
// A circle's start (0) or end (1) angle.
OSStatus TrackCircleAngleDrag(WindowRef window, SInt16 handle, EventRef event, WindowControlBlock* block, Point click);
// The drag of the active object's whole shape (a circle's centre handle).
OSStatus TrackShapeMoveDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);

namespace lv {
void reset_shaper_tool();
}
