/*
 * Lets the user shift printed artwork by two offsets, and carries out the print command that
 * applies them. gPrintOptions.offsetH and offsetV are the working values: typing, the arrows and
 * Reset change them while the alignment dialog is open, a test print uses them as they stand, and
 * only OK writes them to the preferences. The dialog loop, its key filter and the separators' draw
 * handler share g_dialog and g_digitsTyped, so one dialog can run at a time. RunPrintCommand reads
 * the stored offsets before it opens a dialog, because the alignment dialog starts from whatever
 * gPrintOptions holds.
 */
#include "postscript/ui/TemplateAlignmentDialog.h"

#include "foundation/ScopedChange.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/OutputState.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintLayout.h"
#include "model/CurrentDocument.h"
#include "model/ObjectListUtilities.h"
#include "postscript/ui/PageSetup.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/ui/SeparationsDialog.h"
#include "render/page/PageGeometry.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The numbers must match the items of dialog 331. The separators have to stay a contiguous run,
// since the dialog installs their draw handler by looping from first to last.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kReset = 3,
    kTestPrint = 4,
    kHorizontalField = 6,
    kHorizontalArrows = 7,
    kVerticalField = 9,
    kVerticalArrows = 10,
    kFirstSeparator = 18,
    kLastSeparator = 20,
};

constexpr const char* kOffsetHKey = "TemplateOffsetH";
// In points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
constexpr double kLetterWidth = 612, kLetterHeight = 792;
constexpr const char* kOffsetVKey = "TemplateOffsetV";

// Null whenever no alignment dialog is up; the field and arrow helpers below use it without a
// test, so they may run only while it is set.
DialogRef g_dialog = nullptr;
// Set by the key filter before the character has reached the field, and consumed by the dialog
// loop once ModalDialog has returned.
bool g_digitsTyped = false;
bool g_offsetsLoaded = false;

SInt32 clamp_offset(SInt32 v) { return std::clamp<SInt32>(v, -kMaxTemplateOffset, kMaxTemplateOffset); }

// Writes the text and the arrows' control value together, so that the next arrow click counts on
// from the number shown.
void show_offset(DialogItemIndex field, DialogItemIndex arrows, SInt32 value)
{
    Str255 text;
    lv::set_pstring(text, std::to_string(value));
    SetDialogItemTextByNumber(g_dialog, field, text);
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(g_dialog, arrows, &control) == noErr && control)
        SetControl32BitValue(control, value);
}

void show_offsets()
{
    show_offset(kHorizontalField, kHorizontalArrows, gPrintOptions.offsetH);
    show_offset(kVerticalField, kVerticalArrows, gPrintOptions.offsetV);
}

// The number a field holds; 0 when it holds none.
SInt32 field_number(DialogItemIndex field)
{
    DialogItemType type = 0;
    Handle item = nullptr;
    Rect box {};
    GetDialogItem(g_dialog, field, &type, &item, &box);
    Str255 text {};
    // The text starts out empty, so an item without a handle reads as 0.
    if (item)
        GetDialogItemText(item, text);
    const std::string s = lv::pstring_to_std(text);
    char* end = nullptr;
    // Parsing stops at the first character that is no digit: "12.5" gives 12, and a lone "-"
    // converts nothing and gives 0.
    const long v = std::strtol(s.c_str(), &end, 10);
    // The clamp comes before the narrowing to 32 bits; otherwise 4294967301 would wrap to 5
    // instead of being held to 1000.
    return end == s.c_str() ? 0 : clamp_offset(SInt32(std::clamp<long>(v, -kMaxTemplateOffset, kMaxTemplateOffset)));
}

SInt32 arrows_value(DialogItemIndex arrows)
{
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(g_dialog, arrows, &control) == noErr && control)
        return clamp_offset(GetControl32BitValue(control));
    return 0;
}

// The item number travels in the handler's data pointer. Returning noErr marks the draw event as
// handled, so the control's standard drawing does not follow.
OSStatus draw_separator(EventHandlerCallRef, EventRef, void* data)
{
    if (!g_dialog)
        return noErr;
    Rect r {};
    GetDialogItemRectByNumber(g_dialog, DialogItemIndex(reinterpret_cast<intptr_t>(data)), &r);
    const RGBColor grey { 0x9999, 0x9999, 0x9999 };
    RGBForeColor(&grey);
    MoveTo(r.left, r.top);
    // The QuickDraw pen hangs to the right of its coordinate, so ending at right - 1 fills the
    // last pixel inside the item.
    LineTo(r.right - 1, r.top);
    // Back to black, or what is drawn next in this port would come out grey.
    ForeColor(blackColor);
    return noErr;
}

