// One-attribute setters and getters, styles made from ports and font names.
#include "text/ATSUIAttributes.h"
#include "text/FontInstances.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The reset comes before the style is made, so the style belongs to the fresh state. TearDown
// disposes of this style alone: styles, layouts and worlds a test makes itself are its own to
// dispose of.
class ATSUIAttributeTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); ASSERT_EQ(ATSUCreateStyle(&style), noErr); }
    void TearDown() override { ATSUDisposeStyle(style); }
    ATSUStyle style = nullptr;
};

}

TEST_F(ATSUIAttributeTest, QDFaceRoundTripsEveryBitAlone)
{
    // One style serves the whole list, so each set must also clear the bits of the one before:
    // after bold, setting italic has to read back as italic alone, not as both. The last entry
    // checks that two bits survive together.
    const Style bits[] = { 0, bold, italic, underline, condense, extend, Style(bold | extend) };
    for (Style b : bits) {
        ASSERT_EQ(SetStyleQDFace(style, b), noErr);
        // Starts with all bits on, a value not in the list, so a getter that wrote nothing would
        // fail the comparison.
        Style got = 0xFF;
        ASSERT_EQ(GetStyleQDFace(style, &got), noErr);
        EXPECT_EQ(got, b);
    }
    // Italic only: bold is explicitly false, and only italic is answered.
    SetStyleQDFace(style, italic);
    // Starts true, so the false expected below must have been written by the getter.
    Boolean isBold = true;
    EXPECT_EQ(GetStyleAttribute(style, kATSUQDBoldfaceTag, 1, &isBold), noErr);
    EXPECT_FALSE(isBold);
}

TEST_F(ATSUIAttributeTest, GettersCountNotSetAsSuccessAndLinesFallBackToTheLayout)
{
    // The fresh style has no size set, yet the getter must report success and write the default.
    // Fixed keeps its fraction in the low 16 bits, so 12 points is 12 << 16 = 786432.
    Fixed size = 0;
    EXPECT_EQ(GetStyleAttribute(style, kATSUSizeTag, 4, &size), noErr);
    EXPECT_EQ(size, 12 << 16);

    const UniChar text[] = { 'a', 'b', ' ', 'c', 'd' };
    UniCharCount n = 5;
    ATSUTextLayout layout;
    ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(text, 0, n, n, 1, &n, &style, &layout), noErr);
    // Starts at -1 to tell a written 0 from an untouched variable.
    Fixed ascent = -1, descent = -1;
    EXPECT_EQ(GetLayoutAscentDescent(layout, &ascent, &descent), noErr);
    EXPECT_EQ(ascent, 0);

    ASSERT_EQ(SetLayoutAscentDescent(layout, Long2Fix(10), Long2Fix(3)), noErr);
    // Offset 3 is the 'c', and that line gets an ascent only. Asking there must mix the line's 14
    // with the layout's 3, while offset 0, with nothing of its own, answers the layout's 10.
    ASSERT_EQ(SetLineFixedControl(layout, 3, Long2Fix(14), kATSULineAscentTag), noErr);
    EXPECT_EQ(GetLineAscentDescent(layout, 3, &ascent, &descent), noErr);
    EXPECT_EQ(ascent, Long2Fix(14)); // the line's own
    EXPECT_EQ(descent, Long2Fix(3)); // from the layout
    EXPECT_EQ(GetLineAscentDescent(layout, 0, &ascent, &descent), noErr);
    EXPECT_EQ(ascent, Long2Fix(10));

    // Sizes are the tag's: a Boolean control of a 4-byte tag is refused.
    EXPECT_EQ(SetLayoutBooleanControl(layout, true, kATSULineWidthTag), kATSUInvalidAttributeSizeErr);
    EXPECT_EQ(SetLayoutOptions(layout, kATSLineLastNoJustification), noErr);
    UInt32 options = 0;
    // The options were set on the layout alone, so asking for the line at 0 exercises the
    // fallback.
    EXPECT_EQ(GetLineOrLayoutControl(layout, 0, kATSULineLayoutOptionsTag, 4, &options), noErr);
    EXPECT_EQ(options, kATSLineLastNoJustification);
    ATSUDisposeTextLayout(layout);
}

