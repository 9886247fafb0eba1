/*
 * Runs a modal dialog over a working copy of a page format and stores the copy only when OK is hit
 * and the result passes a sanity check. The item handlers share one file-level state record
 * holding the dialog, the copy and the printer and paper lists. Choosing a printer reloads the
 * papers and their popup, and that must come before a paper is chosen, because popup items index
 * the list. Return codes report only a format that cannot be had or a dialog that cannot be made;
 * Cancel and OK both answer noErr.
 */
#include "postscript/ui/PageSetup.h"

#include "foundation/ResetRegistry.h"
#include "cocoa/CocoaServices.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/ObjectListUtilities.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "postscript/PageFormats.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <strings.h>

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kPrinterPopup = 3,
    kPaperPopup = 4,
    kPortraitRadio = 5,
    kLandscapeRadio = 6,
    kScaleField = 7,
    kPaperSizeText = 13,
};

struct DialogState {
    DialogRef dialog = nullptr;
    PageFormatRec format;
    std::vector<lv::PrinterDestination> printers;
    std::vector<lv::PrinterMedia> papers;
};

DialogState s;

void show_paper_size()
{
    char text[96];
    const bool landscape = s.format.orientation == kLandscapeOrientation;
    const double w = landscape ? s.format.paperHeight : s.format.paperWidth;
    const double h = landscape ? s.format.paperWidth : s.format.paperHeight;
    std::snprintf(text, sizeof text, "%.2f x %.2f cm", w * 2.54 / 72, h * 2.54 / 72);
    Str255 p;
    lv::set_pstring(p, text);
    SetDialogItemTextByNumber(s.dialog, kPaperSizeText, p);
}

void show_orientation()
{
    SetDialogControlValue(s.dialog, kPortraitRadio, s.format.orientation == kPortraitOrientation);
    SetDialogControlValue(s.dialog, kLandscapeRadio, s.format.orientation == kLandscapeOrientation);
    show_paper_size();
}

// Items count from 1 through the printer's papers, and custom papers follow them. With five
// papers, item 3 is papers[2], while item 7 is looked up in the menu itself. A custom paper
// without information, or under 18 points on a side, leaves the format as it was.
void choose_paper(MenuItemIndex item)
{
    if (item >= 1 && item <= s.papers.size()) {
        const lv::PrinterMedia& m = s.papers[item - 1];
        s.format.media = m.name;
        s.format.paperName = m.displayName.empty() ? m.name : m.displayName;
        s.format.paperWidth = m.width;
        s.format.paperHeight = m.height;
        // Clears margins that an earlier custom paper may have left in the format.
        s.format.marginTop = s.format.marginLeft = s.format.marginBottom = s.format.marginRight = 0;
    } else if (MenuRef menu = GetMenuHandle(kPaperPopupMenuID)) {
        CustomPaperInfo info {};
        if (GetCustomPaperInfo(menu, item, &info) != noErr || info.width < 18 || info.height < 18)
            return;
        Str255 name;
        GetMenuItemText(menu, item, name);
        s.format.media.clear();
        s.format.paperName = lv::pstring_to_std(name);
        s.format.paperWidth = info.width;
        s.format.paperHeight = info.height;
        s.format.marginTop = std::max(0.0, info.top);
        s.format.marginLeft = std::max(0.0, info.left);
        s.format.marginBottom = std::max(0.0, info.bottom);
        s.format.marginRight = std::max(0.0, info.right);
        // If the format fails the check with its custom margins, the margins are dropped and the
        // paper's size is kept.
        if (!lv::page_format_is_sane(s.format))
            s.format.marginTop = s.format.marginLeft = s.format.marginBottom = s.format.marginRight = 0;
    }
    show_paper_size();
}

// Answers a menu item counted from 1, matching names without regard to case, or 0 when the
// format's paper is not in the list.
MenuItemIndex paper_item()
{
    for (std::size_t i = 0; i < s.papers.size(); ++i)
        if (strcasecmp(s.papers[i].name.c_str(), s.format.media.c_str()) == 0)
            return MenuItemIndex(i + 1);
    return 0;
}

// The paper list is replaced before the popup is filled and searched, since both steps read it.
// The format's paper is kept if the new printer also has it.
void choose_printer(const std::string& printer)
{
    s.format.printer = printer;
    s.papers = lv::papers_of_printer(printer);
    MenuRef menu = GetMenuHandle(kPaperPopupMenuID);
    if (!menu)
        return;
    FillPaperSizePopupMenu(menu, s.papers, lv::custom_paper_list_path());
    MenuItemIndex item = paper_item();
    // default_paper has to answer an element of s.papers itself, because its distance from the
    // start of the vector gives the item: the third element becomes item 3.
    if (!item) {
        // The paper is not this printer's: its default paper instead.
        item = MenuItemIndex(&lv::default_paper(s.papers) - s.papers.data() + 1);
        choose_paper(item);
    }
    SetDialogPopupMenu(s.dialog, kPaperPopup, menu, SInt16(item));
}

void load_menus()
{
    for (MenuID id : { kPrinterPopupMenuID, kPaperPopupMenuID })
        if (!GetMenuHandle(id))
            if (MenuRef menu = GetMenu(id))
                InsertMenu(menu, -1);
}

Boolean PageSetupFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    return ReturnOrEnterConfirms(event, itemHit);
}