void store_offsets()
{
    for (auto [key, value] : { std::pair { kOffsetHKey, gPrintOptions.offsetH }, { kOffsetVKey, gPrintOptions.offsetV } }) {
        // The preferences retain the value they are given, so the name and the number created here
        // are both released in each round.
        CFStringRef name = lv::cfstring_create_utf8(key);
        const SInt32 v = value;
        CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &v);
        CFPreferencesSetAppValue(name, number, kCFPreferencesCurrentApplication);
        CFRelease(number);
        CFRelease(name);
    }
    (void)CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication); // kept in memory until the next save at worst
}

OSErr print_job(const PrintJobOptions& job) { return RunPrintJob(job); }

// The calibration sheet is a US Letter page: the printer's Letter paper is asked for by
// its own name, whatever paper the printer takes by default (an A4 printer would
// otherwise print the Letter page on A4, and every offset measured on it would be off).
std::string letter_media(const std::string& printer)
{
    // An empty name stands for the default printer, whose papers are then searched.
    const std::string queue = printer.empty() ? lv::default_printer(lv::g_print_dialog_printers()) : printer;
    // Sizes match within one point either way: 612.3 x 792 counts as Letter, A4 at about 595 x 842
    // does not, nor does Letter listed on its side as 792 x 612.
    for (const lv::PrinterMedia& paper : lv::papers_of_printer(queue))
        if (std::fabs(paper.width - kLetterWidth) < 1 && std::fabs(paper.height - kLetterHeight) < 1)
            return paper.name;
    return "na_letter_8.5x11in"; // the standard name, for a printer that lists no such paper
}

}

OSErr (*lv::g_template_page_printer)(const PrintJobOptions& job) = print_job;

// Clearing g_offsetsLoaded makes the next print command read the preferences again.
void lv::reset_template_alignment()
{
    g_template_page_printer = print_job;
    g_digitsTyped = false;
    g_offsetsLoaded = false;
}
const lv::RegisterReset g_reset_template_alignment("template alignment", 172, lv::reset_template_alignment);

void lv::load_template_offsets()
{
    // A key that is absent or holds no integer leaves `valid` false and yields 0. A stored value
    // is clamped like a typed one, again before it is narrowed.
    auto read = [](const char* key) {
        CFStringRef name = lv::cfstring_create_utf8(key);
        Boolean valid = false;
        const CFIndex v = CFPreferencesGetAppIntegerValue(name, kCFPreferencesCurrentApplication, &valid);
        CFRelease(name);
        return valid ? clamp_offset(SInt32(std::clamp<CFIndex>(v, -kMaxTemplateOffset, kMaxTemplateOffset))) : 0;
    };
    gPrintOptions.offsetH = read(kOffsetHKey);
    gPrintOptions.offsetV = read(kOffsetVKey);
    g_offsetsLoaded = true;
}

// Returning true ends this round of ModalDialog with *itemHit as the result; returning false
// passes the event on to the dialog's normal handling.
Boolean OffsetDialogKeyFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char c = char(event->message & charCodeMask);
    // Character 3 is the Enter key, '\r' the Return key. They are tested before the Command key,
    // so they confirm with or without it.
    if (c == 3 || c == '\r') {
        *itemHit = kOK;
        return true;
    }
    if (event->modifiers & cmdKey)
        return false;
    // Character 8 is backspace: deleting changes the number as much as typing does, so it raises
    // the flag too.
    if ((c >= '0' && c <= '9') || c == 8 || c == '.' || c == '-') {
        g_digitsTyped = true;
        return false;
    }
    if (c == '\t') {
        g_digitsTyped = false;
        return false;
    }
    *itemHit = 0;
    return true; // any other key is dropped
}

