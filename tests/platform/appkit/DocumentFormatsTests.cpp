// The editor's document formats: every writable format reads back as the text it wrote,
// outside readers (unrtf, xmllint, onsgmls, Python's plistlib; antiword and catdoc in the
// Word document tests) take what we write, and damaged or hostile bytes are refused with a
// reason, never a crash.
#include "platform/appkit/DocumentFormats.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace lv::docformat;

// The stream is a temporary, closed at the end of its statement, so the bytes are on disk before
// the path reaches an outside tool. A second call with the same name replaces the file.
std::string file_of(const std::string& name, const std::string& bytes)
{
    const std::string path = lv::test::test_output_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string utf8_of(std::u16string_view text)
{
    std::string out;
    lv::encode_plain_text(text, kCFStringEncodingUTF8, out);
    return out;
}

// The shell prints where it finds the tool and nothing when there is none. Checks that need a
// missing tool are skipped and do not fail.
bool have(const char* tool) { return lv::test::shell_output(std::string("command -v ") + tool).size() > 0; }

NSAttributedString styled_sample()
{
    // The sample mixes what formats tend to lose: an accent, curly quotes, markup characters, a
    // tab, line ends and a Han character. The first 4 units are the bold word; the red range
    // starts at 5 and its 8 units take in both quotation marks.
    NSAttributedString s(u"Caf\u00e9 \u201cquoted\u201d & <tags>\n\tTabbed line\nLast \u6f22 line");
    if (auto bold = NSFont::named("Helvetica-Bold", 18))
        s.addFont(*bold, { 0, 4 });
    s.addForegroundColor(NSColor { 1, 0, 0, 1 }, { 5, 8 });
    return s;
}

// The title holds an ampersand and angle brackets, so a writer that failed to escape them would
// damage its own markup.
Properties sample_properties() { return { { "author", "Ada Vane" }, { "title", "Sample & <Title>" }, { "keywords", "one, two" } }; }

struct FormatCase {
    SInt32 format;
    const char* extension;
    // Turns on the font checks as well as the colour check.
    bool keepsColour;
    // When false, the test says nothing about properties; it does not demand that they are gone.
    bool keepsProperties;
};

class RoundTrip : public testing::TestWithParam<FormatCase> { };

TEST_P(RoundTrip, WrittenTextReadsBackWithItsStylesAndProperties)
{
    const FormatCase c = GetParam();
    const NSAttributedString text = styled_sample();
    std::string error;
    const std::string bytes = write_document(text, c.format, sample_properties(), {}, HTMLOptions {}, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    ReadOptions options;
    options.extension = c.extension;
    auto doc = read_document(bytes, options, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->format, c.format);
    EXPECT_EQ(doc->text.string(), text.string());
    if (c.keepsColour) {
        // Index 6 is the first letter inside the quotation marks, well within the red range.
        const TextAttributes& quoted = doc->text.attributesAtIndex(6);
        ASSERT_TRUE(quoted.foregroundColor);
        // The tolerance leaves room for a colour stored in bytes, where one step is 1/255, about
        // 0.004.
        EXPECT_NEAR(quoted.foregroundColor->red, 1.0, 0.01);
        EXPECT_NEAR(quoted.foregroundColor->green, 0.0, 0.01);
        const TextAttributes& first = doc->text.attributesAtIndex(0);
        ASSERT_TRUE(first.font);
        EXPECT_NEAR(first.font->pointSize, 18, 0.1);
        // Just the word Bold is looked for, so a font of another family passes as long as it is
        // still bold.
        EXPECT_NE(first.font->fontName().find("Bold"), std::string::npos) << first.font->fontName();
    }
    if (c.keepsProperties) {
        EXPECT_EQ(doc->properties["author"], "Ada Vane");
        EXPECT_EQ(doc->properties["title"], "Sample & <Title>");
    }
    // Reading by the bytes alone, without the extension, finds the same format.
    auto sniffed = read_document(bytes, ReadOptions {}, &error);
    ASSERT_TRUE(sniffed) << error;
    EXPECT_EQ(sniffed->format, c.format);
}

// The extension becomes the last part of each test's name. GoogleTest wants these names unique and
// made of letters, digits and underscores, so a second case with the same extension would need
// another naming rule.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
    testing::Values(FormatCase { kRTF, "rtf", true, false }, FormatCase { kRTFD, "rtfd", true, false },
        FormatCase { kHTML, "html", true, true }, FormatCase { kWord, "doc", true, true }, FormatCase { kWordXML, "xml", true, true },
        FormatCase { kWebArchive, "webarchive", true, true }),
    [](const testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.extension); });

