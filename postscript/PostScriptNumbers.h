// The short decimal texts the PostScript writers put between operators. Every routine
// writes '.' as the decimal point whatever the desktop's locale, so a file written on a
// German or French desktop reads the same in every PostScript interpreter.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

// "%.3f" of the value, then trailing zeros and a trailing point removed (2.5, 100, -0.25,
// 0, and -0 for -0.0004). The magnitude is held within 1e15 so the text stays short.
void FormatPSNumber(Str255 out, double value);
// Decimal digits of an integer (optionally signed) with a point put before the last two
// digits, padded to three digits first: 5 gives 0.05, 123 gives 1.23, -7 gives -0.07.
void FormatHundredthsAsDecimal(Str255 text);
// A point before the last digit; one digit d becomes 0.d.
void FormatTenthsAsDecimal(Str255 text);
// The integer as tenths text: 37 gives 3.7, 5 gives 0.5.
void NumToTenthsString(SInt32 value, Str255 out);
// With a point in the text: trailing "0" characters, then trailing points, removed.
void TrimDecimalZeros(Str255 text);
// One blank appended unless the string is full.
void AppendSpace(Str255 text);
Boolean IsGrayRGB(const RGBColor& color);
// q of 0 or 100 percent: 1 - p/100; otherwise q/100.
void PercentToScaleFactor(SInt32 percent, Fixed fixedPercent, double* out);

namespace lv {
// The same texts as std::string, for writers that build longer runs.
std::string ps_number(double value);
// A Fixed value with all three decimals kept ("%.3f").
std::string ps_fixed3(Fixed value);
std::string ps_hundredths(SInt32 value);
}
