/*
 * Converts, copies, joins and compares strings whose first byte holds their length, which limits
 * the text to 255 bytes.
 */
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <cstring>

void lv::set_pstring(StringPtr dst, std::string_view bytes, int capacity)
{
    std::size_t n = std::min<std::size_t>(bytes.size(), std::size_t(std::clamp(capacity, 0, 255)));
    // The text moves before the length byte is written, so a source starting at dst itself is not
    // overwritten first.
    std::memmove(dst + 1, bytes.data(), n);
    dst[0] = UInt8(n);
}

void CopyCStringToPascal(const char* src, Str255 dst) { lv::set_pstring(dst, src ? src : ""); }

void CopyPascalStringToC(ConstStr255Param src, char* dst)
{
    std::size_t n = src[0];
    std::memmove(dst, src + 1, n);
    dst[n] = '\0';
}

short PLstrlen(ConstStr255Param s) { return s[0]; }

StringPtr PLstrcpy(StringPtr dst, ConstStr255Param src)
{
    std::memmove(dst, src, std::size_t(src[0]) + 1);
    return dst;
}

StringPtr PLstrcat(StringPtr dst, ConstStr255Param src)
{
    // With 250 bytes in dst and 10 in src, only 5 are appended and the rest is dropped silently.
    std::size_t n = std::min<std::size_t>(src[0], 255u - dst[0]);
    std::memmove(dst + 1 + dst[0], src + 1, n);
    dst[0] = UInt8(dst[0] + n);
    return dst;
}

short PLstrcmp(ConstStr255Param a, ConstStr255Param b)
{
    std::size_t n = std::min(a[0], b[0]);
    int c = std::memcmp(a + 1, b + 1, n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a[0] == b[0] ? 0 : (a[0] < b[0] ? -1 : 1);
}
