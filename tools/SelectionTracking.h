// The mover's tracking loops: the selection marquee, the resize of the selection by one
// of the eight handles of its bounding rectangle, and the live drag of the selected
// objects. Points are window-local; the rectangles the loops leave are in page
// coordinates (the document's, at the current zoom).
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// Set while TrackObjectDragWithOverlay runs (the renderer reads it).
extern UInt8 gObjectDragActive;

// Rubber-bands a rectangle from the start point (else the click point, else the mouse);
// leaves it in gFeedbackRect and on the event as 'zqNS'. A click without movement gives
// the empty rectangle at the click. eventNotHandledErr, as the caller goes on.
OSStatus TrackMarqueeWithOverlay(WindowRef window, EventRef event, const Point* clickPoint, const Point* startPoint);

// Drags handle `handleCode` (2-5 corners, 6-9 edge middles) of the selection's bounding
// rectangle gFeedbackRect (page coordinates); `anchor` is the opposite corner or edge
// middle (window-local). The selection is scaled live; the whole drag is one undo step.
// Shift at the start, or a circle object in the selection, keeps the proportions; Option
// with them keeps the centre.
OSStatus TrackSelectionResizeWithOverlay(WindowRef window, SInt16 handleCode, EventRef event, Point clickPoint,
    Point anchor);

// Drags the selected objects live: Option at the start duplicates them first; Shift keeps
// the move horizontal, vertical or diagonal; S held (or the cast-shadow drawer open) moves
// the active object's shadow instead, F its fill image. Out of the page view the objects
// go back to where they started and the drag goes on as the Drag Manager's
// (StartSelectionDragOut): let go in their window they land there, in another document's
// window a copy lands there (the mover's click makes it), in another program a copy.
// The whole drag is one undo step. eventNotHandledErr when it did not start.
OSStatus TrackObjectDragWithOverlay(WindowRef window, EventRef event, float clickX, float clickY);

namespace lv {
// Called after every feedback pass of a loop, with the overlay drawn (tests look at it).
using TrackingPassHook = void (*)(WindowRef window, int pass);
void set_tracking_pass_hook(TrackingPassHook hook);
void call_tracking_pass_hook(WindowRef window, int pass);
}
