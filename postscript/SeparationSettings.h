// The separation settings a separated print follows: the halftone screen of each plate,
// which plates to make, whether custom colours become process colours, the bleed, and
// the black generation and under-colour removal of the plate previews. The separations
// dialog edits them; the process screens and the black generation are kept in the
// preferences record, a custom colour's screen in its colour list entry.
#pragma once

#include "platform/core/MacTypes.h"

// Angle and frequency in hundredths (of a degree, of a line per inch); the dot shape is
// one of the page writer's spot functions (0 round, 1 diamond, 2 elliptical, 3 square,
// 4 line).
struct HalftoneScreen {
    UInt16 angle;
    UInt16 frequency;
    UInt8 dotShape;
};

enum : SInt16 {
    kCompositeScreen = 0,
    kCyanScreen = 1,
    kMagentaScreen = 2,
    kYellowScreen = 3,
    kBlackScreen = 4,
    kSixthScreen = 5,
};

// Composite, cyan, magenta, yellow, black and a sixth screen that no row shows.
extern HalftoneScreen gInkScreens[6];
extern HalftoneScreen gScreenEdit;
extern double gBlackGeneration;   // 0 to 1
extern double gUndercolorAdjust;  // -0.25 to 0.25
extern double gUndercolorFactor;  // derived from the two above
extern UInt8 gShowPlatesTinted;
extern UInt8 gConvertSpotToProcess;
extern UInt8 gPrintCompositePlate;
extern UInt8 gPrintCyanPlate;
extern UInt8 gPrintMagentaPlate;
extern UInt8 gPrintYellowPlate;
extern UInt8 gPrintBlackPlate;
extern UInt8 gPrintBleed;
extern UInt8 gSeparationsOption10;
extern UInt8 gSeparationsOption11;

// One row's screen into or out of gScreenEdit (hundredths; a custom colour stores
// tenths). Rows 0-4 are the composite and the process inks, later rows the custom colour
// at colorIndex.
void LoadInkScreenEdit(SInt16 row, SInt16 colorIndex);
void StoreInkScreenEdit(SInt16 row, SInt16 colorIndex);

namespace lv {
// A row's screen as LoadInkScreenEdit loads it (a custom colour's from its colour list
// entry; none for a missing entry).
HalftoneScreen ink_row_screen(SInt16 row, SInt16 colorIndex);
// The settings as the program starts.
void reset_separation_settings();
}