// Sizes and margins go through twips, colours may go through bytes.
void expect_same_attributes(const DocumentAttributes& want, const DocumentAttributes& got, const std::string& label)
{
    // ASSERT inside a lambda leaves just the lambda. A value present on one side alone is reported
    // without being dereferenced, and the remaining attributes are still compared.
    const auto size = [&](const std::optional<NSSize>& w, const std::optional<NSSize>& g, const char* what) {
        ASSERT_EQ(w.has_value(), g.has_value()) << label << " " << what;
        if (w) {
            EXPECT_NEAR(w->width, g->width, 0.05) << label << " " << what;
            EXPECT_NEAR(w->height, g->height, 0.05) << label << " " << what;
        }
    };
    const auto value = [&](const std::optional<double>& w, const std::optional<double>& g, double within, const char* what) {
        ASSERT_EQ(w.has_value(), g.has_value()) << label << " " << what;
        if (w) {
            EXPECT_NEAR(*w, *g, within) << label << " " << what;
        }
    };
    // A twip is 1/20 point, or 0.05, so rounding to the nearest one moves a length by at most
    // 0.025 and stays within the tolerance. Hyphenation and zoom get 1e-9, which allows no such
    // rounding.
    size(want.viewSize, got.viewSize, "view size");
    size(want.paperSize, got.paperSize, "paper size");
    value(want.leftMargin, got.leftMargin, 0.05, "left margin");
    value(want.rightMargin, got.rightMargin, 0.05, "right margin");
    value(want.topMargin, got.topMargin, 0.05, "top margin");
    value(want.bottomMargin, got.bottomMargin, 0.05, "bottom margin");
    value(want.hyphenationFactor, got.hyphenationFactor, 1e-9, "hyphenation");
    value(want.viewZoom, got.viewZoom, 1e-9, "zoom");
    EXPECT_EQ(want.readOnly, got.readOnly) << label << " read-only";
    ASSERT_EQ(want.backgroundColor.has_value(), got.backgroundColor.has_value()) << label << " background";
    if (want.backgroundColor) {
        // Half a step of an 8-bit channel is the largest error that rounding to bytes can cause.
        // For example, 0.8 becomes 204 and comes back as 204/255, with no error at all.
        EXPECT_NEAR(want.backgroundColor->red, got.backgroundColor->red, 0.5 / 255) << label;
        EXPECT_NEAR(want.backgroundColor->green, got.backgroundColor->green, 0.5 / 255) << label;
        EXPECT_NEAR(want.backgroundColor->blue, got.backgroundColor->blue, 0.5 / 255) << label;
    }
}

DocumentAttributes full_attributes()
{
    DocumentAttributes a;
    a.viewSize = NSSize { 700, 480 };
    a.paperSize = NSSize { 595.25f, 841.9f };
    // The four margins all differ, so a writer or reader that swaps two sides is caught.
    a.leftMargin = 54, a.rightMargin = 60.5, a.topMargin = 36, a.bottomMargin = 90;
    a.readOnly = 1;
    a.hyphenationFactor = 0.9;
    a.viewZoom = 150;
    a.backgroundColor = NSColor { 1, 0.8, 0.2, 1 };
    return a;
}

