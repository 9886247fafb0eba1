// The step the canvas scrolls by on each tick of the auto-scroll timer while a drag is
// beyond the page view's edge (0, 0 while it is inside). The tracking code sets it; the
// drags that redraw only on a move read it to redraw while the page scrolls under a still
// mouse.
#pragma once

#include "platform/core/MacTypes.h"

extern SInt16 gAutoScrollDeltaH;
extern SInt16 gAutoScrollDeltaV;
