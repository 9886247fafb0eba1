// Text Utilities and date texts that sit beside the font services: identity of
// Mac Roman strings and the long date text. (RelString and EqualString are in
// platform/core/MacRoman.h.)
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <string>

// 0 when the two strings are identical (case and diacritics count), 1 otherwise.
// The international resource is ignored.
SInt16 IdenticalString(ConstStr255Param aStr, ConstStr255Param bStr, void* itl2Handle);

// Sorting across scripts and languages. Each answers -1, 0 or 1 as the first sorts
// before, with or after the second. The system script (Roman) and language (English)
// come first, the others in the order of their codes.
SInt16 ScriptOrder(ScriptCode script1, ScriptCode script2);
SInt16 LanguageOrder(LangCode language1, LangCode language2);
// Texts of different scripts sort by ScriptOrder. Roman texts sort as the Text Utilities
// sort Mac Roman strings (base letters, then accents, then case); other scripts by their
// bytes. The languages do not change the order.
SInt16 TextOrder(const void* aPtr, const void* bPtr, SInt32 aLen, SInt32 bLen, ScriptCode aScript,
    ScriptCode bScript, LangCode aLang, LangCode bLang);

enum DateForm : SInt8 {
    shortDate = 0,
    longDate = 1,
    abbrevDate = 2,
};

// The date in the United States form the program's texts use: long "Monday,
// December 14, 2026", abbreviated "Mon, Dec 14, 2026", short "12/14/26". The
// international resource is ignored. Dates the C library cannot represent give "".
void LongDateString(const LongDateTime* dateTime, DateForm longFlag, Str255 result, void* intlHandle);
// The numeric-format international resource ('itl0') as far as the time text reads it:
// the separator between hours, minutes and seconds, the hour cycle, whether hours get a
// leading zero, and the words after a morning or an evening time.
enum : UInt8 {
    kTimeCycle24 = 0, // hours 0-23
    kTimeCycleZero = 1, // hours 0-11, the evening word after the afternoon's
    kTimeCycle12 = 255, // hours 1-12
};
struct Intl0Rec {
    char timeSep = ':';
    UInt8 timeCycle = kTimeCycle24;
    UInt8 hoursLeadingZero = 1;
    Str15 mornStr {};
    Str15 eveStr {};
};
// The 'itl0' of the user's locale (LC_TIME, as the environment names it), read from the
// C library's time format: a new handle the caller disposes of, or null when no memory.
// A format with %I, %l or %r gives the 12-hour cycle with the locale's AM and PM words;
// any other the 24-hour cycle without words.
Handle GetIntlResource(SInt16 theID);
// The time of day of the count of seconds, with or without the seconds, in the form the
// 'itl0' handle gives (null: the user's locale): hours, minutes and seconds joined by its
// separator, then, when the word of the time's half of the day is not empty, a blank and
// that word. Minutes and seconds always have two digits.
void TimeString(UInt32 dateTime, Boolean wantSeconds, Str255 result, Handle intlHandle);
// UTC to local time by the system's time zone; paramErr for null arguments.
OSStatus ConvertUTCToLocalDateTime(const UTCDateTime* utcDateTime, LocalDateTime* localDateTime);

namespace lv {
// The long date text as UTF-8 (for string objects).
std::string long_date_text(LongDateTime dateTime, DateForm form);
}
