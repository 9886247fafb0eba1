/*
 * Carries the account of a crash from one run to the next. InstallCrashLogWriter names the log and
 * installs the handlers; at a later start newCrashLogExists compares the log's modification time
 * with the one kept in the defaults, and doCrashSubmitting cuts out the newest report, asks the
 * user and has sendReport mail it. The runs share the log file and the stored time, and the
 * separator given to the writer is what the reader searches for to find the last report.
 */
#include "shell/startup/CrashReporter.h"

#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Processes.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/events/MailEvent.h"
#include "shell/window/DialogPlacement.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr SInt16 kCrashDialog = 1232;
constexpr SInt16 kCrashStrings = 1232;
// The numbers are positions in the dialog's item list, so they must follow the resource: the
// comments are item 5, the two boxes 6 and 7.
enum : DialogItemIndex { kSendItem = 1, kDontSendItem, kCommentsItem = 5, kCrashReportBox, kConsoleLogBox };
const char* const kSeparator = "**********\n\n";
const char* const kLastCrashDateKey = "ZQCrashReporter.lastCrashDate";

void prepare_log_path()
{
    // Path and folder are prepared before any signal comes, because building strings and
    // allocating memory are not allowed inside a signal handler.
    const std::string path = lv::crash_log_path();
    (void)lv::create_folders(lv::parent_path_of(path)); // without its folder the log is not written
    lv::set_fatal_signal_log(path, kSeparator, "Lettrovane crashed with signal ");
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so the callers need no test for a
    // missing log.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string crash_string(SInt16 index)
{
    Str255 text {};
    GetIndString(text, kCrashStrings, index);
    return lv::pstring_to_std(text);
}

Handle item_handle(DialogRef dialog, DialogItemIndex item)
{
    DialogItemType type = 0;
    Handle h = nullptr;
    Rect box {};
    GetDialogItem(dialog, item, &type, &h, &box);
    return h;
}

ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef control = nullptr;
    return GetDialogItemAsControl(dialog, item, &control) == noErr ? control : nullptr;
}

// Return and Enter send (the default button), Escape and Command-period do not: the report
// answers the keyboard as every alert does.
Boolean crash_dialog_keys(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char c = char(event->message & charCodeMask);
    // A full stop without Command falls through, so it can still be typed in the comments.
    if (c == 0x1B || (c == '.' && (event->modifiers & cmdKey))) {
        *itemHit = kDontSendItem;
        // True tells ModalDialog that the event is dealt with and that itemHit is its answer.
        return true;
    }
    if (c == 3 || c == 13) {
        *itemHit = kSendItem;
        return true;
    }
    return false;
}

}

std::string lv::crash_log_path() { return lv::preferences_folder() + "/Logs/Lettrovane.crash.log"; }

std::string lv::newest_crash_report(const std::string& log)
{
    // For a log of "a", the separator and "b" the result is "b". Without a separator the whole log
    // is returned, and a log that ends in one gives an empty report.
    const std::size_t at = log.rfind(kSeparator);
    return at == std::string::npos ? log : log.substr(at + std::strlen(kSeparator));
}

std::string lv::program_console_lines(const std::string& log)
{
    std::istringstream in(log);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (line.find("Lettrovane") == std::string::npos)
            continue;
        // The newline goes before each kept line but the first, so the result does not end in one.
        if (!kept.empty())
            kept += '\n';
        kept += line;
    }
    return kept;
}

std::string lv::crash_report_body(const ZQCrashReporter& reporter)
{
    // The comments heading is written even when the user typed nothing; the other two sections
    // depend on their flags.
    std::string body = "user comments:\n" + reporter.comments;
    if (reporter.sendCrashReport)
        body += "\n\n\n\ncrash report:\n" + reporter.crashReportData;
    if (reporter.sendConsoleLog)
        body += "\n\n\n\nconsole log:\n" + reporter.consoleLogReport;
    return body;
}

void lv::write_crash_report_for_tests(int signal)
{
    prepare_log_path();
    lv::write_fatal_signal_report(signal);
}

void InstallCrashLogWriter()
{
    // The path comes first: a signal caught between the two calls would otherwise find no log set
    // up.
    prepare_log_path();
    lv::install_fatal_signal_handlers();
}

