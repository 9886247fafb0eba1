// The mover's tracking loops: the selection marquee, the resize of the selection by one
// of the eight handles of its bounding rectangle, and the live drag of the selected
// objects. Points are window-local; the rectangles the loops leave are in page
// coordinates (the document's, at the current zoom).
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

namespace lv {
// Called after every feedback pass of a loop, with the overlay drawn (tests look at it).
using TrackingPassHook = void (*)(WindowRef window, int pass);
void set_tracking_pass_hook(TrackingPassHook hook);
void call_tracking_pass_hook(WindowRef window, int pass);
}
