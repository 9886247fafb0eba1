/*
 * Checks message lookup, Pascal string appending, hexadecimal conversion and measurement units
 * against known results. The unit routines take their unit from the global gMeasurementUnit, so
 * the tests set it before each conversion and put it back to inches at the end of the first unit
 * test. Tests that compare resource text first call use_built_resources, which points the program
 * at the resources of the build tree.
 */
#include "foundation/strings/HexDigits.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/strings/MessageStrings.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string ps(ConstStr255Param s) { return lv::pstring_to_std(s); }

void use_built_resources()
{
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
}
}

TEST(MessageStrings, GetMessageStringReadsTheMessageList)
{
    use_built_resources();
    GetMessageString(6);
    EXPECT_EQ(ps(gMessageString), "inches");
    // Items that yield no message must clear the "inches" left by the previous call, not keep it.
    for (SInt16 item : { 0, 32000 }) {
        GetMessageString(item);
        EXPECT_EQ(gMessageString[0], 0) << item;
    }
}

TEST(MessageStrings, AppendStopsAt255Bytes)
{
    Str255 dest, src;
    lv::set_pstring(dest, std::string(250, 'a'));
    lv::set_pstring(src, "0123456789");
    // 250 + 10 bytes would make 260, so just the first five of the source fit.
    AppendPString(dest, src);
    EXPECT_EQ(dest[0], 255);
    EXPECT_EQ(ps(dest).substr(250), "01234");
    AppendPString(dest, src);
    EXPECT_EQ(dest[0], 255) << "a full destination is unchanged";
    Str255 empty = { 0 };
    lv::set_pstring(dest, "abc");
    AppendPString(dest, empty);
    EXPECT_EQ(ps(dest), "abc");
    // Overlapping copy.
    CopyPString(dest, dest + 1);
    // The source is the first argument here, unlike in AppendPString: its length byte 3 lands
    // where the 'a' was.
    EXPECT_EQ(dest[1], 3);
}

TEST(HexDigits, EveryCharacterAgainstTheCLibrary)
{
    // The range runs past one byte to catch a lookup that truncates its argument. The C library is
    // asked about ASCII alone, since isxdigit is undefined for values outside unsigned char and
    // EOF.
    for (char32_t c = 0; c < 0x180; ++c) {
        const bool digit = c < 0x80 && std::isxdigit(int(c));
        const int expected = digit ? int(std::strtol(std::string(1, char(c)).c_str(), nullptr, 16)) : -1;
        EXPECT_EQ(lv::hex_digit_value(c), expected) << unsigned(c);
    }
}

TEST(MessageStrings, HexConversions)
{
    // "1aF" is 256 + 10 * 16 + 15 = 431. Reading ends at the first character that is no hex digit,
    // so "x12" gives 0 and "ff zz" gives 255. Nine digits keep the low 32 bits, dropping the
    // leading 1.
    struct {
        const char* text;
        SInt32 value;
    } cases[] = { { "1aF", 431 }, { "x12", 0 }, { "123456789", 0x23456789 }, { "", 0 }, { "ff zz", 255 } };
    for (auto& c : cases)
        EXPECT_EQ(HexStringToLong(c.text), c.value) << c.text;
    // Room for eight hex digits and the terminating null.
    char buffer[9];
    LongToHexString(255, buffer);
    EXPECT_STREQ(buffer, "ff");
    LongToHexString(0, buffer);
    EXPECT_STREQ(buffer, "0");
    LongToHexString(0x7FFFFFFF, buffer);
    EXPECT_STREQ(buffer, "7fffffff");
    char one[] = "x";
    EXPECT_STREQ(ReverseCString(one), "x");
}

TEST(MessageStrings, AppendToUnicodeName)
{
    HFSUniStr255 name {};
    name.length = 2;
    name.unicode[0] = u'a';
    name.unicode[1] = u'b';
    Str255 s;
    lv::set_pstring(s, "\x8E"); // Mac Roman e-acute
    AppendPStringToUniName(s, &name);
    ASSERT_EQ(name.length, 3);
    EXPECT_EQ(name.unicode[2], u'\u00E9');
    // A null name is tolerated and must not crash.
    AppendPStringToUniName(s, nullptr);
    // 255 units is the full capacity of the name's array.
    name.length = 255;
    AppendPStringToUniName(s, &name);
    EXPECT_EQ(name.length, 255) << "a name that would overflow is unchanged";
}

TEST(MeasurementUnits, ConversionsUseTheProgramsFactors)
{
    // The centimetre factor is 2.563, not 2.54: 2563 / 2.563 = 1000. Picas divide by 6 and points
    // by 72; inches and the unknown unit 7 pass through unchanged.
    struct Case {
        SInt32 unit;
        SInt32 hundredths;
        SInt32 inches;
    } cases[] = { { kUnitCentimeters, 2563, 1000 }, { kUnitCentimeters, 100, 39 }, { kUnitPicas, 600, 100 },
        { kUnitPoints, 7200, 100 }, { kUnitInches, 123, 123 }, { 7, 555, 555 } };
    for (auto& c : cases) {
        gMeasurementUnit = c.unit;
        SInt32 v = c.hundredths;
        ConvertHundredthsToInches(&v);
        EXPECT_EQ(v, c.inches) << c.unit << " " << c.hundredths;
    }
    gMeasurementUnit = kUnitPicas;
    // 72 points at 12 points to a pica make 6.
    SInt32 points = 72;
    PointsToUnits(&points);
    EXPECT_EQ(points, 6);
    gMeasurementUnit = kUnitCentimeters;
    SInt32 back = 1000;
    ConvertInchesToHundredths(&back);
    EXPECT_EQ(back, 2563);
    gMeasurementUnit = kUnitInches;
}

TEST(MeasurementUnits, SuffixClampFormatAndNames)
{
    use_built_resources();
    gMeasurementUnit = kUnitCentimeters;
    // The suffix characters are refreshed by this call, so it is repeated after each change of
    // unit.
    SetUnitSuffixChars();
    EXPECT_EQ(gUnitSuffixChar, ' ');
    Str255 name;
    GetUnitName(name, 0);
    EXPECT_EQ(ps(name), "cm");
    GetUnitName(name, 1);
    EXPECT_EQ(ps(name), "centimeters");
    gMeasurementUnit = kUnitInches;
    SetUnitSuffixChars();
    EXPECT_EQ(gUnitSuffixCharAlt, '"');
    GetUnitName(name, 0);
    EXPECT_EQ(ps(name), "inches");

    // The last argument of ClampPageDimension picks which of these limits applies. The floor of
    // 100 wins over the limit, so 9000 against a limit of 50 ends at 100.
    gPageDimensionLimits[0] = 5000;
    gPageDimensionLimits[1] = 50;
    SInt32 v = 50;
    ClampPageDimension(&v, 0, 0);
    EXPECT_EQ(v, 100);
    v = 9000;
    ClampPageDimension(&v, 0, 0);
    EXPECT_EQ(v, 5000);
    v = 9000;
    ClampPageDimension(&v, 0, 1);
    EXPECT_EQ(v, 100) << "a limit below 100 still gives 100";

    // The point goes two digits from the right, and short input is padded with zeros, so "5"
    // becomes "0.05".
    struct {
        const char* in;
        const char* out;
    } formats[] = { { "5", "0.05" }, { "42", "0.42" }, { "12345", "123.45" }, { "100", "1.00" } };
    for (auto& f : formats) {
        Str255 s;
        lv::set_pstring(s, f.in);
        FormatHundredths(s);
        EXPECT_EQ(ps(s), f.out) << f.in;
    }
}
