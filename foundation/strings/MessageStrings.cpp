/*
 * Fetches numbered messages into one shared buffer and provides the byte-level helpers for
 * length-prefixed, file-system and C strings. Both routines that append to a file-system name
 * check for null and then share append_to_name, which converts from Mac Roman.
 */
#include "foundation/strings/MessageStrings.h"

#include "foundation/strings/HexDigits.h"
#include "platform/core/MacRoman.h"
#include "platform/files/Resources.h"

#include <algorithm>
#include <cstring>

Str255 gMessageString;

namespace {
constexpr SInt16 kMessageListID = 256;

void append_to_name(std::string_view macRoman, HFSUniStr255* name)
{
    // The stored length is capped at 255 so that a larger value can't read beyond the name's
    // array.
    std::u16string text(reinterpret_cast<const char16_t*>(name->unicode), std::min<UInt16>(name->length, 255));
    text += lv::mac_roman_to_utf16(macRoman);
    // Checked before anything is written, so the name gets the whole addition or none of it.
    if (text.size() > 255)
        return;
    name->length = UInt16(text.size());
    std::copy(text.begin(), text.end(), name->unicode);
}
}

void GetMessageString(SInt16 item)
{
    GetIndString(gMessageString, kMessageListID, item);
}

void CopyPString(ConstStr255Param source, StringPtr destination)
{
    std::memmove(destination, source, std::size_t(source[0]) + 1);
}

void AppendPString(StringPtr destination, ConstStr255Param source)
{
    std::size_t room = 255 - destination[0];
    std::size_t n = std::min<std::size_t>(room, source[0]);
    std::memmove(destination + 1 + destination[0], source + 1, n);
    destination[0] = UInt8(destination[0] + n);
}

void CopyHFSUniStr255(const HFSUniStr255* source, HFSUniStr255* destination)
{
    std::memmove(destination, source, sizeof(HFSUniStr255));
}

void AppendPStringToUniName(ConstStr255Param string, HFSUniStr255* name)
{
    if (!string || !name)
        return;
    // Skips the length byte and passes the length separately, so zero bytes in the text are kept.
    append_to_name({ reinterpret_cast<const char*>(string + 1), string[0] }, name);
}

void AppendCStringToUniName(const char* string, HFSUniStr255* name)
{
    if (!string || !name)
        return;
    append_to_name(string, name);
}

SInt32 HexStringToLong(const char* text)
{
    UInt32 value = 0;
    for (; *text; ++text) {
        int digit = lv::hex_digit_value(static_cast<unsigned char>(*text));
        if (digit < 0)
            break;
        // Older digits move out at the top: "123456789" gives 0x23456789, and "ffffffff" comes
        // back as -1.
        value = (value << 4) | UInt32(digit);
    }
    return SInt32(value);
}

void LongToHexString(SInt32 value, char* buffer)
{
    // Negative values are written as their 32-bit two's complement.
    UInt32 v = UInt32(value);
    char* p = buffer;
    // The loop body runs at least once, so 0 is written as "0". Digits come out lowest first, 26
    // as "a1", which is why the buffer is reversed at the end.
    do {
        *p++ = "0123456789abcdef"[v % 16];
        v /= 16;
    } while (v != 0);
    *p = '\0';
    ReverseCString(buffer);
}

char* ReverseCString(char* text)
{
    std::size_t n = std::strlen(text);
    std::reverse(text, text + n);
    return text;
}
