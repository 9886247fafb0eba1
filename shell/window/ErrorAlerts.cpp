#include "shell/window/ErrorAlerts.h"

#include "cocoa/CocoaServices.h"
#include "foundation/ResetRegistry.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Cursors.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Questions.h"
#include "model/WindowTable.h"
#include "model/StateSeriesCalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

OSErr s_last = noErr;
SInt16 s_alertAnswer = 0;
unsigned s_count = 0;
std::string s_errorText;
std::string s_localizedText;

constexpr DialogItemIndex kGenericErrorTextItem = 2;
constexpr SInt16 kStopMessageAlert = 1228; // shows ^0 alone

// Centred across the main screen, a third of the free height below the menu bar.
void centre(DialogRef dialog)
{
    WindowRef w = GetDialogWindow(dialog);
    GDHandle device = GetMainDevice();
    Rect bounds {};
    if (!device || GetWindowBounds(w, kWindowStructureRgn, &bounds) != noErr)
        return;
    const Rect& screen = device->gdRect;
    SInt32 width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    SInt32 top = screen.top + GetMBarHeight();
    SInt32 h = screen.left + (screen.right - screen.left - width) / 2;
    SInt32 v = top + std::max<SInt32>(0, (screen.bottom - top - height) / 3);
    MoveWindowStructure(w, SInt16(h), SInt16(v));
}

// The modal frame every question and note runs in. Without a dialog (a missing resource
// is reported by the Dialog Manager's result) the routine answers `fallback`.
template <typename Run>
DialogItemIndex run_modal(short dialogID, DialogItemIndex fallback, Run run, void (*prepare)(DialogRef) = nullptr)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    InitCursor();
    DialogRef dialog = GetNewDialog(dialogID, nullptr, WindowRef(kFirstWindowOfClass));
    if (!dialog) {
        std::fprintf(stderr, "Lettrovane: the dialog resource %d is missing or damaged.\n", int(dialogID));
        return fallback;
    }
    centre(dialog);
    if (prepare)
        prepare(dialog);
    SetPort(GrafPtr(GetWindowPort(GetDialogWindow(dialog))));
    ShowWindow(GetDialogWindow(dialog));
    DialogItemIndex item = run(dialog);
    DisposeDialog(dialog);
    SetPort(saved);
    return item;
}

// ModalDialog until one of the wanted items; a script that runs out (kNoItem) answers
// the fallback rather than looping for ever.
DialogItemIndex modal_until(DialogItemIndex last, DialogItemIndex fallback)
{
    for (;;) {
        DialogItemIndex item = kNoItem;
        ModalDialog(nullptr, &item);
        if (item == kNoItem)
            return fallback;
        if (item >= 1 && item <= last)
            return item;
    }
}

OSErr g_errorForDialog;

void add_error_number(DialogRef dialog)
{
    DialogItemType type = 0;
    Handle item = nullptr;
    Rect box {};
    GetDialogItem(dialog, kGenericErrorTextItem, &type, &item, &box);
    Str255 text {};
    GetDialogItemText(item, text);
    std::string full = lv::pstring_to_std(text) + std::to_string(int(g_errorForDialog));
    if (full.size() > 255)
        full.resize(255);
    lv::set_pstring(text, full);
    SetDialogItemText(item, text);
    s_errorText = full;
}

void run_generic_error_dialog(OSErr err)
{
    g_errorForDialog = err;
    run_modal(kGenericErrorDialog, 1, [](DialogRef) {
        DialogItemIndex item = kNoItem;
        ModalDialog(nullptr, &item);
        return item;
    }, add_error_number);
}

void show_alert(SInt16 id)
{
    if (Alert(id, nullptr) < 0)
        std::fprintf(stderr, "Lettrovane: the alert resource %d is missing or damaged.\n", int(id));
}

}

namespace {

void show_os_error_alert(OSErr err)
{
    InitCursor();
    SInt16 alert = lv::alert_for_os_error(err);
    if (alert == 0)
        return;
    s_last = err;
    ++s_count;
    lv::note_alert_shown(alert);
    if (alert == kGenericErrorDialog)
        run_generic_error_dialog(err);
    else
        show_alert(alert);
}

void show_file_error_alert(OSErr err, short operation, Boolean deactivate)
{
    InitCursor();
    lv::FileErrorAlert alert = lv::alert_for_file_error(err, operation);
    if (alert.id == 0)
        return;
    if (alert.delayed) {
        s_last = err;
        ++s_count;
        ShowDelayedAlert(alert.id, deactivate);
    } else {
        show_os_error_alert(err);
    }
}

void show_localized_alert(OSStatus code, const char* key)
{
    constexpr OSStatus kPrintJobCancelled = 128;
    if (code == 0 || code == kPrintJobCancelled || !key)
        return;
    // The program's own words for the keys; any other key is its own format.
    static const std::pair<const char*, const char*> kFormats[] = {
        { "NoDelete error format", "The old file could not be removed (error %d)." },
        { "Write error format", "The document could not be written (error %d). The file on disk is unchanged." },
        { "Cant Create URL", "The document's location could not be made (error %d)." },
        { "Print error format", "The document could not be printed (error %d)." },
        { "Cant Save PDF", "The PDF file could not be saved (error %d)." },
        { "No printer", "No printer is set up on this computer. Add one in the system's printer settings, "
                        "or use Save as PDF." },
        { "No animation", "This document has no animation to export. Give an object animation states "
                          "first, or export a still GIF image." },
    };
    const char* format = key;
    for (auto [k, f] : kFormats)
        if (std::strcmp(k, key) == 0)
            format = f;
    // The format has one integer conversion; anything else is shown as it stands.
    std::string text;
    const char* conversion = std::strstr(format, "%d");
    if (conversion && !std::strchr(conversion + 2, '%'))
        text = std::string(format, conversion) + std::to_string(int(code)) + (conversion + 2);
    else
        text = format;
    if (text.size() > 255)
        return; // it would not fit the alert's text: nothing rather than a cut message
    s_localizedText = text;
    Str255 message {};
    lv::set_pstring(message, text);
    ParamText(message, nullptr, nullptr, nullptr);
    // Through the modal alert runner, which honours an answer given in advance (tests).
    (void)RunModalAlertDialog(kStopMessageAlert);
}

}

