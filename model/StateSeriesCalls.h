// What the object-states menu's commands ask of the layers above the object model: the
// series dialogs, the alert shown after the current event, and the effects library's
// object presets. Each is filled by the layer that implements it when that layer is
// linked into the program; until then a dialog answers cancelled, no alert is shown and
// a preset changes nothing.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/ObjectRecords.h"

// The choices of a series dialog on OK: the state to show, and which of states 1-3 to
// add and to remove.
struct SeriesDialogChoice {
    UInt32 show = 0;
    Boolean add[4] {};
    Boolean remove[4] {};
};

// The button states of an object or of a group's buttons: on OK the state to show, and
// which of states 1-3 to add and to remove (the caller applies them; an object that was
// not a button yet has its new states made already). The links chosen for states 1-3 go
// into the button's link entry. False after Cancel, when the dialog cannot be made or
// without an object.
Boolean RunButtonStatesDialog(ObjectRecHandle h, SeriesDialogChoice* choice);
// The frames of an animation (or of a drawable object that has none yet) and the target
// series' states: on OK the series is rebuilt in the dialog's order, h becomes the object
// now in the list and choice->show the selected state. False after Cancel (the document
// shows the state it showed before) or when the dialog cannot be made.
Boolean RunAnimationFramesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice);
Boolean RunTargetSeriesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice);

// Has the alert shown after the current event. Every request is kept, in order, and each
// is shown once. No result.
void ShowCocoaAlertDelayed(SInt16 alertID, SInt32 unused);

// The item of the object-states menu that stores the document as one of the presets.
constexpr SInt16 kStorePresetItem = 51;

// Applies preset item n of the presets menu. 0 for an item that is not a preset or when
// the table cannot be read.
SInt16 ApplyObjectPreset(SInt16 n);
// The user's command: asks which preset the document's visible, unlocked objects become
// and stores them there, replacing that preset's object list in the effects library.
// The result of the store; 0 when cancelled, or (with a beep) for an empty document.
SInt16 StoreObjectPresetCommand();

namespace lv {
// Menu items of the object-states menu that are presets, and those whose states can be
// carried over.
bool is_object_preset_item(SInt16 n);
bool is_state_preset_item(SInt16 n);

extern UpwardCall<Boolean(ObjectRecHandle, SeriesDialogChoice*)> run_button_states_dialog;
extern UpwardCall<Boolean(ObjectRecHandle&, SeriesDialogChoice*)> run_animation_frames_dialog;
extern UpwardCall<Boolean(ObjectRecHandle&, SeriesDialogChoice*)> run_target_series_dialog;
extern UpwardCall<void(SInt16, SInt32)> show_cocoa_alert_delayed;
extern UpwardCall<SInt16(SInt16)> apply_object_preset;
extern UpwardCall<SInt16()> store_object_preset_command;
}
