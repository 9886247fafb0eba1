// Mac Roman text: the one-byte encoding of the program's stored strings, its mapping
// to Unicode, and the Text Utilities comparisons that follow its sort rules.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

namespace lv {
// The Unicode character of a Mac Roman byte (bytes below 0x80 are ASCII).
char32_t mac_roman_to_unicode(unsigned char byte);
// The Mac Roman byte of a Unicode character, or `fallback` when Mac Roman has none.
unsigned char unicode_to_mac_roman(char32_t ch, unsigned char fallback = '?');
// True when the character has a Mac Roman byte.
bool has_mac_roman(char32_t ch);

// UTF-8 <-> Mac Roman. Characters Mac Roman lacks (and malformed UTF-8) become `fallback`;
// `lossless`, when given, is cleared if that happened.
std::string utf8_to_mac_roman(std::string_view utf8, unsigned char fallback = '?', bool* lossless = nullptr);
std::string mac_roman_to_utf8(std::string_view macRoman);
// UTF-16 <-> Mac Roman, for the file system's 255-unit names.
std::u16string mac_roman_to_utf16(std::string_view macRoman);
std::string utf16_to_mac_roman(std::u16string_view utf16, unsigned char fallback = '?', bool* lossless = nullptr);
// UTF-8 <-> UTF-16 (malformed input becomes U+FFFD).
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// Compares two Mac Roman byte strings the way the Text Utilities sort them: letters
// by their base letter first, then (when diacSens) by accent, then (when caseSens)
// by case. Negative, 0 or positive.
int compare_mac_roman(std::string_view a, std::string_view b, bool caseSens, bool diacSens);
}

// -1, 0 or 1 as the first string sorts before, with or after the second.
SInt16 RelString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive, Boolean diacSensitive);
// True when the two strings are equal under the chosen sensitivity.
Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive, Boolean diacSensitive);
