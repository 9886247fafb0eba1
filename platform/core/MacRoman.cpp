/*
 * Converts text between Mac Roman, UTF-8 and UTF-16, and compares Mac Roman strings. Conversions
 * go one character at a time through char32_t: a decoder reads a character and moves the caller's
 * index on, then an appender or a table lookup writes it in the target encoding. Both directions
 * of the Mac Roman mapping come from kHighHalf, the reverse one through a sorted copy. Comparison
 * turns each byte into a three-part key and makes a separate pass over the strings for each part.
 */
#include "platform/core/MacRoman.h"

#include <algorithm>
#include <array>

namespace {
// Unicode of the Mac Roman bytes 0x80-0xFF (0xDB is the euro sign, 0xF0 the Apple logo
// in the private use area).
constexpr char16_t kHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// For the sort: the base letter of each high byte ('0' when it is no accented letter)
// and its case (1 lower, 2 upper, 0 none).
constexpr char kBaseLetter[129] =
    "AACENOUAAAAAACEEEEIIIINOOOOOUUUU00000000000000000000000000000000"
    "00000000000AAO0000000000YY00000000000AEAEEIIIIOO0OUUU00000000000";
// Indexed by byte - 0x80, like kBaseLetter; the 129th element holds the literal's terminating
// null. A character can have a case without a base letter: 0xAE is '0' above and 2 here.
constexpr char kCase[129] =
    "2222222111111111111111111111111100000001000000220000010001011211"
    "0000100000022221000000001200001100000222222222220222210000000000";

struct ReverseTable {
    std::array<std::pair<char16_t, unsigned char>, 128> entries;
    ReverseTable()
    {
        for (int i = 0; i < 128; ++i)
            entries[i] = { kHighHalf[i], static_cast<unsigned char>(0x80 + i) };
        // Pairs sort by character first, the order the binary search in unicode_to_mac_roman
        // depends on.
        std::sort(entries.begin(), entries.end());
    }
};
const ReverseTable& reverse_table()
{
    // Built once, on the first call, and only read afterwards.
    static const ReverseTable table;
    return table;
}

// Decodes one UTF-8 sequence at `i`; malformed input gives U+FFFD and skips one byte.
char32_t decode_utf8(std::string_view s, std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The leading one bits of the first byte tell how many continuation bytes follow: 0xC3 gives
    // 1, 0xE2 gives 2, 0xF0 gives 3. A stray continuation byte such as 0x80 gives -1.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The negative case must be tested first, since adding -1 to the unsigned index would not give
    // a usable position. The second test refuses a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the first byte's payload bits: 0x1F, 0x0F or 0x07. For C3 A9, 0xC3 leaves 3,
    // and 3 << 6 | 0x29 gives U+00E9.
    char32_t ch = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the first byte is skipped, so the byte that broke the sequence is decoded again
            // on its own and an ASCII character there is kept.
            ++i;
            return 0xFFFD;
        }
        ch = (ch << 6) | (cc & 0x3F);
    }
    // The smallest value each length may encode. It refuses overlong forms such as C0 80, which
    // would otherwise decode to zero.
    static constexpr char32_t kMin[4] = { 0, 0x80, 0x800, 0x10000 };
    if (ch < kMin[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return ch;
}

void append_utf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void append_utf16(std::u16string& out, char32_t ch)
{
    if (ch < 0x10000) {
        out += static_cast<char16_t>(ch);
    } else {
        // U+1F600 becomes 0xF600 here; its upper bits, 0x3D, give 0xD83D and its low ten bits,
        // 0x200, give 0xDE00.
        ch -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (ch >> 10));
        out += static_cast<char16_t>(0xDC00 | (ch & 0x3FF));
    }
}

char32_t decode_utf16(std::u16string_view s, std::size_t& i)
{
    char16_t c = s[i++];
    if (c >= 0xD800 && c < 0xDC00 && i < s.size() && s[i] >= 0xDC00 && s[i] < 0xE000)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i++] - 0xDC00);
    // An unpaired surrogate uses up one unit, so whatever follows it is still decoded separately.
    if (c >= 0xD800 && c < 0xE000)
        return 0xFFFD;
    return c;
}

// Sort keys of one Mac Roman byte.
struct SortKey {
    int primary;
    int accent;
    int letterCase;
};

SortKey sort_key(unsigned char c)
{
    if (c < 0x80) {
        // Lower case takes the capital's primary key, so 'a' and 'A' both get 65 and differ only
        // in letterCase.
        if (c >= 'a' && c <= 'z')
            return { c - 'a' + 'A', 0, 1 };
        return { c, 0, (c >= 'A' && c <= 'Z') ? 2 : 0 };
    }
    char base = kBaseLetter[c - 0x80];
    int letterCase = kCase[c - 0x80] - '0';
    // The byte itself serves as the accent key. Plain letters have 0 there and so sort before
    // their accented forms: 0x8E gives 'E', 0x8E, 1.
    if (base != '0')
        return { base, c, letterCase };
    // The offset places these bytes after all ASCII characters and accented letters, in byte
    // order.
    return { 0x100 + c, 0, letterCase };
}
}

