#include "postscript/PrintJob.h"

#include "foundation/ScopedChange.h"
#include "foundation/OutputStateSaver.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/print/PrintQueues.h"
#include "postscript/ObjectPostScript.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/FixMath.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintMarks.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "documents/records/DocumentRenderScale.h"
#include "model/CurrentDocument.h"
#include "model/ObjectBounds.h"
#include "render/page/DocumentRendering.h"
#include "render/page/RenderScale.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "foundation/AlertRequests.h"
#include "styles/ColorUsage.h"
#include "styles/DocumentColorList.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

std::string gLastPrintMessage;

// The width of the patchable translation line of a tile.
constexpr SInt16 kTileTranslateWidth = 40;

// The job's globals for one job: printing under way, the paper the document's page (or
// the job's own paper, whose tile layout then stays for the tiles to be sent).
class JobScope {
public:
    JobScope(double paperWidth = 0, double paperHeight = 0)
        : m_printing(gPrintJobActive)
        , m_layout(gPrintTileLayout)
        , m_keepLayout(paperWidth > 0 && paperHeight > 0)
    {
        gPrintJobActive = 1;
        double width = gPageRect.right - gPageRect.left, height = gPageRect.bottom - gPageRect.top;
        if (m_keepLayout) {
            width = paperWidth;
            height = paperHeight;
        }
        if (width > 0 && height > 0) {
            gPrintTileLayout.adjustedPaperRect = { 0, 0, height, width };
            gPrintTileLayout.adjustedPageRect = { 0, 0, height, width };
            gPrintTileLayout.pageWidth = width;
            gPrintTileLayout.pageHeight = height;
        }
    }
    ~JobScope()
    {
        gPrintJobActive = m_printing;
        if (!m_keepLayout)
            gPrintTileLayout = m_layout;
    }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    UInt8 m_printing;
    PrintTileLayout m_layout;
    bool m_keepLayout;
};

// Writes the job's file with the current job scope; no file is left behind on failure.
OSErr write_job_file(std::string* path)
{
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

// Rewrites one padded line in place in the job's file, when the line there is as long and
// holds `mark`, and reads it back.
OSErr patch_line(const std::string& file, SInt32 offset, const std::string& text, const char* mark)
{
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!io || offset < 0)
        return ioErr;
    std::string old(text.size(), '\0');
    io.seekg(offset);
    if (!io.read(old.data(), std::streamsize(old.size())) || old.find(mark) == std::string::npos
        || old.back() != '\r')
        return ioErr; // not the line written for the tile: never patch something else
    io.seekp(offset);
    io.write(text.data(), std::streamsize(text.size()));
    io.flush();
    std::string back(text.size(), '\0');
    io.seekg(offset);
    if (!io || !io.read(back.data(), std::streamsize(back.size())) || back != text)
        return ioErr;
    return noErr;
}

// The tile's translation line, then its tile variables when the sheet carries tile marks.
OSErr patch_tile_page(const std::string& file, SInt32 translateOffset, double x, double y)
{
    Str255 line;
    FormatTranslateLine(x, y, kTileTranslateWidth, line);
    OSErr err = patch_line(file, translateOffset, std::string(reinterpret_cast<const char*>(line + 1), line[0]),
        " translate");
    if (err == noErr && gTileVariablesOffset >= 0) {
        std::string variables;
        FormatTileVariables(255, variables);
        err = patch_line(file, gTileVariablesOffset, variables, "/tx ");
    }
    return err;
}

