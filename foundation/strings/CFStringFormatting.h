// Building and editing string objects from the program's length-prefixed strings, C
// strings, numbers and dates, and filling placeholders in template strings. Created
// objects belong to the caller, who releases them.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/fonts/TextUtilities.h"

// A mutable string of item `index` of the 'STR#' list `listID`.
CFMutableStringRef NewMutableCFStringFromStringList(SInt16 listID, SInt16 index);
// "%ld" of the value.
CFStringRef NewCFStringFromLong(SInt32 value);
// The value with `decimals` decimals ("%0.3f" with the 3 replaced); decimals are
// kept within 0 to 20.
CFStringRef NewCFStringFromDouble(double value, SInt32 decimals);
CFStringRef NewCFStringLongDate(const LongDateTime* dateTime, DateForm form);
// The date of a UTC time, in local time.
CFStringRef NewCFStringLocalDate(const UTCDateTime* dateTime, DateForm form);
// Location of the first occurrence of the Mac Roman string, or -1.
CFIndex FindPStringInCFString(CFStringRef string, ConstStr255Param find);
// Replace the first occurrence of the Mac Roman C string `find`; nothing when absent.
void ReplaceFirstCString(CFMutableStringRef string, const char* find, CFStringRef replacement);
void ReplaceFirstCStringWithPString(CFMutableStringRef string, const char* find, ConstStr255Param replacement);
void ReplaceFirstCStringWithLong(CFMutableStringRef string, const char* find, SInt32 value);
