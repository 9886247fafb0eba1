// UTF-8 <-> UTF-16 conversions of handles: exact destination sizes, lock states kept,
// missing handles refused, malformed input replaced, memory failure reported.
#include "text/TextEncodingHandles.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/Fonts.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the conversion tests a fresh program state and handles that are disposed after each test.
// Handles built by make and its two string forms are recorded in made; a handle from elsewhere,
// such as make_styl, has to be pushed there by the test. The conversions resize the destination
// but the Handle value stays the same, so the recorded values remain right for TearDown. The as_
// helpers copy the contents out, using the handle's size as the length, so a wrong destination
// size also shows up as wrong text.
class TextEncodingHandleTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        for (Handle h : made)
            DisposeHandle(h);
    }
    // Copies the bytes into a new handle and records it for disposal. An empty handle is valid
    // here, and the copy is skipped for it because the source pointer may then be of no use.
    Handle make(const void* bytes, Size length)
    {
        Handle h = NewHandle(length);
        if (length)
            std::memcpy(*h, bytes, size_t(length));
        made.push_back(h);
        return h;
    }
    Handle make_utf8(const std::string& s) { return make(s.data(), Size(s.size())); }
    Handle make_utf16(const std::u16string& s) { return make(s.data(), Size(s.size() * 2)); }
    // The division by two drops an odd last byte.
    static std::u16string as_utf16(Handle h)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(*h), size_t(GetHandleSize(h)) / 2);
    }
    static std::string as_utf8(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }
    std::vector<Handle> made;
};

TEST_F(TextEncodingHandleTest, RoundTripsAndSizesExactly)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Sizes differ between the encodings: the third text is 9 bytes of UTF-8 but 6 units, 12
    // bytes, of UTF-16. The clef lies outside the basic plane and takes 4 bytes or a surrogate
    // pair, so the last text is 9 bytes against 14.
    const Case cases[] = {
        {"", u""},
        {"Lettrovane", u"Lettrovane"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"café €"},
        {"\xF0\x9D\x84\x9E clef", u"\U0001D11E clef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        Handle src = make_utf8(c.utf8);
        // The destination starts with 4 bytes of its own, so a conversion that appended, or that
        // only ever grew the handle, would fail on size; the empty text must shrink it to 0.
        Handle dest = make("junk", 4);
        ASSERT_EQ(ConvertUTF8ToUTF16Handle(src, dest), noErr);
        EXPECT_EQ(GetHandleSize(dest), Size(c.utf16.size() * 2));
        EXPECT_EQ(as_utf16(dest), c.utf16);

        Handle back = make_utf8("");
        ASSERT_EQ(ConvertUTF16ToUTF8Handle(dest, back), noErr);
        EXPECT_EQ(GetHandleSize(back), Size(c.utf8.size()));
        EXPECT_EQ(as_utf8(back), c.utf8);
    }
}

TEST_F(TextEncodingHandleTest, MalformedInputBecomesReplacementCharacters)
{
    Handle dest = make_utf8("");
    // A lead byte cut off by the end of the text gives one replacement character.
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(make_utf8("a\xC3"), dest), noErr);
    EXPECT_EQ(as_utf16(dest), u"a\uFFFD");
    // ED A0 80 would encode a surrogate and C0 AF is an overlong form; both are invalid in UTF-8,
    // and one replacement is expected for each byte, three and then two.
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(make_utf8("\xED\xA0\x80x\xC0\xAF"), dest), noErr);
    EXPECT_EQ(as_utf16(dest), u"\uFFFD\uFFFD\uFFFDx\uFFFD\uFFFD");

    // A lone surrogate and an odd trailing byte of UTF-16.
    const char16_t lone[] = {u'A', 0xD800, u'B'};
    Handle src = make(lone, sizeof lone + 0);
    // Seven bytes are three whole units and half of a fourth. The half is dropped without a
    // replacement character of its own.
    SetHandleSize(src, sizeof lone + 1);
    ASSERT_EQ(ConvertUTF16ToUTF8Handle(src, dest), noErr);
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(as_utf8(dest), "A\xEF\xBF\xBD" "B");
}

