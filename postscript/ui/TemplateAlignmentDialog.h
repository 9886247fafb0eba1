// Lining printed artwork up with pre-printed or pre-cut stock: the document's template
// printed alone on a Letter page, shifted by a horizontal and a vertical offset (tenths of
// a millimetre) until it matches. The offsets are the print options' offsetH and offsetV,
// used by every later print; OK keeps them (and stores them for the next launch),
// Cancel puts back the ones the dialog opened with.
#pragma once

#include "documents/FrontDocumentPrinting.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PrintJob.h"

constexpr SInt16 kTemplateAlignmentDialogID = 331;
// The offsets a user may set, tenths of a millimetre either way (10 cm).
constexpr SInt32 kMaxTemplateOffset = 1000;

// 5 when confirmed, 0 when cancelled or no printer list can be made.
SInt16 RunTemplateAlignmentDialog(PrintJobOptions* job);
Boolean OffsetDialogKeyFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
// Prints the template alone, moved by the offsets, on one Letter page at 100 percent, and
// puts back every setting and every object's hidden state it touched.
OSErr PrintTemplateOnlyPage(SInt32 offsetH, SInt32 offsetV, const PrintJobOptions& job);

// The File menu's Print command: the print options dialog, then the job, the system's
// own route, or the template alignment dialog and the options again.
struct PrintCommandResult {
    bool systemDialogWanted = false;
    bool templateDialogWanted = false;
    OSErr err = noErr;
};
PrintCommandResult RunPrintCommand(Boolean useTemplateDialog);

namespace lv {
// The offsets stored when the dialog was last confirmed (0, 0 when never).
void load_template_offsets();
// Runs instead of the print job while a test prints the template page.
extern OSErr (*g_template_page_printer)(const PrintJobOptions& job);
void reset_template_alignment();
}
