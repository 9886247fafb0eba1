// Font Manager stand-in: font family numbers and names.
//
// Every installed family has a stable program font number. The classic Mac families
// keep their Mac numbers and names (21 "Helvetica", 20 "Times", 22 "Courier", 3
// "Geneva"...) and resolve to the installed family that stands in for them (URW,
// Liberation or DejaVu); 0 is the system font ("Lucida Grande"), 1 the application
// font (Geneva). Any other installed family gets a number from 1024 up, derived from
// its name, so documents keep pointing at the same family from run to run.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDTextStyle.h"

using FMFontFamily = SInt16;
using FMFontStyle = SInt16;
using FMFontSize = SInt16;

enum : SInt16 {
    systemFont = 0,
    applFont = 1,
    kFontIDNewYork = 2,
    kFontIDGeneva = 3,
    kFontIDMonaco = 4,
    kFontIDTimes = 20,
    kFontIDHelvetica = 21,
    kFontIDCourier = 22,
    kFontIDSymbol = 23,
};
inline constexpr FMFontFamily kInvalidFontFamily = -1;
// The Font Manager's answer for a family number it does not know.
inline constexpr OSStatus fmInvalidFontFamilyErr = -981;

// QuickDraw text face bits: platform/quickdraw/QDTextStyle.h.

// The family's name ("" for an unknown number).
void GetFontName(short familyID, Str255 name);
// The family number of a name (Mac or installed name, case-insensitive); 0 when
// there is no such family, as on the Mac.
void GetFNum(ConstStr255Param name, short* familyID);
// kInvalidFontFamily for an unknown name.
FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name);
// fmInvalidFontFamilyErr (-981) for an unknown number.
OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name);
// True when the family exists: every installed font is an outline font, real at every size.
Boolean RealFont(short fontNum, short size);
short GetAppFont();
short GetSysFont();
short GetDefFontSize();
