/*
 * Reads the keyboard state, edits and converts length-prefixed strings, and ends the program on a
 * fatal error. The named key tests go through IsKeyCodeDown, which takes a fresh key map on each
 * call. Number conversions use the classic locale, so the user's settings don't change the decimal
 * point.
 */
#include "foundation/strings/KeyboardAndStringUtilities.h"

#include "foundation/geometry/FixedPoint.h"
#include "foundation/strings/HexDigits.h"
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Processes.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

Boolean IsKeyCodeDown(UInt16 keyCode)
{
    KeyMap map;
    GetKeys(map);
    const auto* bytes = reinterpret_cast<const UInt8*>(map);
    // The map is 128 bits, lowest bit first in each byte: key 55 is bit 7 of byte 6. The range
    // test comes first so that a larger code never reads past the map.
    return keyCode < 128 && ((bytes[keyCode >> 3] >> (keyCode & 7)) & 1);
}

Boolean IsCommandKeyDown() { return IsKeyCodeDown(55); }
Boolean IsShiftKeyDown() { return IsKeyCodeDown(56); }
Boolean IsCapsLockDown() { return IsKeyCodeDown(57); }
Boolean IsOptionKeyDown() { return IsKeyCodeDown(58); }
Boolean IsControlKeyDown() { return IsKeyCodeDown(59); }

void PStringCopy(ConstStr255Param source, StringPtr destination)
{
    std::memmove(destination, source, std::size_t(source[0]) + 1);
}

void PStringAppend(ConstStr255Param source, StringPtr destination)
{
    std::size_t have = destination[0];
    // A length byte is at most 255, so the subtraction can't wrap.
    std::size_t add = std::min<std::size_t>(source[0], 255 - have);
    std::memmove(destination + 1 + have, source + 1, add);
    destination[0] = UInt8(have + add);
}

// Works on relocatable copies because Munger resizes its block as it replaces. The caller's text
// is written only after the loop has succeeded, which is what leaves it unchanged on failure.
long ReplaceInPString(StringPtr text, ConstStr255Param key, ConstStr255Param replacement)
{
    Handle textH = NewHandle(text[0]);
    if (!textH)
        return 0;
    Handle replH = NewHandle(replacement[0]);
    if (!replH) {
        DisposeHandle(textH);
        return 0;
    }
    std::memcpy(*textH, text + 1, text[0]);
    std::memcpy(*replH, replacement + 1, replacement[0]);
    long count = 0;
    long offset = 0;
    bool failed = false;
    // An empty key skips the loop and gives a count of 0.
    while (key[0] > 0) {
        // The replacement is passed by address even when empty: a null pointer would make
        // Munger only search.
        long next = Munger(textH, offset, key + 1, key[0], replacement[0] ? static_cast<const void*>(*replH) : replacement + 1,
            replacement[0]);
        if (next < 0)
            break;
        if (MemError() != noErr) {
            failed = true;
            break;
        }
        ++count;
        // Searching resumes after the inserted text, so replacing "a" by "aa" ends instead of
        // matching its own output.
        offset = next;
    }
    if (!failed) {
        // The block may have grown past 255 bytes; the cut comes after counting, so the count can
        // include replacements that were cut off.
        Size size = std::min<Size>(GetHandleSize(textH), 255);
        std::memcpy(text + 1, *textH, std::size_t(size));
        text[0] = UInt8(size);
    } else {
        count = 0;
    }
    DisposeHandle(textH);
    DisposeHandle(replH);
    return count;
}

Fixed StringToFixed(ConstStr255Param text)
{
    std::istringstream in(lv::pstring_to_std(text));
    in.imbue(std::locale::classic());
    // Stays 0 when the text doesn't start with a number.
    double value = 0;
    in >> value;
    LongDouble x = value;
    return LongDoubleToFixed(&x);
}

void FixedToString(Fixed value, Str255 text)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(2);
    out << double(FixedToLongDouble(value));
    lv::set_pstring(text, out.str());
}

// Tests characters one at a time and not their arrangement, so an empty string or "+-" passes.
Boolean IsNumericString(ConstStr255Param text, Boolean allowDecimalPoint, Boolean forbidComma)
{
    for (int i = 1; i <= text[0]; ++i) {
        unsigned char c = text[i];
        bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || (c == '.' && allowDecimalPoint)
            || (c == ',' && !forbidComma);
        if (!ok)
            return false;
    }
    return true;
}

// Reads one character code from two bytes. After "=" the second byte is taken as it is, so "=A"
// gives 65; after 0xC5 it is taken with a to z raised to capitals. Otherwise both are hex digits,
// so "4F" gives 79, and a byte that is no digit counts as 0.
short ParseHexPair(const unsigned char* characters)
{
    auto hex = [](unsigned char c) { return std::max(lv::hex_digit_value(c), 0); };
    if (characters[0] == '=')
        return characters[1];
    if (characters[0] == 0xC5) {
        unsigned char c = characters[1];
        return (c >= 'a' && c <= 'z') ? short(c - 'a' + 'A') : short(c);
    }
    return short(hex(characters[0]) * 16 + hex(characters[1]));
}

namespace {
std::string debug_text(ConstStr255Param message, long number)
{
    // A null message leaves the number alone, without the colon.
    std::string text = message ? lv::pstring_to_std(message) + ": " : std::string();
    return text + std::to_string(number);
}
}

void DebugNumberMessage(ConstStr255Param message, long number) { (void)debug_text(message, number); }
void DebugNumber(long number) { (void)debug_text(nullptr, number); }

void FatalErrorCheck(OSErr code, ConstStr255Param message)
{
    if (code == 0)
        return;
    std::fprintf(stderr, "Lettrovane: %s\n", debug_text(message, code).c_str());
    ExitToShell();
}
