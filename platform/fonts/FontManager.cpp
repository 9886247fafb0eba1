/*
 * Answers the classic Font Manager calls from the lv font registry, converting between Pascal
 * strings and std::string on the way and allowing for null pointers.
 */
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"

#include <string>

void GetFontName(short familyID, Str255 name)
{
    if (name)
        lv::set_pstring(name, lv::font_name(familyID));
}

void GetFNum(ConstStr255Param name, short* familyID)
{
    if (!familyID)
        return;
    // An unknown or null name stores 0, whereas FMGetFontFamilyFromName hands kInvalidFontFamily
    // back.
    SInt16 n = name ? lv::font_number(lv::pstring_view(name)) : kInvalidFontFamily;
    *familyID = n == kInvalidFontFamily ? 0 : n;
}

FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name)
{
    return name ? lv::font_number(lv::pstring_view(name)) : kInvalidFontFamily;
}

OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name)
{
    std::string n = lv::font_name(family);
    // An empty name means the number is unknown; the error returns before the caller's string is
    // touched.
    if (n.empty())
        return fmInvalidFontFamilyErr;
    if (name)
        lv::set_pstring(name, n);
    return noErr;
}

Boolean RealFont(short fontNum, short size)
{
    return size > 0 && !lv::font_name(fontNum).empty() && lv::font_for_number(fontNum) != nullptr;
}

short GetAppFont() { return kFontIDGeneva; }
short GetSysFont() { return systemFont; }
short GetDefFontSize() { return 12; }