// The plate being written, for one plate's file.
class PlateScope {
public:
    explicit PlateScope(const SeparationPlate& plate)
        : m_process(gPrintSeparations)
        , m_spot(gPrintSpotSeparation)
        , m_ink(gSeparationPlate)
        , m_index(gSpotPlateIndex)
    {
        const bool composite = plate.processInk == kCompositePlateInk;
        gPrintSeparations = plate.processInk >= 0 && !composite ? 1 : 0;
        gPrintSpotSeparation = plate.processInk < 0 ? 1 : 0;
        gSeparationPlate = plate.processInk >= 0 && !composite ? plate.processInk : 0;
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

lv::FullSizeDocument::FullSizeDocument()
    : m_zoom(gZoomPercent)
{
    if (gZoomPercent == 100)
        return;
    m_geometry = std::make_unique<lv::GeometrySnapshot>();
    m_geometry->take();
    {
        const lv::OutputStateSaver printing;
        gPrintJobActive = 1;
        const lv::ScopedRenderScale scale(100, 1);
        (void)SetDocumentRenderScale(100, 0, 0, false, true, true, true); // a failed cache shows as a blank object, reported by its render
    }
    Rect bounds {};
    UnionObjectBounds(&bounds, true, false);
}

lv::FullSizeDocument::~FullSizeDocument()
{
    if (!m_geometry)
        return;
    m_geometry->restore();
    gZoomPercent = m_zoom;
    RecomputePageViewRects();
    Rect bounds {};
    UnionObjectBounds(&bounds, true, false);
    // The window drew the page at full size meanwhile: it shows it at its zoom again.
    if (gCurDocControlBlock)
        if (WindowRef window = WindowOfBlock(gCurDocControlBlock))
            InvalidateWindowContent(window);
}

const std::string& lv::last_print_message() { return gLastPrintMessage; }

OSErr WriteJobPostScriptFile(std::string* path)
{
    path->clear();
    JobScope job;
    return write_job_file(path);
}

OSErr WriteTiledJobPostScriptFile(const PrintJobOptions& options, std::string* path)
{
    path->clear();
    const double pageWidth = gPageRect.right - gPageRect.left, pageHeight = gPageRect.bottom - gPageRect.top;
    const double paperWidth = options.paperWidth > 0 ? options.paperWidth : pageWidth;
    const double paperHeight = options.paperHeight > 0 ? options.paperHeight : pageHeight;
    JobScope job(paperWidth, paperHeight);
    PrintTileLayout& t = gPrintTileLayout;
    t.scalePercent = ClampPrintScale(options.scalePercent);
    t.printScale = X2Fix(t.scalePercent / 100.0);
    t.centre = options.centre ? 1 : 0;
    OSErr err = ComputePrintLayout(pageWidth * t.scalePercent / 100.0, pageHeight * t.scalePercent / 100.0);
    if (err != noErr)
        return err;
    PlaceTileForPage(1);
    return write_job_file(path);
}

OSErr SendPrintTiles(const std::string& file, const std::function<OSErr(SInt32 page)>& send)
{
    const PrintTileLayout& t = gPrintTileLayout;
    const SInt32 offset = gTranslateStreamOffset;
    for (SInt32 page = 1; page <= std::max<SInt32>(t.tileCount, 1); ++page) {
        PlaceTileForPage(page);
        if (!IsTileEnabled(t.tileColumn, t.tileRow))
            continue;
        if (t.tileCount > 1) {
            double x = 0, y = 0;
            PrintTileTranslation(&x, &y);
            if (OSErr err = patch_tile_page(file, offset, x, y))
                return err;
        }
        if (OSErr err = send(page))
            return err;
    }
    return noErr;
}

OSErr RunPrintJob(const PrintJobOptions& options)
{
    gLastPrintMessage.clear();
    const lv::FullSizeDocument fullSize;
    OSErr err = noErr;
    {
        // Printing is under way from the first sheet written to the last one sent, and the
        // output state (the session among it) is as it was once the last is sent.
        const lv::OutputStateSaver printing;
        gPrintJobActive = 1;
        std::vector<SeparationPlate> plates;
        if (options.separations)
            plates = options.plates.empty() ? DocumentSeparationPlates() : options.plates;
        else
            plates.push_back({});
        UInt32 session = 0;
        err = PMCreateSession(&session);
        if (err == noErr)
            err = PMSessionSetJob(session, options.printer, options.title, options.copies, options.media);
        // The job's session is the current one while it runs: PostScript handed to it directly
        // (pictures printed to a printer that takes PostScript) goes out when the job ends.
        gPrintSession = session;
        const lv::ScopedChange layout(gPrintTileLayout);
        for (std::size_t i = 0; err == noErr && i < plates.size(); ++i) {
            const SeparationPlate& plate = plates[i];
            std::string file;
            if (options.separations) {
                PlateScope scope(plate);
                err = WriteTiledJobPostScriptFile(options, &file);
            } else {
                err = WriteTiledJobPostScriptFile(options, &file);
            }
            if (err != noErr)
                break;
            const std::string title = options.separations ? options.title + " (" + plate.name + ")" : options.title;
            err = SendPrintTiles(file, [&](SInt32) {
                const OSErr sent = PMPrinterPrintWithFile(session, file, title);
                if (sent != noErr)
                    gLastPrintMessage = lv::last_print_send_message();
                return sent;
            });
            std::remove(file.c_str());
        }
        if (session) {
            const OSErr ended = PMSessionEndDocumentNoDialog(session);
            if (err == noErr)
                err = ended;
            (void)PMRelease(session);
        }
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
    OSErr err;
    {
        // The page as it is, as a print job has it: written from the window's zoomed
        // geometry the vector objects lay at the zoom's size over the page's raster.
        const lv::FullSizeDocument fullSize;
        // The PDF is an export to a named file: its title (which PDF readers show) is that
        // file's name, as an EPS export's is.
        const PSExportTarget saved = gPSExportTarget;
        gPSExportTarget.title = lv::file_name_of(pdfPath);
        err = WriteJobPostScriptFile(&file);
        gPSExportTarget = saved;
    }
    if (err == noErr) {
        err = lv::convert_postscript_to_pdf(file, pdfPath, page, &gLastPrintMessage);
        std::remove(file.c_str());
    }
    if (err != noErr)
        ShowLocalizedAlert(err, "Cant Save PDF");
    return err;
}
