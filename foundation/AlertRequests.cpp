/*
 * Passes alert requests through slots to routines installed from outside, and holds the tables
 * that turn an error code into an alert id. The Show functions only forward their arguments. The
 * last alert id and the running count change together in note_alert_shown, which
 * RunModalAlertDialog calls itself only when its slot is empty.
 */
#include "foundation/AlertRequests.h"

lv::UpwardCall<void(OSErr)> lv::show_os_error_alert;
lv::UpwardCall<void(OSErr, short, Boolean)> lv::show_file_error_alert;
lv::UpwardCall<void(OSStatus, const char*)> lv::show_localized_alert;
lv::UpwardCall<SInt16(SInt16)> lv::run_modal_alert_dialog;
lv::UpwardCall<void(SInt16)> lv::show_alert_delayed;

namespace {
SInt16 g_lastAlert;
unsigned g_alertsNoted = 0;
}

void ShowOSErrorAlert(OSErr err) { lv::show_os_error_alert(err); }

void ShowFileErrorAlert(OSErr err, short operation, Boolean deactivate)
{
    lv::show_file_error_alert(err, operation, deactivate);
}

void ShowLocalizedAlert(OSStatus code, const char* key) { lv::show_localized_alert(code, key); }

SInt16 RunModalAlertDialog(SInt16 alertID)
{
    if (lv::run_modal_alert_dialog.routine())
        return lv::run_modal_alert_dialog(alertID);
    // The id is recorded even though nothing is displayed, so a caller comparing alerts_noted()
    // before and after still sees a change.
    lv::note_alert_shown(alertID);
    return 2;
}

void ShowAlertDelayed(SInt16 alertID, SInt32) { lv::show_alert_delayed(alertID); }

SInt16 lv::alert_for_os_error(OSErr err)
{
    switch (err) {
    case noErr:
        return 0;
    case dskFulErr:
        return 356;
    case fnfErr:
        return 357;
    case wPrErr: // the volume is locked
        return 358;
    case memFullErr:
        return 365;
    case -4101:
        return 364;
    default:
        return kGenericErrorDialog;
    }
}

lv::FileErrorAlert lv::alert_for_file_error(OSErr err, short operation)
{
    // Picks the id by operation. A full disk gives 483, delayed, for operation 1, but 356, not
    // delayed, for operation 7, the same id alert_for_os_error returns.
    auto by_operation = [&](SInt16 op0, SInt16 op1, SInt16 op2, SInt16 other) {
        switch (operation) {
        case 0: return FileErrorAlert { op0, true };
        case 1: return FileErrorAlert { op1, true };
        case 2: return FileErrorAlert { op2, true };
        default: return FileErrorAlert { other, false };
        }
    };
    switch (err) {
    case noErr:
        return { 0, false };
    case dskFulErr:
        return by_operation(484, 483, 485, 356);
    case memFullErr:
        return by_operation(481, 480, 482, 365);
    // A locked file gets the same delayed note whatever the operation.
    case fLckdErr:
        return { 489, true };
    default:
        return { alert_for_os_error(err), false };
    }
}

SInt16 lv::last_alert_shown() { return g_lastAlert; }

void lv::note_alert_shown(SInt16 alertID)
{
    g_lastAlert = alertID;
    ++g_alertsNoted;
}

unsigned lv::alerts_noted() { return g_alertsNoted; }
