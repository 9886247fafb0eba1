// Plain text in the encodings the editor offers: what we write, iconv reads as the same
// text; what iconv writes, we read back; a character an encoding lacks is said.
#include "platform/appkit/PlainTextEncoding.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string utf8(std::u16string_view text)
{
    std::string out;
    EXPECT_TRUE(lv::encode_plain_text(text, kCFStringEncodingUTF8, out));
    return out;
}

std::string file_of(const std::string& name, const std::string& bytes)
{
    const std::string path = lv::test::test_output_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Case {
    const char* what;
    CFStringEncoding encoding;
    const char* iconvName;
    std::u16string text;
    std::string prefix; // the bytes the file must begin with
};

const Case kCases[] = {
    { "UTF-8", kCFStringEncodingUTF8, "UTF-8", u"Vane \u20AC \u011F \u6F22\u5B57", "Vane" },
    { "UTF-16 with a byte-order mark", kCFStringEncodingUnicode, "UTF-16", u"Vane \u20AC \u011F \u6F22\u5B57\U0001F600",
        "\xFF\xFE" }, // the machine's byte order, said by the mark
    { "Mac Roman", kCFStringEncodingMacRoman, "MACINTOSH", u"Caf\u00E9 \u20AC \u2020 \u00FC", "Caf\x8E" },
    { "Shift-JIS", lv::kPlainTextShiftJIS, "SHIFT_JIS", u"Vane \u6F22\u5B57\u3042\uFF71", "Vane \x8A\xBF" },
    { "Windows Latin 1", kCFStringEncodingWindowsLatin1, "CP1252", u"na\u00EFve \u20AC", "na\xEFve \x80" },
};

// Each encoding round-trips through us and is read by iconv as the same text; iconv's own
// bytes read back to the text.
TEST(PlainTextEncoding, WrittenTextIsReadByIconvAndBack)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        bool lossy = true;
        ASSERT_TRUE(lv::encode_plain_text(c.text, c.encoding, bytes, &lossy));
        EXPECT_FALSE(lossy);
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        std::u16string back;
        ASSERT_TRUE(lv::decode_plain_text(bytes, c.encoding, back));
        EXPECT_TRUE(back == c.text);

        const std::string ours = file_of("plain-ours.txt", bytes);
        std::string iconvText;
        ASSERT_EQ(lv::test::run_program({ "iconv", "-f", c.iconvName, "-t", "UTF-8", ours }, &iconvText), 0);
        EXPECT_EQ(iconvText, utf8(c.text));

        const std::string source = file_of("plain-source.txt", utf8(c.text));
        std::string theirs;
        ASSERT_EQ(lv::test::run_program({ "iconv", "-f", "UTF-8", "-t", c.iconvName, source }, &theirs), 0);
        std::u16string read;
        ASSERT_TRUE(lv::decode_plain_text(theirs, c.encoding, read));
        EXPECT_TRUE(read == c.text);
    }
}

// A character the encoding has no place for is written as a substitute and said, so that
// saving can warn; the rest of the text is kept.
TEST(PlainTextEncoding, ALossySaveIsSaid)
{
    struct Lossy {
        CFStringEncoding encoding;
        std::u16string text;
        std::string expected;
    };
    for (const Lossy& c : { Lossy { kCFStringEncodingMacRoman, u"a\u6F22b", "a?b" },
             Lossy { kCFStringEncodingASCII, u"caf\u00E9", "caf" },
             Lossy { lv::kPlainTextShiftJIS, u"x\u011Fy", "x" } }) {
        SCOPED_TRACE(c.encoding);
        std::string bytes;
        bool lossy = false;
        ASSERT_TRUE(lv::encode_plain_text(c.text, c.encoding, bytes, &lossy));
        EXPECT_TRUE(lossy);
        EXPECT_EQ(bytes.substr(0, c.expected.size()), c.expected);
        EXPECT_GE(bytes.size(), c.text.size());
    }
    std::string bytes;
    bool lossy = true;
    ASSERT_TRUE(lv::encode_plain_text(u"", kCFStringEncodingMacRoman, bytes, &lossy));
    EXPECT_FALSE(lossy);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(lv::encode_plain_text(u"a", 0x7777, bytes)) << "an unknown encoding";
}

// Reading: invalid bytes are refused rather than shown damaged; the automatic choice takes
// the byte-order mark, then UTF-8, then Mac Roman; a byte-order mark is not text.
TEST(PlainTextEncoding, ReadingRefusesInvalidBytesAndChoosesByTheBytes)
{
    std::u16string text;
    EXPECT_FALSE(lv::decode_plain_text("ab\xC3", kCFStringEncodingUTF8, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(lv::decode_plain_text("\x82\xA0\x82", lv::kPlainTextShiftJIS, text)) << "a cut double byte";
    EXPECT_FALSE(lv::decode_plain_text("abc", 0x7777, text));

    struct Auto {
        std::string bytes;
        CFStringEncoding expected;
        std::u16string text;
    };
    for (const Auto& c : { Auto { "\xEF\xBB\xBF" "caf\xC3\xA9", kCFStringEncodingUTF8, u"caf\u00E9" },
             Auto { "caf\xC3\xA9", kCFStringEncodingUTF8, u"caf\u00E9" },
             Auto { std::string("\xFE\xFF\x00\x41\x20\xAC", 6), kCFStringEncodingUnicode, u"A\u20AC" },
             Auto { std::string("\xFF\xFE\x41\x00\xAC\x20", 6), kCFStringEncodingUnicode, u"A\u20AC" },
             Auto { "caf\x8E", kCFStringEncodingMacRoman, u"caf\u00E9" } }) {
        CFStringEncoding used = 0x7777;
        ASSERT_TRUE(lv::decode_plain_text(c.bytes, kCFStringEncodingInvalidId, text, &used));
        EXPECT_EQ(used, c.expected);
        EXPECT_TRUE(text == c.text);
    }
    for (CFStringEncoding e : lv::plain_text_encodings())
        EXPECT_TRUE(lv::decode_plain_text("", e, text)) << "encoding " << e << " has a converter";
}

}
