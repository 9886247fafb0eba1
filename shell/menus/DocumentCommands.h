// The document commands the windows need: New, Close and Fit in Window.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/window/DocumentClosing.h"

#include <string>

struct WindowControlBlock;

// Opens a new untitled document window; with askSetup the document setup dialog comes
// first, and cancelling it leaves no window, block or working copy behind.
void NewDocument(Boolean askSetup);
// After the page setup of the block's document changed: the zoomed page and the view
// follow the new page.
void FitViewToDocumentSetup(WindowControlBlock* block);
// Zooms the current document to the largest step (at most 500 %) at which the page, or the
// rectangle, fits the window; true when the zoom changed. The document's change state is
// left as it was.
Boolean ZoomToFitWindow(Boolean centreOnly, SInt32 maxPercent, const Rect* r, SInt32 unused);
// The step of ZoomToFitWindow for a fitting percentage.
SInt32 FitZoomStep(SInt32 percent);
// Replaces the percentage by its step of ZoomToFitWindow and returns it.
SInt32 SnapToZoomStep(SInt32* percent);
// Switches the object-cache mode; a change marks the styled objects whose cache is not
// rendered yet for rebuilding and redraws the front document.
void SetObjectCacheMode(SInt32 mode);
// The bottom-most object becomes the locked page background, or stops being it.
void ToggleBackgroundObject();
// Hooks called around exports, document reading and start-up; they do nothing.
void NoOpExportHook(SInt32 unused);
void NoOpStartupHookA();
void NoOpStartupHookB();
void NoOpStartupHookC();
// UpdateFontMenuCheckMarks and ResetUndo, for callers that take them by these names
// (ShowFontPanelForwarder is shell/window/FontPanel.h's).
void UpdateFontMenuForwarder();
void ResetUndoForwarder();
// Maps a point of the page at 100 % (gPageRect) to the page at the current zoom
// (gPageViewRect), in place.
void MapPageSizePoint(Point* pt);
// Outlines characters 32 to 200 of the current text font one after the other, each fitted
// proportionally into the current port and framed, then erases the port. The count of
// characters drawn (0 when the font has no outlines here).
SInt32 ShowGlyphOutlineSamples();
// Runs the print dialog and, when the printer chosen there accepts files of the MIME type,
// sends the file to it as a job; otherwise says on standard output that it does not.
void PrintFileIfPrinterAcceptsMime(const std::string& file, const std::string& mimeType);
// The allocations made once at start-up: the working path's node arrays and the limits
// of window sizes on the main screen.
void InitWorkingBuffers();
// Window sizes: top and left hold the least height and width, bottom and right the most.
extern Rect gWindowSizeLimitRect;
namespace lv {
// Whether a printer accepts files of a MIME type: CUPS, unless a test answers instead.
extern bool (*g_printer_accepts_mime)(const std::string& printer, const std::string& mimeType);
}