OSErr PrintTemplateOnlyPage(SInt32 offsetH, SInt32 offsetV, const PrintJobOptions& job)
{
    // The page, the layout and the options are the user's again after the pass.
    const lv::ScopedChange layout(gPrintTileLayout);
    const lv::ScopedChange options(gPrintOptions);
    const lv::ScopedChange factor(gOutputResolutionFactor);
    const lv::ScopedChange pageRect(gPageRect);

    // A Rect lists top, left, bottom, right, so this is 792 high and 612 wide.
    gPageRect = { 0, 0, 792, 612 }; // US Letter
    gPrintTileLayout.printStyle = kPrintStyleCrop;
    gPrintTileLayout.landscape = 0;
    gPrintTileLayout.singlePage = 1;
    gPrintTileLayout.multiPage = 0;
    gOutputResolutionFactor = 2;
    gPrintOptions.resolutionChoice = 2;
    gPrintOptions.copies = 1;
    gPrintOptions.scalePercent = 100;
    gPrintOptions.offsetH = offsetH;
    gPrintOptions.offsetV = offsetV;
    PrintJobOptions page = job;
    // Copies and scale are set in the job as well as in gPrintOptions, since the job was copied
    // from the caller with values of its own.
    page.copies = 1;
    page.scalePercent = 100;
    page.centre = true; // the offsets move centred artwork
    page.paperWidth = kLetterWidth;
    page.paperHeight = kLetterHeight;
    page.media = letter_media(page.printer);
    page.separations = false;

    // Only the template prints: every object is hidden for the pass.
    std::vector<std::pair<ObjectRecHandle, UInt8>> hidden;
    // Each object's flag is saved before it is overwritten, so one the user had hidden stays
    // hidden afterwards. Nothing between here and the restoring loop may return early.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        hidden.emplace_back(h, (*h)->hidden());
        (*h)->set_hidden(1);
    }
    gTemplateOnlyPrintPass = 1;
    // The error is held until the flag is cleared and the objects are visible again, so a failed
    // print restores the document like a successful one.
    const OSErr err = lv::g_template_page_printer(page);
    gTemplateOnlyPrintPass = 0;
    for (auto [h, flag] : hidden)
        if (h && *h)
            (*h)->set_hidden(flag);
    return err;
}

// Runs the dialog modally and edits gPrintOptions in place; `job` only supplies the settings for
// test prints. The early returns leave the offsets untouched.
SInt16 RunTemplateAlignmentDialog(PrintJobOptions* job)
{
    if (!job || lv::g_print_dialog_printers().empty())
        return 0;
    // The loop overwrites the live offsets, so Cancel needs these copies.
    const SInt32 openedH = gPrintOptions.offsetH, openedV = gPrintOptions.offsetV;
    StSaveGWorld savedWorld;
    g_dialog = GetNewDialog(kTemplateAlignmentDialogID, nullptr, WindowRef(-1));
    if (!g_dialog)
        return 0;
    SetDialogDefaultItem(g_dialog, kOK);
    SetDialogCancelItem(g_dialog, kCancel);
    SetPort(GetWindowPort(GetDialogWindow(g_dialog)));
    for (DialogItemIndex item = kFirstSeparator; item <= kLastSeparator; ++item) {
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(g_dialog, item, &pane) != noErr || !pane)
            continue;
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_separator, 1, &draw, reinterpret_cast<void*>(intptr_t(item)), nullptr);
    }
    InitCursor();
    show_offsets();
    // The dialog opens as a sheet on the document's window, or as a window of its own when there
    // is none or the sheet fails. `parent` then becomes null, which tells the closing code that
    // there is no sheet to hide.
    WindowRef parent = WindowOfBlock(gCurDocControlBlock);
    if (!parent || ShowSheetWindow(GetDialogWindow(g_dialog), parent) != noErr) {
        parent = nullptr;
        ShowWindow(GetDialogWindow(g_dialog));
    }
    DrawDialog(g_dialog);
    g_digitsTyped = false;

    DialogItemIndex hit = 0;
    for (;;) {
        // Typed text is read here, one round after the filter saw the key, when the field already
        // contains it. Only the arrows are updated: rewriting the text would turn a "-" just typed
        // into "0" and make a negative number impossible to enter.
        if (g_digitsTyped) {
            gPrintOptions.offsetH = field_number(kHorizontalField);
            gPrintOptions.offsetV = field_number(kVerticalField);
            g_digitsTyped = false;
            ControlRef control = nullptr;
            for (auto [arrows, value] : { std::pair { kHorizontalArrows, gPrintOptions.offsetH },
                     { kVerticalArrows, gPrintOptions.offsetV } })
                if (GetDialogItemAsControl(g_dialog, arrows, &control) == noErr && control)
                    SetControl32BitValue(control, value);
        }
        hit = 0;
        ModalDialog(OffsetDialogKeyFilter, &hit);
        if (hit == kOK || hit == kCancel)
            break;
        switch (hit) {
        case kReset:
            // Reset changes the working offsets only; the stored ones stay until OK, and Cancel
            // still returns to the opening values.
            gPrintOptions.offsetH = gPrintOptions.offsetV = 0;
            show_offsets();
            break;
        case kTestPrint:
            // A failed test print has been reported by the job; the dialog stays open.
            (void)PrintTemplateOnlyPage(gPrintOptions.offsetH, gPrintOptions.offsetV, *job);
            break;
        case kHorizontalArrows:
            gPrintOptions.offsetH = arrows_value(kHorizontalArrows);
            show_offset(kHorizontalField, kHorizontalArrows, gPrintOptions.offsetH);
            break;
        case kVerticalArrows:
            gPrintOptions.offsetV = arrows_value(kVerticalArrows);
            show_offset(kVerticalField, kVerticalArrows, gPrintOptions.offsetV);
            break;
        default:
            break;
        }
    }
    if (parent)
        HideSheetWindow(GetDialogWindow(g_dialog));
    DisposeDialog(g_dialog);
    g_dialog = nullptr;
    // The dialog's port was the current one and has just been disposed of, so the caller's port
    // must be put back before anything draws.
    savedWorld.Restore();
    if (hit == kOK) {
        store_offsets();
        return 5;
    }
    // Cancel cancels: the offsets the dialog opened with are in force again.
    gPrintOptions.offsetH = openedH;
    gPrintOptions.offsetV = openedV;
    return 0;
}

