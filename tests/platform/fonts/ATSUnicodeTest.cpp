// Unicode styles and layouts: measurements against the font's own metrics and HarfBuzz's
// placement, glyph outlines against the font's own outline, line breaking edge cases,
// and attribute storage.
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUnicode.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Widens plain ASCII to UTF-16 one char at a time, with no decoding, so other characters do not
// belong in its argument.
std::u16string u(const char* s)
{
    std::u16string out;
    while (*s)
        out += char16_t(*s++);
    return out;
}

// Each TEST_P body runs once per family name given at the instantiation below. SetUp reaches the
// same family twice, as an lv::Font for the expected values and as an ATSUI style for the calls
// under test, and both work at kSize so the numbers are comparable.
class ATSUnicodeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        Str255 name;
        CopyCStringToPascal(GetParam(), name);
        family = FMGetFontFamilyFromName(name);
        // Fatal checks in SetUp keep the test body from running, so the tests can use font and
        // style without checking them again.
        ASSERT_NE(family, kInvalidFontFamily);
        font = lv::font_for_number(family);
        ASSERT_TRUE(font);
        ASSERT_EQ(ATSUCreateStyle(&style), noErr);
        ATSUFontID id;
        ASSERT_EQ(ATSUFONDtoFontID(family, 0, &id), noErr);
        Fixed size = X2Fix(kSize);
        const ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
        const ByteCount sizes[] = { 4, 4 };
        ATSUAttributeValuePtr values[] = { &id, &size };
        ASSERT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    }
    void TearDown() override
    {
        if (layout)
            ATSUDisposeTextLayout(layout);
        ATSUDisposeStyle(style);
    }
    // The characters are kept in the text member so they outlast this call along with the layout
    // made over them. An earlier layout is not disposed here, so a test calls this once.
    void lay_out(const std::u16string& s)
    {
        text = s;
        UniCharCount n = UniCharCount(text.size());
        ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(text.data()), 0, n, n, 1, &n,
                      &style, &layout),
            noErr);
    }
    static constexpr double kSize = 40.0;
    short family = 0;
    std::shared_ptr<const lv::Font> font;
    ATSUStyle style = nullptr;
    ATSUTextLayout layout = nullptr;
    std::u16string text;
};

// Checks one kerned line from three sides: the total measurements, the record of each glyph and
// the caret position, all against the font's own shaping of the same text.
TEST_P(ATSUnicodeTest, MeasurementsFollowTheFontMetricsAndKernedPlacement)
{
    lay_out(u("AVATAR Toy"));
    Fixed before, after, ascent, descent;
    ASSERT_EQ(ATSUMeasureText(layout, 0, kATSUToTextEnd, &before, &after, &ascent, &descent), noErr);
    const lv::FontMetrics& m = font->metrics();
    // Scales font units to points. With 2048 units per em at size 40, a metric of 1024 units
    // becomes 20 points.
    double k = kSize / m.unitsPerEm;
    EXPECT_NEAR(Fix2X(ascent), m.ascent * k, 1e-3);
    // The font's descent is negative, below the baseline, while the call reports it as a positive
    // distance, hence the minus.
    EXPECT_NEAR(Fix2X(descent), -m.descent * k, 1e-3);
    EXPECT_NEAR(Fix2X(after), lv::text_width(*font, text, kSize, true), 1e-3);
    EXPECT_GE(before, 0);

    // Layout records: the pen positions are HarfBuzz's kerned advances summed.
    void* array = nullptr;
    ItemCount count = 0;
    // The array is obtained from the layout and has to be handed back through the matching release
    // call once the records have been read.
    ASSERT_EQ(ATSUDirectGetLayoutDataArrayPtrFromTextLayout(layout, 0, kATSUDirectDataLayoutRecordDataArray, &array,
                  &count),
        noErr);
    auto shaped = font->shape(text, kSize, true);
    // There is one record more than there are glyphs. The extra one at the end has no glyph to
    // compare and holds the position where the line ends.
    ASSERT_EQ(count, shaped.size() + 1);
    auto* records = static_cast<ATSLayoutRecord*>(array);
    double pen = 0;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        EXPECT_EQ(records[i].glyphID, shaped[i].glyph);
        // Compared before the pen moves on, because a record holds where its glyph starts.
        // Advances of 10 and 12 would give starts at 0 and 10 and a final record at 22.
        EXPECT_NEAR(Fix2X(records[i].realPos), pen + shaped[i].xOffset, 1e-3) << i;
        pen += shaped[i].xAdvance;
    }
    EXPECT_NEAR(Fix2X(records[count - 1].realPos), pen, 1e-3);
    ATSUDirectReleaseLayoutDataArrayPtr(array);

    // The caret before "V" is the kerned advance of "A".
    Fixed caret;
    ASSERT_EQ(ATSUOffsetToPosition(layout, 1, &caret), noErr);
    // Offset 1 lies just after the first glyph, so the caret equals one advance, already narrowed
    // or widened by the kerning with the next letter.
    EXPECT_NEAR(Fix2X(caret), shaped[0].xAdvance, 1e-3);
}

