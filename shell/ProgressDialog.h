// Progress of long operations: the percentage range of the current phase, the bar's
// value for each step, and the user's cancel key (Escape or Command-period), which can
// be latched so that every later check reports the cancel at once.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the application shell completes it with the
// dialog itself (its window, message line and bar control).
#pragma once

#include "platform/core/MacTypes.h"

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
// 1 when the user has asked to cancel; with `latch` the cancel is latched.
SInt16 CheckForUserCancel(Boolean latch);
// Switches the cancel test of CheckForUserCancel on or off.
void SetUserCancelCheckEnabled(Boolean on);

namespace lv {
// The value the bar was last set to (0 when the dialog opened), for tests.
SInt16 progress_bar_value();
void reset_progress();
}
