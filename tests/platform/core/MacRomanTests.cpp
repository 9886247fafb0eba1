/*
 * Converts text between Mac Roman, UTF-8 and UTF-16 and compares Mac Roman strings. The
 * conversions run both ways over the full byte range, then over text with no Mac Roman form, where
 * a fallback character and a lossless flag report the loss.
 */
#include "platform/core/MacRoman.h"

#include <gtest/gtest.h>

TEST(MacRoman, EveryByteRoundTripsThroughUtf8AndUtf16)
{
    for (int b = 0; b < 256; ++b) {
        // Built by count, so the zero byte makes a string of length one too.
        std::string byte(1, char(b));
        EXPECT_EQ(lv::utf8_to_mac_roman(lv::mac_roman_to_utf8(byte)), byte) << b;
        EXPECT_EQ(lv::utf16_to_mac_roman(lv::mac_roman_to_utf16(byte)), byte) << b;
    }
    EXPECT_EQ(lv::mac_roman_to_utf8("\x8E"), "\xC3\xA9");
    EXPECT_EQ(lv::mac_roman_to_unicode(0xDB), U'\u20AC');
    EXPECT_EQ(lv::mac_roman_to_unicode(0xF0), U'\uF8FF');
}

TEST(MacRoman, UnmappableAndMalformedTextBecomesTheFallback)
{
    bool lossless = true;
    // The euro has a Mac Roman byte, 0xDB. The three-byte character after it has none and becomes
    // one fallback, not three.
    EXPECT_EQ(lv::utf8_to_mac_roman("a\xE2\x82\xAC\xE4\xB8\xAD", '?', &lossless), "a\xDB?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(lv::utf8_to_mac_roman("\xC3"), "?") << "truncated sequence";
    // Here each bad byte gets a fallback of its own.
    EXPECT_EQ(lv::utf8_to_mac_roman("\xC0\xAF"), "??") << "overlong form";
    EXPECT_EQ(lv::utf8_to_utf16("\xF0\x9F\x98\x80").size(), 2u);
}

TEST(MacRoman, Utf16WithoutMacRomanBecomesTheFallback)
{
    // Starts at the opposite of the expected answer, so the call has to write it.
    bool lossless = false;
    EXPECT_EQ(lv::utf16_to_mac_roman(u"a\u20AC\u00E9", '?', &lossless), "a\xDB\x8E");
    EXPECT_TRUE(lossless);
    // The last character is a surrogate pair in UTF-16, yet gives a single fallback.
    EXPECT_EQ(lv::utf16_to_mac_roman(u"a\u4E2D\U0001F600", '#', &lossless), "a##");
    EXPECT_FALSE(lossless);
}

TEST(MacRoman, RelStringOrdersByLetterThenAccentThenCase)
{
    auto rel = [](const char* a, const char* b, bool caseSens, bool diacSens) {
        return lv::compare_mac_roman(a, b, caseSens, diacSens);
    };
    EXPECT_EQ(rel("abc", "ABC", false, true), 0);
    EXPECT_LT(rel("ABC", "abc", true, true), 0);
    EXPECT_NE(rel("e", "\x8E", false, true), 0) << "accents count when diacSens";
    EXPECT_EQ(rel("e", "\x8E", false, false), 0);
    EXPECT_LT(rel("\x8E", "f", false, true), 0) << "e-acute sorts with e, before f";
    EXPECT_LT(rel("ab", "abc", false, true), 0);
    EXPECT_GT(rel("b", "a", false, true), 0);
}