// Collects the extent of the points it is given and counts contour starts and ends. The limits
// begin inside out, minimum at 1e9 and maximum at -1e9, so the first point replaces them all.
struct Bounds {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    int moves = 0, closes = 0;
    void add(const Float32Point* p)
    {
        minX = std::min(minX, double(p->x));
        maxX = std::max(maxX, double(p->x));
        minY = std::min(minY, double(p->y));
        maxY = std::max(maxY, double(p->y));
    }
};

TEST_P(ATSUnicodeTest, CubicPathsMatchTheGlyphBoxFlippedDown)
{
    for (char32_t ch : { U'O', U'g', U'H' }) {
        UInt32 glyph = font->glyph_for(ch);
        Bounds b;
        // Starts at a value other than noErr, so the check after the walk shows that the call
        // stored a status.
        OSStatus cb = 1;
        // The callbacks are, in order, move, line, curve and close. They are plain function
        // pointers, so the lambdas cannot capture anything and reach the Bounds through the user
        // data pointer.
        ASSERT_EQ(ATSUGlyphGetCubicPaths(
                      style, GlyphID(glyph),
                      [](const Float32Point* p, void* d) -> OSStatus {
                          auto* bb = static_cast<Bounds*>(d);
                          bb->add(p);
                          ++bb->moves;
                          return noErr;
                      },
                      [](const Float32Point* p, void* d) -> OSStatus {
                          static_cast<Bounds*>(d)->add(p);
                          return noErr;
                      },
                      [](const Float32Point*, const Float32Point*, const Float32Point* e, void* d) -> OSStatus {
                          // Only the end point of a curve is added. The two control points may lie
                          // outside the outline and would make the extent too large.
                          static_cast<Bounds*>(d)->add(e);
                          return noErr;
                      },
                      [](void* d) -> OSStatus {
                          ++static_cast<Bounds*>(d)->closes;
                          return noErr;
                      },
                      &b, &cb),
            noErr);
        EXPECT_EQ(cb, noErr);
        EXPECT_GT(b.moves, 0);
        // Each contour that is opened must also be closed, so the counts agree however many
        // contours the letter has.
        EXPECT_EQ(b.moves, b.closes);
        // On-curve points lie inside the font's box, y turned downward; the extremes of
        // these letters are on-curve points, so they meet the box within a point.
        CGRect box = font->glyph_bounds(glyph, kSize);
        EXPECT_NEAR(b.minX, box.origin.x, 1.0) << char(ch);
        EXPECT_NEAR(b.maxX, box.origin.x + box.size.width, 1.0) << char(ch);
        // Flipping y swaps the roles of the edges: the box's top becomes the smallest y. An
        // origin.y of -1 with a height of 31 gives a minY of -30 and a maxY of 1.
        EXPECT_NEAR(b.minY, -(box.origin.y + box.size.height), 1.0) << char(ch);
        EXPECT_NEAR(b.maxY, -box.origin.y, 1.0) << char(ch);
    }
}