// Prints at most one job. For the system's dialog or template alignment it only sets a flag in the
// result, and the caller has to act on it, calling again with useTemplateDialog for the latter.
PrintCommandResult RunPrintCommand(Boolean useTemplateDialog)
{
    PrintCommandResult result;
    PrintJobOptions job;
    // The offsets confirmed in an earlier session apply from the first print on.
    if (!g_offsetsLoaded)
        lv::load_template_offsets();
    // Without a printer no print dialog can open: the user is told so rather than left
    // with a command that does nothing.
    if (lv::g_print_dialog_printers().empty()) {
        ShowLocalizedAlert(1, "No printer");
        return result;
    }
    if (useTemplateDialog) {
        RunTemplateAlignmentDialog(&job);
        return result;
    }
    // A paper chosen for the job becomes the document's.
    PageFormatRec* format = nullptr;
    job = CurrentDocumentPrintJob(&format);
    const SInt16 choice = RunPrintOptionsDialog(&job);
    // The document's format is changed only when the user chose Print and the paper measures at
    // least 18 points, a quarter inch, each way.
    if (choice == kPrintOptionsPrint && format && job.paperWidth >= 18 && job.paperHeight >= 18) {
        format->printer = job.printer;
        if (format->media != job.media || format->paperWidth != job.paperWidth
            || format->paperHeight != job.paperHeight) {
            format->media = format->paperName = job.media;
            format->paperWidth = job.paperWidth;
            format->paperHeight = job.paperHeight;
            // The old margins belonged to another paper, so they are dropped when the name or a
            // dimension changes.
            format->marginTop = format->marginLeft = format->marginBottom = format->marginRight = 0;
        }
    }
    switch (choice) {
    case kPrintOptionsPrint:
        // Each print starts without plates of an earlier one.
        gPrintSeparations = gPrintSpotSeparation = gPrintCompositePlate = 0;
        if (job.separations) {
            // The plates and their screens are chosen first; Cancel prints nothing.
            if (RunSeparationsDialog(false, true) != 1)
                break;
            job.plates = ChosenSeparationPlates();
            // With every plate switched off there is nothing to print, and err stays noErr.
            if (!job.plates.empty())
                result.err = RunPrintJob(job);
            gPrintSeparations = gPrintSpotSeparation = gPrintCompositePlate = 0;
            break;
        }
        result.err = RunPrintJob(job);
        break;
    case kPrintOptionsSystemDialog:
        result.systemDialogWanted = true;
        break;
    case kPrintOptionsTemplateAlignment:
        result.templateDialogWanted = true;
        break;
    default:
        break;
    }
    return result;
}
