// The content-click dispatcher by window kind: the event loop hands it every click in a
// window's content.
//
// LV_STANDIN("palettes") FIXME: the least the document windows need; the palettes and
// popups add their own clicks.
#pragma once

#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

// A document window gets the click as a Carbon mouse-down: its views take it (the page
// view's click interceptor, the scroll bars). Other windows do the same for now.
void HandleWindowContentClick(WindowRef window, const EventRecord* event);
