// How code below the window layer asks for an alert: an operating-system error, a failed
// write or export, a localized stop alert, a modal alert whose item it needs, and a note
// shown after the current event. Which alert an error gets is decided here; showing it is
// the window layer's, which installs the routines behind the slots. While nothing is
// installed (an engine without windows) no alert is shown: the errors are only noted, and
// a modal alert answers 2, the cancel item, as one that cannot be shown does.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

// The generic error dialog, which shows the error's number.
constexpr SInt16 kGenericErrorDialog = 261;

// Nothing for 0; disk full, file not found, volume locked, out of memory and -4101 have
// fixed alerts; any other code the generic error dialog 261 with the number.
void ShowOSErrorAlert(OSErr err);
// A failed document write (operation 0) or export (1, 2): some errors as a note after
// the current event, the rest as ShowOSErrorAlert shows them.
void ShowFileErrorAlert(OSErr err, short operation, Boolean deactivate);
// A stop alert whose text is the key's format (the key itself when the table has no
// entry) filled with the code; nothing for 0 or 128 (a cancelled print job).
void ShowLocalizedAlert(OSStatus code, const char* key);
// Runs an alert as a modal dialog and returns the item hit (1 = OK). An alert that
// cannot be shown (its resource is missing) is reported and answers 2, the cancel item.
SInt16 RunModalAlertDialog(SInt16 alertID);
// Has the Cocoa layer show the alert after the current event.
void ShowAlertDelayed(SInt16 alertID, SInt32 unused);

namespace lv {
// The alert or dialog resource ShowOSErrorAlert uses for an error (0: none).
SInt16 alert_for_os_error(OSErr err);
// What ShowFileErrorAlert does for an error and operation: an alert or dialog id, and
// whether it is shown after the current event.
struct FileErrorAlert {
    SInt16 id;
    bool delayed;
};
FileErrorAlert alert_for_file_error(OSErr err, short operation);

SInt16 last_alert_shown();
// Records an alert shown (or queued to be shown) by any route.
void note_alert_shown(SInt16 alertID);
// How many alerts have been recorded so far: what a caller compares to learn whether the
// work it ran told the user anything.
unsigned alerts_noted();

// The window layer's routines behind the requests above.
extern UpwardCall<void(OSErr err)> show_os_error_alert;
extern UpwardCall<void(OSErr err, short operation, Boolean deactivate)> show_file_error_alert;
extern UpwardCall<void(OSStatus code, const char* key)> show_localized_alert;
extern UpwardCall<SInt16(SInt16 alertID)> run_modal_alert_dialog;
extern UpwardCall<void(SInt16 alertID)> show_alert_delayed;
}
