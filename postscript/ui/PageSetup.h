// The page setup of a document's printing: the printer, the paper, the orientation and
// the scale the user chose in the Page Setup dialog, kept as a page format in the
// document's printing data (its ZQPrintingData). Print jobs start from it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintLayout.h"

#include <string>

struct WindowControlBlock;
struct ZQPrintingData;

constexpr SInt16 kPageSetupDialogID = 288;
// The page formats themselves are in postscript/PageFormats.h.

// Runs the page setup for the document of the block; errors are reported here and
// returned. A block of another kind of window does nothing (noErr); Cancel keeps the
// format as it was.
OSErr RunPageSetup(WindowControlBlock* block);
// RunPageSetupDialog (PageFormats.h) is the same dialog for any printing data.

namespace lv {
// The dialog's state as the program starts (the formats reset with the printing state).
void reset_page_setup();
}
