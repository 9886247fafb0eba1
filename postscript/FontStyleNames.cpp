/*
 * Builds short PostScript font file names from a full font name or from the strings in a font
 * family's data. PrinterFontFileName joins the pieces: it looks up the style's entry in the table,
 * then puts the base name and its suffixes through the same abbreviating step the two plain name
 * calls use. The entry is chosen by the compact style set that QDStyleToSuffixStyle makes.
 */
#include "postscript/FontStyleNames.h"

#include "platform/core/PascalStrings.h"

#include <cctype>
#include <cstring>
#include <string>

UInt8 QDStyleToSuffixStyle(SInt16 face)
{
    UInt8 set = 0;
    if (face & 0x01)
        set |= kStyleSuffixBold;
    if (face & 0x02)
        set |= kStyleSuffixItalic;
    // Bit 0x04 has no place in the set, so the later bits move down: face 0x29 gives 1 + 4 + 16 =
    // 21.
    if (face & 0x08)
        set |= kStyleSuffixOutline;
    if (face & 0x10)
        set |= kStyleSuffixShadow;
    if (face & 0x20)
        set |= kStyleSuffixCondense;
    if (face & 0x40)
        set |= kStyleSuffixExtend;
    return set;
}

void FontStyleSuffix(Str255 out, UInt8 styleBits)
{
    static const char* const names[] = { "Bold", "Ital", "Out", "Shad", "Cond", "Ext" };
    out[0] = 0;
    for (int bit = 0; bit < 6; ++bit) {
        if (!(styleBits & (1 << bit)))
            continue;
        std::size_t n = std::strlen(names[bit]);
        // out[0] is both the length and the write position; all six words come to 22 characters,
        // so the string cannot overflow.
        std::memcpy(out + 1 + out[0], names[bit], n);
        out[0] = UInt8(out[0] + n);
    }
}

namespace {

bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Appends the abbreviation of `text` to `out`: words start at capitals (and at digits
// before the first word when `digitStarts`); the first word keeps `firstLength`
// characters, later ones three.
void abbreviate(std::string_view text, std::string& out, bool digitStarts, std::size_t firstLength)
{
    bool inWord = false;
    bool anyWord = false;
    std::size_t wordLength = 0;
    std::size_t limit = firstLength;
    for (unsigned char c : text) {
        if (is_upper(c) || (digitStarts && !anyWord && is_digit(c))) {
            if (anyWord)
                limit = 3;
            out += char(c);
            // inWord is not cleared again, so a blank does not end a word: "New york" with a limit
            // of 5 gives "Newyo", while "TimesNewRoman" gives "TimesNewRom".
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
    // The 28 bytes checked above cover this big-endian offset; the 64 asked for below cover the 48
    // style entries at 12 to 59 and the first string's length at 62.
    const UInt32 tableOffset = UInt32(fond[24]) << 24 | UInt32(fond[25]) << 16 | UInt32(fond[26]) << 8 | fond[27];
    if (tableOffset == 0 || Size(tableOffset) + 64 > fondSize)
        return 0;
    if (convertStyle)
        style = QDStyleToSuffixStyle(style);
    // Condense and extend together make at least 48, which has no entry, so such a style returns 0
    // with out and flag untouched.
    if (style < 0 || style > 47)
        return 0;
    const UInt8* table = fond + tableOffset;
    const Size tableSize = fondSize - Size(tableOffset);
    // Strings from byte 62, numbered from 1, each bounded by the data's end.
    auto string_at = [&](int number) -> std::string_view {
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
    const UInt8 index = table[12 + style];
    if (index >= 2) {
        const std::string_view suffixes = string_at(index);
        // Each byte of this string is itself a string number: the bytes 5 and 6 append strings 5
        // and 6, abbreviated. Number 0 matches no string and adds nothing.
        for (unsigned char number : suffixes)
            abbreviate(string_at(number), name, false, 3);
    }
    lv::set_pstring(out, clip255(name));
    return 1;
}
