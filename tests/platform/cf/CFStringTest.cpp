/*
 * Exercises the Core Foundation layer through its C functions: text conversion and formatting,
 * searching, numbers, collections, file URLs and dates. Objects a test gets from Create or Copy
 * calls are its own to release, either by hand or through a small scope guard, while results of
 * Get calls are borrowed. Strings are mostly checked by turning them into UTF-8 with
 * lv::cfstring_utf8. Two tests change state of the whole process, the numeric locale and the TZ
 * variable, so their order of steps matters.
 */
#include "platform/cf/CoreFoundation.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Takes over one reference without retaining it and gives it up at the end of the scope, so a
// failed ASSERT, which returns early, still releases the object. Copying a guard would release the
// same reference twice.
struct Released {
    CFTypeRef ref;
    ~Released() { CFRelease(ref); }
};

TEST(CFString, MacRomanPascalAndCStringsConvertBothWays)
{
    // The first byte is the length, which is why the comparison further down covers six bytes for
    // five characters.
    const unsigned char pascal[] = { 5, 'C', 'a', 'f', 0x8E, '!' }; // 0x8E is e-acute
    CFStringRef s = CFStringCreateWithPascalString(nullptr, pascal, kCFStringEncodingMacRoman);
    Released r { s };
    ASSERT_EQ(CFStringGetLength(s), 5);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 3), 0x00E9);
    char utf8[16];
    ASSERT_TRUE(CFStringGetCString(s, utf8, sizeof utf8, kCFStringEncodingUTF8));
    EXPECT_STREQ(utf8, "Caf\xC3\xA9!");
    Str255 back;
    ASSERT_TRUE(CFStringGetPascalString(s, back, sizeof back, kCFStringEncodingMacRoman));
    EXPECT_EQ(0, memcmp(back, pascal, 6));
    // A buffer too small and a character ASCII cannot hold both fail, leaving it empty.
    EXPECT_FALSE(CFStringGetCString(s, utf8, 4, kCFStringEncodingUTF8));
    // In UTF-8 the text needs seven bytes: four plain letters and marks, two for the accented e,
    // and the terminator.
    EXPECT_STREQ(utf8, "");
    EXPECT_FALSE(CFStringGetCString(s, utf8, sizeof utf8, kCFStringEncodingASCII));
    // The byte 0xFF never occurs in UTF-8, so no string is made and there is nothing to release.
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "\xFF", kCFStringEncodingUTF8), nullptr);
}

TEST(CFString, FormatUsesTheCLocaleAndDescribesObjects)
{
    // German writes a decimal comma, so formatting that followed the locale would give 2,500. The
    // call returns null if that locale is not installed; the test then runs in the locale already
    // set.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CFStringRef name = CFSTR("image");
    CFStringRef s = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %ld %0.3f %5.1f%% %s"), name, 42L, 2.5, 12.25, "x");
    Released r { s };
    // 12.25 is exact in binary, so one decimal rounds the tie to the even digit, 12.2; padding to
    // width five adds the second space before it.
    EXPECT_EQ(lv::cfstring_utf8(s), "image 42 2.500  12.2% x");
    if (old)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(CFString, FindReplaceAndCompare)
{
    CFMutableStringRef s = CFStringCreateMutableCopy(nullptr, 0, CFSTR("one ^0 two ^0"));
    Released r { s };
    CFRange found = CFStringFind(s, CFSTR("^0"), 0);
    EXPECT_EQ(found.location, 4);
    EXPECT_EQ(found.length, 2);
    // The replacement is as long as the marker, so later offsets stay put: "two" still starts at 7
    // and its o is at 9.
    CFStringReplace(s, found, CFSTR("12"));
    EXPECT_EQ(lv::cfstring_utf8(s), "one 12 two ^0");
    EXPECT_EQ(CFStringFind(s, CFSTR("absent"), 0).location, kCFNotFound);
    EXPECT_EQ(CFStringFind(s, CFSTR("TWO"), 0).location, kCFNotFound);
    EXPECT_EQ(CFStringFind(s, CFSTR("TWO"), kCFCompareCaseInsensitive).location, 7);
    EXPECT_EQ(CFStringFind(s, CFSTR("o"), kCFCompareBackwards).location, 9);
    EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("abd"), 0), kCFCompareLessThan);
    EXPECT_EQ(CFStringCompare(CFSTR("ABC"), CFSTR("abc"), kCFCompareCaseInsensitive), kCFCompareEqualTo);
    EXPECT_EQ(CFStringCompare(CFSTR("ab"), CFSTR("abc"), 0), kCFCompareLessThan);
    // Both matches, at 0 and 9, are counted once; the inserted letters are not searched again.
    EXPECT_EQ(CFStringFindAndReplace(s, CFSTR("o"), CFSTR("oo"), CFRangeMake(0, CFStringGetLength(s)), 0), 2);
    EXPECT_EQ(lv::cfstring_utf8(s), "oone 12 twoo ^0");
}

