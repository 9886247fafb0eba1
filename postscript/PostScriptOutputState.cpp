/*
 * Holds the PostScript writer's shared state as plain globals, which the page, object and operator
 * writers read and set directly. The reset function returns each of them to its initial value, so
 * one job's plate, passes or offsets do not leak into the next.
 */
#include "postscript/PostScriptOutputState.h"

#include "postscript/IllustratorGradients.h"

UInt8 gPSForPicture;
UInt8 gPrintSeparations;
SInt16 gSeparationPlate;
UInt8 gPrintSpotSeparation;
SInt16 gSpotPlateIndex;
UInt8 gTintsDisabled;
UInt8 gCropMarks;
UInt8 gRegistrationMarks;
UInt8 gPrintBleed;
Point gPictureOrigin;
PSOutputArea gPSOutputArea;
SInt32 gEPSBBoxOffset;
SInt32 gTranslateFileOffset;
SInt32 gTranslateStreamOffset;
UInt8 gPSProcOpen;
SInt32 gPSProcStart;
UInt8 gPSUntenthedTranslate;
SInt32 gPSCurrentPart;
UInt8 gPartForeIsSpot;
UInt8 gPartBackIsSpot;
UInt8 gPartColorIsSpot;
UInt8 gPSFillPartOn = 1;
UInt8 gPSOutlinePartOn = 1;
UInt8 gPSPinStripePartOn = 1;
UInt8 gPSPaintSuppressed;
Fixed gPSFillPatternLevel;
UInt8 gPSShadowGlow;
UInt8 gPSShadowInPlace;
// With 0 here write_text_object returns at once, writing no glyphs yet reporting success.
UInt8 gPSMainPass = 1;
UInt8 gPSShadowPassOn = 1;
UInt8 gPSPictureDrawn;
UInt8 gPSImageHexData = 1;
UInt8 gImageCMYK;
UInt8 gImagePlanar;

// Repeats the initialisers above by hand, so a changed default must be changed in both places.
void lv::reset_postscript_output_state()
{
    gPSForPicture = gPrintSeparations = gPrintSpotSeparation = gTintsDisabled = 0;
    gSeparationPlate = gSpotPlateIndex = 0;
    gCropMarks = gRegistrationMarks = gPrintBleed = 0;
    gPictureOrigin = Point {};
    // Empty braces apply the struct's member defaults: scalePercent becomes 100, not 0.
    gPSOutputArea = {};
    gEPSBBoxOffset = gTranslateFileOffset = gTranslateStreamOffset = 0;
    gPSProcOpen = 0;
    gPSProcStart = 0;
    gPSUntenthedTranslate = 0;
    gPSCurrentPart = 0;
    gPartForeIsSpot = gPartBackIsSpot = gPartColorIsSpot = 0;
    gPSFillPartOn = gPSOutlinePartOn = gPSPinStripePartOn = 1;
    gPSPaintSuppressed = 0;
    gPSFillPatternLevel = 0;
    gPSShadowGlow = gPSShadowInPlace = 0;
    gPSMainPass = gPSShadowPassOn = 1;
    gPSPictureDrawn = 0;
    gPSImageHexData = 1;
    gImageCMYK = gImagePlanar = 0;
    lv::reset_gradient_table();
}
