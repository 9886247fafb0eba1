// Copies of layout ranges and corners of rotated text images.
#include "paths/ATSUIAttributes.h"
#include "paths/ATSUILayoutRanges.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class LayoutRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Str255 name;
        CopyCStringToPascal("DejaVu Sans", name);
        ASSERT_EQ(NewStyleFromFontName(name, 20, 0, nullptr, &plain), noErr);
        ASSERT_EQ(NewStyleFromFontName(name, 30, bold, nullptr, &big), noErr);
        // "aaaa bbbb cccc": plain, big from 3 to 8, plain.
        const UniCharCount runs[] = { 3, 5, 6 };
        const ATSUStyle styles[] = { plain, big, plain };
        ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(chars(), 0, 14, 14, 3, runs, styles, &layout), noErr);
        ATSUSetSoftLineBreak(layout, 5);
        ATSUSetSoftLineBreak(layout, 10);
        // 77 and 9 are markers to look for in the copies: the width belongs to the whole layout,
        // the ascent only to the line starting at 5.
        SetLayoutFixedControl(layout, Long2Fix(77), kATSULineWidthTag);
        SetLineFixedControl(layout, 5, Long2Fix(9), kATSULineAscentTag);
    }
    // The layout goes first because its runs still refer to the two styles.
    void TearDown() override
    {
        ATSUDisposeTextLayout(layout);
        ATSUDisposeStyle(plain);
        ATSUDisposeStyle(big);
    }
    // Points into the member string, so text must not be changed while a layout made from it is in
    // use.
    const UniChar* chars() { return reinterpret_cast<const UniChar*>(text.data()); }
    std::u16string text = u"aaaa bbbb cccc";
    ATSUStyle plain = nullptr, big = nullptr;
    ATSUTextLayout layout = nullptr;
};

}

TEST_F(LayoutRangeTest, RangesAreClippedOrWidenedToLines)
{
    struct Case {
        UniCharArrayOffset start;
        UniCharCount length;
        Boolean wholeLines;
        UniCharArrayOffset expectedStart;
        UniCharCount expectedLength;
    };
    // The second case widens 6 to 8 to its whole line, 5 to 10. The third turns "to the end" into
    // 14 - 2 = 12 characters, and the last cuts a length of 100 down to the 14 there are.
    const Case cases[] = {
        { 6, 2, false, 6, 2 },
        { 6, 2, true, 5, 5 },
        { 2, kATSUToTextEnd, false, 2, 12 },
        { kATSUFromTextBeginning, 100, false, 0, 14 },
    };
    for (const Case& c : cases) {
        ATSUTextLayout copy = nullptr;
        ASSERT_EQ(CopyLayoutRange(layout, c.start, c.length, c.wholeLines, &copy), noErr);
        UniCharArrayOffset offset;
        UniCharCount length, total;
        const UniChar* buffer;
        ATSUGetTextLocation(copy, &buffer, &offset, &length, &total);
        // The copy shares the original's text buffer, which must therefore outlive both layouts.
        EXPECT_EQ(buffer, chars());
        EXPECT_EQ(offset, c.expectedStart) << c.start;
        EXPECT_EQ(length, c.expectedLength) << c.start;
        Fixed width = 0;
        GetLayoutControl(copy, kATSULineWidthTag, 4, &width);
        EXPECT_EQ(width, Long2Fix(77));
        ATSUDisposeTextLayout(copy);
    }
}

TEST_F(LayoutRangeTest, CopiedRunsLineControlsAndBreaks)
{
    ATSUTextLayout copy = nullptr;
    // The range 2 to 12 cuts the first and last runs: plain keeps 2 to 3, big keeps 3 to 8 and the
    // second plain run keeps 8 to 12.
    ASSERT_EQ(CopyLayoutRange(layout, 2, 10, false, &copy), noErr);
    ATSUStyle style;
    UniCharArrayOffset runStart;
    UniCharCount runLength;
    ASSERT_EQ(ATSUGetRunStyle(copy, 2, &style, &runStart, &runLength), noErr);
    EXPECT_EQ(style, plain);
    EXPECT_EQ(runLength, 1u);
    ASSERT_EQ(ATSUGetRunStyle(copy, 3, &style, &runStart, &runLength), noErr);
    EXPECT_EQ(style, big);
    EXPECT_EQ(runLength, 5u);
    ASSERT_EQ(ATSUGetRunStyle(copy, 11, &style, &runStart, &runLength), noErr);
    EXPECT_EQ(runLength, 4u); // clipped at the range's end
    UniCharArrayOffset breaks[4];
    ItemCount n = 0;
    ATSUGetSoftLineBreaks(copy, kATSUFromTextBeginning, kATSUToTextEnd, 4, breaks, &n);
    ASSERT_EQ(n, 2u);
    // Offsets in a copy still count from the start of the text, not of the range: the break stays
    // at 5 and does not become 3.
    EXPECT_EQ(breaks[0], 5u);
    EXPECT_EQ(breaks[1], 10u);
    Fixed ascent = 0;
    EXPECT_EQ(ATSUGetLineControl(copy, 5, kATSULineAscentTag, 4, &ascent, nullptr), noErr);
    EXPECT_EQ(ascent, Long2Fix(9));
    ATSUDisposeTextLayout(copy);
    EXPECT_EQ(CopyLayoutRange(nullptr, 0, 1, false, &copy), kATSUInvalidTextLayoutErr);
    // copy still held the disposed layout's handle, so this shows that a failed call overwrites
    // its output.
    EXPECT_EQ(copy, nullptr);
}

TEST_F(LayoutRangeTest, RotatedCornersTurnTheUnrotatedImage)
{
    MyFixedPoint tl, tr, br, bl;
    ASSERT_EQ(MeasureRotatedTextImage(layout, 0, 4, Long2Fix(10), Long2Fix(50), &tl, &tr, &br, &bl), noErr);
    Rect image;
    ASSERT_EQ(ATSUMeasureTextImage(layout, 0, 4, Long2Fix(10), Long2Fix(50), &image), noErr);
    // Without rotation the corners are simply those of the upright image rectangle.
    EXPECT_EQ(tl.h, Long2Fix(image.left));
    EXPECT_EQ(br.v, Long2Fix(image.bottom));
    EXPECT_LT(image.top, 50); // letters above the baseline
    EXPECT_GE(image.left, 10);

    // 30 degrees: each corner of the image at the origin turned about (x, y); the
    // rotation itself is kept.
    SetLayoutFixedControl(layout, Long2Fix(30), kATSULineRotationTag);
    ASSERT_EQ(MeasureRotatedTextImage(layout, 0, 4, Long2Fix(10), Long2Fix(50), &tl, &tr, &br, &bl), noErr);
    Rect origin;
    // Rotation goes back to 0 so that the reference rectangle is the upright image, measured about
    // the origin.
    SetLayoutFixedControl(layout, 0, kATSULineRotationTag);
    ATSUMeasureTextImage(layout, 0, 4, 0, 0, &origin);
    const double a = 30 * M_PI / 180;
    // The top right corner stands for the turn. Since v grows downwards, a positive angle lifts
    // the right end: a corner at h = 100, v = 0 would land at 10 + 86.6 = 96.6 across and 50 - 50
    // = 0 down.
    double h = origin.right, v = origin.top;
    EXPECT_NEAR(Fix2X(tr.h), 10 + h * std::cos(a) + v * std::sin(a), 0.05);
    EXPECT_NEAR(Fix2X(tr.v), 50 + v * std::cos(a) - h * std::sin(a), 0.05);
}
