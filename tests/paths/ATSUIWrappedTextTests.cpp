// Wrapped text: bounds against the font's metrics and HarfBuzz widths, termination with
// widths narrower than any letter, and drawing into a Quartz context.
#include "paths/ATSUIAttributes.h"
#include "paths/ATSUIWrappedText.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Supplies a 20-point style for the calls under test and the same font from the registry, whose
// metrics and text widths give the expected values independently of the wrapping code.
class WrappedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Str255 name;
        CopyCStringToPascal("DejaVu Sans", name);
        ASSERT_EQ(NewStyleFromFontName(name, 20, 0, nullptr, &style), noErr);
        font = lv::font_for_name("DejaVu Sans");
        ASSERT_TRUE(font);
    }
    void TearDown() override { ATSUDisposeStyle(style); }
    // The pointer is valid only while the string passed in lives unchanged, so the tests keep
    // their text in named variables.
    const UniChar* chars(const std::u16string& s) { return reinterpret_cast<const UniChar*>(s.data()); }
    ATSUStyle style = nullptr;
    std::shared_ptr<const lv::Font> font;
};

}

TEST_F(WrappedTextTest, UnwrappedBoundsFollowMetricsAndWidth)
{
    std::u16string text = u"Wave To";
    Rect r;
    ASSERT_EQ(MeasureUniTextWrapped(chars(text), UniCharCount(text.size()), style, 0, &r), noErr);
    const lv::FontMetrics& m = font->metrics();
    // Scales font units to pixels at 20 points.
    double k = 20.0 / m.unitsPerEm;
    // The baseline is at 0 and v grows downwards, so the ascent gives a negative top. The font's
    // descent is negative and is negated for the bottom, which gets one pixel more: an ascent of
    // 18.6 and a descent of -4.7 give -19 and 5 + 1 = 6.
    EXPECT_EQ(r.top, -SInt16(std::lround(m.ascent * k)));
    EXPECT_EQ(r.bottom, SInt16(std::lround(-m.descent * k)) + 1);
    EXPECT_EQ(r.right, SInt16(std::lround(lv::text_width(*font, text, 20.0))));
    EXPECT_LE(r.left, 0);
}

TEST_F(WrappedTextTest, WrappedBoundsGrowByWholeLines)
{
    std::u16string text = u"one two three four";
    double lineHeight = 0;
    {
        const lv::FontMetrics& m = font->metrics();
        lineHeight = (m.ascent - m.descent) * 20.0 / m.unitsPerEm;
    }
    struct Case {
        double width;
        int lines;
    };
    // A width of 0 means no wrapping, not a line of no width. The third width has one pixel to
    // spare after "one two ", trailing space included, so "three" must move down. At 0.5 each of
    // the 18 characters, spaces too, takes a line.
    const Case cases[] = {
        { 0, 1 },
        { 1000, 1 },
        { lv::text_width(*font, u"one two ", 20.0) + 1, 3 }, // "one two ", "three ", "four"
        { 0.5, int(text.size()) },                           // narrower than any letter: one per character
    };
    for (const Case& c : cases) {
        Rect r;
        ASSERT_EQ(MeasureUniTextWrapped(chars(text), UniCharCount(text.size()), style, X2Fix(c.width), &r), noErr);
        // Only the unwrapped case expects the extra pixel at the bottom. The tolerance of 1.5
        // absorbs the rounding of top and bottom to whole pixels.
        EXPECT_NEAR(r.bottom - r.top, c.lines * lineHeight - (c.width == 0 ? -1 : 0), 1.5) << c.width;
    }
}

TEST_F(WrappedTextTest, MissingArgumentsAndEmptyText)
{
    std::u16string text = u"x";
    Rect r;
    EXPECT_EQ(MeasureUniTextWrapped(nullptr, 1, style, 0, &r), paramErr);
    EXPECT_EQ(DrawUniTextWrapped(chars(text), 1, nullptr, 0, 0, 0), paramErr);
    // An empty text is no error, unlike a null text or style.
    EXPECT_EQ(DrawUniTextWrapped(chars(text), 0, style, 0, 0, 0), noErr);
    // Drawing into a port with a width narrower than any letter still ends.
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 100, 100 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    std::u16string longer = u"abc def";
    EXPECT_EQ(DrawUniTextWrapped(chars(longer), UniCharCount(longer.size()), style, 0, X2Fix(20), X2Fix(0.5)), noErr);
    Point before;
    MoveTo(5, 40);
    GetPen(&before);
    // Drawing at the pen moves it along the baseline, so h must grow while v stays at 40.
    EXPECT_EQ(DrawUniTextAtPen(chars(longer), 0, 3), noErr);
    Point after;
    GetPen(&after);
    EXPECT_GT(after.h, before.h);
    EXPECT_EQ(after.v, before.v);
    SetGWorld(saved, device);
    DisposeGWorld(world);
}

TEST_F(WrappedTextTest, CFStringFormsMeasureLikeTheUTF16Text)
{
    std::u16string text = u"one two three";
    CFStringRef string = CFStringCreateWithCharacters(nullptr, chars(text), CFIndex(text.size()));
    ASSERT_TRUE(string);
    Rect a, b;
    // Wide enough for "one two " but not for "three" as well, so both forms must break the text
    // into two lines.
    Fixed width = X2Fix(lv::text_width(*font, u"one two ", 20.0) + 1);
    ASSERT_EQ(MeasureCFStringWrapped(string, style, width, &a), noErr);
    ASSERT_EQ(MeasureUniTextWrapped(chars(text), UniCharCount(text.size()), style, width, &b), noErr);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(MeasureCFStringWrapped(nullptr, style, 0, &a), paramErr);
    CFRelease(string);
}