void ShowDelayedAlert(short dialogID, Boolean deactivate) { ShowCocoaAlertDelayed(dialogID, deactivate); }

Boolean RunConfirmDialog(short dialogID)
{
    return run_modal(dialogID, 2, [](DialogRef) { return modal_until(2, 2); }) != 2;
}

short RunThreeButtonDialog(short dialogID)
{
    return run_modal(dialogID, 2, [](DialogRef) { return modal_until(3, 2); });
}

namespace {

SInt16 run_modal_alert_dialog(SInt16 alertID)
{
    lv::note_alert_shown(alertID);
    if (s_alertAnswer != 0)
        return s_alertAnswer;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    InitCursor();
    DialogItemIndex item = Alert(alertID, nullptr);
    SetPort(saved);
    if (item < 0)
        std::fprintf(stderr, "Lettrovane: the alert resource %d is missing or damaged.\n", int(alertID));
    // Nothing chosen (a missing alert, or input that ran out) never counts as OK.
    return item >= 1 ? item : 2;
}

void show_alert_delayed(SInt16 alertID) { ShowCocoaAlertDelayed(alertID, 0); }

}

const lv::InstallUpwardCall g_install_os_error_alert(lv::show_os_error_alert, show_os_error_alert);
const lv::InstallUpwardCall g_install_file_error_alert(lv::show_file_error_alert, show_file_error_alert);
const lv::InstallUpwardCall g_install_localized_alert(lv::show_localized_alert, show_localized_alert);
const lv::InstallUpwardCall g_install_modal_alert(lv::run_modal_alert_dialog, run_modal_alert_dialog);
const lv::InstallUpwardCall g_install_alert_delayed(lv::show_alert_delayed, show_alert_delayed);

void lv::set_alert_answer(SInt16 item) { s_alertAnswer = item; }

Boolean ReturnKeyDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (!event || (event->what != keyDown && event->what != autoKey))
        return false;
    char c = char(event->message & charCodeMask);
    if (c != 3 && c != 13)
        return false;
    *itemHit = 1;
    return true;
}

void ShowNoteDialog(short dialogID)
{
    WindowRef before = FrontWindow();
    run_modal(dialogID, 1, [](DialogRef) {
        DialogItemIndex item = kNoItem;
        ModalDialog(ReturnKeyDialogFilter, &item);
        return item;
    });
    // What the dialog covered is drawn again.
    if (before && IsValidWindowPtr(before)) {
        Rect bounds {};
        GetWindowPortBounds(before, &bounds);
        InvalWindowRect(before, &bounds);
    }
}

void lv::show_pending_delayed_alerts()
{
    while (SInt16 id = lv::take_pending_cocoa_alert()) {
        // Two notes are alert panels with a localized title and message: a document or
        // image that could not be read (399), or read into the current document (400).
        // Every other number is its numbered alert.
        lv::TitledAlert titled;
        if (!lv::titled_cocoa_alert(id, &titled)) {
            // A file error told after its event (a document named to open that is not
            // there) is numbered as an alert of its own, with no dialog of that number.
            if (!GetResource(FOUR_CHAR_CODE("DLOG"), id) && GetResource(FOUR_CHAR_CODE("ALRT"), id))
                (void)run_modal_alert_dialog(id);
            else
                ShowNoteDialog(id);
            continue;
        }
        lv::note_alert_shown(id);
        s_localizedText = titled.title + " " + titled.message;
        // Tests stand in for the user, as for every modal alert.
        if (s_alertAnswer == 0)
            (void)lv::ask_question(titled.title, titled.message, { titled.button });
    }
}

OSErr lv::last_os_error_alert() { return s_last; }

unsigned lv::os_error_alert_count() { return s_count; }

std::string lv::last_error_dialog_text() { return s_errorText; }

std::string lv::last_localized_alert_text() { return s_localizedText; }

void lv::reset_error_alerts()
{
    s_last = noErr;
    s_count = 0;
    s_errorText.clear();
    s_localizedText.clear();
    // Tests stand in for the user: a modal alert answers OK unless a test shows it.
    s_alertAnswer = 1;
    while (lv::take_pending_cocoa_alert()) { }
}
const lv::RegisterReset g_reset_error_alerts("error alerts", 350, lv::reset_error_alerts);
