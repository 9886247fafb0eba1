// The general preferences dialog over the preferences record: an option box, the
// resolution, preview quality and text smoothing popups, three radio groups and the two
// text sizes (the size of new text and the custom size of the size menus).
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kPreferencesDialogID = 305;
constexpr SInt16 kTextSizesMenuID = 319;

// Runs the dialog; true after OK, which also writes the preferences file. Apply writes the
// record and leaves the dialog up; Cancel puts back what the popups and sizes changed at
// once (the groups an Apply wrote stay).
Boolean RunPreferencesDialog();