TEST_F(ATSUIAttributeTest, StyleFromPortTakesFontSizeFaceAndColour)
{
    GWorldPtr world = nullptr;
    Rect r { 0, 0, 10, 10 };
    ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    TextFont(kFontIDTimes);
    TextSize(18);
    TextFace(bold | underline);
    RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    // The former port is current again before the style is made, so the font, size, face and
    // colour checked below can only have come from the port passed as an argument.
    SetGWorld(saved, device);

    ASSERT_EQ(SetStyleFromPort(style, world, true), noErr);
    ATSUFontID font = 0, expected = 0;
    GetStyleAttribute(style, kATSUFontTag, 4, &font);
    ATSUFONDtoFontID(kFontIDTimes, bold, &expected);
    EXPECT_EQ(font, expected);
    Fixed size = 0;
    GetStyleAttribute(style, kATSUSizeTag, 4, &size);
    EXPECT_EQ(size, Long2Fix(18));
    // Bold is carried by the font; only underline remains an attribute.
    Style face = 0;
    GetStyleQDFace(style, &face);
    EXPECT_EQ(face, underline);
    RGBColor colour {};
    GetStyleAttribute(style, kATSUColorTag, sizeof colour, &colour);
    EXPECT_EQ(colour.red, 0xFFFF);
    EXPECT_EQ(colour.green, 0);
    // The current port is left as it was.
    CGrafPtr now;
    // Compared with the port saved at the start: SetStyleFromPort was given a world that was not
    // current and must not leave it current.
    GetGWorld(&now, &device);
    EXPECT_EQ(now, saved);
    DisposeGWorld(world);
}

TEST_F(ATSUIAttributeTest, StyleFromFontName)
{
    Str255 name;
    CopyCStringToPascal("Helvetica", name);
    ATSUStyle made = nullptr;
    ASSERT_EQ(NewStyleFromFontName(name, 24, italic, nullptr, &made), noErr);
    Fixed size = 0;
    GetStyleAttribute(made, kATSUSizeTag, 4, &size);
    EXPECT_EQ(size, Long2Fix(24));
    Style face = 0;
    GetStyleQDFace(made, &face);
    EXPECT_EQ(face, italic);
    ATSUDisposeStyle(made);

    CopyCStringToPascal("No Such Family 123", name);
    // A made-up non-null value that the test never follows: the null expected below shows that the
    // failed call cleared its result.
    made = reinterpret_cast<ATSUStyle>(1);
    EXPECT_NE(NewStyleFromFontName(name, 24, 0, nullptr, &made), noErr);
    EXPECT_EQ(made, nullptr);
}

TEST_F(ATSUIAttributeTest, StyleFromThemeFont)
{
    struct Case {
        ThemeFontID id;
        Style face;
    };
    // The expected size is read from the theme, so the test holds whatever sizes the theme uses;
    // only the face is fixed for each case.
    for (Case c : { Case { kThemeSystemFont, normal }, Case { kThemeSmallEmphasizedSystemFont, bold } }) {
        Str255 name;
        SInt16 themeSize = 0;
        Style themeFace = 0;
        ASSERT_EQ(GetThemeFont(c.id, 0, name, &themeSize, &themeFace), noErr);
        ATSUStyle made = nullptr;
        ASSERT_EQ(NewStyleFromThemeFont(c.id, &made), noErr);
        Fixed size = 0;
        GetStyleAttribute(made, kATSUSizeTag, 4, &size);
        EXPECT_EQ(size, Long2Fix(themeSize));
        Style face = 0;
        GetStyleQDFace(made, &face);
        EXPECT_EQ(face, c.face);
        ATSUDisposeStyle(made);
    }
    // A null place for the result is refused with paramErr rather than written to.
    EXPECT_EQ(NewStyleFromThemeFont(kThemeSystemFont, nullptr), paramErr);
}

