// Printing the current document straight away, without the print options dialog: for a
// document the desktop asks the program to print.
#pragma once

#include "platform/core/MacTypes.h"

struct PageFormatRec;
struct PrintJobOptions;

// The job of the current document: listed under its window's title, on the printer, paper
// and scale of its page setup. `pageFormat` (when given) receives that page setup, null
// when the current window is no document.
PrintJobOptions CurrentDocumentPrintJob(PageFormatRec** pageFormat = nullptr);

// Prints the current document's page at 100 percent on the printer and paper of its page
// setup. `showSystemDialog` asks for the system's print dialog, which Linux does not have:
// the job goes out as it stands. paramErr (nothing printed) when the current window is no
// document; otherwise the job's result, a failure already shown.
OSErr PrintFrontDocument(Boolean showSystemDialog);
