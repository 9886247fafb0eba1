// The printing state that the object model reads: whether printing is under way, the
// printing session and whether its printer takes PostScript, and the template-only pass.
//
// LV_STANDIN("postscript") FIXME: the least the object model needs; the printing code of the output subsystem
// sets these and sends PostScript to the printer.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <string>

extern UInt8 gPrintingInProgress;
// The print job's name for it: set while a print job writes or sends its PostScript; the
// output stream then keeps its file for the job to send.
extern UInt8& gPrintJobActive;
extern UInt8 gTemplateOnlyPrintPass;
extern UInt8 gPrinterAcceptsPostScript;
// The printing session (a reference into the printing layer; 0 when none).
extern UInt32 gPrintSession;
// Set while the PostScript output works in tenths of a point (gPSTenthsUnits is the
// PostScript writer's name for it).
extern UInt8 gTenfoldOutputScale;
extern UInt8& gPSTenthsUnits;
// The Illustrator 5 form of the PostScript writer (set by the export for the Illustrator
// file types) instead of the program's own form.
extern UInt8 gIllustratorForm;
// Set while EPS or Illustrator clipboard data is written.
extern UInt8 gEPSOutput;
// While printing, object rectangles are mapped from the source rectangle (the page as the
// document has it) to the destination rectangle (the page on the paper), unless the
// option flag keeps them as they are.
extern Rect gPrintSourceRect;
extern Rect gPrintDestRect;
extern UInt8 gPrintKeepsObjectRects;
// Tiled printing: each tile is drawn moved back by the tile's offset on the page.
extern UInt8 gTiledPrinting;
extern Point gPrintTileOffset;
// The output writers' shared error code; the raster outline tracer sets 2 when it could
// not follow a mask's contours.
extern SInt16 gOutputErrorCode;
// Raised when a picture has been drawn into the output; the page writer clears it.
extern UInt8 gPictureDrawnToOutput;

// Sends a handle of PostScript text to the printing session; 0 or an error code.
OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript);

namespace lv {
// The PostScript handed to the printing session so far, for tests.
const std::string& printed_postscript();
void reset_printed_postscript();
// Back to no printing under way: every flag above cleared and nothing printed.
void reset_printing_state();
}
