// The rotate tools: turning the selection about the rotation centre while the mouse is
// held, and dragging the centre itself. The centre (gRotationCenter) is a page point, the
// space the objects' rectangles live in, so the model's rotation turns about it directly;
// the standing feedback shows it through gRotationCentreInView.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/CarbonEvents.h"
#include "model/WindowControlBlock.h"

// Clicks within this many pixels of the centre drag the centre instead of turning.
constexpr SInt16 kRotateCenterGrabDistance = 10;

// With fromSelection the centre becomes the centre of the selected objects' bounds (of
// gFeedbackRect when nothing is selected); either way the view copy the overlay draws
// from is brought up to date.
void SetRotateCenter(Boolean fromSelection);

// Turns the selection while the mouse is held: each step turns it by the change of the
// mouse's angle about the centre. The rotate-container tool (38) turns container panels
// as a whole, Option inverts that. One undo step takes the whole drag back. The rectangle
// from the click to the last mouse (page points) goes on the event as 'zqNS'.
OSStatus TrackRotateSelectionDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);
// Moves the rotation centre with the mouse from the click (window-local).
OSStatus TrackRotateCenterDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click);

namespace lv {
// Whether the centre was placed since the last reset (the first rotate click places it).
bool rotate_center_placed();
void reset_rotate_tracking();
}
