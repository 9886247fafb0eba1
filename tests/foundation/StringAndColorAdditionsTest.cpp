/*
 * Checks the helpers for colours, strings, safe file names, rectangle edges and wired memory,
 * mostly by comparing results for fixed inputs. Bad input usually has to give a default or empty
 * result, in some cases with a line in the log, so those tests also count log lines. The log sink
 * and the bundle directory are global and are put back after use. The random tests use fixed
 * seeds, so a failure can be repeated.
 */
#include "foundation/ColorAdditions.h"
#include "foundation/geometry/RectEdges.h"
#include "foundation/strings/StringAdditions.h"
#include "foundation/WiredMemory.h"
#include "platform/cf/NSLog.h"
#include "platform/files/Bundle.h"
#include "support/ImagePredicate.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor must remove it before lines goes away. Tests declare it just before the calls whose
// messages they count.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture()
    {
        lv::set_log_sink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { lv::set_log_sink(nullptr); }
};

void expect_colour(const std::optional<NSColor>& c, double r, double g, double b, double a)
{
    // ASSERT leaves only this helper, and does so before the empty optional would be read; the
    // calling test goes on.
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->red, r, 1e-9);
    EXPECT_NEAR(c->green, g, 1e-9);
    EXPECT_NEAR(c->blue, b, 1e-9);
    EXPECT_NEAR(c->alpha, a, 1e-9);
}

TEST(ColorAdditions, HtmlStringsAndNames)
{
    for (auto s : { u"#F00", u"#f00", u"#ff0000", u"red", u"Red", u"RED" })
        expect_colour(colorWithHTMLString(s), 1, 0, 0, 1);
    expect_colour(colorWithHTMLString(u"#ff000080"), 1, 0, 0, 128 / 255.0);
    // With four digits the last one is alpha. A single digit stands for itself doubled, so c is 12
    // / 15, the same as 0xCC / 255.
    expect_colour(colorWithHTMLString(u"#cc08"), 12 / 15.0, 12 / 15.0, 0, 8 / 15.0);
    expect_colour(colorWithHTMLString(u"gray"), 128 / 255.0, 128 / 255.0, 128 / 255.0, 1);
    expect_colour(colorWithHTMLString(u"grey"), 128 / 255.0, 128 / 255.0, 128 / 255.0, 1);
    expect_colour(colorWithHTMLString(u"cornflower blue"), 100 / 255.0, 149 / 255.0, 237 / 255.0, 1);
    LogCapture log;
    NSColor def { 0.1, 0.2, 0.3, 1 };
    expect_colour(colorWithHTMLString(u"ff0000", def), 0.1, 0.2, 0.3, 1); // no number sign: a name
    expect_colour(colorWithHTMLString(u"#", def), 0.1, 0.2, 0.3, 1);
    expect_colour(colorWithHTMLString(u"#f", def), 0.1, 0.2, 0.3, 1);
    // Each of the three rejected strings logs one line, so index 1 belongs to the lone number
    // sign.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[1].find("cannot possibly be a hexadecimal color"), std::string::npos);
    // Without a default, an unknown name gives an empty result.
    EXPECT_FALSE(colorWithHTMLString(u"nonsense").has_value());
}

TEST(ColorAdditions, HslRoundTripAndFormatting)
{
    double h, l, s;
    // The results come in the order hue, luminance, saturation. For pure red the luminance is the
    // mean of the largest and smallest component, (1 + 0) / 2.
    getHueLuminanceSaturation({ 1, 0, 0, 1 }, &h, &l, &s);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1);
    expect_colour(colorWithCalibratedHueLuminanceSaturationAlpha(0, 0.5, 1, 1), 1, 0, 0, 1);
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        NSColor c { (rng() % 256) / 255.0, (rng() % 256) / 255.0, (rng() % 256) / 255.0, 1 };
        getHueLuminanceSaturation(c, &h, &l, &s);
        NSColor back = colorWithCalibratedHueLuminanceSaturationAlpha(h, l, s, 1);
        EXPECT_NEAR(back.red, c.red, 1e-9);
        EXPECT_NEAR(back.green, c.green, 1e-9);
        EXPECT_NEAR(back.blue, c.blue, 1e-9);
    }
    EXPECT_EQ(hexString({ 1, 128 / 255.0, 0, 1 }), u"ff8000");
    // Components are truncated, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75
    // gives 63.
    EXPECT_EQ(stringRepresentation({ 1, 0.5, 0.25, 1 }), u"255,127,63");
    expect_colour(representedColor(u"255,128,0"), 1, 128 / 255.0, 0, 1);
    // The optional fourth number is alpha on the same scale, 51 / 255 = 0.2.
    expect_colour(representedColor(u"255,128,0,51"), 1, 128 / 255.0, 0, 0.2);
    expect_colour(representedColorWithAlpha(u"0,0,255", 0.5), 0, 0, 1, 0.5);
    EXPECT_TRUE(colorIsDark({ 0.2, 0.4, 0.1, 1 }));
    EXPECT_FALSE(colorIsDark({ 0.2, 0.6, 0.1, 1 }));
    // The three colour components are scaled by the factor while alpha stays at 1.
    expect_colour(darkenBy({ 1, 0.5, 0, 1 }, 0.5), 0.5, 0.25, 0, 1);
}

