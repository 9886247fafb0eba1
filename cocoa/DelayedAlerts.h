// Alerts shown after the current event has been handled: a request is queued here, and
// the event loop shows what waits at its next idle pass (lv::show_pending_delayed_alerts).
#pragma once

#include "model/StateSeriesCalls.h"
#include "platform/core/MacTypes.h"

// ShowCocoaAlertDelayed (model/StateSeriesCalls.h) queues a request here.

namespace lv {
// The first alert waiting to be shown (0 when none); taking it removes it.
SInt16 pending_cocoa_alert();
SInt16 take_pending_cocoa_alert();
}
