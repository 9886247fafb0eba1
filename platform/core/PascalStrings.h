// Length-prefixed (Pascal) strings: a length byte, then up to 255 bytes.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

// Copies a C string into a Pascal string, truncated to 255 bytes.
void CopyCStringToPascal(const char* src, Str255 dst);
// Copies a Pascal string into a C string (dst must hold 256 bytes).
void CopyPascalStringToC(ConstStr255Param src, char* dst);
short PLstrlen(ConstStr255Param s);
StringPtr PLstrcpy(StringPtr dst, ConstStr255Param src);
// Appends src to dst, stopping at 255 bytes.
StringPtr PLstrcat(StringPtr dst, ConstStr255Param src);
// Byte-wise comparison: negative, 0 or positive.
short PLstrcmp(ConstStr255Param a, ConstStr255Param b);

namespace lv {
// The bytes of a Pascal string (as stored: Mac Roman for the program's texts).
inline std::string_view pstring_view(ConstStr255Param s) { return { reinterpret_cast<const char*>(s + 1), s[0] }; }
inline std::string pstring_to_std(ConstStr255Param s) { return std::string(pstring_view(s)); }
// Fills a Pascal string of capacity `capacity` (255 for Str255) from bytes, truncating.
void set_pstring(StringPtr dst, std::string_view bytes, int capacity = 255);
}
