// Whether output other than the screen is under way, and in what form: printing, EPS or
// Illustrator files, the PostScript writer, tiled and scaled pages, and the scale and paint
// kind of the drawing in progress. Painting code at every level reads these to choose
// between drawing pixels and writing PostScript and how large to draw; the output writers,
// the print job and the document renderers set them. One record with one reset; the
// program's g-names are references to its fields (those of the drawing in progress are
// named in render/page/RenderScale.h and render/page/OutputRenderState.h).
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

    // The drawing in progress. Percent by which stroke widths and corner radii are scaled:
    // 100 at full size; also the factor of the object size limit.
    SInt16 renderScalePercent = 100;
    UInt8 drawingForOutput {}; // the document is drawn for printing, PostScript or image export
    UInt8 drawingThumbnail {}; // a saved document's thumbnail is drawn
    SInt16 outputMode = 1; // paint kind: 1 plain, 2 reduced, 3 full output rendering
    UInt8 outputRenderActive {}; // the caches are re-rendered at the output scale
    UInt8 drawMarkedOnly {}; // the marked-only argument of the pass in progress
    UInt8 drawingToOffscreenOutput {}; // a drawing pass of an output render is under way
    UInt8 documentOutputActive {}; // a whole-document output (picture, PostScript) is drawn
    // Set by DrawDocumentForOutput while it rebuilds every object cache.
    UInt8 cacheRebuildActive {};
    UInt8 cacheRebuildForOutput {};
    UInt8 cacheRebuildAtFullScale {};
    UInt8 cacheRebuildOption {};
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
