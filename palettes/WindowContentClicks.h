// The content-click dispatcher by window kind: the event loop hands it every click in a
// window's content.
#pragma once

#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

// A document window gets the click as a Carbon mouse-down: its views take it (the page
// view's click interceptor, the scroll bars). The tool palette and the other floating
// windows take it through HandleFloatingWindowClick.
void HandleWindowContentClick(WindowRef window, const EventRecord* event);
// Hands a click to the window's views as the window's standard handling does: a Carbon
// mouse-down at the global point.
void SendMouseDownToWindowViews(WindowRef window, Point where, EventModifiers modifiers, UInt32 clicks);
