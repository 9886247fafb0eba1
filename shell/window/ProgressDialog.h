// The progress dialog of long operations: one dialog with a message line and a bar. The
// range, the steps and the cancel test it shows are foundation/ProgressState.h's.
#pragma once

#include "foundation/ProgressState.h"
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kProgressDialogID = 296;
constexpr SInt16 kAlternateProgressDialogID = 300;
constexpr SInt16 kProgressMessageItem = 1;
constexpr SInt16 kProgressBarItem = 2;

// The open progress dialog (null when none).
extern DialogRef gProgressDialog;

// Opens the dialog (296, or 300 with `alternate`) with `title` as ^0, centred, its bar at
// 0 and the range 0-10; nothing when one is open already.
void OpenProgressDialog(ConstStr255Param title, SInt32 reserved, Boolean alternate);
void CloseProgressDialog();
// Called between phases; does nothing.
void NoOpProgressHook(SInt32 a, SInt32 b);
// Waits, without handling events, until `seconds` have passed.
void WaitSeconds(double seconds);

namespace lv {
// The value the bar was last set to (0 when the dialog opened), for tests.
SInt16 progress_bar_value();
void reset_progress();
}
