// How the program tells the user about a failure or asks a short question: the fixed
// alerts of operating-system errors, the generic error dialog with the number, localized
// stop alerts, notes shown after the current event, and two- and three-button questions.
#pragma once

#include "foundation/AlertRequests.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

#include <string>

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
// Modal alerts answer this item without being shown (tests stand in for the user); 0,
// the program's setting, shows every alert and waits for the user.
void set_alert_answer(SInt16 item);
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