// What a format keeps of the attributes written: RTF and RTFD all of them; Word XML the
// paper, margins, zoom, background and a read-only document; Word 97 the paper and
// margins; the others none.
DocumentAttributes kept_by(SInt32 format, const DocumentAttributes& written)
{
    // Starts out empty, which is already the answer for HTML and web archives.
    DocumentAttributes kept;
    if (format == kRTF || format == kRTFD)
        kept = written;
    else if (format == kWordXML) {
        kept = written;
        kept.viewSize.reset();
        kept.hyphenationFactor.reset();
        // Word XML can say that a document is read-only but not that it is expressly writable. A
        // written 0 is therefore expected back as no value, while RTF and RTFD are expected to
        // return the 0.
        kept.readOnly = written.readOnly.value_or(0) > 0 ? std::optional<int>(1) : std::nullopt;
    } else if (format == kWord) {
        kept.paperSize = written.paperSize;
        kept.leftMargin = written.leftMargin, kept.rightMargin = written.rightMargin;
        kept.topMargin = written.topMargin, kept.bottomMargin = written.bottomMargin;
    }
    // A paper size with a side of zero is no paper size.
    if (kept.paperSize && (kept.paperSize->width <= 0 || kept.paperSize->height <= 0))
        kept.paperSize.reset();
    return kept;
}

TEST(DocumentFormats, DocumentAttributesReadBackInTheFormatsThatKeepThem)
{
    DocumentAttributes some;
    some.leftMargin = 18;
    // Zero is a real value for a margin and for hyphenation. It must come back as set, not as
    // missing.
    some.topMargin = 0;
    some.viewZoom = 75;
    some.hyphenationFactor = 0;
    DocumentAttributes zeroPaper;
    // One side of zero is enough to drop the whole paper size, although the height is usable.
    zeroPaper.paperSize = NSSize { 0, 792 };
    zeroPaper.readOnly = 0;
    const std::pair<const char*, DocumentAttributes> sets[] = { { "all", full_attributes() }, { "some", some },
        { "zero paper", zeroPaper }, { "none", {} } };
    const std::pair<SInt32, const char*> formats[] = { { kRTF, "rtf" }, { kRTFD, "rtfd" }, { kWordXML, "xml" }, { kHTML, "html" },
        { kWebArchive, "webarchive" }, { kWord, "doc" } };
    const NSAttributedString text = styled_sample();
    for (const auto& [format, extension] : formats)
        for (const auto& [name, attributes] : sets) {
            const std::string label = std::string(extension) + " / " + name;
            std::string error;
            const std::string bytes = write_document(text, format, {}, attributes, HTMLOptions {}, &error);
            ASSERT_FALSE(bytes.empty()) << label << ": " << error;
            ReadOptions options;
            options.extension = extension;
            auto doc = read_document(bytes, options, &error);
            ASSERT_TRUE(doc) << label << ": " << error;
            EXPECT_EQ(doc->text.string(), text.string()) << label;
            // The expectation comes from kept_by and not from the attributes written, so an
            // attribute that a format should lose but returns anyway also fails.
            const DocumentAttributes want = kept_by(format, attributes);
            expect_same_attributes(want, doc->attributes, label);
            // The document's own flag must agree with the attribute: true for a value above 0,
            // false for 0 or none.
            EXPECT_EQ(doc->readOnly, want.readOnly.value_or(0) > 0) << label;
        }
}

TEST(DocumentFormats, UnusableDocumentAttributesAreLeftOutAndTheTextStays)
{
    // The first file has values out of range: a zero paper width, a negative margin, a zero scale,
    // a colour component of 2 and a hyphenation that is not a number. The second has incomplete or
    // unreadable ones: a colour with two numbers, a factor above 1, a word for a number and a view
    // width without its height. Each is to be dropped by itself, without refusing the file.
    const char* const files[] = {
        "{\\rtf1\\paperw0\\paperh15840\\margl-5\\viewscale0{\\*\\lvbackground 2 0 0 1}{\\*\\lvhyphenation nan}Hi}",
        "{\\rtf1{\\*\\lvbackground 0.5 0.5}{\\*\\lvhyphenation 1.5}{\\*\\lvreadonly x}\\vieww9000 Hi}",
        // Another writer's word for hyphenation (no factor) turns it fully on.
        "{\\rtf1\\hyphauto1 Hi}",
    };
    for (const char* rtf : files) {
        std::string error;
        auto doc = read_document(rtf, ReadOptions {}, &error);
        ASSERT_TRUE(doc) << rtf << ": " << error;
        EXPECT_EQ(doc->text.string(), u"Hi") << rtf;
        // For the first two files this stays empty, so a bad value that slipped through would fail
        // as an attribute nobody expected.
        DocumentAttributes want;
        if (std::string_view(rtf).find("hyphauto1") != std::string_view::npos)
            want.hyphenationFactor = 1.0;
        expect_same_attributes(want, doc->attributes, rtf);
        EXPECT_FALSE(doc->readOnly);
    }
}

