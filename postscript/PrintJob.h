// The print job: the current page written once as a PostScript file, then sent to a
// CUPS printer with the chosen copies and paper, or turned into a PDF file (Save as
// PDF). A PDF printer queue is a printer like any other.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

struct PrintJobOptions {
    std::string printer; // empty: the default printer
    int copies = 1;
    std::string media;   // empty: the printer's default paper
    std::string title;
};

// The page's PostScript in a new temporary file that the caller sends and deletes.
// noErr with its path, or the error of writing it (no file is left behind).
OSErr WriteJobPostScriptFile(std::string* path);
// Prints the page; a failure is shown once ("Print error format") and answered.
OSErr RunPrintJob(const PrintJobOptions& options);
// Writes the page as a PDF file of the document's page size; the old file stays until
// the new one is complete. A failure is shown once ("Cant Save PDF") and answered.
OSErr SavePrintJobAsPDF(const std::string& pdfPath);

namespace lv {
// The message of the last print job failure, for tests and the alert.
const std::string& last_print_message();
}
