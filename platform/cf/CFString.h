// Core Foundation stand-in, as far as the toolbox needs it so far: reference-counted
// immutable strings (UTF-16 inside), created from C strings and Pascal strings in
// Mac Roman or UTF-8 and read back into them.
//
// CFSTR("...") gives a constant string that lives for the whole run; CFRelease of it
// does nothing.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

struct __CFString;
using CFStringRef = const __CFString*;
using CFMutableStringRef = __CFString*;
using CFTypeRef = const void*;
using CFIndex = long;
using CFAllocatorRef = const void*;
using CFStringEncoding = UInt32;
using CFHashCode = unsigned long;

struct CFRange {
    CFIndex location;
    CFIndex length;
};
inline CFRange CFRangeMake(CFIndex loc, CFIndex len) { return { loc, len }; }

enum CFComparisonResult : CFIndex {
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1,
};

enum : UInt32 {
    kCFCompareCaseInsensitive = 1,
};

enum : CFStringEncoding {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingISOLatin1 = 0x0201,
};

constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
constexpr CFAllocatorRef kCFAllocatorNull = nullptr;
constexpr CFIndex kCFNotFound = -1;

namespace lv {
CFStringRef cf_constant_string(const char* utf8);
}
#define CFSTR(s) ::lv::cf_constant_string("" s "")

CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param pStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars);
CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef s);
CFIndex CFStringGetLength(CFStringRef s);
UniChar CFStringGetCharacterAtIndex(CFStringRef s, CFIndex idx);
void CFStringGetCharacters(CFStringRef s, CFRange range, UniChar* buffer);
// False when the text does not fit or a character has no form in the encoding.
Boolean CFStringGetPascalString(CFStringRef s, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding);
Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Converts characters [range) into `buffer`; unconvertible characters become lossByte
// (or stop the conversion when lossByte is 0). Returns the number of characters converted.
CFIndex CFStringGetBytes(CFStringRef s, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
    Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen);
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, UInt32 options);

namespace lv {
// The string's text as UTF-8 (empty for null).
std::string cf_string_utf8(CFStringRef s);
std::u16string cf_string_utf16(CFStringRef s);
}