// The first move callback returns -1, and the walk must end there. The call itself still succeeds,
// and the callback's own status comes back through the last argument.
TEST_P(ATSUnicodeTest, CallbackStatusStopsTheWalk)
{
    int calls = 0;
    OSStatus cb = noErr;
    ASSERT_EQ(ATSUGlyphGetCubicPaths(
                  style, GlyphID(font->glyph_for(U'B')),
                  [](const Float32Point*, void* d) -> OSStatus {
                      ++*static_cast<int*>(d);
                      return -1;
                  },
                  nullptr, nullptr, nullptr, &calls, &cb),
        noErr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cb, -1);
}

TEST_P(ATSUnicodeTest, LineBreaksTable)
{
    lay_out(u("one two three"));
    // The widths are measured in the font under test, so the table holds for both families. The
    // trailing spaces are included on purpose, to tell a word that fits from one whose space hangs
    // over.
    double wordOne = lv::text_width(*font, u("one "), kSize);
    double wordTwo = lv::text_width(*font, u("one two "), kSize);
    double partTwo = lv::text_width(*font, u("one tw"), kSize);
    struct Case {
        double width;
        UniCharArrayOffset start;
        UniCharArrayOffset expected;
        OSStatus status;
    };
    // The expected offset is where the next line would start: "one " ends at 4, "one two " at 8
    // and the text at 13. When "two" fits only in part, the break falls back to 4; when not even
    // one letter fits, it comes after one character, with a status that says so.
    const Case cases[] = {
        { 0, 0, 13, noErr },                       // no width: the whole text
        { wordOne + 1, 0, 4, noErr },              // after the first space
        { wordTwo + 1, 0, 8, noErr },              // two words fit
        { wordTwo - 1, 0, 8, noErr },              // a trailing space may hang past the width
        { partTwo + 0.5, 0, 4, noErr },            // the second word no longer fits
        { 1, 0, 1, kATSULineBreakInWord },         // narrower than a letter: one character
        { 1000, 4, 13, noErr },                    // from the middle to the end
    };
    for (const Case& c : cases) {
        UniCharArrayOffset out = 0;
        // Passing false asks for the break without recording it. The list read at the end has no
        // entry at 1, although one of these cases breaks there.
        EXPECT_EQ(ATSUBreakLine(layout, c.start, X2Fix(c.width), false, &out), c.status) << c.width;
        EXPECT_EQ(out, c.expected) << c.width;
    }
    // Soft breaks are recorded in order, once each, and never at the text's end.
    UniCharArrayOffset out;
    // These four calls yield 4, 8, 4 again and 13. The repeat is not stored twice and 13 is the
    // text's end, which leaves 4 and 8.
    ATSUBreakLine(layout, 0, X2Fix(wordOne + 1), true, &out);
    ATSUBreakLine(layout, 4, X2Fix(wordOne + 1), true, &out);
    ATSUBreakLine(layout, 0, X2Fix(wordOne + 1), true, &out);
    ATSUBreakLine(layout, 8, 0, true, &out);
    UniCharArrayOffset breaks[4] = {};
    ItemCount n = 0;
    ASSERT_EQ(ATSUGetSoftLineBreaks(layout, kATSUFromTextBeginning, kATSUToTextEnd, 4, breaks, &n), noErr);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(breaks[0], 4u);
    EXPECT_EQ(breaks[1], 8u);
}

// GoogleTest allows no spaces in a parameter's test name, so "DejaVu Sans" becomes "DejaVuSans".
// Just the first space is removed, and a name without one would make replace throw, so a new
// family needs exactly one space.
INSTANTIATE_TEST_SUITE_P(TwoFonts, ATSUnicodeTest, ::testing::Values("DejaVu Sans", "Liberation Serif"),
    [](const auto& info) { return std::string(info.param).replace(std::string(info.param).find(' '), 1, ""); });

