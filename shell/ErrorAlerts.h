// The alerts that report a failed file, resource or memory operation to the user.
//
// LV_STANDIN("shell") FIXME: the least the styles need; no alert windows exist yet, so the alert that would
// be shown is written to the standard error stream instead. The shell's dialog code
// completes it.
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

// Shows the alert that belongs to an OS or Resource Manager error: nothing for 0; disk
// full, file not found, volume locked, out of memory and -4101 have fixed alerts; any
// other code the generic error dialog with the number.
void ShowOSErrorAlert(OSErr err);

namespace lv {
// The alert or dialog resource ShowOSErrorAlert uses for an error (0: none).
SInt16 alert_for_os_error(OSErr err);
// The error of the last alert shown, and how many have been shown (tests).
OSErr last_os_error_alert();
unsigned os_error_alert_count();
}
