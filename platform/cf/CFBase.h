// Core Foundation stand-in: reference-counted value objects (strings, numbers,
// booleans, data, arrays, dictionaries, dates, URLs) and the calls the program makes
// on them. An object created or copied by a call whose name holds "Create" or
// "Copy" belongs to the caller, who releases it with CFRelease; a "Get" result is
// borrowed. Objects are not shared between threads.
#pragma once

#include "platform/core/MacTypes.h"

using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using CFTypeRef = const void*;
using CFAllocatorRef = const void*;

inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

struct CFRange {
    CFIndex location;
    CFIndex length;
};
inline constexpr CFRange CFRangeMake(CFIndex location, CFIndex length) { return { location, length }; }

enum : CFIndex { kCFNotFound = -1 };

enum CFComparisonResult : CFIndex {
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1,
};

struct __CFString;
using CFStringRef = const __CFString*;
using CFMutableStringRef = __CFString*;
struct __CFNumber;
using CFNumberRef = const __CFNumber*;
struct __CFBoolean;
using CFBooleanRef = const __CFBoolean*;
struct __CFData;
using CFDataRef = const __CFData*;
using CFMutableDataRef = __CFData*;
struct __CFArray;
using CFArrayRef = const __CFArray*;
using CFMutableArrayRef = __CFArray*;
struct __CFDictionary;
using CFDictionaryRef = const __CFDictionary*;
using CFMutableDictionaryRef = __CFDictionary*;
struct __CFDate;
using CFDateRef = const __CFDate*;
struct __CFURL;
using CFURLRef = const __CFURL*;
struct __CFError;
using CFErrorRef = __CFError*;
using CFPropertyListRef = CFTypeRef;

// Retains and returns the object (null stays null).
CFTypeRef CFRetain(CFTypeRef cf);
// Releases the object; the last release destroys it. Null is ignored (the Mac crashes).
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);
CFTypeID CFGetTypeID(CFTypeRef cf);
// Value equality: strings by characters, numbers by value, collections deeply.
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFHashCode CFHash(CFTypeRef cf);
// A readable description (for logs): the caller releases it.
CFStringRef CFCopyDescription(CFTypeRef cf);
// Writes the description to standard error.
void CFShow(CFTypeRef cf);
