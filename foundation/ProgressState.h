// Progress of long operations as the engine and the writers report it: the percentage
// range of the current phase, the bar's value for each step, and the user's cancel key
// (Escape or Command-period), which can be latched so that every later check reports the
// cancel at once. The cancel test works with or without a progress dialog. The dialog
// itself (its bar and message line) is the window layer's, which installs the routines
// behind the two slots below; without it the steps are counted and nothing is drawn.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

constexpr SInt16 kCancelledMessage = 124;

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

// Sets the bar (never backwards, at most 100) and redraws the dialog.
void DrawProgressBar(SInt32 value, SInt32 ignored);
// Shows message `messageIndex` of STR# 256 in the dialog's message line.
void SetProgressMessage(SInt16 messageIndex);

namespace lv {
// The progress dialog's routines behind DrawProgressBar and SetProgressMessage.
extern UpwardCall<void(SInt32 value)> draw_progress_bar;
extern UpwardCall<void(SInt16 messageIndex)> set_progress_message;
}
