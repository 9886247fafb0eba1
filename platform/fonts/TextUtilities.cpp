/*
 * Formats dates and times, reads the clock conventions of the user's locale, converts UTC to local
 * time and orders scripts, languages and texts. Time text runs in stages: user_intl0 asks the C
 * library for the locale's time format, intl0_of reduces it to an Intl0Rec, GetIntlResource hands
 * that record out in a handle, and TimeString formats with it or with a record the caller
 * supplies. Dates and times count seconds from 1904, so they are shifted to the C library's 1970
 * epoch before it splits them. Nothing is kept between calls.
 */
#include "platform/fonts/TextUtilities.h"
#include "platform/core/MacErrors.h"
#include "platform/core/Memory.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace {
// 66 years with 17 leap days between them: 66 * 365 + 17 = 24107 days of 86400 seconds.
constexpr SInt64 kSeconds1904To1970 = 2082844800;

const char* const kDays[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
const char* const kMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December" };
}

SInt16 IdenticalString(ConstStr255Param a, ConstStr255Param b, void*)
{
    // Two null strings count as identical; a null and a real string do not.
    if (!a || !b)
        return a == b ? 0 : 1;
    // The length bytes are compared first, so memcmp reads no further than both strings reach.
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0 ? 0 : 1;
}

namespace lv {

std::string long_date_text(LongDateTime dateTime, DateForm form)
{
    // The count is already local time: read it as UTC so no zone is applied twice.
    time_t t = time_t(dateTime - kSeconds1904To1970);
    struct tm parts;
    if (!gmtime_r(&t, &parts))
        return {};
    char buffer[64];
    switch (form) {
    case shortDate:
        std::snprintf(buffer, sizeof buffer, "%d/%d/%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year % 100);
        break;
    case abbrevDate:
        std::snprintf(buffer, sizeof buffer, "%.3s, %.3s %d, %d", kDays[parts.tm_wday], kMonths[parts.tm_mon],
            parts.tm_mday, parts.tm_year + 1900);
        break;
    // Every other form value, longDate included, gets the full names.
    default:
        std::snprintf(buffer, sizeof buffer, "%s, %s %d, %d", kDays[parts.tm_wday], kMonths[parts.tm_mon], parts.tm_mday,
            parts.tm_year + 1900);
        break;
    }
    return buffer;
}

}

void LongDateString(const LongDateTime* dateTime, DateForm longFlag, Str255 result, void*)
{
    if (!result)
        return;
    lv::set_pstring(result, dateTime ? lv::long_date_text(*dateTime, longFlag) : std::string());
}

// ---- Time text ------------------------------------------------------------------------

namespace {

// The 'itl0' fields of a C library time format and its AM and PM words.
Intl0Rec intl0_of(std::string_view format, std::string_view am, std::string_view pm)
{
    // The record's defaults stand for whatever the format does not settle: "%T" names no hours
    // field, so the separator stays ':'.
    Intl0Rec r;
    // %r and %T stand for whole times; %X for the locale's own, read by the caller.
    const bool twelve = format.find("%I") != std::string_view::npos || format.find("%l") != std::string_view::npos
        || format.find("%r") != std::string_view::npos;
    r.timeCycle = twelve ? kTimeCycle12 : kTimeCycle24;
    // %k and %l pad the hour with a blank instead of a zero.
    r.hoursLeadingZero = format.find("%k") == std::string_view::npos && format.find("%l") == std::string_view::npos;
    // The separator is what follows the hours.
    for (std::size_t i = 0; i + 2 < format.size(); ++i)
        if (format[i] == '%' && std::string_view("HIkl").find(format[i + 1]) != std::string_view::npos) {
            // "%H.%M.%S" gives '.'; in "%I%M" another field follows directly, so ':' is used.
            r.timeSep = format[i + 2] == '%' ? ':' : format[i + 2];
            break;
        }
    // The words stay empty on the 24-hour cycle, which is how TimeString knows to append none. The
    // limit of 15 is what a Str15 holds.
    if (twelve) {
        lv::set_pstring(r.mornStr, am, 15);
        lv::set_pstring(r.eveStr, pm, 15);
    }
    return r;
}

Intl0Rec user_intl0()
{
    // A locale object of its own leaves the process's global locale untouched.
    locale_t loc = newlocale(LC_TIME_MASK, "", nullptr);
    if (!loc)
        loc = newlocale(LC_TIME_MASK, "C", nullptr);
    if (!loc)
        return {};
    std::string format = nl_langinfo_l(T_FMT, loc);
    if (format.empty() || format == "%r")
        format = "%I:%M:%S %p";
    // The AM and PM strings belong to loc, so they are copied into the record before freelocale.
    const Intl0Rec r = intl0_of(format, nl_langinfo_l(AM_STR, loc), nl_langinfo_l(PM_STR, loc));
    freelocale(loc);
    return r;
}

}

Handle GetIntlResource(SInt16)
{
    Handle h = NewHandle(sizeof(Intl0Rec));
    if (!h)
        return nullptr;
    const Intl0Rec r = user_intl0();
    std::memcpy(*h, &r, sizeof r);
    return h;
}

void TimeString(UInt32 dateTime, Boolean wantSeconds, Str255 result, Handle intlHandle)
{
    if (!result)
        return;
    Intl0Rec r;
    // A handle too small for the whole record is treated like none.
    if (intlHandle && *intlHandle && GetHandleSize(intlHandle) >= Size(sizeof r))
        std::memcpy(&r, *intlHandle, sizeof r);
    else
        r = user_intl0();
    // The count starts at a midnight, so the remainder is the time of day: 49530 is 13:45:30.
    const UInt32 seconds = dateTime % 86400;
    const unsigned hour24 = seconds / 3600;
    const bool evening = hour24 >= 12;
    unsigned hour = hour24;
    // Half past noon shows hour 0 on the zero cycle and 12 on the 12-hour cycle; 13 becomes 1 on
    // both.
    if (r.timeCycle == kTimeCycleZero)
        hour = hour24 % 12;
    else if (r.timeCycle == kTimeCycle12)
        hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    char text[64];
    int n = std::snprintf(text, sizeof text, r.hoursLeadingZero ? "%02u%c%02u" : "%u%c%02u", hour, r.timeSep,
        unsigned(seconds / 60 % 60));
    if (wantSeconds)
        n += std::snprintf(text + n, sizeof text - std::size_t(n), "%c%02u", r.timeSep, unsigned(seconds % 60));
    std::string out(text, std::size_t(n));
    const ConstStringPtr word = evening ? r.eveStr : r.mornStr;
    // The record may come from the caller, so its length byte is capped at the 15 characters the
    // field holds.
    if (word[0])
        out += ' ' + std::string(reinterpret_cast<const char*>(word + 1), std::min<std::size_t>(word[0], 15));
    lv::set_pstring(result, out);
}

OSStatus ConvertUTCToLocalDateTime(const UTCDateTime* utc, LocalDateTime* local)
{
    if (!utc || !local)
        return paramErr;
    SInt64 seconds = (SInt64(utc->highSeconds) << 32) | utc->lowSeconds;
    time_t t = time_t(seconds - kSeconds1904To1970);
    struct tm parts;
    SInt64 offset = 0;
    // The offset is the one in force at that moment, daylight saving included; if the C library
    // cannot split the time, it stays 0.
    if (localtime_r(&t, &parts))
        offset = parts.tm_gmtoff;
    SInt64 localSeconds = seconds + offset;
    // The 48-bit count is split back into its upper 16 and lower 32 bits.
    local->highSeconds = UInt16(UInt64(localSeconds) >> 32);
    local->lowSeconds = UInt32(localSeconds);
    local->fraction = utc->fraction;
    return noErr;
}

// ---- Sort order -----------------------------------------------------------------------

namespace {

SInt16 sign(long v) { return SInt16(v < 0 ? -1 : (v > 0 ? 1 : 0)); }

// Code 0 (the system's own) first, then ascending codes.
SInt16 system_first(long a, long b)
{
    // Equality is settled first, so 0 against 0 gives 0; after that 0 against 3 gives -1, and 5
    // against 3 gives 1.
    if (a == b)
        return 0;
    if (a == 0)
        return -1;
    if (b == 0)
        return 1;
    return sign(a - b);
}

}

SInt16 ScriptOrder(ScriptCode a, ScriptCode b) { return system_first(a, b); }

SInt16 LanguageOrder(LangCode a, LangCode b) { return system_first(a, b); }

SInt16 TextOrder(const void* aPtr, const void* bPtr, SInt32 aLen, SInt32 bLen, ScriptCode aScript, ScriptCode bScript,
    LangCode, LangCode)
{
    if (aScript != bScript)
        return ScriptOrder(aScript, bScript);
    // A null pointer or a negative length counts as an empty text.
    std::string_view a(static_cast<const char*>(aPtr), aPtr ? std::size_t(std::max<SInt32>(aLen, 0)) : 0);
    std::string_view b(static_cast<const char*>(bPtr), bPtr ? std::size_t(std::max<SInt32>(bLen, 0)) : 0);
    if (aScript == 0)
        return sign(lv::compare_mac_roman(a, b, true, true));
    // Bytes compare as unsigned values, and a text that begins another sorts before it.
    return sign(a.compare(b));
}