// The typed scale, when it is a whole number of 1 to 1000 percent.
bool read_scale(double* scale)
{
    Str255 text;
    GetDialogItemTextByNumber(s.dialog, kScaleField, text);
    const std::string t = lv::pstring_to_std(text);
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    // No digits leave `end` at the start, and leftover characters leave it before the terminator,
    // so "12.5" and "50%" are both refused. The caller's value is untouched on failure.
    if (end == t.c_str() || *end != 0 || v < 1 || v > 1000)
        return false;
    *scale = double(v);
    return true;
}

} // namespace

OSErr RunPageSetup(WindowControlBlock* block)
{
    if (!block || !IsDocumentControlBlock(block))
        return noErr;
    return RunPageSetupDialog(&block->wDocumentWindow.wPrintingData, WindowOfBlock(block));
}

// `ref` names the stored format, and all editing happens in s.format until the dialog has closed.
static OSErr PageSetupDialog(ZQPrintingData* data, WindowRef parent)
{
    UInt32 ref = 0;
    OSErr err = EnsurePageFormat(data, &ref);
    if (err != noErr)
        err = EnsurePageFormat(data, &ref);
    if (err != noErr) {
        ShowLocalizedAlert(err, "Print error format");
        return err;
    }
    load_menus();
    MenuRef printerMenu = GetMenuHandle(kPrinterPopupMenuID);
    MenuRef paperMenu = GetMenuHandle(kPaperPopupMenuID);
    StSaveGWorld savedWorld;
    s = DialogState {};
    s.dialog = printerMenu && paperMenu ? GetNewDialog(kPageSetupDialogID, nullptr, WindowRef(-1)) : nullptr;
    if (!s.dialog) {
        err = resNotFound;
        ShowLocalizedAlert(err, "Print error format");
        return err;
    }
    s.format = *PageFormatOf(ref);
    SetPort(GetWindowPort(GetDialogWindow(s.dialog)));
    SetDialogDefaultItem(s.dialog, kOK);
    SetDialogCancelItem(s.dialog, kCancel);
    s.printers = lv::g_print_dialog_printers();
    if (s.printers.empty()) {
        // No printer answers: the page is set up for any printer on the standard papers.
        s.printers.push_back({ "Any Printer", true });
        s.format.printer.clear();
    }
    MenuItemIndex current = 0;
    const std::string wanted = s.format.printer.empty() ? lv::default_printer(s.printers) : s.format.printer;
    FillPrinterPopupMenu(printerMenu, s.printers, wanted, &current);
    // An item of 0 means the wanted printer is not listed; the first is taken, which exists
    // because the list is never empty here.
    if (!current)
        current = 1;
    SetDialogPopupMenu(s.dialog, kPrinterPopup, printerMenu, SInt16(current));
    const std::string printer = s.printers[current - 1].name;
    // The hook is asked again so that the placeholder's title is not stored as a printer name; an
    // empty name goes in its place.
    choose_printer(lv::g_print_dialog_printers().empty() ? std::string() : printer);
    show_orientation();
    Str255 scale;
    // Adding 0.5 before truncation rounds to the nearest percent: 87.6 becomes 88.1 and shows as
    // 88.
    lv::set_pstring(scale, std::to_string(SInt32(s.format.scale + 0.5)));
    SetDialogItemTextByNumber(s.dialog, kScaleField, scale);
    InitCursor();
    // `parent` is cleared when no sheet could be shown, so the end of the dialog hides a sheet
    // only if there is one.
    if (!parent || ShowSheetWindow(GetDialogWindow(s.dialog), parent) != noErr) {
        parent = nullptr;
        ShowWindow(GetDialogWindow(s.dialog));
    }
    SelectDialogItemText(s.dialog, kScaleField, 0, 32767);
    DrawDialog(s.dialog);

    DialogItemIndex hit = 0;
    for (;;) {
        hit = 0;
        ModalDialog(PageSetupFilter, &hit);
        if (hit == kCancel)
            break;
        if (hit == kOK) {
            if (read_scale(&s.format.scale))
                break;
            SysBeep(1); // a scale that is no whole percent of 1 to 1000 is not taken
            continue;
        }
        switch (hit) {
        case kPrinterPopup: {
            const SInt16 item = PopUpDialogPopupMenu(s.dialog, kPrinterPopup, printerMenu);
            // With only the placeholder entry in the menu, a choice changes nothing.
            if (item >= 1 && std::size_t(item) <= s.printers.size() && !lv::g_print_dialog_printers().empty())
                choose_printer(s.printers[std::size_t(item - 1)].name);
            break;
        }
        case kPaperPopup:
            if (const SInt16 item = PopUpDialogPopupMenu(s.dialog, kPaperPopup, paperMenu); item > 0)
                choose_paper(MenuItemIndex(item));
            break;
        case kPortraitRadio: case kLandscapeRadio:
            s.format.orientation = hit == kPortraitRadio ? kPortraitOrientation : kLandscapeOrientation;
            show_orientation();
            break;
        default:
            break;
        }
    }
    if (parent)
        HideSheetWindow(GetDialogWindow(s.dialog));
    DisposeDialog(s.dialog);
    // A format failing the check is not stored, so the earlier one stays in force even after OK.
    if (hit == kOK && lv::page_format_is_sane(s.format))
        *PageFormatOf(ref) = s.format;
    s = DialogState {};
    savedWorld.Restore();
    return noErr;
}

const lv::InstallUpwardCall g_install_page_setup_dialog(lv::run_page_setup_dialog, PageSetupDialog);

void lv::reset_page_setup()
{
    s = DialogState {};
}
const lv::RegisterReset g_reset_page_setup("page setup dialog", 174, lv::reset_page_setup);