TEST_F(ATSUIAttributeTest, FontInstancesOfStaticFonts)
{
    ATSUFontID times = 0;
    ASSERT_EQ(ATSUFONDtoFontID(kFontIDTimes, 0, &times), noErr);
    // Without named instances to choose from, the three indexes must all read back as
    // kFontDefaultInstance, even 0, which in a variable font is the first named instance, and -1,
    // which there leaves the axis values alone.
    for (SInt16 index : { SInt16(32767), SInt16(0), SInt16(-1) }) {
        ASSERT_EQ(ApplyFontInstance(style, times, index), noErr);
        ATSUFontID font = 0;
        SInt16 instance = 0;
        ASSERT_EQ(GetStyleFontInstance(style, &font, &instance), noErr);
        EXPECT_EQ(font, times);
        EXPECT_EQ(instance, kFontDefaultInstance);
    }
    EXPECT_EQ(ApplyFontInstance(style, 0x7FFFFFF0, 32767), kATSUInvalidFontErr);
}

namespace {

// Inter, the variable font of Debian's fonts-inter-variable; 0 when it is not installed.
ATSUFontID variable_font()
{
    Str255 name;
    CopyCStringToPascal("Inter", name);
    ATSUFontID inter = kATSUInvalidFontID;
    ItemCount axes = 0;
    if (ATSUFONDtoFontID(FMGetFontFamilyFromName(name), 0, &inter) != noErr
        || ATSUCountFontVariations(inter, &axes) != noErr || axes == 0)
        return kATSUInvalidFontID;
    return inter;
}

}

// The plain design of a variable font puts every axis back at its default.
TEST_F(ATSUIAttributeTest, ThePlainInstanceOfAVariableFontResetsItsAxes)
{
    const ATSUFontID inter = variable_font();
    if (!inter)
        GTEST_SKIP() << "the variable font Inter (Debian package fonts-inter-variable) is not installed";
    ItemCount axes = 0;
    ASSERT_EQ(ATSUCountFontVariations(inter, &axes), noErr);
    const ATSUFontVariationAxis weight = FOUR_CHAR_CODE("wght");
    const ATSUFontVariationValue between = Long2Fix(750); // between Bold and Extra Bold
    // Only the weight is set here, so the full count of axes expected after the default instance
    // is applied must come from ApplyFontInstance.
    ASSERT_EQ(ATSUSetVariations(style, 1, &weight, &between), noErr);
    ASSERT_EQ(SetStyleFontAttribute(style, inter, kATSUFontTag), noErr);
    ATSUFontID font = 0;
    SInt16 instance = 0;
    ASSERT_EQ(GetStyleFontInstance(style, &font, &instance), noErr);
    EXPECT_EQ(instance, -1) << "weight 750 is no default and no instance";

    ASSERT_EQ(ApplyFontInstance(style, inter, kFontDefaultInstance), noErr);
    ItemCount count = 0;
    ATSUFontVariationAxis tags[8];
    ATSUFontVariationValue values[8];
    ASSERT_EQ(ATSUGetAllFontVariations(style, 8, tags, values, &count), noErr);
    EXPECT_EQ(count, axes) << "every axis set";
    // The arrays have room for eight axes, so the loop stops there even if the count is larger.
    for (ItemCount i = 0; i < std::min<ItemCount>(count, 8); ++i) {
        if (tags[i] == weight) {
            // The weight must have moved from 750 back to 400, which as a Fixed is 400 << 16 =
            // 26214400.
            EXPECT_EQ(values[i], Long2Fix(400));
        }
    }
    ASSERT_EQ(GetStyleFontInstance(style, &font, &instance), noErr);
    EXPECT_EQ(font, inter);
    // Inter's Regular is its plain design: the instance is named rather than 32767.
    if (lv::plain_design_is_named_instance(inter)) {
        // The test does not assume which index is the plain one: it looks up the values of the
        // instance answered and checks that its weight is the default 400.
        ASSERT_GE(instance, 0);
        ATSUFontVariationAxis instanceTags[8];
        ATSUFontVariationValue instanceValues[8];
        ItemCount instanceCount = 0;
        ASSERT_EQ(ATSUGetFontInstance(inter, ItemCount(instance), 8, instanceTags, instanceValues, &instanceCount),
            noErr);
        for (ItemCount i = 0; i < std::min<ItemCount>(instanceCount, 8); ++i)
            if (instanceTags[i] == weight) {
                EXPECT_EQ(instanceValues[i], Long2Fix(400));
            }
    } else {
        EXPECT_EQ(instance, kFontDefaultInstance);
    }
    // A negative index leaves the values alone.
    ASSERT_EQ(ATSUSetVariations(style, 1, &weight, &between), noErr);
    // The weight was put back to 750 just before, so reading -1 afterwards shows the call left it
    // there; a reset to 400 would have been recognised as the plain design.
    ASSERT_EQ(ApplyFontInstance(style, inter, -1), noErr);
    ASSERT_EQ(GetStyleFontInstance(style, &font, &instance), noErr);
    EXPECT_EQ(instance, -1);
}

