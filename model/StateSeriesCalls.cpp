/*
 * Defines the call slots through which the object model reaches dialogs, alerts and presets in
 * higher layers, and plain functions that forward to them. Callers use the functions; the
 * implementing layer fills the slots.
 */
#include "model/StateSeriesCalls.h"

lv::UpwardCall<Boolean(ObjectRecHandle, SeriesDialogChoice*)> lv::run_button_states_dialog;
lv::UpwardCall<Boolean(ObjectRecHandle&, SeriesDialogChoice*)> lv::run_animation_frames_dialog;
lv::UpwardCall<Boolean(ObjectRecHandle&, SeriesDialogChoice*)> lv::run_target_series_dialog;
lv::UpwardCall<void(SInt16, SInt32)> lv::show_cocoa_alert_delayed;
lv::UpwardCall<SInt16(SInt16)> lv::apply_object_preset;
lv::UpwardCall<SInt16()> lv::store_object_preset_command;

Boolean RunButtonStatesDialog(ObjectRecHandle h, SeriesDialogChoice* choice)
{
    return lv::run_button_states_dialog(h, choice);
}
// h is passed on by reference, so the handle the dialog puts there reaches the caller.
Boolean RunAnimationFramesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice)
{
    return lv::run_animation_frames_dialog(h, choice);
}
Boolean RunTargetSeriesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice)
{
    return lv::run_target_series_dialog(h, choice);
}
void ShowCocoaAlertDelayed(SInt16 alertID, SInt32 unused) { lv::show_cocoa_alert_delayed(alertID, unused); }
SInt16 ApplyObjectPreset(SInt16 n) { return lv::apply_object_preset(n); }
SInt16 StoreObjectPresetCommand() { return lv::store_object_preset_command(); }

// Items 24, 25, 43 and 44 fall in the gaps and are refused.
bool lv::is_object_preset_item(SInt16 n) { return (n >= 9 && n <= 23) || (n >= 26 && n <= 42) || (n >= 45 && n <= 49); }
// A subset of the object presets: 19 and 27, for example, are presets but not state presets.
bool lv::is_state_preset_item(SInt16 n) { return (n >= 9 && n <= 18) || n == 26 || (n >= 28 && n <= 38); }
