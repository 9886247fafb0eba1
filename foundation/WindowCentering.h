// Where a window is placed on the main screen: centred, or at its top right. Each takes
// the port of the window (or dialog) and moves its window without bringing it to the front.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Centred across the main screen (starting on an even pixel), one third of the free
// height down below the menu bar.
void CenterWindowOnScreen(CGrafPtr port);
// Centred both ways, 10 pixels higher.
void CenterWindowOnScreenMiddle(CGrafPtr port);
// 12 pixels in from the top right of the screen, below the menu bar.
void PlaceWindowAtScreenTopRight(CGrafPtr port);
