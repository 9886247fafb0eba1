/*
 * Writes styled text as RTF and as RTFD bytes and reads it back, expecting equal text and
 * attributes. One sample of several styles feeds both the round trip and the random damage, so an
 * attribute added to it is covered by both. The outside program unrtf reads the written RTF as
 * well, which can catch a mistake that our writer and reader share. Damaged input must give no
 * text, and where a test asks for the error string it must be filled.
 */
#include "platform/appkit/RTFCodec.h"
#include "platform/fonts/FontRegistry.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>


namespace {

NSFont font(const char* name, double size) { return NSFont::named(name, size).value(); }

TextAttributes attrs(const NSFont& f)
{
    TextAttributes a;
    a.font = f;
    return a;
}

// A text of several styles, exercising every attribute the codec keeps.
NSAttributedString sample()
{
    NSAttributedString s;
    TextAttributes plain = attrs(font("Helvetica", 12));
    NSParagraphStyle centred;
    centred.alignment = NSCenterTextAlignment;
    // RTF counts lengths in twentieths of a point: 2.5 is 50 and 72.5 is 1450. Whole counts like
    // these can come back exactly, which the comparison by equality needs.
    centred.lineSpacing = 2.5;
    centred.paragraphSpacing = 6;
    centred.paragraphSpacingBefore = 1.5;
    centred.headIndent = 10;
    centred.firstLineHeadIndent = 24;
    centred.tailIndent = -12;
    centred.minimumLineHeight = 14;
    centred.maximumLineHeight = 40;
    centred.tabStops = { 36, 72.5 };
    plain.paragraphStyle = centred;
    s.append(NSAttributedString(u"Plain {braced} \\ back\tslash ", plain));
    TextAttributes bold = attrs(font("Times-Bold", 24.5));
    bold.paragraphStyle = centred;
    // A colour component in RTF is a whole number from 0 to 255, so 51 / 255.0 can survive where a
    // fraction between two steps would not.
    bold.foregroundColor = NSColor { 1, 0, 51 / 255.0, 1 };
    bold.kern = 1.25;
    bold.baselineOffset = -3.5;
    s.append(NSAttributedString(u"Bold café €\n", bold));
    TextAttributes italic = attrs(font("Courier-Oblique", 9));
    NSParagraphStyle justified;
    justified.alignment = NSJustifiedTextAlignment;
    italic.paragraphStyle = justified;
    // 0.1 has no exact binary form; it comes back equal only if written with enough digits.
    italic.expansion = 0.1;
    // The length is given because the first byte is zero; without it the string would be empty.
    italic.program["LettrovaneStyleAttribute"] = std::string("\x00\x01\xff\x7f", 4);
    italic.program["TopAnnotationAttribute"] = "";
    s.append(NSAttributedString(u"Italic\rline\u2028break \U0001F600 ", italic));
    // Paragraph styles belong to whole paragraphs; this run has nothing else.
    TextAttributes bare;
    bare.paragraphStyle = justified;
    s.append(NSAttributedString(u"no other attributes", bare));
    return s;
}

TEST(RTFCodec, WhatWeWriteReadsBackIdentically)
{
    const NSAttributedString cases[] = { sample(), NSAttributedString(), NSAttributedString(u"x", attrs(font("Helvetica", 12))) };
    for (const NSAttributedString& s : cases) {
        std::string error;
        auto back = lv::attributed_string_from_rtf(lv::rtf_from_attributed_string(s), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->string(), s.string());
        EXPECT_TRUE(*back == s) << lv::rtf_from_attributed_string(s);
        auto fromRtfd = lv::attributed_string_from_rtfd(lv::rtfd_from_attributed_string(s), &error);
        ASSERT_TRUE(fromRtfd) << error;
        EXPECT_TRUE(*fromRtfd == s);
    }
}

TEST(RTFCodec, UnrtfReadsTheSameTextFontsAndStyles)
{
    NSAttributedString s;
    s.append(NSAttributedString(u"Plain words & more ", attrs(font("Helvetica", 12))));
    TextAttributes bold = attrs(font("Times-Bold", 18));
    bold.foregroundColor = NSColor { 1, 0, 0, 1 };
    s.append(NSAttributedString(u"bold red ", bold));
    s.append(NSAttributedString(u"oblique", attrs(font("Courier-Oblique", 12))));
    s.append(NSAttributedString(u"\nsecond {para} é", attrs(font("Helvetica", 12))));

    const std::string path = testing::TempDir() + "unrtf_check.rtf";
    std::ofstream(path, std::ios::binary) << lv::rtf_from_attributed_string(s);
    std::string html;
    lv::test::run_program({ "unrtf", "--html", path }, &html);
    ASSERT_NE(html.find("</body>"), std::string::npos) << "unrtf did not convert the file";

    // The text, tags and line breaks taken out.
    std::string body = html.substr(html.find("<body>"));
    // The HTML's own newlines go first, and break tags become newlines before the other tags are
    // stripped; in another order the real line breaks would be lost or mixed with the source's.
    body = std::regex_replace(body, std::regex("\n"), "");
    body = std::regex_replace(body, std::regex("<br>"), "\n");
    body = std::regex_replace(body, std::regex("<[^>]*>"), "");
    body = std::regex_replace(body, std::regex("&amp;"), "&");
    body = std::regex_replace(body, std::regex("&eacute;"), "\xC3\xA9");
    while (!body.empty() && (body.back() == '\n' || body.back() == ' '))
        body.pop_back();
    EXPECT_EQ(body, "Plain words & more bold red oblique\nsecond {para} \xC3\xA9");
    // Fonts by name, and the styles around the right words.
    for (const char* face : { "Helvetica", "Times-Bold", "Courier-Oblique" }) {
        const std::string name = font(face, 12).fontName();
        EXPECT_NE(html.find("face=\"" + name + "\""), std::string::npos) << name;
    }
    EXPECT_TRUE(std::regex_search(html, std::regex("<b>(<[^>]*>)*bold red")));
    EXPECT_TRUE(std::regex_search(html, std::regex("<i>(<[^>]*>)*oblique")));
    EXPECT_TRUE(std::regex_search(html, std::regex("color=\"#ff0000\">bold red")));
    std::remove(path.c_str());
}

TEST(RTFCodec, EveryTruncationAndSeededMutationOfRTFDIsRefused)
{
    const std::string good = lv::rtfd_from_attributed_string(sample());
    ASSERT_TRUE(lv::attributed_string_from_rtfd(good));
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(lv::attributed_string_from_rtfd(good.substr(0, n))) << "truncated to " << n;

    std::mt19937 rng(20261214);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string bad = good;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % bad.size();
            switch (rng() % 3) {
            case 0:
                // The mask is 1 to 255 and never 0, so this edit does change the byte.
                bad[at] = char(bad[at] ^ char(1 + rng() % 255));
                break;
            case 1:
                bad.erase(at, 1 + rng() % 8);
                break;
            default:
                bad.insert(at, 1 + rng() % 8, char(rng()));
                break;
            }
        }
        // Edits can cancel out, as when an erase removes just what was inserted. Such a copy is
        // passed over uncounted, so the total of 2000 below also requires that this seed gives
        // none.
        if (bad == good)
            continue;
        std::string error;
        if (!lv::attributed_string_from_rtfd(bad, &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_EQ(refused, 2000);
}

TEST(RTFCodec, HostileOrDamagedRTFIsRefusedWithAReason)
{
    // The braces balance, so the depth of 200 nested groups is the reason to refuse it.
    const std::string deep = "{\\rtf1 " + std::string(200, '{') + "x" + std::string(200, '}') + "}";
    // Among these, 1e400 is beyond the largest double, about 1.8e308, 0g is not a pair of hex
    // digits, and the \bin5 group has its five bytes and both braces, so it is \bin itself that is
    // refused.
    const std::string cases[] = {
        "",
        "plain text",
        "{\\rtf1 unclosed",
        "{\\rtf1 x}}",
        "{\\rtf1 x} trailing",
        deep,
        "{\\rtf1 {\\bin5 abcde}}",
        "{\\rtf1 \\fs99999999999 x}",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\'zz}",
        "{\\rtf1 {\\*\\lvattr Name 0g}x}",
        "{\\rtf1 {\\*\\lvexpansion 1e400}x}",
        "{\\rtf1 \\" + std::string(40, 'a') + " x}",
    };
    for (const std::string& c : cases) {
        std::string error;
        EXPECT_FALSE(lv::attributed_string_from_rtf(c, &error)) << c.substr(0, 40);
        EXPECT_FALSE(error.empty()) << c.substr(0, 40);
    }
    // Outside writers' RTF: unknown words and destinations are skipped, Mac and Windows
    // bytes decoded, Unicode fallbacks dropped.
    auto other = lv::attributed_string_from_rtf(
        "{\\rtf1\\mac{\\info{\\title T}}{\\stylesheet x}\\uc1 A\\'8e\\u8364?\\unknownword7 B{\\*\\future Z}}");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->string(), u"A\u00e9\u20acB");
    auto ansi = lv::attributed_string_from_rtf("{\\rtf1\\ansi \\'80\\'e9}");
    ASSERT_TRUE(ansi);
    // With \ansi the bytes are taken as Windows 1252, where 80 is the euro sign and e9 is é.
    EXPECT_EQ(ansi->string(), u"\u20ac\u00e9");
}

}
