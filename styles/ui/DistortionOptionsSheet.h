// The distortion options sheet (dialog 301) over the current document's window: how the
// active text's characters or panel's image follow its envelope. Its results go into the
// active object's records and into the envelope option globals, which the shell's menu
// command then copies into the object's envelope flags.
#pragma once

#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kDistortionOptionsDialogID = 301;
constexpr SInt16 kNoOffscreenWorldAlertID = 421;

// Valid while the sheet is up. Mode: 0 flexible, 1 parallel, 2 squared up, 3 rectangular.
extern UInt32 sheetDistortionMode;
extern UInt8 sheetDistortChars;
extern UInt8 sheetParallelCharacters;
extern UInt8 sheetSquareShapeSides;
extern UInt8 sheetBuildFromTop;
extern UInt8 sheetCurveStraightLines;
extern UInt8 sheetPrecisionMapping;
extern UInt8 sheetDistortTiles;
extern UInt8 sheetIsPanel;

// True after OK (the object and the option globals written), false after Cancel or when
// the sheet cannot open.
Boolean RunDistortionOptionsSheet();
// The picture of entry `entry` (item − 19) from the bundle folder, or null when its file
// is missing or damaged; the caller releases it. Entries other than 12-17 give the
// flexible mode's picture.
CGImageRef LoadDistortionOptionImage(SInt32 entry);
void SetDistortionMode(UInt32 mode, Boolean redraw);
void SetDistortionModeRadios(SInt16 r8, SInt16 r9, SInt16 r10, SInt16 r11, Boolean redraw);
// 0 active, 255 inactive.
void EnableCurveLineControls(ControlPartCode highlight);
void SetRectangularEdgeRadios(UInt8 value, Boolean redraw);
Boolean DistortionOptionsFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);

namespace lv {
void reset_distortion_sheet_globals();
}
