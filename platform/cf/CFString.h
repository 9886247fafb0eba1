// String objects: immutable and mutable UTF-16 strings, as the program's Parts use them.
#pragma once

#include "platform/cf/CFBase.h"

#include <string>
#include <string_view>

using CFStringEncoding = UInt32;
enum : CFStringEncoding {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingUTF16 = 0x0100,
    kCFStringEncodingInvalidId = 0xFFFFFFFFu,
};

using CFStringCompareFlags = CFOptionFlags;
enum : CFStringCompareFlags {
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareAnchored = 8,
    kCFCompareNonliteral = 16,
    kCFCompareNumerically = 64,
};

CFTypeID CFStringGetTypeID();
// The encoding of the program's 8-bit texts: Mac Roman.
CFStringEncoding CFStringGetSystemEncoding();

// A constant string that lives for the whole run (the CFSTR("...") literal). The text
// is UTF-8; the same text gives the same object.
CFStringRef lv_constant_string(const char* utf8);
#define CFSTR(text) lv_constant_string("" text "")

// Creation. Encodings: Mac Roman, ASCII, ISO Latin 1, Windows Latin 1, UTF-8 and UTF-16
// (host order). Bytes that are invalid in the encoding make the call return null.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param pStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars);
CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef s);
CFStringRef CFStringCreateWithSubstring(CFAllocatorRef alloc, CFStringRef s, CFRange range);
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef s);
// printf formats in the C locale, plus %@ for any object's description. A %s argument
// is a C string in UTF-8 (Mac Roman when it is not valid UTF-8).
CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format, ...);
void CFStringAppendFormat(CFMutableStringRef s, CFDictionaryRef formatOptions, CFStringRef format, ...);

// Access.
CFIndex CFStringGetLength(CFStringRef s);
UniChar CFStringGetCharacterAtIndex(CFStringRef s, CFIndex idx);
void CFStringGetCharacters(CFStringRef s, CFRange range, UniChar* buffer);
// Copies the string into a zero-terminated buffer; false when it does not fit or a
// character has no byte in the encoding (the buffer is then left empty).
Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
Boolean CFStringGetPascalString(CFStringRef s, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding);
// No internal buffer is exposed: always null, callers fall back to CFStringGetCString.
const char* CFStringGetCStringPtr(CFStringRef s, CFStringEncoding encoding);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
SInt32 CFStringGetIntValue(CFStringRef s);
double CFStringGetDoubleValue(CFStringRef s);

// Comparison and search (forward, literal, case-sensitive unless the flags say so).
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options);
// The first occurrence, or {kCFNotFound, 0}.
CFRange CFStringFind(CFStringRef s, CFStringRef toFind, CFStringCompareFlags options);
Boolean CFStringFindWithOptions(CFStringRef s, CFStringRef toFind, CFRange rangeToSearch,
    CFStringCompareFlags options, CFRange* result);
Boolean CFStringHasPrefix(CFStringRef s, CFStringRef prefix);
Boolean CFStringHasSuffix(CFStringRef s, CFStringRef suffix);

// Editing a mutable string.
void CFStringAppend(CFMutableStringRef s, CFStringRef appended);
void CFStringAppendCString(CFMutableStringRef s, const char* cStr, CFStringEncoding encoding);
void CFStringAppendPascalString(CFMutableStringRef s, ConstStr255Param pStr, CFStringEncoding encoding);
void CFStringAppendCharacters(CFMutableStringRef s, const UniChar* chars, CFIndex numChars);
void CFStringInsert(CFMutableStringRef s, CFIndex idx, CFStringRef inserted);
void CFStringDelete(CFMutableStringRef s, CFRange range);
void CFStringReplace(CFMutableStringRef s, CFRange range, CFStringRef replacement);
void CFStringReplaceAll(CFMutableStringRef s, CFStringRef replacement);
CFIndex CFStringFindAndReplace(CFMutableStringRef s, CFStringRef find, CFStringRef replace, CFRange range,
    CFStringCompareFlags options);

namespace lv {
// Plain C++ access for the platform layers and tests.
std::u16string cfstring_utf16(CFStringRef s);
std::string cfstring_utf8(CFStringRef s);
// New strings (the caller releases them).
CFMutableStringRef cfstring_create(std::u16string_view chars);
CFMutableStringRef cfstring_create_utf8(std::string_view utf8);
// Decodes bytes of an encoding into UTF-16; false when a byte is invalid there.
bool decode_bytes(std::string_view bytes, CFStringEncoding encoding, std::u16string& out);
bool encode_chars(std::u16string_view chars, CFStringEncoding encoding, std::string& out);
}
