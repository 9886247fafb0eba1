// Handing an event to the program's event handlers from inside a loop of lower code that
// waits for events itself (placing a file keeps the windows updated while it works). The
// event loop installs the dispatch; with nothing installed the event is dropped.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/toolbox/Events.h"

// Handles one event as the main event loop would: a click, a key, an update, an
// activation, a high-level event.
void DispatchClassicEvent(const EventRecord* event);

namespace lv {
extern UpwardCall<void(const EventRecord* event)> dispatch_classic_event;
}
