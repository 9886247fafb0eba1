// The page setup of a document's printing: the printer, the paper, the orientation and
// the scale the user chose in the Page Setup dialog, kept as a page format in the
// document's printing data (its ZQPrintingData). Print jobs start from it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "postscript/PrintLayout.h"

#include <string>

struct WindowControlBlock;
struct ZQPrintingData;

constexpr SInt16 kPageSetupDialogID = 288;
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
// The paper and the imageable page as the printing system reports them: the unadjusted
// rectangles in paper coordinates; the adjusted page with its origin at the imageable
// area's top-left and the adjusted paper relative to it (negative top and left margins).
// Landscape swaps the sides.
void GetUnadjustedPaperRect(const PageFormatRec& format, PMRect* r);
void GetUnadjustedPageRect(const PageFormatRec& format, PMRect* r);
void GetAdjustedPaperRect(const PageFormatRec& format, PMRect* r);
void GetAdjustedPageRect(const PageFormatRec& format, PMRect* r);

// Runs the page setup for the document of the block; errors are reported here and
// returned. A block of another kind of window does nothing (noErr); Cancel keeps the
// format as it was.
OSErr RunPageSetup(WindowControlBlock* block);
// The same dialog for any printing data, as a sheet of `parent` (or on its own without
// one).
OSErr RunPageSetupDialog(ZQPrintingData* data, WindowRef parent);

namespace lv {
// Every page format released; the next reference starts again at 1.
void reset_page_setup();
}
