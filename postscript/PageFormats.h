// Page formats: the paper in points with its margins, the printer it was chosen for and
// the orientation and scale of the page on it, kept by reference in a document's printing
// data (its ZQPrintingData). Print jobs start from them; the Page Setup dialog edits them.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/print/PrintQueues.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "postscript/PrintLayout.h"

#include <string>
#include <vector>

struct ZQPrintingData;

constexpr UInt16 kPortraitOrientation = 1;
constexpr UInt16 kLandscapeOrientation = 2;

// A page format: the paper in points (portrait sizes) with its margins, the printer it
// was chosen for and the orientation and scale of the page on it.
struct PageFormatRec {
    std::string printer;    // empty: the default printer
    std::string media;      // the printer's name for the paper; empty: its default
    std::string paperName;  // as the menus show it
    double paperWidth = 612;
    double paperHeight = 792;
    double marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
    UInt16 orientation = kPortraitOrientation;
    double scale = 100;      // percent
    double resolution = 72;  // drawing resolution, dots per inch
};

// The page format of the printing data, made from the default printer's default paper
// (US Letter when no printer answers) when it has none, or checked when it has one (a
// format that no longer reads back is dropped and an error answered: the next call makes
// a default one). noErr with *pageFormat the format's reference, or an error with 0.
OSErr EnsurePageFormat(ZQPrintingData* data, UInt32* pageFormat);
// The format of a reference; null for 0 or a released reference.
PageFormatRec* PageFormatOf(UInt32 pageFormat);
// Releases a format; the printing data's slot is left as it is (the caller clears it).
void ReleasePageFormat(UInt32 pageFormat);
// A page format as bytes to keep (a new handle in *flat, the caller's to dispose) and a
// new format read back from them. Reading checks every field: bytes that are no page
// format, or one a page cannot have, answer kPMInvalidPageFormat with *pageFormat 0.
OSStatus PMFlattenPageFormat(UInt32 pageFormat, Handle* flat);
OSStatus PMUnflattenPageFormat(Handle flat, UInt32* pageFormat);

// The paper and the imageable page as the printing system reports them: the unadjusted
// rectangles in paper coordinates; the adjusted page with its origin at the imageable
// area's top-left and the adjusted paper relative to it (negative top and left margins).
// Landscape swaps the sides.
void GetUnadjustedPaperRect(const PageFormatRec& format, PMRect* r);
void GetUnadjustedPageRect(const PageFormatRec& format, PMRect* r);
void GetAdjustedPaperRect(const PageFormatRec& format, PMRect* r);
void GetAdjustedPageRect(const PageFormatRec& format, PMRect* r);

// The Page Setup dialog for the printing data, as a sheet of `parent` (or on its own
// without one): Cancel keeps the format as it was. Filled by the dialog when it is linked
// into the program; until then the format is left as it is and noErr answered.
OSErr RunPageSetupDialog(ZQPrintingData* data, WindowRef parent);

namespace lv {
// Where the program finds the printers and their papers: CUPS, unless a test gives lists
// (the print options dialog's reset puts CUPS back).
extern std::vector<PrinterDestination> (*g_print_dialog_printers)();
extern std::vector<PrinterMedia> (*g_print_dialog_papers)(const std::string& printer);

// The printer's papers; a standard set when it names none (or for no printer), so a page
// can be set up on any machine.
std::vector<PrinterMedia> papers_of_printer(const std::string& printer);
// The printer's own default paper; its first one when it names none (papers not empty).
const PrinterMedia& default_paper(const std::vector<PrinterMedia>& papers);
// The default destination's name; the first one's when none is marked; empty for none.
std::string default_printer(const std::vector<PrinterDestination>& printers);
// Whether the format's paper, margins, scale and orientation are ones a page can have.
bool page_format_is_sane(const PageFormatRec& format);

// Every page format released; the next reference starts again at 1.
void reset_page_formats();

extern UpwardCall<OSErr(ZQPrintingData*, WindowRef)> run_page_setup_dialog;
}
