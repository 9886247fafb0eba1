// The content-click dispatcher by window kind: the event loop hands it every click in a
// window's content.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

// Hands a click to the window's views as the window's standard handling does: a Carbon
// mouse-down at the global point.
void SendMouseDownToWindowViews(WindowRef window, Point where, EventModifiers modifiers, UInt32 clicks);
