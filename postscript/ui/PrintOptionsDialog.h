// The print options dialog shown before printing: printer and paper, the print style
// and scale, copies, centring, mirroring, the output resolution, the content and the
// print marks, beside a preview of the sheets in which a click switches a tile off.
#pragma once

#include "platform/print/PrintQueues.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintJob.h"

constexpr SInt16 kPrintOptionsDialogID = 329;
constexpr MenuID kPrinterPopupMenuID = 310;
constexpr MenuID kPaperPopupMenuID = 311;
constexpr MenuID kPrintStyleMenuID = 312;
constexpr MenuID kExpertOptionsMenuID = 313;
constexpr MenuID kPrintMarksMenuID = 314;
constexpr MenuID kOutputResolutionMenuID = 315;
constexpr MenuID kPrintContentMenuID = 316;
// The Expert Options item that switches colour separations on and off.
constexpr MenuItemIndex kColourSeparationsItem = 5;

enum : SInt16 {
    kPrintOptionsCancelled = 0,
    kPrintOptionsPrint = 1,
    kPrintOptionsSystemDialog = 2,
    kPrintOptionsTemplateAlignment = 4,
};

// Runs the dialog over the current document. The job's printer, paper, copies, scale
// and centring come in as the starting choice and go out as the user left them (for
// Print only). The tile layout (gPrintTileLayout) holds the chosen tiles. Answers one
// of the results above; kPrintOptionsCancelled also when no printer list can be made.
SInt16 RunPrintOptionsDialog(PrintJobOptions* job);
// The check marks of the Print Marks menu from the marks switches and the preferences'
// marks word.
void UpdatePrintMarksMenuChecks();
// A choice in the Print Marks menu.
void ChoosePrintMarksItem(MenuItemIndex item);
// The check mark of the Expert Options menu's Colour Separations item, and a choice in
// that menu (the separations switch goes to the job on Print).
void UpdateExpertOptionsMenuChecks();
void ChooseExpertOptionsItem(MenuItemIndex item);

// A click on a popup button item of a dialog: its menu pops up over it at the current
// choice; a new choice becomes the popup's value and face. The item chosen, or 0.
SInt16 PopUpDialogPopupMenu(DialogRef dialog, DialogItemIndex item, MenuRef menu);

namespace lv {
// The dialog finds the printers and their papers through g_print_dialog_printers and
// g_print_dialog_papers (postscript/PageFormats.h); the reset puts CUPS back in them.
void reset_print_options_dialog();
}
