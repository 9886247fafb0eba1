// Mac Roman, the program's 8-bit text encoding, and its Unicode equivalents.
//
// The program's length-prefixed strings, resource texts and stored names are Mac Roman.
// Byte 0xDB is the euro sign (the table of Mac OS 8.5 and later) and 0xF0 the Apple
// logo at U+F8FF in the private use area. Bytes below 0x80 are ASCII.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

namespace lv {

char32_t mac_roman_to_unicode(UInt8 byte);
// The Mac Roman byte for a code point; false (and *out untouched) when there is none.
bool unicode_to_mac_roman(char32_t code, UInt8* out);

// UTF-8 from Mac Roman bytes (every byte has a code point, so this never fails).
std::string mac_roman_to_utf8(std::string_view macRoman);
// Mac Roman from UTF-8; characters without a Mac Roman byte (and malformed UTF-8)
// become `replacement`. Returns false when any character was replaced.
bool utf8_to_mac_roman(std::string_view utf8, std::string& out, char replacement = '?');

// UTF-16 conversions, used by the string objects.
std::u16string mac_roman_to_utf16(std::string_view macRoman);
bool utf16_to_mac_roman(std::u16string_view utf16, std::string& out, char replacement = '?');

// UTF-8 <-> UTF-16 (malformed input becomes U+FFFD; returns false when it occurred).
bool utf8_to_utf16(std::string_view utf8, std::u16string& out);
std::string utf16_to_utf8(std::u16string_view utf16);

// Decodes one code point from UTF-8 at `pos` (advanced past it). Returns U+FFFD
// for a malformed sequence (advancing one byte).
char32_t decode_utf8(std::string_view utf8, size_t& pos);
void append_utf8(std::string& out, char32_t code);

}
