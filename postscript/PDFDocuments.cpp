/*
 * Turns a file path into the single opened document held in gOpenedPDFDocument. The file's leading
 * bytes decide whether it is converted first; the resulting PDF is then checked for permissions,
 * and it is stored only if it could be read and is not locked. A converted file belongs to the
 * opening call until it is stored, and from then on to the global, whose closing deletes it.
 */
#include "postscript/PDFDocuments.h"

#include "platform/print/PostScriptConversion.h"
#include "foundation/AlertRequests.h"
#include "foundation/files/UniqueTempFile.h"

#include <array>
#include <cstdio>
#include <fstream>

OpenedPDFDocument gOpenedPDFDocument;

namespace {

// PostScript ("%!") or a DOS EPS file (its binary header C5 D0 D3 C6).
bool is_postscript(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 4> head {};
    // A file that is missing or shorter than four bytes fails this read and goes on as if it were
    // a PDF.
    if (!in.read(reinterpret_cast<char*>(head.data()), 4))
        return false;
    return (head[0] == '%' && head[1] == '!') || (head[0] == 0xC5 && head[1] == 0xD0 && head[2] == 0xD3 && head[3] == 0xC6);
}

}

void ShowLocalizedStringAlert(const char* key)
{
    // The key has no number in it: any non-zero code shows it as it stands.
    ShowLocalizedAlert(1, key);
}

void ReadPDFPermissions(const std::string& pdfPath, PDFPermissions* permissions)
{
    *permissions = {};
    lv::PDFDocumentFacts facts;
    if (pdfPath.empty() || lv::read_pdf_facts(pdfPath, &facts) != noErr)
        return;
    permissions->hasDocument = true;
    // A locked document keeps the defaults for the rest: encrypted, nothing allowed, 0 pages.
    if (facts.locked)
        return;
    permissions->unlocked = true;
    permissions->pageCount = facts.pages;
    permissions->encrypted = facts.encrypted;
    permissions->printingNotAllowed = !facts.allowsPrinting;
    permissions->copyingNotAllowed = !facts.allowsCopying;
}

void CheckPDFPermissionsWithAlerts(const std::string& pdfPath, PDFPermissions* permissions)
{
    ReadPDFPermissions(pdfPath, permissions);
    if (!permissions->hasDocument)
        return;
    // At most one alert is shown, so the test for both restrictions must come before the single
    // ones; encryption is mentioned only when printing and copying are both allowed.
    if (!permissions->unlocked) {
        ShowLocalizedStringAlert("PDF Document Is Password Protected With a Real Password.");
        permissions->hasDocument = false;
    } else if (permissions->printingNotAllowed && permissions->copyingNotAllowed) {
        ShowLocalizedStringAlert("You won't be able to print or copy this document content.");
    } else if (permissions->printingNotAllowed) {
        ShowLocalizedStringAlert("You won't be able to print this document content.");
    } else if (permissions->copyingNotAllowed) {
        ShowLocalizedStringAlert("You won't be able to copy this document content to the pasteboard.");
    } else if (permissions->encrypted) {
        ShowLocalizedStringAlert("You won't be able to create a new PDF document from this one!");
    }
}

std::string ConvertPostScriptFileToPDFDocument(const std::string& psPath)
{
    FSSpec temporary {};
    if (CreateUniqueTempFile(&temporary, lv::fourcc("PDFC"), lv::fourcc("ZQLR"), lv::fourcc("PDF ")) != noErr) {
        std::fputs("Couldn't create temporary file URL!\n", stderr);
        return {};
    }
    const std::string pdf = lv::path_from_spec(temporary);
    std::string log;
    if (lv::convert_postscript_to_pdf(psPath, pdf, {}, &log) != noErr) {
        std::fputs("Conversion to a PDF document failed!\n", stderr);
        // The temporary file was created before the conversion, so a failure has to remove it.
        std::remove(pdf.c_str());
        return {};
    }
    return pdf;
}

void ClosePDFDocument()
{
    // Only a converted PDF is deleted; a PDF the user opened directly stays on disk.
    if (gOpenedPDFDocument.temporary && !gOpenedPDFDocument.path.empty())
        std::remove(gOpenedPDFDocument.path.c_str());
    gOpenedPDFDocument = {};
}

OSErr lv::open_postscript_or_pdf(const std::string& path)
{
    ClosePDFDocument();
    std::string pdf = path;
    bool temporary = false;
    if (is_postscript(path)) {
        // A failed conversion gives an empty path, which the permission check below reports as no
        // document, so it needs no branch of its own.
        pdf = ConvertPostScriptFileToPDFDocument(path);
        temporary = !pdf.empty();
    }
    PDFPermissions permissions;
    CheckPDFPermissionsWithAlerts(pdf, &permissions);
    if (!permissions.hasDocument) {
        if (temporary)
            std::remove(pdf.c_str());
        return noErr;
    }
    gOpenedPDFDocument = { pdf, temporary, permissions.pageCount, 1, 0 };
    return noErr;
}

OSErr OpenPostScriptOrPDFFile(const FSRef* file)
{
    // This is cleared even when the path fails below; in that case the document opened earlier
    // otherwise stays open.
    gOpenedPDFDocument.extra = 0;
    UInt8 path[1024] {};
    if (!file || FSRefMakePath(file, path, sizeof path) != noErr)
        return paramErr;
    return lv::open_postscript_or_pdf(reinterpret_cast<const char*>(path));
}

void lv::reset_pdf_documents() { ClosePDFDocument(); }