namespace lv {

char32_t mac_roman_to_unicode(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]);
}

unsigned char unicode_to_mac_roman(char32_t ch, unsigned char fallback)
{
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    if (ch > 0xFFFF)
        return fallback;
    auto& e = reverse_table().entries;
    // Byte 0 is below every stored byte, so the search lands on the entry for ch itself when there
    // is one.
    auto it = std::lower_bound(e.begin(), e.end(), std::make_pair(char16_t(ch), static_cast<unsigned char>(0)));
    if (it != e.end() && it->first == ch)
        return it->second;
    return fallback;
}

bool has_mac_roman(char32_t ch)
{
    // No character from 0x80 up maps to byte 0, so 0 can mean "not found"; the first test covers
    // the null character.
    return ch < 0x80 || unicode_to_mac_roman(ch, 0) != 0;
}

namespace {

// Mac Roman from a run of Unicode text that `decode` reads one character at a time; a
// character with no Mac Roman byte becomes `fallback` and clears *lossless.
template <class Text, class Decode>
std::string to_mac_roman(Text text, Decode decode, unsigned char fallback, bool* lossless)
{
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t ch = decode(text, i);
        unsigned char b = unicode_to_mac_roman(ch, 0);
        // A null character rightly maps to byte 0 and must not count as a loss.
        if (ch != 0 && b == 0) {
            b = fallback;
            exact = false;
        }
        out += static_cast<char>(b);
    }
    if (lossless)
        *lossless = exact;
    return out;
}

}

std::string utf8_to_mac_roman(std::string_view utf8, unsigned char fallback, bool* lossless)
{
    return to_mac_roman(utf8, decode_utf8, fallback, lossless);
}

std::string mac_roman_to_utf8(std::string_view macRoman)
{
    std::string out;
    out.reserve(macRoman.size());
    for (char c : macRoman)
        append_utf8(out, mac_roman_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::u16string mac_roman_to_utf16(std::string_view macRoman)
{
    std::u16string out;
    out.reserve(macRoman.size());
    for (char c : macRoman)
        out += static_cast<char16_t>(mac_roman_to_unicode(static_cast<unsigned char>(c)));
    // Every Mac Roman character fits in one UTF-16 unit, so the cast loses nothing and the result
    // has as many units as the input has bytes.
    return out;
}

std::string utf16_to_mac_roman(std::u16string_view utf16, unsigned char fallback, bool* lossless)
{
    return to_mac_roman(utf16, decode_utf16, fallback, lossless);
}

std::u16string utf8_to_utf16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();)
        append_utf16(out, decode_utf8(utf8, i));
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16)
{
    std::string out;
    for (std::size_t i = 0; i < utf16.size();)
        append_utf8(out, decode_utf16(utf16, i));
    return out;
}

int compare_mac_roman(std::string_view a, std::string_view b, bool caseSens, bool diacSens)
{
    // Compares one key field over the common length, and the first difference decides. Running a
    // whole pass per field lets a later base letter outweigh an earlier accent: "Éa" sorts before
    // "Eb".
    auto pass = [&](auto field) -> int {
        std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            int ka = field(sort_key(static_cast<unsigned char>(a[i])));
            int kb = field(sort_key(static_cast<unsigned char>(b[i])));
            if (ka != kb)
                return ka < kb ? -1 : 1;
        }
        return 0;
    };
    if (int r = pass([](SortKey k) { return k.primary; }))
        return r;
    // Length is settled before accents and case, so a string that matches the start of a longer
    // one sorts first and the passes below see equal lengths.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    if (diacSens) {
        if (int r = pass([](SortKey k) { return k.accent; }))
            return r;
    }
    if (caseSens) {
        // Upper case sorts before lower case.
        if (int r = pass([](SortKey k) { return -k.letterCase; }))
            return r;
    }
    // With both flags off, strings that differ only in accent or case, such as "É" and "e", end
    // here as equal.
    return 0;
}

}

SInt16 RelString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive, Boolean diacSensitive)
{
    // Byte 0 holds the length and the text starts at byte 1, so no terminator is needed. Both
    // pointers are read unconditionally and must not be null.
    std::string_view a(reinterpret_cast<const char*>(str1 + 1), str1[0]);
    std::string_view b(reinterpret_cast<const char*>(str2 + 1), str2[0]);
    return static_cast<SInt16>(lv::compare_mac_roman(a, b, caseSensitive, diacSensitive));
}

Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive, Boolean diacSensitive)
{
    return RelString(str1, str2, caseSensitive, diacSensitive) == 0;
}
