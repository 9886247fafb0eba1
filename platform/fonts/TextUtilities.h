// Text Utilities and date texts that sit beside the font services: identity of
// Mac Roman strings and the long date text. (RelString and EqualString are in
// platform/core/MacRoman.h.)
#pragma once

#include "platform/core/MacTypes.h"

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
// UTC to local time by the system's time zone; paramErr for null arguments.
OSStatus ConvertUTCToLocalDateTime(const UTCDateTime* utcDateTime, LocalDateTime* localDateTime);

namespace lv {
// The long date text as UTF-8 (for string objects).
std::string long_date_text(LongDateTime dateTime, DateForm form);
}
