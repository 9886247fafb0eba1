/*
 * Builds abbreviated printer-font file names, either from a family's style-mapping table or from
 * the PostScript names of installed faces. Both routes share one abbreviation routine, run once
 * for the base name and again for each style part, appending to the same string. A style may
 * arrive as a QuickDraw face and is then converted to the compact suffix set before its range is
 * checked. Output is written only once the whole name is known.
 */
#include "text/FontStyleNames.h"

#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "text/FontLookup.h"
#include "text/FontUtilities.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Plain ASCII ranges, whatever the locale, so accented letters neither start nor continue a word.
bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Appends the abbreviation of `text` to `out`: words start at capitals (and at digits
// before the first word when `digitStarts`); the first word keeps `firstLength`
// characters, later ones three.
void abbreviate(std::string_view text, std::string& out, bool digitStarts, std::size_t firstLength)
{
    // Once set, inWord stays set: a word runs up to the next capital, and a blank or hyphen is
    // dropped without ending it. "TimesNewRoman" with a first length of 5 gives "TimesNewRom".
    bool inWord = false;
    bool anyWord = false;
    std::size_t wordLength = 0;
    std::size_t limit = firstLength;
    for (unsigned char c : text) {
        if (is_upper(c) || (digitStarts && !anyWord && is_digit(c))) {
            if (anyWord)
                limit = 3;
            out += char(c);
            inWord = anyWord = true;
            wordLength = 1;
        } else if (inWord && (is_lower(c) || is_digit(c))) {
            if (wordLength < limit) {
                out += char(c);
                ++wordLength;
            }
        }
        // Blanks, punctuation and lower-case letters outside a word are dropped.
    }
}

// Symbol and dingbat faces carry their own encoding; every other face is a text font
// whose letters are found by their character codes.
bool is_symbol_font(std::string_view postscriptName)
{
    for (std::string_view word : { "Symbol", "Dingbat", "Wingding", "Webding" })
        if (postscriptName.find(word) != std::string_view::npos)
            return true;
    return false;
}

// A Pascal string's length byte holds at most 255.
std::string clip255(std::string s)
{
    if (s.size() > 255)
        s.resize(255);
    return s;
}

}

void AbbreviateFontBaseName(ConstStr255Param name, Str255 out)
{
    std::string text;
    abbreviate(lv::pstring_view(name), text, true, 5);
    lv::set_pstring(out, clip255(text));
}

void AbbreviateFontSuffix(ConstStr255Param name, Str255 out)
{
    std::string text;
    abbreviate(lv::pstring_view(name), text, false, 3);
    lv::set_pstring(out, clip255(text));
}

SInt16 PrinterFontFileName(Str255 out, SInt16 style, UInt8* flag, Boolean convertStyle, const UInt8* fond,
    Size fondSize)
{
    if (!fond || fondSize < 28)
        return 0;
    const UInt32 tableOffset = UInt32(fond[24]) << 24 | UInt32(fond[25]) << 16 | UInt32(fond[26]) << 8 | fond[27];
    // With 64 bytes present, the flag byte, the 48 style entries at bytes 12 to 59 and the first
    // string's length byte at 62 can be read without further checks.
    if (tableOffset == 0 || Size(tableOffset) + 64 > fondSize)
        return 0;
    if (convertStyle)
        style = QDStyleToSuffixStyle(style);
    if (style < 0 || style > 47)
        return 0;
    const UInt8* table = fond + tableOffset;
    const Size tableSize = fondSize - Size(tableOffset);
    // Strings from byte 62, numbered from 1, each bounded by the data's end.
    auto string_at = [&](int number) -> std::string_view {
        // The strings have no index, so each lookup walks the length bytes from the start. Number
        // 0, or one past the last string, gives an empty view, which adds nothing to the name.
        Size offset = 62;
        for (int i = 1; offset < tableSize; ++i) {
            const Size length = table[offset];
            if (offset + 1 + length > tableSize)
                return {};
            if (i == number)
                return { reinterpret_cast<const char*>(table + offset + 1), std::size_t(length) };
            offset += 1 + length;
        }
        return {};
    };
    if (flag)
        *flag = (table[1] & 0x02) ? 1 : 0;
    std::string name;
    abbreviate(string_at(1), name, true, 5);
    // The entry is the number of a string whose bytes are themselves string numbers. If string 3
    // holds the bytes 5 and 6, and those strings are "Bold" and "Italic", the base "Times" becomes
    // "TimesBolIta". Entries 0 and 1 leave the base name alone.
    const UInt8 index = table[12 + style];
    if (index >= 2) {
        const std::string_view suffixes = string_at(index);
        for (unsigned char number : suffixes)
            abbreviate(string_at(number), name, false, 3);
    }
    lv::set_pstring(out, clip255(name));
    return 1;
}

SInt16 CheckFontResourceByName(Str255 name, SInt16 style, UInt8* flag, Boolean convertStyle)
{
    SInt16 number = 0;
    if (!name || !LookupFontNumber(name, &number))
        return 0;
    const FamilyKerning family = GetFontFamilyFOND(number, nullptr);
    if (!family)
        return 0;
    if (convertStyle)
        style = QDStyleToSuffixStyle(style);
    if (style < 0 || style > 47)
        return 0;
    Style face = 0;
    if (style & kStyleSuffixBold)
        face |= bold;
    if (style & kStyleSuffixItalic)
        face |= italic;
    // A face the family lacks is drawn from the plain face, whose file it prints with.
    std::shared_ptr<const lv::Font> font = face ? lv::font_for_number(number, face) : nullptr;
    // Falling back to the family's own font object also lets the pointer comparison below
    // recognise the plain face and leave out its suffix.
    if (!font || font->synthetic_bold() || font->synthetic_italic())
        font = family.font;
    const std::string& postscriptName = font->postscript_name();
    const std::size_t dash = postscriptName.find('-');
    std::string text;
    // "Times-BoldItalic" gives "Times" here and "BolIta" below; "Times-Roman" as the plain face
    // gives just "Times". Without a hyphen the whole name is the base.
    abbreviate(std::string_view(postscriptName).substr(0, dash), text, true, 5);
    if (font != family.font && dash != std::string::npos)
        abbreviate(std::string_view(postscriptName).substr(dash + 1), text, false, 3);
    // Happens when the base has no capital or digit to start a word; name has not been touched
    // yet.
    if (text.empty())
        return 0;
    lv::set_pstring(name, clip255(text));
    if (flag)
        *flag = is_symbol_font(family.font->postscript_name()) ? 0 : 1;
    return 1;
}
