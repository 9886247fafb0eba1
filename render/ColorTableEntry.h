// The program's private screen colour table, whose entries style slots numbered 8 and up
// refer to.
#pragma once

#include "platform/core/MacTypes.h"

// Copies entry n of the screen colour table (gScreenColorTable) into rgb: 0, or -2 without a table and -1 past its last entry (rgb is
// then left unchanged).
SInt16 GetCustomColorTableEntry(RGBColor* rgb, SInt16 n);

// The last QuickDraw error of the colour-table look-ups.
extern SInt16 gQuickDrawError;

// The index of the entry of the current device's colour table closest to rgb
// (Color2Index), as a signed 16-bit value; the QuickDraw error is kept in gQuickDrawError.
SInt16 ColorToIndexWithError(const RGBColor* rgb);
