#include "postscript/PrintJob.h"

#include "platform/files/Files.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/print/PrintQueues.h"
#include "postscript/ObjectPostScript.h"
#include "platform/core/PascalStrings.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "render/PageGeometry.h"
#include "shell/ErrorAlerts.h"
#include "styles/ColorUsage.h"
#include "styles/DocumentColorList.h"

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

// The plate being written, for one plate's file.
class PlateScope {
public:
    explicit PlateScope(const SeparationPlate& plate)
        : m_process(gPrintSeparations)
        , m_spot(gPrintSpotSeparation)
        , m_ink(gSeparationPlate)
        , m_index(gSpotPlateIndex)
    {
        gPrintSeparations = plate.processInk >= 0 ? 1 : 0;
        gPrintSpotSeparation = plate.processInk >= 0 ? 0 : 1;
        gSeparationPlate = plate.processInk >= 0 ? plate.processInk : 0;
        gSpotPlateIndex = plate.colorIndex;
    }
    ~PlateScope()
    {
        gPrintSeparations = m_process;
        gPrintSpotSeparation = m_spot;
        gSeparationPlate = m_ink;
        gSpotPlateIndex = m_index;
    }
    PlateScope(const PlateScope&) = delete;
    PlateScope& operator=(const PlateScope&) = delete;

private:
    UInt8 m_process, m_spot;
    SInt16 m_ink, m_index;
};

}

std::vector<SeparationPlate> DocumentSeparationPlates()
{
    std::vector<SeparationPlate> plates;
    static const char* const inks[] = { "Cyan", "Magenta", "Yellow", "Black" };
    for (SInt16 i = 0; i < 4; ++i)
        plates.push_back({ i, -1, inks[i] });
    if (!gColorList || !*gColorList)
        return plates;
    MarkColorListUsage(nullptr, false);
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        if (!(*gColorList)->entries[i].inUse())
            continue;
        Str255 name;
        plates.push_back({ -1, i, GetColorListName(i, name) ? lv::pstring_to_std(name) : std::string() });
    }
    return plates;
}

OSErr WriteSeparationPlateFile(const SeparationPlate& plate, std::string* path)
{
    PlateScope scope(plate);
    return WriteJobPostScriptFile(path);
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
        return gRasterFileError != noErr ? gRasterFileError : OSErr(ioErr);
    }
    *path = file;
    return noErr;
}

OSErr RunPrintJob(const PrintJobOptions& options)
{
    gLastPrintMessage.clear();
    std::vector<SeparationPlate> plates;
    if (options.separations)
        plates = DocumentSeparationPlates();
    else
        plates.push_back({});
    OSErr err = noErr;
    for (const SeparationPlate& plate : plates) {
        std::string file;
        err = options.separations ? WriteSeparationPlateFile(plate, &file) : WriteJobPostScriptFile(&file);
        if (err != noErr)
            break;
        int job = 0;
        const std::string title = options.separations ? options.title + " (" + plate.name + ")" : options.title;
        err = lv::print_postscript_file({ options.printer, file, title, options.copies, options.media }, &job,
            &gLastPrintMessage);
        std::remove(file.c_str());
        if (err != noErr)
            break;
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
