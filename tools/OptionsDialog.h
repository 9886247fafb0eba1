// The object options dialog (dialog 419), which edits one line of text for an object
// (its web link).
//
// LV_STANDIN("tools") FIXME: the least the object model needs; the canvas tools complete the dialog.
#pragma once

#include "model/ObjectRecords.h"

// Shows the buffer's text for editing; on confirmation the edited text is copied back and
// the result is non-zero.
SInt16 RunOptionsDialog(ObjectRecHandle h, StringPtr text, SInt32 unused);

namespace lv {
// The user's part, for tests and until the dialog exists: edits the text and answers
// whether it was confirmed. Without an answerer the dialog is cancelled.
using OptionsDialogAnswerer = bool (*)(StringPtr text);
void set_options_dialog_answerer(OptionsDialogAnswerer answerer);
}
