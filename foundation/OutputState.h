// Whether output other than the screen is under way, and in what form: printing, EPS or
// Illustrator files, the PostScript writer, tiled and scaled pages. Painting code at every
// level reads these to choose between drawing pixels and writing PostScript; the output
// writers and the print job set them. One record with one reset; the program's g-names
// are references to its fields.
#pragma once

#include "platform/core/MacTypes.h"

struct OutputState {
    UInt8 printingInProgress {}; // a print job writes or sends its PostScript
    UInt8 templateOnlyPrintPass {};
    UInt8 printerAcceptsPostScript {};
    UInt32 printSession {}; // the printing layer's session; 0 when none
    UInt8 tenfoldOutputScale {}; // PostScript output works in tenths of a point
    UInt8 illustratorForm {}; // the Illustrator form of the PostScript writer
    UInt8 epsOutput {}; // EPS or Illustrator clipboard data is being written
    UInt8 psOutputActive {}; // painting writes objects as PostScript instead of pixels
    // While printing, object rectangles are mapped from the page as the document has it
    // (source) to the page on the paper (destination), unless kept as they are.
    Rect printSourceRect {};
    Rect printDestRect {};
    UInt8 printKeepsObjectRects {};
    UInt8 tiledPrinting {}; // each tile is drawn moved back by its offset on the page
    Point printTileOffset {};
    // The output writers' shared error code; the raster outline tracer sets 2 when it
    // could not follow a mask's contours.
    SInt16 outputErrorCode {};
    UInt8 pictureDrawnToOutput {}; // raised when a picture went out; the page writer clears it
};
extern OutputState gOutputState;

inline UInt8& gPrintingInProgress = gOutputState.printingInProgress;
// The print job's name for it: the output stream then keeps its file for the job to send.
inline UInt8& gPrintJobActive = gOutputState.printingInProgress;
inline UInt8& gTemplateOnlyPrintPass = gOutputState.templateOnlyPrintPass;
inline UInt8& gPrinterAcceptsPostScript = gOutputState.printerAcceptsPostScript;
inline UInt32& gPrintSession = gOutputState.printSession;
inline UInt8& gTenfoldOutputScale = gOutputState.tenfoldOutputScale;
inline UInt8& gPSTenthsUnits = gOutputState.tenfoldOutputScale; // the PostScript writer's name
inline UInt8& gIllustratorForm = gOutputState.illustratorForm;
inline UInt8& gEPSOutput = gOutputState.epsOutput;
inline UInt8& gPSOutputActive = gOutputState.psOutputActive;
inline Rect& gPrintSourceRect = gOutputState.printSourceRect;
inline Rect& gPrintDestRect = gOutputState.printDestRect;
inline UInt8& gPrintKeepsObjectRects = gOutputState.printKeepsObjectRects;
inline UInt8& gTiledPrinting = gOutputState.tiledPrinting;
inline Point& gPrintTileOffset = gOutputState.printTileOffset;
inline SInt16& gOutputErrorCode = gOutputState.outputErrorCode;
inline UInt8& gPictureDrawnToOutput = gOutputState.pictureDrawnToOutput;

namespace lv {
// Back to screen drawing: no output under way, every field cleared.
void reset_output_state();
}