TEST(CFString, ConstantStringsAreSharedAndImmortal)
{
    CFStringRef a = CFSTR("key");
    EXPECT_EQ(a, CFSTR("key"));
    // Neither release is balanced by a retain, yet the constant must stay usable.
    CFRelease(a);
    CFRelease(a);
    EXPECT_EQ(lv::cfstring_utf8(a), "key");
}

TEST(CFNumber, ConversionsReportLoss)
{
    SInt64 big = 70000;
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt64Type, &big);
    Released r { n };
    SInt16 small = 0;
    EXPECT_FALSE(CFNumberGetValue(n, kCFNumberSInt16Type, &small));
    // A value out of range is still stored, clamped to the nearest limit, and only the return
    // value tells of the loss.
    EXPECT_EQ(small, 32767);
    SInt32 mid = 0;
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt32Type, &mid));
    EXPECT_EQ(mid, 70000);
    double d = 2.75;
    CFNumberRef f = CFNumberCreate(nullptr, kCFNumberDoubleType, &d);
    Released rf { f };
    EXPECT_FALSE(CFNumberGetValue(f, kCFNumberSInt32Type, &mid));
    // The fraction is cut off, not rounded: 2.75 becomes 2.
    EXPECT_EQ(mid, 2);
    double nan = std::numeric_limits<double>::quiet_NaN();
    CFNumberRef fn = CFNumberCreate(nullptr, kCFNumberDoubleType, &nan);
    Released rn { fn };
    EXPECT_FALSE(CFNumberGetValue(fn, kCFNumberSInt32Type, &mid));
    EXPECT_EQ(mid, 0);
    SInt32 three = 3;
    double three_d = 3.0;
    CFNumberRef i3 = CFNumberCreate(nullptr, kCFNumberSInt32Type, &three);
    CFNumberRef d3 = CFNumberCreate(nullptr, kCFNumberDoubleType, &three_d);
    EXPECT_TRUE(CFEqual(i3, d3));
    // Equal numbers must hash alike whatever their stored type, or a dictionary could miss a key.
    EXPECT_EQ(CFHash(i3), CFHash(d3));
    CFRelease(i3);
    CFRelease(d3);
}

TEST(CFCollections, DictionaryKeysCompareByValueAndOwnTheirEntries)
{
    CFMutableDictionaryRef d
        = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef key = CFStringCreateWithCString(nullptr, "name", kCFStringEncodingUTF8);
    CFStringRef value = CFStringCreateWithCString(nullptr, "value", kCFStringEncodingUTF8);
    CFDictionarySetValue(d, key, value);
    // One reference is the test's and one the dictionary's, so the entry outlives the two releases
    // that follow.
    EXPECT_EQ(CFGetRetainCount(value), 2);
    CFRelease(key);
    CFRelease(value);
    EXPECT_EQ(CFDictionaryGetValue(d, CFSTR("name")), value);
    // Adding leaves an existing entry alone, and replacing does nothing for a missing key, so the
    // count stays at one.
    CFDictionaryAddValue(d, CFSTR("name"), CFSTR("other"));
    EXPECT_EQ(CFDictionaryGetValue(d, CFSTR("name")), value);
    CFDictionaryReplaceValue(d, CFSTR("absent"), CFSTR("x"));
    EXPECT_EQ(CFDictionaryGetCount(d), 1);
    CFDictionaryRemoveValue(d, CFSTR("name"));
    EXPECT_EQ(CFDictionaryGetCount(d), 0);
    CFRelease(d);

    CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    CFArrayAppendValue(a, CFSTR("a"));
    CFArrayAppendValue(a, CFSTR("b"));
    CFArrayInsertValueAtIndex(a, 0, CFSTR("z"));
    EXPECT_EQ(CFArrayGetCount(a), 3);
    EXPECT_EQ(CFArrayGetFirstIndexOfValue(a, CFRangeMake(0, 3), CFSTR("b")), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(a, 5), nullptr);
    CFRelease(a);
}

