// Progress of long operations: one dialog with a message line and a bar, the percentage
// range of the current phase, the bar's value for each step, and the user's cancel key
// (Escape or Command-period), which can be latched so that every later check reports the
// cancel at once. The cancel test works with or without the dialog.
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kProgressDialogID = 296;
constexpr SInt16 kAlternateProgressDialogID = 300;
constexpr SInt16 kProgressMessageItem = 1;
constexpr SInt16 kProgressBarItem = 2;
constexpr SInt16 kCancelledMessage = 124;

// The open progress dialog (null when none).
extern DialogRef gProgressDialog;

// 1 while the progress dialog is open.
extern UInt8 gProgressShown;
struct ProgressRange {
    SInt32 start;
    SInt32 end;
    SInt32 span;
};
extern ProgressRange gProgressRange;
// When 0 no cancel is ever reported.
extern UInt8 gCancelCheckEnabled;
// Once set every cancel check reports a cancel until it is cleared.
extern UInt8 gCancelLatched;

// Sets the phase to start..end percent; an end above 100 shifts the phase down to end at
// 100 with the same width.
void SetProgressRange(SInt32 start, SInt32 end);
// Moves the bar to start + ((step + 1) * span) / total (never backwards, at most 100) and
// checks for a cancel with latching. 1 to go on, 0 when the user cancelled.
SInt16 UpdateProgressBar(SInt32 step, SInt32 total);
// The same inside the part from/scale..to/scale of the current range.
SInt16 UpdateProgressBarInSubrange(SInt32 step, SInt32 total, SInt32 from, SInt32 to, SInt32 scale);
// 1 when the user has asked to cancel; with `latch` the cancel is latched and the
// dialog says so.
SInt16 CheckForUserCancel(Boolean latch);
// Switches the cancel test of CheckForUserCancel on or off.
void SetUserCancelCheckEnabled(Boolean on);

// Opens the dialog (296, or 300 with `alternate`) with `title` as ^0, centred, its bar at
// 0 and the range 0-10; nothing when one is open already.
void OpenProgressDialog(ConstStr255Param title, SInt32 reserved, Boolean alternate);
void CloseProgressDialog();
// Sets the bar (never backwards, at most 100) and redraws the dialog.
void DrawProgressBar(SInt32 value, SInt32 ignored);
// Shows message `messageIndex` of STR# 256 in the dialog's message line.
void SetProgressMessage(SInt16 messageIndex);
// Called between phases; does nothing.
void NoOpProgressHook(SInt32 a, SInt32 b);
// Waits, without handling events, until `seconds` have passed.
void WaitSeconds(double seconds);

namespace lv {
// The value the bar was last set to (0 when the dialog opened), for tests.
SInt16 progress_bar_value();
void reset_progress();
}
