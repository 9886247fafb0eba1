// How the program tells the user about a failure or asks a short question: the fixed
// alerts of operating-system errors, the generic error dialog with the number, localized
// stop alerts, notes shown after the current event, and two- and three-button questions.
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

#include <string>

// Nothing for 0; disk full, file not found, volume locked, out of memory and -4101 have
// fixed alerts; any other code the generic error dialog 261 with the number.
void ShowOSErrorAlert(OSErr err);
// A failed document write (operation 0) or export (1, 2): some errors as a note after
// the current event, the rest as ShowOSErrorAlert shows them.
void ShowFileErrorAlert(OSErr err, short operation, Boolean deactivate);
// A stop alert whose text is the key's format (the key itself when the table has no
// entry) filled with the code; nothing for 0 or 128 (a cancelled print job).
void ShowLocalizedAlert(OSStatus code, const char* key);
// Has the dialog shown after the current event; every request is shown, in order.
void ShowDelayedAlert(short dialogID, Boolean deactivate);
// True when the user chose item 1, false for item 2 (or when the dialog cannot be run).
Boolean RunConfirmDialog(short dialogID);
// The item chosen, 1, 2 or 3 (2 when the dialog cannot be run).
short RunThreeButtonDialog(short dialogID);
// An information dialog until any item is chosen; Return and Enter choose item 1.
void ShowNoteDialog(short dialogID);
Boolean ReturnKeyDialogFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);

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
// The error of the last alert shown, and how many have been shown (tests).
OSErr last_os_error_alert();
unsigned os_error_alert_count();
// The text the generic error dialog last showed in its item 2 (tests).
std::string last_error_dialog_text();
// The text the last localized alert showed (tests).
std::string last_localized_alert_text();
// Shows the notes waiting to be shown after the current event, in the order asked.
void show_pending_delayed_alerts();
void reset_error_alerts();
}
