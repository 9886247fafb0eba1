// Printing the current document straight away, without the print options dialog: for a
// document the desktop asks the program to print.
#pragma once

#include "documents/DocumentServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

struct PageFormatRec;
struct PrintJobOptions;

// The job of the current document: listed under its window's title, on the printer, paper
// and scale of its page setup. `pageFormat` (when given) receives that page setup, null
// when the current window is no document.
PrintJobOptions CurrentDocumentPrintJob(PageFormatRec** pageFormat = nullptr);