TEST(DocumentFormats, EveryHTMLVariantKeepsTheTextAndItsEncoding)
{
    const NSAttributedString text = styled_sample();
    for (bool xhtml : { false, true })
        for (bool transitional : { false, true })
            for (int styling = 0; styling < 3; ++styling)
                for (CFStringEncoding enc : { kCFStringEncodingUTF8, kCFStringEncodingMacRoman, kCFStringEncodingUnicode }) {
                    // The values are given by position, so a change to the order of the fields in
                    // HTMLOptions has to be followed here.
                    HTMLOptions o { xhtml, transitional, styling == 0, styling == 1, true, enc };
                    const std::string html = write_html(text, {}, o);
                    std::string error;
                    // No encoding is passed in, so the reader has to find it from the bytes.
                    // MacRoman has no code for the Han character, yet the text must come back
                    // whole there too.
                    auto doc = read_html(html, kCFStringEncodingInvalidId, &error);
                    ASSERT_TRUE(doc) << error;
                    EXPECT_EQ(doc->text.string(), text.string()) << xhtml << transitional << styling << enc;
                }
}

TEST(DocumentFormats, OutsideReadersTakeWhatWeWrite)
{
    const NSAttributedString text = styled_sample();
    std::string out;
    if (have("unrtf")) {
        // The full attributes are written so that the file holds the editor's private groups,
        // which another RTF reader has to pass over.
        const std::string rtf = file_of("doc-formats.rtf", write_document(text, kRTF, {}, full_attributes(), {}, nullptr));
        ASSERT_EQ(lv::test::run_program({ "unrtf", "--text", rtf }, &out), 0);
        EXPECT_NE(out.find("Tabbed line"), std::string::npos) << out;
        // The document's own groups are skipped, not shown as text.
        EXPECT_EQ(out.find("0.8 0.2"), std::string::npos) << out;
        // These are numbers from full_attributes: 0.8 and 0.2 are the background's green and blue,
        // 0.9 is the hyphenation factor. Seeing them in the output would mean that a private group
        // was read as text.
        EXPECT_EQ(out.find("0.9"), std::string::npos) << out;
    }
    // A Word document with its section's paper and margins.
    if (have("antiword")) {
        // Emptied before the next tool runs, so that a match can't come from what the previous one
        // printed.
        out.clear();
        const std::string doc = file_of("doc-formats.doc", write_document(text, kWord, {}, full_attributes(), {}, nullptr));
        // The -m option names the character mapping file, here the one for UTF-8 output.
        ASSERT_EQ(lv::test::run_program({ "antiword", "-m", "UTF-8.txt", doc }, &out), 0) << out;
        EXPECT_NE(out.find("Tabbed line"), std::string::npos) << out;
    }
    if (have("xmllint")) {
        out.clear();
        const std::string xml = file_of("doc-formats.xml", write_word_xml(text, sample_properties(), full_attributes()));
        // Without --valid this checks that the XML is well formed, not that it follows a schema.
        EXPECT_EQ(lv::test::run_program({ "xmllint", "--noout", xml }, &out), 0) << out;
        // XHTML validates against its DTD from the local catalogue, never the network.
        if (access("/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml1-20020801/xhtml1-strict.dtd", R_OK) == 0) {
            for (bool transitional : { false, true })
                for (int styling = 0; styling < 3; ++styling) {
                    HTMLOptions o;
                    o.xhtml = true;
                    o.transitional = transitional;
                    o.embeddedCSS = styling == 0;
                    o.inlineCSS = styling == 1;
                    const std::string x = file_of("doc-formats.xhtml", write_html(text, sample_properties(), o));
                    // Here the exit status also covers validity against the DTD. The env command
                    // sets the catalogue variable for this one run and leaves the test process
                    // alone.
                    EXPECT_EQ(lv::test::run_program({ "env", "XML_CATALOG_FILES=/etc/xml/catalog", "xmllint", "--nonet", "--noout", "--valid", x }, &out), 0)
                        << out;
                }
        }
    }
    // HTML 4.01 against its SGML DTDs, from a catalogue of the local copies.
    const std::string html401 = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/";
    if (have("onsgmls") && access((html401 + "strict.dtd").c_str(), R_OK) == 0) {
        // OVERRIDE YES lets the public identifiers decide even where a document type also gives a
        // system address, so the DTDs come from the local copies. The three entity sets are listed
        // because the DTDs refer to them in turn.
        const std::string catalog = file_of("html4.cat",
            "OVERRIDE YES\n"
            "PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"" + html401 + "strict.dtd\"\n"
            "PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"" + html401 + "loose.dtd\"\n"
            "PUBLIC \"-//W3C//ENTITIES Latin1//EN//HTML\" \"" + html401 + "HTMLlat1.ent\"\n"
            "PUBLIC \"-//W3C//ENTITIES Special//EN//HTML\" \"" + html401 + "HTMLspecial.ent\"\n"
            "PUBLIC \"-//W3C//ENTITIES Symbols//EN//HTML\" \"" + html401 + "HTMLsymbol.ent\"\n");
        for (bool transitional : { false, true })
            for (int styling = 0; styling < 3; ++styling) {
                HTMLOptions o;
                o.transitional = transitional;
                o.embeddedCSS = styling == 0;
                o.inlineCSS = styling == 1;
                const std::string h = file_of("doc-formats.html", write_html(text, sample_properties(), o));
                // With -s the parser prints nothing but its messages, and 2>&1 brings those into
                // the output, so an empty string means no complaints. The variables in front of
                // the command make the parser read the file as UTF-8.
                EXPECT_EQ(lv::test::shell_output("SP_CHARSET_FIXED=YES SP_ENCODING=UTF-8 onsgmls -s -c " + catalog + " " + h + " 2>&1"), "")
                    << "transitional " << transitional << ", styling " << styling;
            }
    }
    if (have("python3")) {
        const std::string archive = file_of("doc-formats.webarchive", write_web_archive(text, sample_properties(), {}));
        out.clear();
        // The script prints the main resource's type and whether its data holds a phrase from the
        // sample. With -c, argv[0] is the option itself and the path is argv[1].
        const std::string script = "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); m=d['WebMainResource']; "
                                   "print(m['WebResourceMIMEType'], b'Tabbed line' in m['WebResourceData'])";
        ASSERT_EQ(lv::test::run_program({ "python3", "-c", script, archive }, &out), 0) << out;
        EXPECT_EQ(out, "text/html True\n");
    }
}

