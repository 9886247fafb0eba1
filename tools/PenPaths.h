// The pen tool (24): Bezier paths drawn click by click. The first click places the first
// anchor; every further click adds a curve ending there; dragging with the button down
// pulls out the handles of the anchor just placed (the outgoing one follows the mouse,
// the incoming one mirrors it). A click on the first anchor closes the path; with no
// path in progress a click on an open end of a path object continues that path. The path
// is stored into its path object after every click, with one undo step a click.
#pragma once

#include "model/UndoRecord.h"
#include "platform/quartz/CGContext.h"
#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

struct UndoRecord;

// Set while the pen's drag loop runs.
extern UInt8 gPenTrackingActive;

// One drag step: the handles for the drag anchor A and the mouse P (page points), drawn
// into the overlay context (with the page's top-left at originH, originV).
void UpdatePenDragHandles(CGContextRef context, Point anchor, Point mouse, SInt32 originH, SInt32 originV);
// The tool palette's hooks: nothing to do on a tool click or on leaving the pen.
void PenToolClickHook();
void PenToolLeaveHook();
