// Word 97 documents: the fixtures (made by fuzz/make_seeds.py) read as the text antiword and
// catdoc find in them, with their character runs and summary properties; damaged and hostile
// files are refused with a reason, never a crash or a read outside the bytes. What the
// writer makes reads back with the same text, runs, links and properties, in our reader and
// in antiword and catdoc.
#include "platform/appkit/DocumentFormats.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using namespace lv::docformat;

std::string fixture_path(const std::string& name) { return std::string(LV_TEST_FIXTURES) + "/appkit/" + name; }

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string utf8_of(std::u16string_view text)
{
    std::string out;
    lv::encode_plain_text(text, kCFStringEncodingUTF8, out);
    return out;
}

bool have(const char* tool) { return lv::test::shell_output(std::string("command -v ") + tool).size() > 0; }

// The words of a text, in order: the outside readers lay paragraphs out with blank lines
// and wrap long ones, which says nothing of the text itself.
std::vector<std::string> words(std::string text)
{
    // A line separator is a line break to the outside readers, and they show a
    // non-breaking hyphen as a hyphen.
    for (std::size_t at; (at = text.find("\u2028")) != std::string::npos;)
        text.replace(at, 3, "\n");
    for (std::size_t at; (at = text.find("\u2011")) != std::string::npos;)
        text.replace(at, 3, "-");
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

bool is_bold(const TextAttributes& a) { return a.font && a.font->fontName().find("Bold") != std::string::npos; }
bool is_italic(const TextAttributes& a)
{
    return a.font && (a.font->fontName().find("Italic") != std::string::npos || a.font->fontName().find("Oblique") != std::string::npos);
}

struct Fixture {
    const char* file;
    const char16_t* text;
    bool antiword, catdoc; // outside readers that read this file's kind of text
};

class WordFixtures : public testing::TestWithParam<Fixture> { };

TEST_P(WordFixtures, ReadAsTheOutsideReadersReadThem)
{
    const Fixture f = GetParam();
    const std::string bytes = bytes_of(fixture_path(f.file));
    ASSERT_FALSE(bytes.empty()) << f.file;
    std::string error;
    // Found by its contents as well as by its extension.
    for (const char* ext : { "doc", "" }) {
        auto doc = read_document(bytes, ReadOptions { kCFStringEncodingInvalidId, false, ext, {} }, &error);
        ASSERT_TRUE(doc) << f.file << ": " << error;
        EXPECT_EQ(doc->format, kWord);
        EXPECT_EQ(utf8_of(doc->text.string()), utf8_of(f.text)) << f.file;
    }
    const std::vector<std::string> ours = words(utf8_of(f.text));
    if (f.antiword && have("antiword")) {
        std::string out;
        ASSERT_EQ(lv::test::run_program({ "antiword", "-m", "UTF-8.txt", fixture_path(f.file) }, &out), 0) << out;
        EXPECT_EQ(words(out), ours) << out;
    }
    if (f.catdoc && have("catdoc")) {
        std::string out;
        ASSERT_EQ(lv::test::run_program({ "catdoc", "-d", "utf-8", fixture_path(f.file) }, &out), 0) << out;
        std::vector<std::string> theirs = words(out);
        // catdoc shows field instructions along with their results.
        std::erase_if(theirs, [](const std::string& w) { return w == "HYPERLINK" || w == "\"http://example.org/\""; });
        EXPECT_EQ(theirs, ours) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WordFixtures,
    testing::Values(
        Fixture { "word97-sample.doc",
            u"Grocery list\nPlain text with italic and underlined red words, caf\u00e9 \u2014 \u201cquoted\u201d.\n"
            u"Visit our site today.\nGr\u00fc\u00dfe \u2192 \u65e5\u672c\u8a9e and \u0391\u03b2\u03b3.",
            true, true },
        Fixture { "word97-latin.doc", u"Caf\u00e9 \u201cMenu\u201d \u2014 today\u2019s soup\nSecond paragraph\u2028with a line break.", true, true },
        // Text in two pieces, one byte a character and then UTF-16; the outside readers
        // assume one kind for the whole file.
        Fixture { "word97-two-pieces.doc", u"One byte a character\nthen \u65e5\u672c two", false, false }),
    [](const testing::TestParamInfo<Fixture>& i) {
        std::string n = i.param.file;
        std::erase_if(n, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return n;
    });

TEST(WordDocument, KeepsCharacterRunsAndSummaryProperties)
{
    std::string error;
    auto doc = read_word_doc(bytes_of(fixture_path("word97-sample.doc")), &error);
    ASSERT_TRUE(doc) << error;
    const NSAttributedString& t = doc->text;
    const std::u16string& s = t.string();
    auto at = [&](std::u16string_view word) -> const TextAttributes& {
        const std::size_t i = s.find(word);
        EXPECT_NE(i, std::u16string::npos) << utf8_of(word);
        return t.attributesAtIndex(UInt32(i == std::u16string::npos ? 0 : i));
    };
    const TextAttributes& title = at(u"Grocery");
    EXPECT_TRUE(is_bold(title));
    EXPECT_FALSE(is_italic(title));
    ASSERT_TRUE(title.font);
    EXPECT_DOUBLE_EQ(title.font->pointSize, 18);

    const TextAttributes& plain = at(u"Plain");
    EXPECT_FALSE(is_bold(plain));
    EXPECT_FALSE(is_italic(plain));
    EXPECT_FALSE(plain.foregroundColor);
    EXPECT_EQ(plain.program.count("lv.underline"), 0u);
    EXPECT_TRUE(is_italic(at(u"italic")));

    const TextAttributes& red = at(u"underlined red");
    EXPECT_EQ(red.program.count("lv.underline"), 1u);
    ASSERT_TRUE(red.foregroundColor);
    EXPECT_DOUBLE_EQ(red.foregroundColor->red, 1.0);
    EXPECT_DOUBLE_EQ(red.foregroundColor->green, 0.0);

    // The field's result keeps the run's size; its instruction is gone.
    const TextAttributes& link = at(u"our site");
    ASSERT_TRUE(link.font);
    EXPECT_DOUBLE_EQ(link.font->pointSize, 10);
    EXPECT_EQ(s.find(u"HYPERLINK"), std::u16string::npos);

    const TextAttributes& both = at(u"\u65e5\u672c");
    EXPECT_TRUE(is_bold(both));
    EXPECT_TRUE(is_italic(both));

    EXPECT_EQ(doc->properties["title"], "Grocery list");
    EXPECT_EQ(doc->properties["author"], "Ada Vane");
    EXPECT_EQ(doc->properties["keywords"], "food, list");
}

// Patches 16 or 32 bits of the document stream's header (found by its signature, which the
// fixture holds once).
std::string patched(std::string bytes, std::size_t offset, UInt32 value, int size)
{
    const std::size_t fib = bytes.find(std::string("\xEC\xA5\xC1\x00", 4));
    EXPECT_NE(fib, std::string::npos);
    for (int i = 0; i < size; ++i)
        bytes[fib + offset + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(WordDocument, DamagedAndHostileFilesAreRefusedWithAReason)
{
    const std::string good = bytes_of(fixture_path("word97-sample.doc"));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        { "empty", "", "container" },
        { "signature only", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "container" },
        { "truncated", good.substr(0, good.size() / 2), "" },
        { "password-protected", patched(good, 0x0A, 0x1300, 2), "password" },
        { "Word 6", patched(good, 0x02, 0x65, 2), "older than Word 97" },
        { "piece table outside the stream", patched(good, 0x9A + 33 * 8, 0x7FFFFFF0, 4), "piece table" },
        { "huge piece table length", patched(good, 0x9A + 33 * 8 + 4, 0xFFFFFFFF, 4), "piece table" },
        { "no position pairs", patched(good, 0x98, 0, 2), "piece table" },
        { "huge counts of header words", patched(good, 0x20, 0xFFFF, 2), "header" },
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = read_document(c.bytes, ReadOptions { kCFStringEncodingInvalidId, false, "doc", {} }, &error);
        EXPECT_FALSE(doc) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // A character count past the text, formatting pages and font tables that point
    // anywhere: what can be read is read, and nothing outside the bytes.
    for (std::size_t offset : { 0x4C, 0x9A + 12 * 8, 0x9A + 12 * 8 + 4, 0x9A + 15 * 8, 0x9A + 15 * 8 + 4 })
        for (UInt32 value : { 0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
            std::string error;
            auto doc = read_word_doc(patched(good, offset, value, 4), &error);
            EXPECT_TRUE(doc || !error.empty()) << offset << " " << value;
        }
    // Every byte of the header and the first formatting page flipped in turn.
    const std::size_t fib = good.find(std::string("\xEC\xA5\xC1\x00", 4));
    for (std::size_t i = 0; i < 0x400 + 1024 && fib + i < good.size(); ++i) {
        std::string b = good;
        b[fib + i] = char(~b[fib + i]);
        std::string error;
        auto doc = read_word_doc(b, &error);
        EXPECT_TRUE(doc || !error.empty()) << i;
    }
}

}

namespace {

using namespace lv::docformat;

std::string written_file(const std::string& name, const std::string& bytes)
{
    const std::string path = lv::test::test_output_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What a character's run says, as the reader of a Word document can tell it.
std::string run_summary(const TextAttributes& a)
{
    std::ostringstream s;
    s << (is_bold(a) ? "bold " : "") << (is_italic(a) ? "italic " : "") << (a.program.count("lv.underline") ? "underline " : "");
    if (a.font)
        s << a.font->familyName() << " " << a.font->pointSize << " ";
    if (a.foregroundColor)
        s << "rgb(" << std::lround(a.foregroundColor->red * 255) << "," << std::lround(a.foregroundColor->green * 255) << ","
          << std::lround(a.foregroundColor->blue * 255) << ") ";
    if (auto link = a.program.find(kLinkAttribute); link != a.program.end())
        s << "link " << link->second;
    return s.str();
}

NSAttributedString in_font(std::u16string text, const char* font = "LiberationSerif", double size = 12)
{
    TextAttributes a;
    if (auto f = NSFont::named(font, size))
        a.font = *f;
    return NSAttributedString(std::move(text), a);
}

void style(NSAttributedString& s, std::u16string_view word, const char* font, double size, std::optional<NSColor> color = std::nullopt,
    bool underline = false)
{
    const std::size_t at = s.string().find(word);
    ASSERT_NE(at, std::u16string::npos) << utf8_of(word);
    const NSRange range { UInt32(at), UInt32(word.size()) };
    if (auto f = NSFont::named(font, size))
        s.addFont(*f, range);
    if (color)
        s.addForegroundColor(*color, range);
    if (underline)
        s.addProgramAttribute("lv.underline", "1", range);
}

// A link as the HTML and Word readers make one: underlined, blue, with its address.
void link(NSAttributedString& s, std::u16string_view word, const std::string& address)
{
    const std::size_t at = s.string().find(word);
    ASSERT_NE(at, std::u16string::npos) << utf8_of(word);
    const NSRange range { UInt32(at), UInt32(word.size()) };
    s.addProgramAttribute(kLinkAttribute, address, range);
    s.addProgramAttribute("lv.underline", "1", range);
    s.addForegroundColor(NSColor { 0, 0, 0.8, 1 }, range);
}

struct Written {
    const char* name;
    NSAttributedString text;
    bool outsideReaders = true; // antiword and catdoc read only the basic plane
    std::vector<std::string> antiwordEmphasis = {}; // runs antiword's DocBook output shows emphasised
};

std::vector<Written> written_cases()
{
    std::vector<Written> cases;
    // One byte a character: every letter is in Windows Latin 1.
    NSAttributedString latin = in_font(u"Caf\u00e9 \u201cMenu\u201d \u2014 today\u2019s soup \u20ac5\nSecond paragraph\u2028after a line break\n\tTabbed, non\u2011breaking.");
    style(latin, u"Caf\u00e9", "LiberationSans-Bold", 18);
    style(latin, u"soup", "LiberationSerif-Italic", 11.5, NSColor { 1, 0, 0, 1 }, true);
    style(latin, u"Second", "LiberationMono", 10, NSColor { 0.2, 0.4, 0.6, 1 });
    cases.push_back({ "latin", latin, true, { "<emphasis role='bold'>Caf\u00e9</emphasis>", "<emphasis>soup</emphasis>" } });
    // UTF-16: Greek, CJK and a letter beyond the basic plane, with runs over them.
    NSAttributedString wide = in_font(u"Gr\u00fc\u00dfe \u2192 \u65e5\u672c\u8a9e and \u0391\u03b2\u03b3.\nSecond line, and an empty last paragraph\n");
    style(wide, u"\u65e5\u672c\u8a9e", "WenQuanYiMicroHei", 14, NSColor { 0, 0.5, 0, 1 });
    style(wide, u"\u0391\u03b2\u03b3", "DejaVuSerif-BoldItalic", 12);
    cases.push_back({ "wide", wide, true, { "<emphasis role='bold'>\u0391\u03b2\u03b3</emphasis>" } });
    NSAttributedString beyond = in_font(u"A clef \U0001D11E and \U0001F600 beyond the basic plane");
    style(beyond, u"\U0001D11E", "DejaVuSerif-BoldItalic", 20);
    cases.push_back({ "beyond", beyond, false });
    // Links become fields whose results are the linked text.
    NSAttributedString links = in_font(u"Visit our site today, or write to us.\nA \u201cquoted\u201d address.");
    link(links, u"our site", "http://example.org/a?b=1&c=2");
    link(links, u"write to us", "mailto:ada@example.org");
    link(links, u"quoted", "page \"two\".html");
    style(links, u"site", "LiberationSans-Bold", 12, NSColor { 0, 0, 0.8, 1 }, true);
    cases.push_back({ "links", links, true,
        { "<emphasis role='underline'>our </emphasis><emphasis role='bold'>site</emphasis>", "<emphasis role='underline'>write to us</emphasis>" } });
    // More runs and paragraphs than one formatting page holds.
    std::u16string many;
    for (int i = 0; i < 150; ++i)
        many += u"Line " + std::u16string(1, char16_t(u'A' + i % 26)) + u" of many\n";
    many.pop_back();
    NSAttributedString pages = in_font(many);
    for (UInt32 i = 0; i < 150; ++i)
        if (auto f = NSFont::named(i % 3 ? "LiberationSerif" : "LiberationSans-Bold", 9 + i % 7))
            pages.addFont(*f, { i * 15, 4 });
    cases.push_back({ "many", pages });
    cases.push_back({ "empty", in_font(u"") });
    return cases;
}

TEST(WordDocumentWriter, WrittenDocumentsReadBackWithTheirTextRunsAndLinks)
{
    for (const Written& c : written_cases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string bytes = write_word_doc(c.text, {}, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        auto doc = read_document(bytes, ReadOptions {}, &error);
        ASSERT_TRUE(doc) << error;
        EXPECT_EQ(doc->format, kWord);
        // A quote in an address would end the field's instruction, so it is escaped.
        ASSERT_EQ(utf8_of(doc->text.string()), utf8_of(c.text.string()));
        for (UInt32 i = 0; i < c.text.length(); ++i) {
            std::string expected = run_summary(c.text.attributesAtIndex(i));
            if (std::size_t q = expected.find("page \"two\".html"); q != std::string::npos)
                expected.replace(q, std::string::npos, "page %22two%22.html");
            ASSERT_EQ(run_summary(doc->text.attributesAtIndex(i)), expected) << "at " << i;
        }
    }
}

TEST(WordDocumentWriter, AntiwordAndCatdocReadTheText)
{
    const bool antiword = have("antiword"), catdoc = have("catdoc");
    if (!antiword && !catdoc)
        GTEST_SKIP() << "antiword and catdoc are not installed (scripts/install-deps installs them)";
    // catdoc shows field instructions beside their results and the field marks as spaces:
    // its text is compared without the instructions and without white space.
    auto squeezed = [](const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words)
            out += w;
        return out;
    };
    for (const Written& c : written_cases()) {
        if (!c.outsideReaders)
            continue;
        SCOPED_TRACE(c.name);
        const std::string path = written_file(std::string("written-") + c.name + ".doc", write_word_doc(c.text, {}, nullptr));
        const std::vector<std::string> ours = words(utf8_of(c.text.string()));
        std::string out;
        if (antiword) {
            ASSERT_EQ(lv::test::run_program({ "antiword", "-m", "UTF-8.txt", path }, &out), 0) << out;
            EXPECT_EQ(words(out), ours) << out;
            // Its DocBook output marks the character runs it finds.
            out.clear();
            ASSERT_EQ(lv::test::run_program({ "antiword", "-x", "db", "-m", "UTF-8.txt", path }, &out), 0) << out;
            for (const std::string& emphasis : c.antiwordEmphasis)
                EXPECT_NE(out.find(emphasis), std::string::npos) << emphasis << " in " << out;
        }
        if (catdoc) {
            out.clear();
            ASSERT_EQ(lv::test::run_program({ "catdoc", "-d", "utf-8", path }, &out), 0) << out;
            const std::string text = std::regex_replace(out, std::regex("HYPERLINK \"[^\"]*\""), "");
            EXPECT_EQ(squeezed(words(text)), squeezed(ours)) << out;
        }
    }
}

TEST(WordDocumentWriter, ControlCharactersOfTheTextNeverBecomeFieldsOrObjects)
{
    const NSAttributedString text = in_font(u"A \x13 HYPERLINK \"http://example.org/\" \x14link\x15 and \x01 picture");
    std::string error;
    auto doc = read_word_doc(write_word_doc(text, {}, &error), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(utf8_of(doc->text.string()), "A  HYPERLINK \"http://example.org/\" link and  picture");
    for (UInt32 i = 0; i < doc->text.length(); ++i)
        ASSERT_EQ(doc->text.attributesAtIndex(i).program.count(kLinkAttribute), 0u) << i;
}

TEST(WordDocumentWriter, SummaryPropertiesReadBack)
{
    const Properties properties { { "title", "Gr\u00fc\u00dfe \u65e5\u672c" }, { "subject", "Menus" }, { "author", "Ada Vane" },
        { "keywords", "food, list" }, { "comment", "Written \u201chere\u201d" }, { "company", "" } };
    std::string error;
    auto doc = read_word_doc(write_word_doc(in_font(u"Text"), properties, &error), &error);
    ASSERT_TRUE(doc) << error;
    Properties expected = properties;
    expected.erase("company"); // an empty property is not written
    EXPECT_EQ(doc->properties, expected);
}

}