TEST(DocumentFormats, HTMLOfOtherProgramsReadsAsItsText)
{
    // The sample leaves out what the editor's own writer would put in: one attribute has no
    // quotes, another has single ones, and the size comes from a class in a style sheet.
    const char* html = "<html><head><title>T</title><meta name=author content='Me'>"
                       "<style>.big{font-size:24px;font-weight:bold}</style></head>"
                       "<body><h1>Head</h1><p class=big>One&nbsp;two   three</p><p>A<br>B</p>"
                       "<pre>  kept  spaces</pre><script>ignored()</script></body></html>";
    std::string error;
    auto doc = read_html(html, kCFStringEncodingInvalidId, &error);
    ASSERT_TRUE(doc) << error;
    // The title, the style sheet and the script stay out of the text. Runs of spaces shrink to one
    // except inside pre, and both a br and the end of a block give a line end.
    EXPECT_EQ(doc->text.string(), u"Head\nOne two three\nA\nB\n  kept  spaces");
    EXPECT_EQ(doc->properties["title"], "T");
    EXPECT_EQ(doc->properties["author"], "Me");
    // The heading and its line end take 5 units, so this is the first letter of the styled
    // paragraph.
    const TextAttributes& big = doc->text.attributesAtIndex(5);
    ASSERT_TRUE(big.font);
    // CSS has 96 pixels to the inch against 72 points, so 24 px is 18 points.
    EXPECT_NEAR(big.font->pointSize, 18, 0.1);
}

