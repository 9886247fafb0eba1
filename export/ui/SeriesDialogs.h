// The dialogs in which the user edits an object's state series: the target series
// (DLOG 312) and the animation frames (DLOG 311) over the working list of
// SeriesWorkingList.h, the button states (DLOG 310), and the small three-choice question
// (DLOG 148). The target and animation dialogs rebuild the series themselves on OK.
#pragma once

#include "model/ObjectRecords.h"
#include "model/StateSeriesCalls.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Dialogs.h"

#include <string>

constexpr SInt16 kButtonStatesDialogID = 310;
constexpr SInt16 kAnimationFramesDialogID = 311;
constexpr SInt16 kTargetSeriesDialogID = 312;
constexpr SInt16 kThreeChoiceDialogID = 148;
// The link menu of the button states dialog's popups.
constexpr SInt16 kButtonLinkMenuID = 206;

// RunButtonStatesDialog, RunAnimationFramesDialog and RunTargetSeriesDialog, with the
// choice they answer, are declared in model/StateSeriesCalls.h.
// One of three choices: true and *choice 1-3 after OK (the first radio button starts as
// *flag says, the second as its opposite); false after Cancel, *choice untouched.
Boolean RunThreeChoiceDialog(UInt8* flag, SInt32* choice);

// The dialogs' own procedures while one runs: the self-drawn items and the event filter
// of the strip dialogs (the target series and the animation frames dialogs share them)
// and of the button states dialog.
void DrawTargetSeriesItem(DialogItemIndex item, CGrafPtr port);
Boolean TargetSeriesDialogFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
void DrawButtonStatesItem(DialogItemIndex item, CGrafPtr port);
Boolean ButtonStatesDialogFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);

// The state thumbnail of the dialogs: the object (or a group's objects) rendered and
// scaled down to fit 96 x 96 pixels; null when it cannot be made.
GWorldPtr MakeExportThumbnail(ObjectRecHandle state);

namespace lv {
// Tests stand in for the user: with an answer installed, the series dialogs take it
// without showing anything (null: cancelled; a target or animation dialog then changes
// nothing). reset_series_dialogs removes it, so that the dialogs are shown again. The
// count of dialogs run since start.
void set_series_dialog_answer(const SeriesDialogChoice* choice);
unsigned series_dialog_count();
void reset_series_dialogs();
// The loop readout of the animation dialog for a loop slider position.
std::string loop_readout_text(SInt16 position);
// The duration readout for a duration slider position ("0.12 s").
std::string duration_readout_text(SInt16 position);
}
