// Alerts shown after the current event has been handled: a request is queued here, and
// the event loop shows what waits at its next idle pass (lv::show_pending_delayed_alerts).
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "model/StateSeriesCalls.h"
#include "platform/core/MacTypes.h"

#include <string>

// ShowCocoaAlertDelayed (model/StateSeriesCalls.h) queues a request here.

namespace lv {
// The first alert waiting to be shown (0 when none), left in the queue.
SInt16 pending_cocoa_alert();
// The localized words of the Cocoa layer's alerts for a key ("ERR_TITLE_399",
// "ERR_SUBTITLE_399", "OK", ...); empty for a key it has none for.
std::string cocoa_localized_string(const std::string& key);
}
