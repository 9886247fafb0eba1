/*
 * Tests conversion of numbers, placeholders and dates to CFStrings, and a six-byte value stored on
 * a control. Results are compared as UTF-8, which also exposes the conversion from Mac Roman
 * Pascal strings.
 */
#include "foundation/strings/CFStringFormatting.h"
#include "platform/core/PascalStrings.h"
#include "foundation/ControlThrdData.h"

#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Consumes its argument: the string is released after copying, so pass newly created strings and
// not ones still in use.
std::string text(CFStringRef s)
{
    std::string out = lv::cfstring_utf8(s);
    CFRelease(s);
    return out;
}

TEST(CFStringFormatting, NumbersFormatInTheCLocale)
{
    EXPECT_EQ(text(NewCFStringFromLong(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(text(NewCFStringFromLong(1234)), "1234");
    struct Case {
        double value;
        SInt32 decimals;
        const char* expected;
    };
    // Exact ties round to the even digit, so 2.5 and 1.5 both give "2" with no decimals. A
    // negative count acts as 0.
    for (auto c : { Case { 2.5, 3, "2.500" }, Case { 2.5, 1, "2.5" }, Case { 2.5, 0, "2" }, Case { 3.14159, 2, "3.14" },
             Case { 1.0, 13, "1.0000000000000" }, Case { 1.5, -4, "2" } })
        EXPECT_EQ(text(NewCFStringFromDouble(c.value, c.decimals)), c.expected) << c.value << " " << c.decimals;
}

TEST(CFStringFormatting, PlaceholdersReplaceOnlyTheFirst)
{
    CFMutableStringRef s = CFStringCreateMutableCopy(nullptr, 0, CFSTR("Image ^0 of ^0"));
    ReplaceFirstCStringWithLong(s, "^0", 7);
    EXPECT_EQ(lv::cfstring_utf8(s), "Image 7 of ^0");
    Str255 p;
    // Byte 8E is an accented e in Mac Roman, which becomes the two bytes C3 A9 in UTF-8.
    lv::set_pstring(p, "caf\x8E");
    ReplaceFirstCStringWithPString(s, "^0", p);
    EXPECT_EQ(lv::cfstring_utf8(s), "Image 7 of caf\xC3\xA9");
    ReplaceFirstCString(s, "absent", CFSTR("x"));
    EXPECT_EQ(lv::cfstring_utf8(s), "Image 7 of caf\xC3\xA9");
    lv::set_pstring(p, "of");
    // The offset counts from zero: "Image 7 " fills 0 to 7. The search is case-sensitive and
    // returns -1 when nothing matches.
    EXPECT_EQ(FindPStringInCFString(s, p), 8);
    lv::set_pstring(p, "OF");
    EXPECT_EQ(FindPStringInCFString(s, p), -1);
    CFRelease(s);
}

TEST(CFStringFormatting, DatesUseTheLongDateText)
{
    struct tm when = {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 12;
    // Shifts Unix seconds, counted from 1970, to the Mac epoch of 1904.
    LongDateTime t = LongDateTime(timegm(&when)) + 2082844800;
    EXPECT_EQ(text(NewCFStringLongDate(&t, longDate)), "Friday, January 2, 2026");
    // At noon UTC the local date is the same day in every zone from -11 to +11.
    setenv("TZ", "UTC", 1);
    tzset();
    // The seconds are split into the upper 16 and lower 32 bits; the fraction 0x8000 is half a
    // second in units of 1/65536.
    UTCDateTime utc { UInt16(UInt64(t) >> 32), UInt32(t), 0x8000 };
    EXPECT_EQ(text(NewCFStringLocalDate(&utc, abbrevDate)), "Fri, Jan 2, 2026");
}

}

namespace {

TEST(ControlThrdData, SixBytesRoundTripThroughTheControl)
{
    ControlRef pane = nullptr;
    Rect r { 0, 0, 10, 10 };
    ASSERT_EQ(CreateUserPaneControl(nullptr, &r, 0, &pane), noErr);
    const UInt8 value[6] = { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(SetControlThrdData(pane, value), noErr);
    UInt8 back[6] = {};
    EXPECT_EQ(GetControlThrdData(pane, back), noErr);
    EXPECT_EQ(0, std::memcmp(value, back, 6));
    DisposeControl(pane);
}

}
