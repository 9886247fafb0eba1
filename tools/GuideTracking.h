// Dragging a guide of the front document window: a new one out of a ruler, or an
// existing one moved from the page. The guide follows the mouse in the overlay's standing
// feedback; released above or left of the page, or past its bottom or right edge, it is
// removed. A drag out of a ruler does not auto-scroll until the mouse has once been
// inside the page area.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/CarbonEvents.h"