TEST(ATSUnicodeAttributes, NotSetAnswersTheDefaultAndSizesAreChecked)
{
    ATSUStyle style;
    ASSERT_EQ(ATSUCreateStyle(&style), noErr);
    Fixed size = 0;
    ByteCount actual = 0;
    // An attribute that was not set reports kATSUNotSetErr, yet still fills in the default and its
    // size: 12 points, or 12 << 16 in fixed point.
    EXPECT_EQ(ATSUGetAttribute(style, kATSUSizeTag, 4, &size, &actual), kATSUNotSetErr);
    EXPECT_EQ(size, 12 << 16);
    EXPECT_EQ(actual, 4u);

    SInt16 wrong = 3;
    ATSUAttributeTag tag = kATSUSizeTag;
    ByteCount two = 2;
    ATSUAttributeValuePtr value = &wrong;
    // The size attribute is a 4-byte Fixed, so a value declared as 2 bytes is refused.
    EXPECT_EQ(ATSUSetAttributes(style, 1, &tag, &two, &value), kATSUInvalidAttributeSizeErr);

    // An unknown font ID is refused and the old font kept.
    ATSUFontID bogus = 0x7FFFFFF0;
    tag = kATSUFontTag;
    ByteCount four = 4;
    value = &bogus;
    EXPECT_EQ(ATSUSetAttributes(style, 1, &tag, &four, &value), kATSUInvalidFontErr);
    // The style still has no font of its own after the refusal, so the answer is "not set" and not
    // the bogus ID.
    EXPECT_EQ(ATSUGetAttribute(style, kATSUFontTag, 4, &bogus, nullptr), kATSUNotSetErr);

    ATSUStyle copy;
    Boolean on = true;
    tag = kATSUQDItalicTag;
    ByteCount one = 1;
    value = &on;
    ASSERT_EQ(ATSUSetAttributes(style, 1, &tag, &one, &value), noErr);
    ASSERT_EQ(ATSUCreateAndCopyStyle(style, &copy), noErr);
    // The original is cleared after the copy was made, so the italic flag read next must be the
    // copy's own.
    ATSUClearStyle(style);
    Boolean got = false;
    EXPECT_EQ(ATSUGetAttribute(copy, kATSUQDItalicTag, 1, &got, nullptr), noErr);
    EXPECT_TRUE(got);
    EXPECT_EQ(ATSUGetAttribute(style, kATSUQDItalicTag, 1, &got, nullptr), kATSUNotSetErr);
    // The variable still held true from the copy's answer, so false here shows that the default
    // was written along with the error.
    EXPECT_FALSE(got);
    ATSUDisposeStyle(copy);
    ATSUDisposeStyle(style);
}

TEST(ATSUnicodeAttributes, LayoutRangesAreChecked)
{
    ATSUStyle style;
    ATSUCreateStyle(&style);
    const UniChar text[] = { 'a', 'b', 'c' };
    UniCharCount n = 3;
    ATSUTextLayout layout = nullptr;
    // The range starts at 2 and runs for 4, ending at 6 in a text of 3 characters. The refused
    // call leaves the layout pointer null.
    EXPECT_EQ(ATSUCreateTextLayoutWithTextPtr(text, 2, 4, 3, 1, &n, &style, &layout), kATSUInvalidTextRangeErr);
    EXPECT_EQ(layout, nullptr);
    ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(text, 0, 3, 3, 1, &n, &style, &layout), noErr);
    Fixed after;
    // Start 5, and start 4 in the line break below, both lie past the end of the 3 characters, so
    // a valid layout refuses them too.
    EXPECT_EQ(ATSUMeasureText(layout, 5, 1, nullptr, &after, nullptr, nullptr), kATSUInvalidTextRangeErr);
    UniCharArrayOffset breakAt;
    EXPECT_EQ(ATSUBreakLine(layout, 4, 0, false, &breakAt), kATSUInvalidTextRangeErr);
    ByteCount size = 0;
    EXPECT_EQ(ATSUGetGlyphInfo(layout, 0, kATSUToTextEnd, &size, nullptr), noErr);
    EXPECT_GT(size, 0u);
    ATSUDisposeTextLayout(layout);
    ATSUDisposeStyle(style);
}

}
