// Font matching over a layout's text, transient matching in the shaped glyphs, and the
// line width's justification, flush and rotation in the measured text image.
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUnicode.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A test calls use_font first, since lay_out builds the layout from the style, and then reads
// glyphs or sets line controls on that layout. Style, layout and text are members so that they
// last through the whole test.
class LayoutTest : public ::testing::Test {
protected:
    void use_font(const char* family, double size)
    {
        Str255 name;
        CopyCStringToPascal(family, name);
        FMFontFamily number = FMGetFontFamilyFromName(name);
        ASSERT_NE(number, kInvalidFontFamily);
        ATSUFontID id;
        ASSERT_EQ(ATSUFONDtoFontID(number, 0, &id), noErr);
        Fixed fixedSize = X2Fix(size);
        const ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
        const ByteCount sizes[] = { 4, 4 };
        ATSUAttributeValuePtr values[] = { &id, &fixedSize };
        ASSERT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    }
    void SetUp() override { ASSERT_EQ(ATSUCreateStyle(&style), noErr); }
    // The layout goes before the style it was made with. It is null when a test ends before
    // lay_out succeeded, hence the check.
    void TearDown() override
    {
        if (layout)
            ATSUDisposeTextLayout(layout);
        ATSUDisposeStyle(style);
    }
    void lay_out(const std::u16string& s)
    {
        // An earlier layout was created over the buffer of the text member, so it is disposed
        // before the assignment below replaces those characters.
        if (layout)
            ATSUDisposeTextLayout(layout);
        text = s;
        UniCharCount n = UniCharCount(text.size());
        ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(text.data()), 0, n, n, 1, &n,
                      &style, &layout),
            noErr);
    }
    // Queries the size, fills a raw byte buffer and copies the glyph records out, because the
    // buffer ends with this function. The end marker kATSUToTextEnd stands in for a length.
    std::vector<ATSUGlyphInfo> glyphs()
    {
        ByteCount size = 0;
        EXPECT_EQ(ATSUGetGlyphInfo(layout, 0, kATSUToTextEnd, &size, nullptr), noErr);
        std::vector<UInt8> buffer(size);
        auto* info = reinterpret_cast<ATSUGlyphInfoArray*>(buffer.data());
        EXPECT_EQ(ATSUGetGlyphInfo(layout, 0, kATSUToTextEnd, &size, info), noErr);
        return std::vector<ATSUGlyphInfo>(info->glyphs, info->glyphs + info->numGlyphs);
    }
    // The byte count passed on is that of T, so callers name the type explicitly to match the tag.
    // A bare 0 would be deduced as int whatever the tag expects.
    template <typename T> void set_control(ATSUAttributeTag tag, T value)
    {
        ByteCount size = sizeof value;
        ATSUAttributeValuePtr ptr = &value;
        ASSERT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &ptr), noErr);
    }
    ATSUStyle style = nullptr;
    ATSUTextLayout layout = nullptr;
    std::u16string text;
};

}

// Walks the text as a caller would: each call reports the next stretch the font cannot draw, and
// the search resumes just past it until noErr says the rest is drawable.
TEST_F(LayoutTest, MatchingFindsEachStretchTheFontCannotDraw)
{
    use_font("Helvetica", 20);
    // Latin, two Hebrew letters, a space, Latin, a noncharacter no font has, a
    // supplementary private-use character (a surrogate pair) no font has, Latin.
    lay_out(u"ab\u05D0\u05D1 cd\uFDD0\U00100000x");
    struct Step {
        OSStatus status;
        UniCharArrayOffset offset;
        UniCharCount length;
    };
    // Offsets count UTF-16 units: "ab" is 0-1, the Hebrew letters 2-3, the space 4, "cd" 5-6, the
    // noncharacter 7, the surrogate pair 8-9 and "x" 10. The unmatched stretch is therefore 3
    // units long for 2 characters.
    const std::vector<Step> expected = {
        { kATSUFontsMatched, 2, 2 },
        { kATSUFontsNotMatched, 7, 3 },
        { noErr, 0, 0 },
    };
    UniCharArrayOffset at = 0;
    for (const Step& step : expected) {
        // A value that is neither a result nor the invalid ID, so the unmatched step shows that
        // the call really resets the font.
        ATSUFontID font = 12345;
        UniCharArrayOffset offset = 0;
        UniCharCount length = 0;
        OSStatus status = ATSUMatchFontsToText(layout, at, kATSUToTextEnd, &font, &offset, &length);
        ASSERT_EQ(status, step.status) << "from " << at;
        if (status == noErr)
            break;
        EXPECT_EQ(offset, step.offset);
        EXPECT_EQ(length, step.length);
        if (status == kATSUFontsMatched) {
            short family = 0;
            ASSERT_EQ(ATSUFontIDtoFOND(font, &family, nullptr), noErr);
            // Any font that has both letters is accepted, since the choice depends on what is
            // installed. The ID is turned back into a family number to reach the face.
            auto face = lv::font_for_number(family);
            ASSERT_TRUE(face);
            EXPECT_NE(face->glyph_for(0x05D0), 0u) << face->family();
            EXPECT_NE(face->glyph_for(0x05D1), 0u) << face->family();
        } else {
            EXPECT_EQ(font, kATSUInvalidFontID);
        }
        // Resumes after the stretch: 2 + 2 = 4, then 7 + 3 = 10, where just the final "x" is left.
        at = offset + length;
    }
    // A range that holds only drawable characters matches.
    ATSUFontID font;
    UniCharArrayOffset offset;
    UniCharCount length;
    EXPECT_EQ(ATSUMatchFontsToText(layout, 0, 2, &font, &offset, &length), noErr);
    // Offset 40 lies past the text's 11 units, so the range is refused rather than reported as
    // matched.
    EXPECT_EQ(ATSUMatchFontsToText(layout, 40, 2, &font, &offset, &length), kATSUInvalidTextRangeErr);
}