TEST(ColorAdditions, RgbTxtFiles)
{
    auto parse = [](const std::string& text) {
        return lv::parse_rgb_txt({ reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
    };
    // Comments, blank lines, leading spaces and tabs before the name are all accepted. A name with
    // capitals can also be found in lower case.
    auto d = parse("# comment\n255 250 250\t\tsnow\n\n  0 0 128  Navy Blue\n1 2 3 last");
    ASSERT_TRUE(d.has_value());
    expect_colour((*d)[u"snow"], 1, 250 / 255.0, 250 / 255.0, 1);
    EXPECT_TRUE(d->count(u"Navy Blue"));
    EXPECT_TRUE(d->count(u"navy blue"));
    EXPECT_FALSE(d->count(u"last")); // no line feed after the last line
    LogCapture log;
    // One line with too few numbers makes the whole parse fail, and logs once.
    EXPECT_FALSE(parse("1 2\n").has_value());
    EXPECT_EQ(log.lines.size(), 1u);
    // Random damage never crashes the parser.
    std::mt19937 rng(99);
    std::string good = "255 250 250\tsnow\n0 0 0 black\n# x\n";
    for (int i = 0; i < 500; ++i) {
        // Each round damages a fresh copy, so the damage does not pile up. The result is ignored
        // because either outcome is acceptable.
        std::string bad = good;
        for (int k = 0; k < 3; ++k)
            bad[rng() % bad.size()] = char(rng());
        parse(bad);
    }
}

TEST(StringAdditions, HtmlEscapingIncludesTheApostrophe)
{
    // The ampersands of the new entities must not be escaped again, or &lt; would turn into
    // &amp;lt;.
    EXPECT_EQ(stringByEscapingForHTML(u"<a href='x'>\"Tom & Jerry\"</a>"),
        u"&lt;a href=&#39;x&#39;&gt;&quot;Tom &amp; Jerry&quot;&lt;/a&gt;");
    EXPECT_EQ(stringByUnescapingFromHTML(stringByEscapingForHTML(u"it's <b>&\"")), u"it's <b>&\"");
}

TEST(StringAdditions, HtmlUnescaping)
{
    EXPECT_EQ(stringByUnescapingFromHTML(u"a&amp;b"), u"a&b");
    // A code point above 0xFFFF needs two UTF-16 units: 0x1F600 - 0x10000 = 0xF600, whose upper
    // ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(stringByUnescapingFromHTML(u"&#x1F600;"), std::u16string({ char16_t(0xD83D), char16_t(0xDE00) }));
    EXPECT_EQ(stringByUnescapingFromHTML(u"&#65;&#X42;"), u"AB");
    EXPECT_EQ(stringByUnescapingFromHTML(u"x&NBSP;y"), u"x y");
    // A stray ampersand keeps the rest of the text.
    EXPECT_EQ(stringByUnescapingFromHTML(u"x&y"), u"x&y");
    EXPECT_EQ(stringByUnescapingFromHTML(u"Fish & Chips"), u"Fish & Chips");
    EXPECT_EQ(stringByUnescapingFromHTML(u""), u"");
    // A malformed numeric reference is dropped together with its semicolon, unlike a stray
    // ampersand, which is kept.
    EXPECT_EQ(stringByUnescapingFromHTML(u"&#zz;ok"), u"ok");
}

TEST(StringAdditions, SafeFileNames)
{
    struct Case {
        std::u16string in, out;
    };
    // A leading dot or hyphen becomes an underscore, while slashes and control characters become
    // hyphens. Only the first dot of ".." is changed, which is enough to make it an ordinary name.
    for (auto& c : { Case { u"a/b", u"a-b" }, Case { u"..", u"_." }, Case { u".", u"_" }, Case { u"-rf", u"_rf" },
             Case { u"a\nb\x7F", u"a-b-" }, Case { u"", u"" }, Case { u"Report 2026.pdf", u"Report 2026.pdf" } }) {
        std::u16string safe = safeFilenameString(c.in);
        EXPECT_EQ(safe, c.out);
        // An empty name stays empty and does not count as safe, so it is left out of this check.
        if (!safe.empty()) {
            EXPECT_TRUE(isSafeFilename(safe));
        }
    }
    for (auto bad : { u"", u".", u"..", u"a/b", u"-x", u"a\tb", u"a\\b" })
        EXPECT_FALSE(isSafeFilename(bad));
    LogCapture log;
    std::u16string longName(300, u'x');
    // Names are cut to 255 units, and the cut is logged once.
    EXPECT_EQ(safeFilenameString(longName).size(), 255u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(StringAdditions, UrlEscapesRoundTrip)
{
    std::u16string text = u"a b+c/d?e=f&g%";
    // A space is written as a plus sign, so a real plus must become %2b or decoding would turn it
    // into a space.
    EXPECT_EQ(stringByEncodingURLEscapes(text), u"a+b%2bc/d?e=f&g%25");
    EXPECT_EQ(stringByDecodingURLEscapes(stringByEncodingURLEscapes(text)), text);
    // An escape cut short after one digit uses that digit as the upper half, so %4 gives 0x40.
    EXPECT_EQ(stringByDecodingURLEscapes(u"%41%4"), std::u16string(u"A") + char16_t(0x40));
}

TEST(StringAdditions, BundlePathsExpandAndCollapse)
{
    // The directory is set with a trailing slash, yet the expanded path must have just one slash
    // after it, and collapsing must keep that slash behind the marker.
    lv::set_bundle_directory("/opt/lettrovane/share/");
    EXPECT_EQ(stringByExpandingBundlePath(u"$$BundlePath$$/Styles/a.styl"), u"/opt/lettrovane/share/Styles/a.styl");
    EXPECT_EQ(stringByCollapsingBundlePath(u"/opt/lettrovane/share/Styles/a.styl"), u"$$BundlePath$$/Styles/a.styl");
    EXPECT_EQ(stringByExpandingBundlePath(u"/elsewhere"), u"/elsewhere");
    EXPECT_EQ(stringByCollapsingBundlePath(u"/elsewhere"), u"/elsewhere");
    // The directory is global, so it is emptied again for the tests that follow.
    lv::set_bundle_directory("");
}

TEST(StringAdditions, ShellEscapingForDisplay)
{
    // The tab comes out as a backslash and a t, so the result can be read on one line.
    EXPECT_EQ(*stringByEscapingForShell(u"it's $5 \t"), u"it\\'s\\ \\$5\\ \\t");
}

TEST(StringAdditions, CharactersAndTruncation)
{
    // The ellipsis counts towards the length: four letters and the mark make 5.
    EXPECT_EQ(stringWithEllipsisByTruncatingToLength(u"abcdefgh", 5), u"abcd\u2026");
    EXPECT_EQ(stringWithEllipsisByTruncatingToLength(u"abc", 5), u"abc");
    // 0xFFFF, which is not a character, reports that the string is too short.
    EXPECT_EQ(lastCharacter(u""), 0xFFFF);
    EXPECT_EQ(nextToLastCharacter(u"a"), 0xFFFF);
    // The last two units form a surrogate pair and are read as one code point.
    EXPECT_EQ(lastLongCharacter(std::u16string({ u'x', char16_t(0xD83D), char16_t(0xDE00) })), char32_t(0x1F600));
    EXPECT_EQ(lastLongCharacter(u"xy"), U'y');
    EXPECT_EQ(compactedString(u"Hello World \u00C9"), u"helloworld\u00E9");
    EXPECT_EQ(stringByReplacing(u"a\nb\nc", u"\n", u"  "), u"a  b  c");
    EXPECT_EQ(stringByTranslatingByOffset(u"HAL", 1), u"IBM");
    EXPECT_EQ(stringByRemovingCharactersInSet(u"a-b_c", { u'-', u'_' }), u"abc");
    // Reading stops at the first character that is not a hexadecimal digit, and gives 0 if there
    // is none before it.
    EXPECT_EQ(intValueFromHex(u"1fZ"), 0x1Fu);
    EXPECT_EQ(intValueFromHex(u"zz"), 0u);
    EXPECT_EQ(randomStringOfLength(0), u"");
    std::u16string r = randomStringOfLength(40);
    EXPECT_EQ(r.size(), 40u);
    EXPECT_EQ(r.find_first_not_of(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::u16string::npos);
    std::u16string longText = u"A rather long label that cannot fit";
    std::u16string cut = stringByTruncatingTailToWidth(longText, 60);
    // The exact cut depends on font metrics, so only a shorter text and the ellipsis at its end
    // are checked.
    EXPECT_LT(cut.size(), longText.size());
    EXPECT_EQ(cut.back(), u'\u2026');
    EXPECT_EQ(stringByTruncatingTailToWidth(u"OK", 60), u"OK");
    // The volume differs from machine to machine, so two paths in the same directory are compared
    // with each other.
    EXPECT_EQ(volumePath(u"/home/someone/file"), volumePath(u"/home/someone/other"));
}

TEST(StringAdditions, Utf8Files)
{
    std::string dir = lv::test::test_output_dir();
    std::ofstream(dir + "/good.txt") << "caf\xC3\xA9";
    // A lone 0xE9 starts a three-byte sequence in UTF-8 that never continues, so the file is
    // invalid.
    std::ofstream(dir + "/bad.txt") << "caf\xE9";
    EXPECT_EQ(*stringWithContentsOfUTF8File(dir + "/good.txt"), u"caf\u00E9");
    LogCapture log;
    EXPECT_FALSE(stringWithContentsOfUTF8File(dir + "/bad.txt").has_value());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(stringWithContentsOfUTF8File(dir + "/missing.txt").has_value());
    // A missing file gives an empty result without logging, so the count stays at the one line
    // from the invalid file.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(RectEdges, PositionsAlignmentAndConstraint)
{
    NSRect a = NSMakeRect(10, 20, 30, 40), b = NSMakeRect(0, 0, 100, 50);
    // Edges are numbered 0 to 3 and opposite ones differ by 2. Other numbers give -1 here and
    // position 0 below.
    EXPECT_EQ(OppositeRectEdge(0), 2);
    EXPECT_EQ(OppositeRectEdge(3), 1);
    EXPECT_EQ(OppositeRectEdge(7), -1);
    EXPECT_FLOAT_EQ(RectEdgePosition(a, 2), 40);
    EXPECT_FLOAT_EQ(RectEdgePosition(a, 9), 0);
    // Edge 3 lies at 20 + 40 = 60, and the point's y is 70.
    EXPECT_FLOAT_EQ(RectEdgeDistanceToPoint(a, 3, NSMakePoint(0, 70)), 10);
    NSRect aligned = RectAlignedToRectEdge(a, 2, b, 2);
    // The right edge of b is at 100, so a rectangle 30 wide has to start at 70.
    EXPECT_FLOAT_EQ(aligned.origin.x, 70);
    EXPECT_TRUE(RectEdgesCoincide(aligned, 2, b, 2, 0.5f));
    // The right side would reach 90 + 30 = 120, so x moves back to 100 - 30 = 70; y rises from -5
    // to 0. The size stays the same because the rectangle fits.
    NSRect constrained = RectConstrainedToRect(NSMakeRect(90, -5, 30, 40), b);
    EXPECT_FLOAT_EQ(constrained.origin.x, 70);
    EXPECT_FLOAT_EQ(constrained.origin.y, 0);
}

TEST(WiredMemory, ReallocationCopiesAndFills)
{
    // A null pointer makes the call a plain allocation.
    char* p = static_cast<char*>(ZQReallocWired(nullptr, 8));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "secret!", 8);
    // The old block must not be used after this call; only q is freed at the end.
    char* q = static_cast<char*>(ZQReallocWired(p, 16));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "secret!");
    unsigned char bytes[6] = { 0, 0, 0, 0, 0, 0 };
    // Both ends of the range are included: bytes 1 to 3 are set and byte 4 stays 0.
    FillByteRange(bytes, 1, 3, 7);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[3], 7);
    EXPECT_EQ(bytes[4], 0);
    FillBytesWithFF(bytes, 2);
    EXPECT_EQ(bytes[1], 0xFF);
    // A null pointer is accepted even with a nonzero count.
    FillBytesWithFF(nullptr, 5);
    ZQFreeWired(q);
}

}
