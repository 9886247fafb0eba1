/*
 * Pins byte-order access, Pascal strings, the seeded random sequence and the clock calls to known
 * results. Buffers are reused within a test, so later checks depend on what earlier stores left
 * there.
 */
#include "platform/core/ByteOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteOrder, BigEndianLoadsAndStores)
{
    unsigned char b[8] = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0 };
    EXPECT_EQ(lv::load_be16(b), 0x1234);
    EXPECT_EQ(lv::load_be32(b + 1), 0x3456789Au); // unaligned
    EXPECT_EQ(lv::load_be64(b), 0x123456789ABCDEF0ull);
    lv::store_be32(b, 0xCAFEBABE);
    EXPECT_EQ(b[0], 0xCA);
    EXPECT_EQ(b[3], 0xBE);
    lv::store_be_float(b, 1.0f);
    EXPECT_EQ(lv::load_be32(b), 0x3F800000u);
    // Bytes are reversed only on a little-endian host, which this expectation assumes.
    EXPECT_EQ(EndianU32_BtoN(0x01020304), 0x04030201u);
    EXPECT_EQ(FOUR_CHAR_CODE("QX01"), 0x51583031u);
    unsigned char words[4] = { 1, 2, 3, 4 };
    // Swaps inside each two-byte word: 1 2 3 4 becomes 2 1 4 3.
    lv::swap_in_place(words, 2, 2);
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[3], 3);
}

TEST(PascalStrings, CopyCompareAndTruncate)
{
    Str255 a, b;
    CopyCStringToPascal("abc", a);
    EXPECT_EQ(a[0], 3);
    CopyCStringToPascal("abd", b);
    EXPECT_LT(PLstrcmp(a, b), 0);
    EXPECT_EQ(PLstrcmp(a, a), 0);
    char c[256];
    CopyPascalStringToC(a, c);
    EXPECT_STREQ(c, "abc");

    std::string longText(300, 'x');
    CopyCStringToPascal(longText.c_str(), a);
    // The length lives in one byte, so 300 characters are cut to 255.
    EXPECT_EQ(a[0], 255);
    PLstrcat(a, b); // full: nothing more fits
    EXPECT_EQ(a[0], 255);
    lv::set_pstring(a, "hello", 3);
    EXPECT_EQ(lv::pstring_to_std(a), "hel");
}

TEST(Random, SeedMakesItRepeatable)
{
    SetQDGlobalsRandomSeed(42);
    short first[5];
    for (short& v : first)
        v = Random();
    SetQDGlobalsRandomSeed(42);
    for (short v : first)
        EXPECT_EQ(Random(), v);
    for (int i = 0; i < 1000; ++i) {
        short r = Random();
        // -32768 is excluded; a short cannot exceed 32767, so no upper check is needed.
        EXPECT_GE(r, -32767);
    }
}

TEST(Time, TicksAdvanceSixtyPerSecond)
{
    UInt32 start = TickCount();
    UInt32 end = 0;
    Delay(3, &end);
    // Unsigned subtraction gives the right distance even if the tick count wraps in between.
    EXPECT_GE(end - start, 3u);
    UInt32 secs = 0;
    GetDateTime(&secs);
    EXPECT_GT(secs, 3'700'000'000u); // after 2021 in the 1904-based count
}

}
