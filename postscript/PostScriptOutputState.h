// The switches and remembered values of the PostScript writer: the form and target of
// the output, the separation plate, the part being written and the passes of fused text.
// The flags earlier folders read (printing, PostScript output, tenths, Illustrator form)
// are in postscript/PrintingState.h and postscript/ObjectPostScript.h.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// The PostScript goes into a picture (clipboard copy, embedded picture).
extern UInt8 gPSForPicture;
// Process-colour separations: the plate (0 cyan, 1 magenta, 2 yellow, 3 black).
extern UInt8 gPrintSeparations;
extern SInt16 gSeparationPlate;
// The plate of one custom colour: its index in the document colour list.
extern UInt8 gPrintSpotSeparation;
extern SInt16 gSpotPlateIndex;
// Custom colours are written as process colours (or black and white in colour pairs).
extern UInt8 gTintsDisabled;
// Print marks around the artwork.
extern UInt8 gCropMarks;
extern UInt8 gRegistrationMarks;
// The artwork's white mask stands 12 points outside its trim.
extern UInt8 gPrintBleed;

// The top-left corner of the area recorded into a picture (v, h).
extern Point gPictureOrigin;
// Offsets of the padded lines patched once the final values are known; full 32-bit
// offsets, so a header beyond 32 KB is patched in its place.
extern SInt32 gEPSBBoxOffset;
extern SInt32 gTranslateFileOffset;
extern SInt32 gTranslateStreamOffset;

// A part of the page written alone at a scale (an EPS of a page area): the part in page
// coordinates and the scale in percent. While `active`, the EPS's box is the part at that
// scale, and the objects are drawn scaled, moved so that the part's top-left corner is the
// box's, and clipped to it.
struct PSOutputArea {
    UInt8 active = 0;
    Rect part {};
    SInt32 scalePercent = 100;
};
extern PSOutputArea gPSOutputArea;

// Path procedures of the program's own form: one is open, and where it began.
extern UInt8 gPSProcOpen;
extern SInt32 gPSProcStart;
// Translations are written in whole points although tenths are in use.
extern UInt8 gPSUntenthedTranslate;

// The style part being written (0 main fill, 1 main outline, 2 main pinstripe, 3 shadow
// fill, 4 shadow outline, 5 shadow pinstripe) and what GetPartColors found for it.
extern SInt32 gPSCurrentPart;
extern UInt8 gPartForeIsSpot;
extern UInt8 gPartBackIsSpot;
extern UInt8 gPartColorIsSpot;
// Which part kinds the current pass paints (fused text is written part by part).
extern UInt8 gPSFillPartOn;
extern UInt8 gPSOutlinePartOn;
extern UInt8 gPSPinStripePartOn;
// Everything but the paint operator is written (a colour not on the current plate).
extern UInt8 gPSPaintSuppressed;
// Grey level (Fixed percent) of the fill part's pattern.
extern Fixed gPSFillPatternLevel;
extern UInt8 gPSShadowGlow;
extern UInt8 gPSShadowInPlace;
// Fused text passes: the main pass runs, shadows are written.
extern UInt8 gPSMainPass;
extern UInt8 gPSShadowPassOn;
// Set once a picture was drawn into the output: the procedure set is written again.
extern UInt8 gPSPictureDrawn;

// Raster image data: hexadecimal text (else binary bytes), CMYK (else RGB), and CMYK
// rows as five planes (C, M, Y, K, then a grey plane) instead of interleaved pixels.
extern UInt8 gPSImageHexData;
extern UInt8 gImageCMYK;
extern UInt8 gImagePlanar;

namespace lv {
void reset_postscript_output_state();
}
