// The ATS and ATSUI font identities the program converts to and from family
// numbers, the list of fonts, and the fonts' name tables.
//
// An ATSUI font ID is the family number and the bold and italic bits of the face, so the
// conversion is exact both ways and stable between runs. The font list holds, for every
// installed family, each of its four QuickDraw faces (plain, bold, italic, bold italic)
// that the family really has; faces that would be emboldened or slanted are not fonts of
// their own. A variable font's axes and named instances are those of ATSUFontFeatures.h.
//
// A font's name records are those of its 'name' table (a Type 1 font answers its family,
// style, full and PostScript names as Macintosh Roman English records). A name the font
// gives only on the Unicode or Windows platform (US English) is answered, after the
// font's own records, as a Macintosh Roman English record too when Mac Roman can hold it.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/fonts/Fonts.h"

#include <string>
#include <vector>

using ATSUFontID = UInt32;
using ATSFontRef = UInt32;
using FMFont = UInt32;
inline constexpr ATSUFontID kATSUInvalidFontID = 0;
inline constexpr OSStatus kATSUInvalidFontErr = -8796;
inline constexpr OSStatus kATSUNoFontNameErr = -8813;

// Name table codes. kFontNo... codes given to a search match any value.
using FontNameCode = UInt32;
using FontPlatformCode = UInt32;
using FontScriptCode = UInt32;
using FontLanguageCode = UInt32;
enum : FontNameCode {
    kFontCopyrightName = 0,
    kFontFamilyName = 1,
    kFontStyleName = 2,
    kFontUniqueName = 3,
    kFontFullName = 4,
    kFontVersionName = 5,
    kFontPostscriptName = 6,
    kFontNoNameCode = 0xFFFFFFFFu,
};
enum : FontPlatformCode {
    kFontUnicodePlatform = 0,
    kFontMacintoshPlatform = 1,
    kFontMicrosoftPlatform = 3,
    kFontNoPlatformCode = 0xFFFFFFFFu,
};
enum : FontScriptCode {
    kFontRomanScript = 0,
    kFontNoScriptCode = 0xFFFFFFFFu,
};
enum : FontLanguageCode {
    kFontEnglishLanguage = 0,
    kFontNoLanguageCode = 0xFFFFFFFFu,
};

// kATSUInvalidFontErr for an unknown family.
OSStatus ATSUFONDtoFontID(short fontFamilyID, Style style, ATSUFontID* font);
// kATSUInvalidFontErr for an ID that no family and face make.
OSStatus ATSUFontIDtoFOND(ATSUFontID font, short* fontFamilyID, Style* style);
// 0 when no installed font has the name.
ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, OptionBits options);
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font, FMFontStyle* intrinsicStyle);

// The number of fonts in the font list; paramErr for a null argument.
OSStatus ATSUFontCount(ItemCount* count);

namespace lv {
// Builds the installed part of the font list (every family's faces opened once) if it is
// not built yet. Safe on any thread; the font loader runs it in the background at start-up
// so that the Font menu finds the list ready. When `stopped` is given and answers true
// (it is asked between families), the work ends early and the list is made on first use.
void prepare_installed_font_list(bool (*stopped)() = nullptr);
}
// Up to arraySize IDs of the list in its order; *count (optional) receives the number of
// fonts in the list.
OSStatus ATSUGetFontIDs(ATSUFontID ids[], ItemCount arraySize, ItemCount* count);

// The number of name records of a font; kATSUInvalidFontErr for a font not in the list.
OSStatus ATSUCountFontNames(ATSUFontID font, ItemCount* count);
// Name record `index` (from 0): at most maxLength bytes into outName (may be null),
// its whole length and its codes (each out argument may be null). kATSUNoFontNameErr for
// an index past the end.
OSStatus ATSUGetIndFontName(ATSUFontID font, ItemCount index, ByteCount maxLength, Ptr outName,
    ByteCount* actualLength, FontNameCode* code, FontPlatformCode* platform, FontScriptCode* script,
    FontLanguageCode* language);
// The first name record that matches the codes (kFontNo... matches any), as
// ATSUGetIndFontName, with its index; kATSUNoFontNameErr when none matches.
OSStatus ATSUFindFontName(ATSUFontID font, FontNameCode code, FontPlatformCode platform, FontScriptCode script,
    FontLanguageCode language, ByteCount maxLength, Ptr outName, ByteCount* actualLength, ItemCount* index);

// The first font in list order with a name record matching the bytes and the codes
// (kFontNo... matches any); kATSUInvalidFontErr and kATSUInvalidFontID when none has it.
OSStatus ATSUFindFontFromName(const void* name, ByteCount length, FontNameCode code, FontPlatformCode platform,
    FontScriptCode script, FontLanguageCode language, ATSUFontID* font);


// Name codes of the names the fonts layer gives font features and their types.
inline constexpr FontNameCode kATSUFirstFeatureNameCode = 0x10000;

namespace lv {

// The name code of a feature name the fonts layer gives (the same code for the same
// text), from kATSUFirstFeatureNameCode up; ATSUFindFontName answers it for every font.
FontNameCode feature_name_code(const std::string& name);

struct FontNameEntry {
    FontNameCode code;
    FontPlatformCode platform;
    FontScriptCode script;
    FontLanguageCode language;
    std::string bytes;
};

// Test seam: a font known only by its name records joins the end of the font list (it
// cannot be drawn); its ID is returned. clear_named_test_fonts removes them all.
ATSUFontID add_named_test_font(std::vector<FontNameEntry> names);
void clear_named_test_fonts();

}
