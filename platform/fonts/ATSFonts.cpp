#include "platform/fonts/ATSFonts.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/FontRegistry.h"

namespace {
ATSUFontID make_id(short family, Style style)
{
    // One more than the packed value, so that no font is 0 (kATSUInvalidFontID).
    return ((UInt32(UInt16(family)) << 2) | (style & (bold | italic))) + 1;
}
}

OSStatus ATSUFONDtoFontID(short fontFamilyID, Style style, ATSUFontID* font)
{
    if (!font)
        return paramErr;
    if (lv::font_name(fontFamilyID).empty()) {
        *font = kATSUInvalidFontID;
        return kATSUInvalidFontErr;
    }
    *font = make_id(fontFamilyID, style);
    return noErr;
}

OSStatus ATSUFontIDtoFOND(ATSUFontID font, short* fontFamilyID, Style* style)
{
    if (font == kATSUInvalidFontID)
        return kATSUInvalidFontErr;
    UInt32 packed = font - 1;
    short family = short(UInt16(packed >> 2));
    if (lv::font_name(family).empty())
        return kATSUInvalidFontErr;
    if (fontFamilyID)
        *fontFamilyID = family;
    if (style)
        *style = Style(packed & 3);
    return noErr;
}

ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, OptionBits)
{
    std::string text = lv::cfstring_utf8(name);
    auto font = text.empty() ? nullptr : lv::font_for_name(text);
    if (!font)
        return 0;
    SInt16 family = lv::font_number(font->family());
    Style style = 0;
    if (font->postscript_name().find("Bold") != std::string::npos)
        style |= bold;
    if (font->postscript_name().find("Italic") != std::string::npos || font->postscript_name().find("Oblique") != std::string::npos)
        style |= italic;
    return family == kInvalidFontFamily ? 0 : make_id(family, style);
}

OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font, FMFontStyle* intrinsicStyle)
{
    ATSUFontID id;
    OSStatus err = ATSUFONDtoFontID(family, Style(style), &id);
    if (err != noErr)
        return -985; // kFMInvalidFontErr
    if (font)
        *font = id;
    if (intrinsicStyle)
        *intrinsicStyle = FMFontStyle(style & (bold | italic));
    return noErr;
}
