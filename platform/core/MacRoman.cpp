#include "platform/core/MacRoman.h"

#include <array>

namespace lv {

namespace {

constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

}

char32_t mac_roman_to_unicode(UInt8 byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]);
}

bool unicode_to_mac_roman(char32_t code, UInt8* out)
{
    if (code < 0x80) {
        *out = UInt8(code);
        return true;
    }
    // The old currency sign had 0xDB before the euro took its place; keep reading it.
    if (code == 0x00A4) {
        *out = 0xDB;
        return true;
    }
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == code) {
            *out = UInt8(0x80 + i);
            return true;
        }
    }
    return false;
}

char32_t decode_utf8(std::string_view s, size_t& pos)
{
    auto byte = [&](size_t i) { return UInt8(s[i]); };
    UInt8 b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || s.size() - pos <= size_t(extra)) {
        ++pos;
        return 0xFFFD;
    }
    char32_t code = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        UInt8 b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMinimum[] = { 0, 0x80, 0x800, 0x10000 };
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += size_t(extra) + 1;
    return code;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string mac_roman_to_utf8(std::string_view macRoman)
{
    std::string out;
    out.reserve(macRoman.size());
    for (char c : macRoman)
        append_utf8(out, mac_roman_to_unicode(UInt8(c)));
    return out;
}

bool utf8_to_mac_roman(std::string_view utf8, std::string& out, char replacement)
{
    out.clear();
    bool exact = true;
    for (size_t pos = 0; pos < utf8.size();) {
        UInt8 b;
        if (unicode_to_mac_roman(decode_utf8(utf8, pos), &b)) {
            out += char(b);
        } else {
            out += replacement;
            exact = false;
        }
    }
    return exact;
}

std::u16string mac_roman_to_utf16(std::string_view macRoman)
{
    std::u16string out;
    out.reserve(macRoman.size());
    for (char c : macRoman)
        out += char16_t(mac_roman_to_unicode(UInt8(c)));
    return out;
}

bool utf16_to_mac_roman(std::u16string_view utf16, std::string& out, char replacement)
{
    out.clear();
    bool exact = true;
    for (char16_t u : utf16) {
        UInt8 b;
        if (unicode_to_mac_roman(u, &b)) {
            out += char(b);
        } else {
            out += replacement;
            exact = false;
        }
    }
    return exact;
}

bool utf8_to_utf16(std::string_view utf8, std::u16string& out)
{
    out.clear();
    bool clean = true;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = decode_utf8(utf8, pos);
        if (c == 0xFFFD)
            clean = false;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return clean;
}

std::string utf16_to_utf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

}
