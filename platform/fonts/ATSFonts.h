// The ATS and ATSUI font identities the program converts to and from family
// numbers. An ATSUI font ID is the family number and the bold and italic bits of the
// face, so the conversion is exact both ways and stable between runs.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/fonts/Fonts.h"

using ATSUFontID = UInt32;
using ATSFontRef = UInt32;
using FMFont = UInt32;
inline constexpr ATSUFontID kATSUInvalidFontID = 0;
inline constexpr OSStatus kATSUInvalidFontErr = -8796;

// kATSUInvalidFontErr for an unknown family.
OSStatus ATSUFONDtoFontID(short fontFamilyID, Style style, ATSUFontID* font);
OSStatus ATSUFontIDtoFOND(ATSUFontID font, short* fontFamilyID, Style* style);
// 0 when no installed font has the name.
ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, OptionBits options);
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font, FMFontStyle* intrinsicStyle);
