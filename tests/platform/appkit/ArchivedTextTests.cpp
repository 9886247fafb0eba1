/*
 * Builds typed-stream archives of attributed strings in memory and checks what
 * attributed_string_from_archive makes of them. The archive helper writes the string and then the
 * runs inside one root object, and styled_archive uses it for the sample that the reading,
 * truncation and mutation tests share. Well-formed input has to give back the text, the run ranges
 * and the attributes the reader knows. Malformed input has to give no text, and where the test
 * passes an error string, a reason as well.
 */
#include "platform/appkit/ArchivedText.h"
#include "support/ArchivedTextWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

namespace {

using lv::test::ArchiveWriter;

// One run: the dictionary it refers to (1-based) and its length; `write` writes a new
// dictionary's entries (count first) when the index is a new one.
struct Run {
    int index;
    int length;
    // Left empty for a run that reuses an earlier dictionary; archive then writes just the index
    // and the length.
    std::function<void(ArchiveWriter&)> write;
};

std::string archive(std::u16string_view text, const std::vector<Run>& runs)
{
    ArchiveWriter w;
    w.type("@");
    w.begin({ "NSMutableAttributedString", "NSAttributedString", "NSObject" });
    w.string(text);
    for (const Run& r : runs) {
        // One type string covers both numbers: a signed index and an unsigned length. The negative
        // length among the malformed cases is therefore written under an unsigned type.
        w.type("iI");
        w.integer(r.index);
        w.integer(r.length);
        if (r.write) {
            w.type("@");
            w.begin({ "NSDictionary", "NSObject" });
            r.write(w);
            w.end();
        }
    }
    // The root object stays open until here because the runs are part of its contents.
    w.end();
    return w.bytes();
}

std::string style_record()
{
    std::string record(812, '\0');
    // Byte i is (7i + 1) mod 256, so byte 36 is 253 and byte 37 wraps round to 4. The pattern runs
    // through all byte values, zero included, so a reader that stopped at a NUL or shifted the
    // data would show up.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = char(i * 7 + 1);
    return record;
}

// A text of three runs with fonts, colour, alignment, numbers and a style wrapper; the
// third run reuses the first run's dictionary.
std::string styled_archive()
{
    auto first = [](ArchiveWriter& w) {
        w.type("i");
        // The count must match the key and value pairs that follow, here font, colour and
        // paragraph style.
        w.integer(3);
        w.string(u"NSFont");
        w.font("Helvetica", 18);
        w.string(u"NSColor");
        w.color(1, 0, 0.5f, 1);
        w.string(u"NSParagraphStyle");
        w.paragraph(2);
    };
    auto second = [](ArchiveWriter& w) {
        w.type("i");
        w.integer(4);
        w.string(u"NSFont");
        w.font("Times-Bold", 30);
        w.string(u"NSKern");
        w.number(1.5);
        w.string(u"NSBaselineOffset");
        w.number(-2);
        w.string(u"LettrovaneStyleAttribute");
        w.style(style_record());
    };
    // Run lengths count UTF-16 units: 5 + 5 + 3 = 13 for the whole text. The accented letters take
    // two bytes each in UTF-8, so counting bytes would give 15 and the runs would not fit.
    return archive(u"Caf\u00e9 ring \u00c6on", { { 1, 5, first }, { 2, 5, second }, { 1, 3, nullptr } });
}

TEST(ArchivedText, ReadsStringsRunsAndAttributes)
{
    std::string error;
    auto text = lv::attributed_string_from_archive(styled_archive(), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->string(), u"Caf\u00e9 ring \u00c6on");

    NSRange range;
    const TextAttributes& a = text->attributesAtIndex(0, &range);
    EXPECT_EQ(range, (NSRange { 0, 5 }));
    EXPECT_EQ(a.font, NSFont::named("Helvetica", 18));
    ASSERT_TRUE(a.font);
    ASSERT_TRUE(a.foregroundColor);
    EXPECT_EQ(*a.foregroundColor, (NSColor { 1, 0, 0.5, 1 }));
    ASSERT_TRUE(a.paragraphStyle);
    EXPECT_EQ(a.paragraphStyle->alignment, NSCenterTextAlignment);

    const TextAttributes& b = text->attributesAtIndex(5, &range);
    EXPECT_EQ(range, (NSRange { 5, 5 }));
    ASSERT_TRUE(b.font);
    EXPECT_EQ(b.font, NSFont::named("Times-Bold", 30));
    EXPECT_EQ(b.kern, 1.5);
    EXPECT_EQ(b.baselineOffset, -2);
    ASSERT_EQ(b.program.count("LettrovaneStyleAttribute"), 1u);
    EXPECT_EQ(b.program.at("LettrovaneStyleAttribute"), style_record());

    // The last run shares the first dictionary.
    EXPECT_EQ(text->attributesAtIndex(12), a);
}

TEST(ArchivedText, PlainStringWithoutRunsKeepsNoAttributes)
{
    // Having no runs at all is accepted, although runs that cover just part of the string are
    // refused further down.
    auto text = lv::attributed_string_from_archive(archive(u"plain", {}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), u"plain");
    EXPECT_EQ(text->attributesAtIndex(0), TextAttributes {});
}

// Objects of classes the reader does not know are never made; their attributes are
// dropped and the text is kept.
TEST(ArchivedText, UnknownValueClassesAreDropped)
{
    auto unknown = [](ArchiveWriter& w) {
        w.type("i");
        w.integer(2);
        w.string(u"NSLink");
        w.type("@");
        // The unknown object has contents of its own. The reader must get past them to its end, or
        // it would lose its place and miss the font that follows.
        w.begin({ "NSURL", "NSObject" });
        w.string(u"file:///bin/sh");
        w.end();
        w.string(u"NSFont");
        w.font("Helvetica", 12);
    };
    auto text = lv::attributed_string_from_archive(archive(u"abc", { { 1, 3, unknown } }));
    ASSERT_TRUE(text);
    const TextAttributes& a = text->attributesAtIndex(0);
    EXPECT_TRUE(a.font);
    EXPECT_TRUE(a.program.empty());
}

TEST(ArchivedText, RefusesMalformedArchives)
{
    const std::string good = archive(u"abc", {});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badVersion = good;
    badVersion[0] = 9;
    std::string badSignature = good;
    // Byte 0 is the version and byte 1 the signature's length, so index 3 falls inside the
    // signature text.
    badSignature[3] = 'X';
    std::string keyed = "bplist00";
    auto notAString = [] {
        ArchiveWriter w;
        w.type("@");
        w.begin({ "NSDictionary", "NSObject" });
        w.type("i");
        w.integer(0);
        w.end();
        return w.bytes();
    }();
    auto selfReference = [] {
        // An attributed string whose string is the attributed string itself.
        ArchiveWriter w;
        w.type("@");
        // The object's number is known as soon as it is begun, which lets its own contents refer
        // back to it.
        const int self = w.begin({ "NSAttributedString", "NSObject" });
        w.type("@");
        w.reference(self);
        w.end();
        return w.bytes();
    }();
    auto deep = [] {
        ArchiveWriter w;
        // The 200 arrays are opened and never closed, so the data also ends inside the innermost
        // one.
        for (int i = 0; i < 200; ++i) {
            w.type("@");
            w.begin({ "NSArray", "NSObject" });
        }
        return w.bytes();
    }();
    // The run cases each put one number out of step: a length of 3 against 2 or 4 units, index 2
    // before there is a first dictionary, a count of 5 with no entries. The huge array count has
    // no elements behind it, so room must not be reserved on its word.
    const Case cases[] = {
        { "empty", "" },
        { "unknown stream version", badVersion },
        { "wrong signature", badSignature },
        { "a keyed archive", keyed },
        { "the root is not a text", notAString },
        { "an object that contains itself", selfReference },
        { "nesting without end", deep },
        { "runs beyond the string", archive(u"ab", { { 1, 3, [](ArchiveWriter& w) { w.type("i"); w.integer(0); } } }) },
        { "runs short of the string", archive(u"abcd", { { 1, 3, [](ArchiveWriter& w) { w.type("i"); w.integer(0); } } }) },
        { "a run naming a dictionary not read", archive(u"ab", { { 2, 2, nullptr } }) },
        { "a dictionary count beyond its entries",
            archive(u"ab", { { 1, 2, [](ArchiveWriter& w) { w.type("i"); w.integer(5); } } }) },
        { "a negative run length", archive(u"ab", { { 1, -1, [](ArchiveWriter& w) { w.type("i"); w.integer(0); } } }) },
        { "a huge array count", std::string("\x04\x0bstreamtyped\x81\xe8\x03\x84\x0d[4000000000C]", 31) },
        { "a reference to nothing", std::string("\x04\x0bstreamtyped\x81\xe8\x03\x99", 17) },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(lv::attributed_string_from_archive(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ArchivedText, RefusesInvalidUtf8)
{
    ArchiveWriter w;
    w.type("@");
    w.begin({ "NSAttributedString", "NSObject" });
    w.type("@");
    w.begin({ "NSString", "NSObject" });
    w.type("+");
    // The count of 3 bytes is correct, so the refusal can come only from the encoding.
    w.integer(3);
    w.raw("a\xC0\x80"); // an overlong NUL
    w.end();
    w.end();
    EXPECT_FALSE(lv::attributed_string_from_archive(w.bytes()));
}

TEST(ArchivedText, EveryTruncationIsRefused)
{
    const std::string whole = styled_archive();
    // The whole archive must be readable first, or the refusals below would prove nothing. The
    // loop then goes up to losing just the last byte.
    ASSERT_TRUE(lv::attributed_string_from_archive(whole));
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        EXPECT_FALSE(lv::attributed_string_from_archive(std::string_view(whole).substr(0, n), &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

// Damaged archives end in a text or a refusal, never in a crash or a hang (the sanitizer
// build checks the reads).
TEST(ArchivedText, SeededMutationsAreHandled)
{
    const std::string whole = styled_archive();
    // A fixed seed, with remainders instead of a library distribution, gives the same damage on
    // every platform, so a failing round can be repeated.
    std::mt19937 random(4711);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = whole;
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] = char(random()); break;
            case 1: bytes.erase(at, 1 + random() % 8); break;
            default: bytes.insert(at, 1, char(random())); break;
            }
            // An erase can take the last bytes away, and the next change would then compute a
            // remainder by zero.
            if (bytes.empty())
                bytes = "\x04";
        }
        if (auto text = lv::attributed_string_from_archive(bytes)) {
            ++accepted;
            // A damaged archive may still be accepted, but then its runs must add up to the length
            // of the text.
            UInt32 covered = 0;
            text->enumerateRuns([&](NSRange r, const TextAttributes&) { covered += r.length; });
            EXPECT_EQ(covered, text->length());
        }
    }
    // At least one round must be refused, so a reader that accepts everything fails here.
    EXPECT_LT(accepted, 3000);
}

}