TEST(CFURL, FilePathsRoundTripWithEscaping)
{
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/a folder/b%.plist"), kCFURLPOSIXPathStyle, false);
    Released r { url };
    // The percent sign must itself be escaped, or it would read as the start of an escape when the
    // path is decoded.
    EXPECT_EQ(lv::cfstring_utf8(CFURLGetString(url)), "file:///tmp/a%20folder/b%25.plist");
    UInt8 buffer[64];
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/tmp/a folder/b%.plist");
    CFURLRef again = CFURLCreateWithString(nullptr, CFURLGetString(url), nullptr);
    Released r2 { again };
    EXPECT_TRUE(CFEqual(url, again));
    CFStringRef ext = CFURLCopyPathExtension(url);
    EXPECT_EQ(lv::cfstring_utf8(ext), "plist");
    CFRelease(ext);
    EXPECT_EQ(CFURLCreateWithString(nullptr, CFSTR("no scheme"), nullptr), nullptr);
}

}

namespace {

TEST(CFDate, GregorianDatesInUtcAndTheSystemZone)
{
    // Absolute time counts seconds from the start of 1 January 2001 UTC.
    CFGregorianDate d = CFAbsoluteTimeGetGregorianDate(0.25, nullptr);
    EXPECT_EQ(d.year, 2001);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour, 0);
    EXPECT_DOUBLE_EQ(d.second, 0.25);
    // The zone is fixed before it is asked for, so the expected hour does not depend on the
    // machine.
    setenv("TZ", "UTC", 1);
    tzset();
    CFTimeZoneRef tz = CFTimeZoneCopySystem();
    // 2001 has 365 days, so this is 05:00 on 1 January 2002.
    CFGregorianDate local = CFAbsoluteTimeGetGregorianDate(86400 * 365 + 3600 * 5, tz);
    EXPECT_EQ(local.year, 2002);
    EXPECT_EQ(local.hour, 5);
    CFRelease(tz);
    EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
    const char text[] = "http://example.com/a";
    CFURLRef url = CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text), 20, kCFStringEncodingUTF8, nullptr);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(lv::cfstring_utf8(CFURLGetString(url)), text);
    CFRelease(url);
}

}

namespace {

TEST(CFCollections, ManyKeysStayFindableThroughRemovals)
{
    CFMutableDictionaryRef d
        = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    std::vector<CFStringRef> keys;
    for (int i = 0; i < 2000; ++i) {
        keys.push_back(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("image %d"), i));
        SInt32 v = i;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &v);
        CFDictionarySetValue(d, keys.back(), n);
        CFRelease(n);
    }
    // Removes 0, 3 and so on up to 1998, which is 667 keys, scattering gaps among the entries that
    // must still be found.
    for (int i = 0; i < 2000; i += 3)
        CFDictionaryRemoveValue(d, keys[size_t(i)]);
    for (int i = 0; i < 2000; ++i) {
        auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(d, keys[size_t(i)]));
        if (i % 3 == 0) {
            EXPECT_EQ(n, nullptr);
        } else {
            SInt32 v = -1;
            ASSERT_NE(n, nullptr) << i;
            CFNumberGetValue(n, kCFNumberSInt32Type, &v);
            EXPECT_EQ(v, i);
        }
    }
    EXPECT_EQ(CFDictionaryGetCount(d), 2000 - 667);
    // The test kept its own reference to each key, so that removed ones could still be looked up.
    for (auto k : keys)
        CFRelease(k);
    CFRelease(d);
}

}