TEST_F(TextEncodingHandleTest, MissingHandlesAreRefusedAndLockStatesKept)
{
    Handle h = make_utf8("x");
    EXPECT_EQ(ConvertUTF8ToUTF16Handle(nullptr, h), paramErr);
    EXPECT_EQ(ConvertUTF8ToUTF16Handle(h, nullptr), paramErr);
    EXPECT_EQ(ConvertUTF16ToUTF8Handle(nullptr, h), paramErr);
    // The handle served as destination in two of the refused calls and as source in the other, and
    // still has its one byte.
    EXPECT_EQ(GetHandleSize(h), 1);

    Handle src = make_utf8("locked source");
    Handle dest = make_utf8("");
    // Only the destination is locked. It starts empty and must grow to 26 bytes for 13 units, and
    // still come back with the same state bits.
    HLock(dest);
    SInt8 srcState = HGetState(src);
    SInt8 destState = HGetState(dest);
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(src, dest), noErr);
    EXPECT_EQ(HGetState(src), srcState);
    EXPECT_EQ(HGetState(dest), destState);
    EXPECT_EQ(as_utf16(dest), u"locked source");
}

TEST_F(TextEncodingHandleTest, MemoryFailureIsReportedAndSourceKept)
{
    Handle src = make_utf8("some text that needs room");
    Handle dest = make_utf8("");
    OSStatus status;
    {
        // The inner block ends the scope before the results are examined.
        lv::FailAllocationsScope fail;
        status = ConvertUTF8ToUTF16Handle(src, dest);
    }
    EXPECT_EQ(status, memFullErr);
    EXPECT_EQ(GetHandleSize(dest), 0);
    EXPECT_EQ(as_utf8(src), "some text that needs room");
}

}

namespace {

struct StyledRun {
    SInt32 start;
    short font;
    UInt8 face;
    short size;
    RGBColor colour;
};

// Builds a style table: a 2-byte run count, then 20 bytes for each element. Elements start at
// offset 2, which is not aligned for their 4-byte field, so they are copied in rather than written
// through a pointer. Line height and ascent stay zero. The caller owns the handle.
Handle make_styl(const std::vector<StyledRun>& runs)
{
    Handle h = NewHandleClear(Size(2 + 20 * runs.size()));
    const SInt16 count = SInt16(runs.size());
    std::memcpy(*h, &count, 2);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ScrpSTElement e {};
        e.scrpStartChar = runs[i].start;
        e.scrpFont = runs[i].font;
        e.scrpFace = runs[i].face;
        e.scrpSize = runs[i].size;
        e.scrpColor = runs[i].colour;
        std::memcpy(*h + 2 + 20 * i, &e, 20);
    }
    return h;
}

std::vector<ScrpSTElement> elements_of(Handle styl)
{
    SInt16 count = 0;
    std::memcpy(&count, *styl, 2);
    EXPECT_EQ(GetHandleSize(styl), Size(2 + 20 * count));
    // A negative count is raised to 0, as it would otherwise turn into an enormous vector size.
    std::vector<ScrpSTElement> out(std::size_t(std::max<SInt16>(count, 0)));
    std::memcpy(out.data(), *styl + 2, out.size() * 20);
    return out;
}

// Reads four bytes in native order at a byte offset. The tests use offset 4 for the number of
// UTF-16 units and 16 for the number of runs.
UInt32 stream_field(Handle stream, Size at)
{
    UInt32 v;
    std::memcpy(&v, *stream + at, 4);
    return v;
}

}

