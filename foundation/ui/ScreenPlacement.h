// Keeping rectangles on one screen and measuring a window in global coordinates.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

GDHandle FindScreenAtPoint(Point global);
// Moves (never sizes) the rectangle onto the device's screen, below the menu bar on the
// main screen; a null device means the device under most of the rectangle, else the
// main device.
void FitRectOnScreen(const Rect* rect, Rect* out, GDHandle device);
void GetWindowGlobalBounds(WindowRef window, Rect* out);
