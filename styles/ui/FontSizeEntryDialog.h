// The small dialog that asks for a text size (dialog 259 for the preferences' custom
// size): a number field that takes digits only.
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kFontSizeEntryDialogID = 259;

// Runs the dialog with `current` in its field, fully selected. OK gives the field's
// number held within 6..200; Cancel (or a dialog that cannot open) gives `current`.
SInt16 RunFontSizeEntryDialog(SInt16 dialogID, SInt16 current);
// The key filter of number fields: Return and Enter are item 1, keys with Command pass,
// otherwise only digits and backspace reach the field.
Boolean NumericKeyFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