TEST(DocumentFormats, HostileXMLLoadsNothingFromOutside)
{
    // An external entity naming a local file must not bring the file's contents in.
    const std::string secret = file_of("doc-formats-secret.txt", "SECRET-CONTENTS");
    const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE w:wordDocument [<!ENTITY x SYSTEM \"file://" + secret
        + "\">]><w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r><w:t>&x;</w:t>"
          "</w:r></w:p></w:body></w:wordDocument>";
    std::string error;
    auto doc = read_word_xml(xml, &error);
    // Refusing the file and reading it without the entity are both acceptable; what counts is that
    // the other file's contents never appear in the text.
    if (doc) {
        EXPECT_EQ(utf8_of(doc->text.string()).find("SECRET"), std::string::npos);
    }
}

TEST(DocumentFormats, DamagedFilesAreRefusedWithAReason)
{
    // Each file is damaged in its own way: groups left open, a property list cut after 20 bytes, a
    // type name with a NUL in the middle, elements never closed, a signature followed by nothing
    // but zeros. The NUL is added as a separate string because a plain literal would end there.
    struct Case {
        const char* what;
        std::string bytes;
        const char* extension;
    } cases[] = {
        { "truncated RTF", "{\\rtf1\\ansi {\\b bold", "rtf" },
        { "not a web archive", "bplist00garbage", "webarchive" },
        { "web archive without a main resource", write_web_archive(NSAttributedString(u"x"), {}, {}).substr(0, 20), "webarchive" },
        { "web archive whose type holds a NUL",
            std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
                        "<key>WebResourceData</key><data>PGI+eDwvYj4=</data><key>WebResourceMIMEType</key><string>text/ht")
                + std::string(1, '\0') + "ml</string></dict></dict></plist>",
            "webarchive" },
        { "broken Word XML", "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"x\"><w:body>", "xml" },
        { "Word 97", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "doc" },
    };
    for (const Case& c : cases) {
        std::string error;
        ReadOptions o;
        o.extension = c.extension;
        EXPECT_FALSE(read_document(c.bytes, o, &error)) << c.what;
        // The error string is new for each case, so the reason must come from this very refusal.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(DocumentFormats, AWebArchiveOfAnotherTypeNamesItPrintably)
{
    // The reason is shown in an alert: the archive's own type name goes in, but only as
    // printable text of a line's length.
    const auto archive = [](const std::string& type) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
               "<key>WebResourceData</key><data>PGI+eDwvYj4=</data><key>WebResourceMIMEType</key><string>"
            + type + "</string></dict></dict></plist>";
    };
    // The name is expected in lower case, with one question mark for each unprintable character.
    // At most 60 characters are shown: the long name keeps its 6 leading ones and 54 of the 200
    // that follow, then an ellipsis. The question marks are escaped because two of them before a
    // closing bracket form a trigraph.
    const struct {
        std::string type;
        std::string shown;
    } cases[] = {
        { "image/png", "(image/png)" },
        { "IMAGE/PNG", "(image/png)" },
        // libplist hands back the name's length with every byte from the NUL on cleared.
        { std::string("image/pn\0g", 10), "(image/pn\?\?)" },
        { "image/\x01\x1F\x7Fx", "(image/\?\?\?x)" },
        { "image/" + std::string(200, 'x'), "(image/" + std::string(54, 'x') + "\u2026)" },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(read_web_archive(archive(c.type), &error)) << c.shown;
        EXPECT_EQ(error, "The web archive's main resource is not text " + c.shown + ".");
    }
}

TEST(DocumentFormats, SimpleTextStylesApplyToTheirRuns)
{
    // Two runs: Helvetica 18 bold red from 0, Courier 10 from 5.
    auto be16 = [](std::string& s, unsigned v) { s += char(v >> 8); s += char(v & 0xff); };
    std::string styl;
    be16(styl, 2);
    // Each entry takes 20 bytes: a 4-byte start, height, ascent and font of 2 each, the face and a
    // filler byte, a 2-byte size and three 2-byte colour components. With the 2-byte count in
    // front, the resource is 42 bytes long.
    for (auto [start, family, face, size, red] : { std::tuple { 0u, 21u, 1u, 18u, 0xFFFFu }, std::tuple { 5u, 22u, 0u, 10u, 0u } }) {
        be16(styl, start >> 16);
        be16(styl, start & 0xffff);
        be16(styl, 14);
        be16(styl, 11);
        be16(styl, family);
        styl += char(face);
        // The filler keeps the size and the colours at even offsets.
        styl += '\0';
        be16(styl, size);
        be16(styl, red);
        be16(styl, 0);
        be16(styl, 0);
    }
    std::string error;
    // A carriage return becomes a line feed, one unit for one, so the run starts still point at
    // the same characters.
    auto text = read_styl("Hello\rworld", styl, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->string(), u"Hello\nworld");
    ASSERT_TRUE(text->attributesAtIndex(0).font);
    EXPECT_EQ(text->attributesAtIndex(0).font->pointSize, 18);
    EXPECT_EQ(text->attributesAtIndex(0).foregroundColor->red, 1.0);
    EXPECT_EQ(text->attributesAtIndex(7).font->pointSize, 10);
    // A run past the end of the text, and a resource shorter than its count, are refused.
    std::string beyond = styl;
    // Skips the count, the first entry and three bytes of the second one's start, which reaches
    // the start's low byte. It turns 5 into 200, far past the 11 characters.
    beyond[2 + 20 + 3] = char(200);
    EXPECT_FALSE(read_styl("Hello\rworld", beyond, &error));
    // Thirty bytes hold the count, one whole entry and 8 bytes of the next, while the count still
    // says two.
    EXPECT_FALSE(read_styl("Hello", styl.substr(0, 30), &error));
}

TEST(DocumentFormats, IgnoringRichTextReadsTheMarkupAsText)
{
    // XML that is not a Word document is text to edit.
    ReadOptions xml;
    xml.extension = "xml";
    // Passing no error string is allowed when the caller has no use for the reason.
    auto other = read_document("<?xml version=\"1.0\"?><other/>", xml, nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->format, kPlainText);

    ReadOptions o;
    o.extension = "html";
    // This switch wins over the extension, so the tags themselves become the text.
    o.plainText = true;
    std::string error;
    auto doc = read_document("<b>x</b>", o, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->format, kPlainText);
    EXPECT_EQ(doc->text.string(), u"<b>x</b>");
}

}

