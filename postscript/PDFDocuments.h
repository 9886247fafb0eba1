// Opening a file as a PDF document: a PDF file as it is, a PostScript or DOS EPS file
// converted first (Ghostscript in safe mode, into a private temporary file). The user is
// told what the document's permissions will not allow; the opened document is kept with
// its page count and current page.
#pragma once

#include "platform/files/Files.h"

#include <string>

struct PDFPermissions {
    bool hasDocument = false;
    bool unlocked = false;
    bool encrypted = true;
    bool printingNotAllowed = true;
    bool copyingNotAllowed = true;
    SInt32 pageCount = 0; // the document's pages, once it is unlocked
};

struct OpenedPDFDocument {
    std::string path;       // empty: no document
    bool temporary = false; // a conversion's PDF, deleted when the document is closed
    SInt32 pageCount = 0;
    SInt32 currentPage = 0;
    SInt32 extra = 0;
};
extern OpenedPDFDocument gOpenedPDFDocument;

// noErr (the document, if any, in gOpenedPDFDocument); paramErr when no path can be made
// for the file. A conversion or reading failure leaves no document and says why on the
// standard error.
OSErr OpenPostScriptOrPDFFile(const FSRef* file);
// The permissions of the PDF at `pdfPath` with the alert of the first rule that holds; a
// locked document is not kept (hasDocument false).
void CheckPDFPermissionsWithAlerts(const std::string& pdfPath, PDFPermissions* permissions);
// The same without alerts.
void ReadPDFPermissions(const std::string& pdfPath, PDFPermissions* permissions);
// A PostScript or EPS file as a PDF in a private temporary file; empty when it failed.
std::string ConvertPostScriptFileToPDFDocument(const std::string& psPath);
// A stop alert whose text is the key's localized string (the key itself by default).
void ShowLocalizedStringAlert(const char* key);
// The opened document is let go (its temporary file deleted).
void ClosePDFDocument();

namespace lv {
OSErr open_postscript_or_pdf(const std::string& path);
void reset_pdf_documents();
}