// Styled TextEdit text goes to UTF-16 with a style stream and comes back with the same
// bytes, runs, fonts, faces, sizes and colours.
TEST_F(TextEncodingHandleTest, StyledTextRoundTripsThroughTheStyleStream)
{
    const short font = GetAppFont();
    const std::string roman = "Plain and caf\x8E bold";  // 0x8E is é in Mac Roman
    Handle text = make(roman.data(), Size(roman.size()));
    // The second run is in another family: the stream names it and the name finds it again.
    const short other = kFontIDCourier;
    // With equal fonts the check on the second element's font would prove nothing.
    ASSERT_NE(font, other);
    // The second run starts at 10, the c of café. Each character is one byte in Mac Roman and one
    // unit in UTF-16, so offsets agree on both sides and the length is 19 in each.
    Handle styl = make_styl({ { 0, font, 0, 12, { 0, 0, 0 } }, { 10, other, bold | italic, 18, { 0xFFFF, 0, 0x8000 } } });
    made.push_back(styl);
    Handle utf16 = make_utf8(""), stream = make_utf8("");
    HLock(text);
    ASSERT_EQ(ConvertTextEditToUnicodeStyled(text, styl, utf16, stream), noErr);
    EXPECT_TRUE(HGetState(text) & 0x80) << "the text handle stays locked as it was";
    EXPECT_EQ(as_utf16(utf16), u"Plain and café bold");
    EXPECT_EQ(stream_field(stream, 16), 2u);  // runs
    EXPECT_EQ(stream_field(stream, 4), 19u);  // UTF-16 units

    Handle back = make_utf8(""), backStyl = make_utf8("");
    ASSERT_EQ(ConvertUnicodeStyledToTextEdit(utf16, stream, back, backStyl), noErr);
    EXPECT_EQ(as_utf8(back), roman);
    const auto e = elements_of(backStyl);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].scrpStartChar, 0);
    EXPECT_EQ(e[1].scrpStartChar, 10);
    EXPECT_EQ(e[0].scrpFont, font);
    EXPECT_EQ(e[1].scrpFont, other);
    EXPECT_EQ(e[1].scrpFace, bold | italic);
    EXPECT_EQ(e[1].scrpSize, 18);
    EXPECT_EQ(e[1].scrpColor.red, 0xFFFF);
    EXPECT_EQ(e[1].scrpColor.blue, 0x8000);
    EXPECT_EQ(e[0].scrpSize, 12);
    // The heights and ascents handed in were zero, so these values must come from the conversion
    // itself: 18 point has to be taller than 12.
    EXPECT_GT(e[1].scrpHeight, e[0].scrpHeight);
    EXPECT_GT(e[0].scrpAscent, 0);
}

TEST_F(TextEncodingHandleTest, StyledConversionEdges)
{
    const short font = GetAppFont();
    // One element converts all of the text, even past its nominal end; elements whose
    // offsets run past the text or backwards are clamped.
    Handle text = make_utf8("Whole text here");
    Handle styl = make_styl({ { 0, font, 0, 12, {} } });
    Handle bad = make_styl({ { 0, font, 0, 12, {} }, { 400, font, bold, 12, {} }, { 3, font, 0, 9, {} } });
    made.push_back(styl);
    made.push_back(bad);
    Handle utf16 = make_utf8(""), stream = make_utf8("");
    ASSERT_EQ(ConvertTextEditToUnicodeStyled(text, styl, utf16, stream), noErr);
    EXPECT_EQ(as_utf16(utf16), u"Whole text here");
    ASSERT_EQ(ConvertTextEditToUnicodeStyled(text, bad, utf16, stream), noErr);
    EXPECT_EQ(as_utf16(utf16), u"Whole text here");
    // The text has 15 bytes, so 400 lies past its end and 3 comes after a larger offset. Clamping
    // keeps all three elements in the stream instead of dropping the odd ones.
    EXPECT_EQ(stream_field(stream, 16), 3u);

    // Unstyled text is UTF-8 both ways; an empty stream gives one default element.
    Handle out = make_utf8(""), outStyl = make_utf8("");
    ASSERT_EQ(ConvertTextEditToUnicodeStyled(make_utf8("caf\xC3\xA9"), nullptr, utf16, stream), noErr);
    EXPECT_EQ(as_utf16(utf16), u"café");
    ASSERT_EQ(ConvertUnicodeStyledToTextEdit(utf16, nullptr, out, nullptr), noErr);
    EXPECT_EQ(as_utf8(out), "caf\xC3\xA9");
    // A null stream and an empty one differ: null gave UTF-8 bytes above, while an empty handle
    // gives Mac Roman, where é is the single byte 8E, and a style table.
    ASSERT_EQ(ConvertUnicodeStyledToTextEdit(utf16, make_utf8(""), out, outStyl), noErr);
    EXPECT_EQ(as_utf8(out), "caf\x8E");
    auto e = elements_of(outStyl);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].scrpFont, font);
    EXPECT_EQ(e[0].scrpSize, 12);

    // UTF-8 to a styled stream: one run of the application font over every unit.
    ASSERT_EQ(ConvertUTF8ToUnicodeStyled(make_utf8("\xF0\x9D\x84\x9E!"), utf16, stream), noErr);
    EXPECT_EQ(stream_field(stream, 16), 1u);
    // The clef is a surrogate pair, so two characters make three units.
    EXPECT_EQ(stream_field(stream, 4), 3u);

    // Missing handles.
    EXPECT_EQ(ConvertUnicodeStyledToTextEdit(nullptr, stream, out, outStyl), paramErr);
    EXPECT_EQ(ConvertTextEditToUnicodeStyled(text, styl, nullptr, stream), paramErr);
    EXPECT_EQ(AppendUnicodeStyleRun(nullptr, &e[0], 1), paramErr);
    EXPECT_EQ(ConvertUnicodeToTextEditDefault(utf16, out, nullptr), paramErr);
}

