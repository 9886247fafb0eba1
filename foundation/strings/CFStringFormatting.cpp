/*
 * Makes string objects by way of temporary ones, which are released before returning. The routines
 * are layered: the decimal formatter patches its template through ReplaceFirstCStringWithLong,
 * which formats the number and passes it on to ReplaceFirstCString. Dates are first written as
 * length-prefixed text and then decoded as Mac Roman.
 */
#include "foundation/strings/CFStringFormatting.h"

#include <algorithm>

CFStringRef NewCFStringFromLong(SInt32 value)
{
    // The cast makes the argument match %ld whatever type SInt32 is.
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld"), long(value));
}

CFStringRef NewCFStringFromDouble(double value, SInt32 decimals)
{
    // The template's "3" becomes the number of decimals. A negative or huge count
    // would make a broken format, so it is kept to what printf can show.
    decimals = std::clamp<SInt32>(decimals, 0, 20);
    CFMutableStringRef format = CFStringCreateMutableCopy(nullptr, 0, CFSTR("%0.3f"));
    // The template holds a single "3", so replacing the first match is enough: 1 decimal gives
    // "%0.1f". The template already suits 3.
    if (decimals != 3)
        ReplaceFirstCStringWithLong(format, "3", decimals);
    CFStringRef result = CFStringCreateWithFormat(nullptr, nullptr, format, value);
    CFRelease(format);
    return result;
}

CFStringRef NewCFStringLongDate(const LongDateTime* dateTime, DateForm form)
{
    Str255 text;
    LongDateString(dateTime, form, text, nullptr);
    return CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman);
}

// Shifts the time to the local zone, packs it into one 64-bit count of seconds and leaves the
// wording to NewCFStringLongDate.
CFStringRef NewCFStringLocalDate(const UTCDateTime* dateTime, DateForm form)
{
    LocalDateTime local {};
    ConvertUTCToLocalDateTime(dateTime, &local);
    // The high part is sign-extended into the upper word; the fraction is dropped.
    LongDateTime seconds = LongDateTime((UInt64(SInt64(SInt16(local.highSeconds))) << 32) | local.lowSeconds);
    return NewCFStringLongDate(&seconds, form);
}

CFIndex FindPStringInCFString(CFStringRef string, ConstStr255Param find)
{
    CFStringRef needle = CFStringCreateWithPascalString(nullptr, find, kCFStringEncodingMacRoman);
    CFIndex location = CFStringFind(string, needle, 0).location;
    CFRelease(needle);
    return location;
}

void ReplaceFirstCString(CFMutableStringRef string, const char* find, CFStringRef replacement)
{
    CFStringRef needle = CFStringCreateWithCString(nullptr, find, kCFStringEncodingMacRoman);
    // The found range carries the length of the match, so the replacement may be longer or shorter
    // than the text it displaces.
    CFRange found = CFStringFind(string, needle, 0);
    if (found.location != kCFNotFound)
        CFStringReplace(string, found, replacement);
    CFRelease(needle);
}

void ReplaceFirstCStringWithPString(CFMutableStringRef string, const char* find, ConstStr255Param replacement)
{
    CFStringRef with = CFStringCreateWithPascalString(nullptr, replacement, kCFStringEncodingMacRoman);
    ReplaceFirstCString(string, find, with);
    CFRelease(with);
}

void ReplaceFirstCStringWithLong(CFMutableStringRef string, const char* find, SInt32 value)
{
    CFStringRef with = NewCFStringFromLong(value);
    ReplaceFirstCString(string, find, with);
    CFRelease(with);
}