// Each named instance applied to a style sets its axis values, and the style is then
// recognised as that instance; an index past the font's instances sets nothing.
TEST_F(ATSUIAttributeTest, NamedInstancesOfAVariableFontApplyAndAreRecognised)
{
    const ATSUFontID inter = variable_font();
    if (!inter)
        GTEST_SKIP() << "the variable font Inter (Debian package fonts-inter-variable) is not installed";
    ItemCount instances = 0;
    ASSERT_EQ(ATSUCountFontInstances(inter, &instances), noErr);
    ASSERT_GT(instances, 1u);
    // The passes share one style, so each instance must replace the values left by the one before.
    // The loop ends with the last instance applied, which the check after it depends on.
    for (ItemCount i = 0; i < instances; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ApplyFontInstance(style, inter, SInt16(i)), noErr);
        ATSUFontVariationAxis tags[8], wantTags[8];
        ATSUFontVariationValue values[8], wantValues[8];
        ItemCount count = 0, wantCount = 0;
        ASSERT_EQ(ATSUGetAllFontVariations(style, 8, tags, values, &count), noErr);
        ASSERT_EQ(ATSUGetFontInstance(inter, i, 8, wantTags, wantValues, &wantCount), noErr);
        // Stops the test on a mismatch, because the comparisons below use one length for both
        // pairs of arrays. They also expect the axes in the same order.
        ASSERT_EQ(count, wantCount);
        EXPECT_TRUE(std::equal(tags, tags + std::min<ItemCount>(count, 8), wantTags));
        EXPECT_TRUE(std::equal(values, values + std::min<ItemCount>(count, 8), wantValues));
        ATSUFontID font = 0;
        // -2 is neither an index nor the -1 answered for unmatched values, so an unwritten result
        // shows up.
        SInt16 instance = -2;
        ASSERT_EQ(GetStyleFontInstance(style, &font, &instance), noErr);
        EXPECT_EQ(font, inter);
        EXPECT_EQ(instance, SInt16(i)) << "the instances of Inter have values of their own";
    }
    // Past the end: the values stay those of the last instance applied.
    ASSERT_EQ(ApplyFontInstance(style, inter, SInt16(instances)), noErr);
    SInt16 instance = -2;
    // The font may be passed as null when only the instance is wanted.
    ASSERT_EQ(GetStyleFontInstance(style, nullptr, &instance), noErr);
    EXPECT_EQ(instance, SInt16(instances - 1));
}