namespace {

// A link read from HTML keeps its address through every HTML writer option and back.
TEST(DocumentFormats, HTMLLinksKeepTheirAddresses)
{
    using namespace lv::docformat;
    std::string error;
    auto doc = read_html("<html><body><p>See <a href=\"next.html?a=1&amp;b=&quot;2&quot;\">the next page</a> now.</p></body></html>",
        kCFStringEncodingInvalidId, &error);
    ASSERT_TRUE(doc) << error;
    const std::u16string& s = doc->text.string();
    const UInt32 at = UInt32(s.find(u"next page"));
    // The address is kept with its character references resolved. Writers have to escape the
    // ampersand and the quotes again, or the link would be cut short at the first quote when read
    // back.
    const std::string address = "next.html?a=1&b=\"2\"";
    EXPECT_EQ(doc->text.attributesAtIndex(at).program.at(kLinkAttribute), address);
    // The words before the link must not carry its address.
    EXPECT_EQ(doc->text.attributesAtIndex(0).program.count(kLinkAttribute), 0u);
    for (bool embedded : { false, true })
        for (bool xhtml : { false, true }) {
            HTMLOptions o;
            o.embeddedCSS = embedded;
            o.xhtml = xhtml;
            auto again = read_html(write_html(doc->text, {}, o), kCFStringEncodingInvalidId, &error);
            ASSERT_TRUE(again) << error;
            EXPECT_EQ(again->text.string(), s);
            const UInt32 i = UInt32(again->text.string().find(u"next page"));
            // Checked with ASSERT because at() in the next line throws when the attribute is
            // missing.
            ASSERT_EQ(again->text.attributesAtIndex(i).program.count(kLinkAttribute), 1u) << embedded << xhtml;
            EXPECT_EQ(again->text.attributesAtIndex(i).program.at(kLinkAttribute), address);
        }
}

}