TEST_F(LayoutTest, TransientMatchingShapesMissingCharactersInACoveringFont)
{
    use_font("Helvetica", 20);
    lay_out(u"a\u05D0b");
    std::vector<ATSUGlyphInfo> plain = glyphs();
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1].glyphID, 0); // the missing glyph
    Fixed before = 0;
    ATSUMeasureText(layout, 0, 3, nullptr, &before, nullptr, nullptr);

    // Switched on for the existing layout, so the glyphs read next must come from fresh shaping
    // and not from the result fetched above.
    ASSERT_EQ(ATSUSetTransientFontMatching(layout, true), noErr);
    std::vector<ATSUGlyphInfo> matched = glyphs();
    ASSERT_EQ(matched.size(), 3u);
    // A glyph ID has meaning only within its font, so the middle glyph is compared with the ID in
    // the covering font, while its neighbours must keep their Helvetica IDs.
    auto covering = lv::font_covering(0x05D0);
    ASSERT_TRUE(covering);
    EXPECT_EQ(matched[1].glyphID, covering->glyph_for(0x05D0));
    EXPECT_EQ(matched[0].glyphID, plain[0].glyphID);
    EXPECT_EQ(matched[2].glyphID, plain[2].glyphID);
    Fixed after = 0;
    ATSUMeasureText(layout, 0, 3, nullptr, &after, nullptr, nullptr);
    // The line should be as wide as its three one-letter stretches, each measured in the font that
    // draws it.
    double expected = lv::text_width(*lv::font_for_name("Helvetica"), u"a", 20)
        + lv::text_width(*covering, u"\u05D0", 20) + lv::text_width(*lv::font_for_name("Helvetica"), u"b", 20);
    EXPECT_NEAR(Fix2X(after), expected, 0.01);
}

TEST_F(LayoutTest, JustificationFillsTheLineWidthExceptALastLineLeftAlone)
{
    use_font("DejaVu Sans", 20);
    lay_out(u"aa bb cc ");
    // Measured before any line width is set, so its right edge is the unjustified width the cases
    // compare with.
    Rect natural;
    ASSERT_EQ(ATSUMeasureTextImage(layout, 0, kATSUToTextEnd, 0, 0, &natural), noErr);
    set_control<Fixed>(kATSULineWidthTag, Long2Fix(300));
    // A right of -1 marks the half-justified case, whose edge depends on the measured width and is
    // worked out in the loop.
    struct Case {
        const char* name;
        Fract justification;
        Fract flush;
        UInt32 options;
        UniCharCount length; // kATSUToTextEnd: the last line
        int right;           // expected right edge, within 2 points
    };
    const int width = natural.right;
    // The inner line takes 6 units, "aa bb ", and stops short of the text's end, so the last-line
    // option does not apply and it still fills 300.
    const std::vector<Case> cases = {
        { "full, last line too", fract1, 0, 0, kATSUToTextEnd, 300 },
        { "last line not justified", fract1, 0, kATSLineLastNoJustification, kATSUToTextEnd, width },
        { "inner line justified", fract1, 0, kATSLineLastNoJustification, 6, 300 },
        { "half", fract1 / 2, 0, 0, kATSUToTextEnd, -1 },
        { "flush end, trailing space hangs", 0, fract1, 0, kATSUToTextEnd, 300 },
    };
    for (const Case& c : cases) {
        // All three controls are set in each round because they stay on the layout; otherwise a
        // case would inherit the previous one's values.
        set_control<Fract>(kATSULineJustificationFactorTag, c.justification);
        set_control<Fract>(kATSULineFlushFactorTag, c.flush);
        set_control<UInt32>(kATSULineLayoutOptionsTag, c.options);
        Rect r;
        ASSERT_EQ(ATSUMeasureTextImage(layout, 0, c.length, 0, 0, &r), noErr);
        if (c.right < 0) {
            // Half justification closes half the gap: a natural width of 100 would give (300 +
            // 100) / 2 = 200.
            EXPECT_NEAR(r.right, (300 + width) / 2, 3) << c.name;
            continue;
        }
        EXPECT_NEAR(r.right, c.right, 2) << c.name;
        // Full flush moves the line without stretching it, so the left edge shifts by the spare
        // width; the justified cases keep it in place.
        EXPECT_NEAR(r.left, natural.left + (c.flush ? 300 - width : 0), 2) << c.name;
    }
}

TEST_F(LayoutTest, RotatedLineImageTurnsAboutTheOrigin)
{
    use_font("DejaVu Sans", 20);
    lay_out(u"vertical");
    Rect flat, down;
    ASSERT_EQ(ATSUMeasureTextImage(layout, 0, kATSUToTextEnd, 0, 0, &flat), noErr);
    set_control<Fixed>(kATSULineRotationTag, Long2Fix(-90));
    // A point (x, y) of the flat image lands at (100 - y, 10 + x). A flat box with left 1, top
    // -15, right 70 and bottom 4 would become left 96, top 11, right 115 and bottom 80.
    ASSERT_EQ(ATSUMeasureTextImage(layout, 0, kATSUToTextEnd, Long2Fix(100), Long2Fix(10), &down), noErr);
    // Turned a quarter clockwise: the line runs down from the origin, tops to the right.
    EXPECT_EQ(down.top, 10 + flat.left);
    EXPECT_EQ(down.bottom, 10 + flat.right);
    EXPECT_EQ(down.left, 100 - flat.bottom);
    EXPECT_EQ(down.right, 100 - flat.top);
}