Boolean ZQCrashReporter::newCrashLogExists()
{
    CFStringRef key = lv::cfstring_create_utf8(kLastCrashDateKey);
    CFPropertyListRef stored = CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication);
    double last = 0;
    // A stored value of another type counts as no date at all, just like a missing one.
    const bool hadDate = stored && CFGetTypeID(stored) == CFNumberGetTypeID()
        && CFNumberGetValue(CFNumberRef(stored), kCFNumberDoubleType, &last);
    if (stored)
        CFRelease(stored);

    lv::ItemInfo written;
    Boolean answer = false;
    if (!lv::lookup_item(lv::crash_log_path(), &written)) {
        // No log yet: the watch starts, so that the first log the program writes counts.
        const double none = 0;
        CFNumberRef number = CFNumberCreate(nullptr, kCFNumberDoubleType, &none);
        CFPreferencesSetAppValue(key, number, kCFPreferencesCurrentApplication);
        CFRelease(number);
    } else {
        const double modified = double(written.modified) / 1e9; // seconds since 1970
        // The time must be strictly later, so an unchanged log is not offered twice. With 1000
        // stored, a log modified at 1000.5 answers true, and 1000.5 is stored for the next look. A
        // log found without a stored date answers false, yet its time is kept. Storing does not
        // depend on the user's later answer, so a declined report is not offered again.
        answer = hadDate && modified > last;
        CFNumberRef number = CFNumberCreate(nullptr, kCFNumberDoubleType, &modified);
        CFPreferencesSetAppValue(key, number, kCFPreferencesCurrentApplication);
        CFRelease(number);
    }
    (void)CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication); // a lost date reports once more at worst
    CFRelease(key);
    return answer;
}

void ZQCrashReporter::doCrashSubmitting()
{
    ZQCrashReporter reporter;
    reporter.crashReportData = lv::newest_crash_report(read_file(lv::crash_log_path()));
    // The program's messages: those the program wrote to its own message log, if any.
    reporter.consoleLogReport = lv::program_console_lines(read_file(lv::preferences_folder() + "/Logs/console.log"));

    DialogRef dialog = GetNewDialog(kCrashDialog, nullptr, WindowRef(kFirstWindowOfClass));
    if (!dialog)
        return;
    CenterWindowOnScreen(GetWindowPort(GetDialogWindow(dialog)));
    for (DialogItemIndex box : { kCrashReportBox, kConsoleLogBox })
        if (ControlRef c = item_control(dialog, box))
            SetControlValue(c, 1);
    // The report waits for an answer before anything else: it comes to the front with
    // the keyboard, above the document and palettes made before it.
    ShowWindow(GetDialogWindow(dialog));
    SelectWindow(GetDialogWindow(dialog));
    DialogItemIndex hit = 0;
    for (;;) {
        // Cleared on each round so that an old hit cannot be taken for a new one. If ModalDialog
        // leaves kNoItem, the loop ends and nothing is sent.
        hit = kNoItem;
        ModalDialog(crash_dialog_keys, &hit);
        if (hit == kNoItem || hit == kSendItem || hit == kDontSendItem)
            break;
        if (hit == kCrashReportBox || hit == kConsoleLogBox)
            if (ControlRef c = item_control(dialog, hit))
                SetControlValue(c, GetControlValue(c) ? 0 : 1);
    }
    if (hit == kSendItem) {
        // The items belong to the dialog, so they are read before DisposeDialog. A Str255 holds at
        // most 255 bytes, which limits the length of the comments.
        Str255 text {};
        if (Handle h = item_handle(dialog, kCommentsItem))
            GetDialogItemText(h, text);
        reporter.comments = lv::pstring_to_std(text);
        ControlRef crash = item_control(dialog, kCrashReportBox), console = item_control(dialog, kConsoleLogBox);
        // A box that cannot be found counts as unticked and leaves its section out of the mail.
        reporter.sendCrashReport = crash && GetControlValue(crash);
        reporter.sendConsoleLog = console && GetControlValue(console);
    }
    DisposeDialog(dialog);
    // By now the dialog is gone; the report is sent from the copies held in reporter.
    if (hit == kSendItem)
        (void)reporter.sendReport(); // a mail program that does not start leaves nothing to undo
}

Boolean ZQCrashReporter::sendReport() const
{
    const std::string recipient = crash_string(1);
    // The recipient comes from the string list; when it is empty, the mail program is not started.
    if (recipient.empty()) {
        std::fprintf(stderr, "crash reported: did not find email address\n");
        return false;
    }
    // The user's mail program opens a new message.
    return lv::open_mail_message({ recipient, {}, crash_string(2), lv::crash_report_body(*this), {} }) == noErr;
}