TEST_F(TextEncodingHandleTest, StyledConversionLimitsAndDamagedStreams)
{
    const short font = GetAppFont();
    // 1601 runs are more elements than a style table holds.
    Handle utf16 = make_utf16(std::u16string(1601, u'x'));
    Handle stream = make_utf8(""), out = make_utf8(""), outStyl = make_utf8("");
    ASSERT_EQ(ConvertUTF8ToUnicodeStyled(make_utf8(""), make_utf8(""), stream), noErr);
    // Cuts the stream back to its bare header, then clears the fields from offset 4 to 23 and sets
    // the one at 20 to the header size, where the first run will start. Runs can then be appended
    // to an empty stream.
    SetHandleSize(stream, kStyleStreamHeaderSize);
    const UInt8 zeros[20] {};
    std::memcpy(*stream + 4, zeros, sizeof zeros);
    const UInt32 first = UInt32(kStyleStreamHeaderSize);
    std::memcpy(*stream + 20, &first, 4);
    ScrpSTElement e {};
    e.scrpFont = font;
    e.scrpSize = 10;
    // Each call passes a length of 1, so the runs add up to the 1601 units of the text and only
    // their number is out of bounds.
    for (int i = 0; i < 1601; ++i)
        ASSERT_EQ(AppendUnicodeStyleRun(stream, &e, 1), noErr);
    EXPECT_EQ(ConvertUnicodeStyledToTextEdit(utf16, stream, out, outStyl), paramErr);

    // More than 32000 bytes of text.
    Handle longText = make_utf16(std::u16string(32001, u'y'));
    EXPECT_EQ(ConvertUnicodeToTextEditDefault(longText, out, outStyl), paramErr);
    // One byte less than the refused text is accepted, which fixes the limit at exactly 32000.
    EXPECT_EQ(ConvertUnicodeToTextEditDefault(make_utf16(std::u16string(32000, u'y')), out, outStyl), noErr);

    // Damaged streams: every truncation and hostile sizes are read within the handle.
    Handle good = make_utf8("");
    ASSERT_EQ(ConvertUTF8ToUnicodeStyled(make_utf8("abc"), make_utf8(""), good), noErr);
    const Size full = GetHandleSize(good);
    for (Size cut = 0; cut < full; ++cut) {
        Handle damaged = make(*good, cut);
        const OSStatus status = ConvertUnicodeStyledToTextEdit(make_utf16(u"abc"), damaged, out, outStyl);
        // An empty stream means the default run; any other cut is damage.
        EXPECT_EQ(status, cut == 0 ? noErr : paramErr) << cut;
    }
    Handle hostile = make(*good, full);
    // Close to the top of 32 bits: adding 16 already wraps to 0, so a bounds check done in 32-bit
    // sums could be passed by mistake.
    const UInt32 huge = 0xFFFFFFF0u;
    std::memcpy(*hostile + 16, &huge, 4);  // run count
    std::memcpy(*hostile + kStyleStreamHeaderSize + 4, &huge, 4);  // rest of the run
    // Emptied first, since earlier conversions used the same handle and their text would hide
    // whether the refused call wrote to it.
    SetHandleSize(out, 0);
    EXPECT_EQ(ConvertUnicodeStyledToTextEdit(make_utf16(u"abc"), hostile, out, outStyl), paramErr);
    EXPECT_EQ(GetHandleSize(out), 0) << "nothing written from a damaged stream";
}
