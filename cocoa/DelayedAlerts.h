// Alerts shown after the current event has been handled: a request is queued here, and
// the event loop shows what waits at its next idle pass (lv::show_pending_delayed_alerts).
#pragma once

#include "model/StateSeriesCalls.h"
#include "platform/core/MacTypes.h"

#include <string>

// ShowCocoaAlertDelayed (model/StateSeriesCalls.h) queues a request here.

namespace lv {
// The first alert waiting to be shown (0 when none); taking it removes it.
SInt16 pending_cocoa_alert();
SInt16 take_pending_cocoa_alert();
// Runs what the controller was asked to do after the current event (showing the
// visualizer); the event loop calls it at each idle pass.
void run_pending_controller_requests();
// The program's words for a localized key of the Cocoa layer's alerts ("ERR_TITLE_399",
// "ERR_SUBTITLE_399", "OK", ...); empty for a key it has none for.
std::string cocoa_localized_string(const std::string& key);
// The localized title, message and button of alert 399 or 400, shown as an alert panel
// with one OK button; false for any other number or one without a title, which the
// caller shows as the numbered alert.
struct TitledAlert {
    std::string title;
    std::string message;
    std::string button;
};
bool titled_cocoa_alert(SInt16 alertID, TitledAlert* alert);
}
