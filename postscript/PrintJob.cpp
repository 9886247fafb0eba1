#include "postscript/PrintJob.h"

#include "platform/files/Files.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/print/PrintQueues.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "render/PageGeometry.h"
#include "shell/ErrorAlerts.h"

#include <cstdio>

namespace {

std::string gLastPrintMessage;

// The job's globals for one job: printing under way, the paper the document's page.
class JobScope {
public:
    JobScope()
        : m_printing(gPrintJobActive)
        , m_layout(gPrintTileLayout)
    {
        gPrintJobActive = 1;
        const double width = gPageRect.right - gPageRect.left, height = gPageRect.bottom - gPageRect.top;
        if (width > 0 && height > 0) {
            gPrintTileLayout.adjustedPaperRect = { 0, 0, height, width };
            gPrintTileLayout.adjustedPageRect = { 0, 0, height, width };
            gPrintTileLayout.pageWidth = width;
        }
    }
    ~JobScope()
    {
        gPrintJobActive = m_printing;
        gPrintTileLayout = m_layout;
    }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    UInt8 m_printing;
    PrintTileLayout m_layout;
};

}

const std::string& lv::last_print_message() { return gLastPrintMessage; }

OSErr WriteJobPostScriptFile(std::string* path)
{
    path->clear();
    JobScope job;
    gRasterFileError = noErr;
    const Boolean written = WriteDocumentAsPostScript(false, 0, 100, 100);
    // The stream's file is kept while a job runs: it is the job.
    const std::string file = lv::path_from_spec(gPSOutputStream.fileSpec);
    if (!written) {
        std::remove(file.c_str());
        return gRasterFileError != noErr ? gRasterFileError : ioErr;
    }
    *path = file;
    return noErr;
}

OSErr RunPrintJob(const PrintJobOptions& options)
{
    gLastPrintMessage.clear();
    std::string file;
    OSErr err = WriteJobPostScriptFile(&file);
    if (err == noErr) {
        int job = 0;
        err = lv::print_postscript_file({ options.printer, file, options.title, options.copies, options.media }, &job,
            &gLastPrintMessage);
        std::remove(file.c_str());
    }
    if (err != noErr)
        ShowLocalizedAlert(err, "Print error format");
    return err;
}

OSErr SavePrintJobAsPDF(const std::string& pdfPath)
{
    gLastPrintMessage.clear();
    const lv::PDFPageSize page { double(gPageRect.right - gPageRect.left), double(gPageRect.bottom - gPageRect.top) };
    std::string file;
    OSErr err = WriteJobPostScriptFile(&file);
    if (err == noErr) {
        err = lv::convert_postscript_to_pdf(file, pdfPath, page, &gLastPrintMessage);
        std::remove(file.c_str());
    }
    if (err != noErr)
        ShowLocalizedAlert(err, "Cant Save PDF");
    return err;
}
