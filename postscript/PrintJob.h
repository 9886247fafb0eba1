// The print job: the current page written once as a PostScript file, then sent to a
// CUPS printer with the chosen copies and paper, or turned into a PDF file (Save as
// PDF). A PDF printer queue is a printer like any other.
#pragma once

#include "platform/core/MacTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One plate of a separated job: a process ink (0 cyan, 1 magenta, 2 yellow, 3 black), the
// composite (all inks on one page) or a custom colour of the document colour list.
constexpr SInt16 kCompositePlateInk = 4;
struct SeparationPlate {
    SInt16 processInk = -1;
    SInt16 colorIndex = -1;
    std::string name;
};

struct PrintJobOptions {
    std::string printer; // empty: the default printer
    int copies = 1;
    std::string media;   // empty: the printer's default paper
    std::string title;
    // Each ink on its own page: the four process plates, then one for each custom colour
    // the document uses, each sent as its own job.
    bool separations = false;
    // The plates the separations dialog chose; empty: every plate the document needs.
    std::vector<SeparationPlate> plates;
    // The paper (points; 0 prints on a paper of the document's page size) and the print
    // scale: artwork larger than the paper is printed on overlapping tiles, one job each.
    double paperWidth = 0;
    double paperHeight = 0;
    SInt32 scalePercent = 100;
    // The artwork centred on the sheets (else at their top-left corner).
    bool centre = false;
};

// The four process plates, then the custom colours the document's objects use.
std::vector<SeparationPlate> DocumentSeparationPlates();

// The page's PostScript in a new temporary file that the caller sends and deletes.
// noErr with its path, or the error of writing it (no file is left behind).
OSErr WriteJobPostScriptFile(std::string* path);
// The same for one plate of the page: every colour becomes the grey of that plate's ink.
OSErr WriteSeparationPlateFile(const SeparationPlate& plate, std::string* path);
// Runs `send` once for every enabled tile of the layout with the file patched to show that
// tile (its translation rewritten in place); the first failure of a patch or a send ends
// it and is answered, never a sheet sent with the previous tile's translation.
OSErr SendPrintTiles(const std::string& file, const std::function<OSErr(SInt32 page)>& send);
// The page's PostScript for the paper and scale of `options`, with the tile layout made
// (gPrintTileLayout holds it until the next job); the caller sends and deletes the file.
OSErr WriteTiledJobPostScriptFile(const PrintJobOptions& options, std::string* path);
// Prints the page; a failure is shown once ("Print error format") and answered.
OSErr RunPrintJob(const PrintJobOptions& options);
// Writes the page as a PDF file of the document's page size; the old file stays until
// the new one is complete. A failure is shown once ("Cant Save PDF") and answered.
OSErr SavePrintJobAsPDF(const std::string& pdfPath);

namespace lv {
class GeometrySnapshot;

// The message of the last print job failure, for tests and the alert.
const std::string& last_print_message();
// The document at full size while it lives, whatever the window's zoom: a job prints the
// page as it is, not as large as the window shows it. The zoom and every object's
// geometry come back afterwards.
class FullSizeDocument {
public:
    FullSizeDocument();
    ~FullSizeDocument();
    FullSizeDocument(const FullSizeDocument&) = delete;
    FullSizeDocument& operator=(const FullSizeDocument&) = delete;

private:
    SInt32 m_zoom;
    std::unique_ptr<GeometrySnapshot> m_geometry; // the objects' geometry before, while changed
};
}
