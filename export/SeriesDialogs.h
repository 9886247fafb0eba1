// The dialogs of the export settings in which the user edits an object's state series:
// button states, animation frames and target series. Each returns whether the user
// confirmed, with the state to show and the states to add and remove (slots 1-3).
//
// LV_STANDIN("export") FIXME: the least the object model needs; the export settings build the dialogs.
#pragma once

#include "model/ObjectRecords.h"

struct SeriesDialogChoice {
    UInt32 show = 0;
    Boolean add[4] {};
    Boolean remove[4] {};
};

Boolean RunButtonStatesDialog(ObjectRecHandle h, SeriesDialogChoice* choice);
Boolean RunAnimationFramesDialog(ObjectRecHandle h, SeriesDialogChoice* choice);
Boolean RunTargetSeriesDialog(ObjectRecHandle h, SeriesDialogChoice* choice);

namespace lv {
// Tests stand in for the user: the next dialogs answer with this (null: cancelled, the
// start state). Returns how many dialogs ran since start.
void set_series_dialog_answer(const SeriesDialogChoice* choice);
unsigned series_dialog_count();
}
