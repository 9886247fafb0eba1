// Font variations: the axes a variable font offers, and a style's variation values
// applied where its text is shaped, measured, outlined and drawn. Inter (Debian's
// fonts-inter-variable, weight axis 100 to 900) is the variable font; the tests skip
// when it is missing.
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr ATSUFontVariationAxis kWeight = FOUR_CHAR_CODE("wght");
constexpr double kSize = 40;
// The tests compare this one string at one size, so any difference in width or ink comes from the
// variation values alone.
const std::u16string kText = u"Hamburgefonstiv";

// Gives each test a fresh style set to Inter at 40 points with no variation values, so a test
// starts at the font's default weight. Tests change the style freely because nothing is carried
// over to the next one.
class FontVariationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Str255 name;
        CopyCStringToPascal("Inter", name);
        const short family = FMGetFontFamilyFromName(name);
        auto face = family == kInvalidFontFamily ? nullptr : lv::font_for_number(family);
        if (!face || face->family() != "Inter" || face->variation_axes().empty())
            GTEST_SKIP() << "the variable font Inter (Debian package fonts-inter-variable) is not installed";
        ASSERT_EQ(ATSUFONDtoFontID(family, 0, &font), noErr);
        ASSERT_EQ(ATSUCreateStyle(&style), noErr);
        Fixed size = X2Fix(kSize);
        const ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
        // Both attributes, the font id and the Fixed size, are four bytes long. The three arrays
        // run in parallel, so a tag, its size and its value must stay at the same index.
        const ByteCount sizes[] = { 4, 4 };
        ATSUAttributeValuePtr values[] = { &font, &size };
        ASSERT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    }
    void TearDown() override
    {
        // TearDown also runs after SetUp has skipped or failed, when no style may have been
        // created.
        if (style)
            ATSUDisposeStyle(style);
    }

    // Setting the weight again replaces the earlier value. A failed ASSERT leaves only this
    // helper, not the calling test, which then goes on with the old weight.
    static void set_weight(ATSUStyle s, double weight)
    {
        const ATSUFontVariationValue value = X2Fix(weight);
        ASSERT_EQ(ATSUSetVariations(s, 1, &kWeight, &value), noErr);
    }
    // Makes a layout with a single run, so the style covers the whole text. The caller must
    // dispose of the result. The layout is given a pointer to kText, which as a constant of the
    // file outlives every layout made here.
    static ATSUTextLayout lay_out(ATSUStyle s)
    {
        UniCharCount n = UniCharCount(kText.size());
        ATSUTextLayout layout = nullptr;
        EXPECT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(kText.data()), 0, n, n, 1, &n, &s,
                      &layout),
            noErr);
        return layout;
    }
    // The typographic width of the text laid out in the style.
    static double advance_of(ATSUStyle s)
    {
        ATSUTextLayout layout = lay_out(s);
        ATSUTextMeasurement before = 0, after = 0, ascent = 0, descent = 0;
        EXPECT_EQ(ATSUMeasureText(layout, 0, UniCharCount(kText.size()), &before, &after, &ascent, &descent), noErr);
        ATSUDisposeTextLayout(layout);
        // The measurement gives the positions before and after the text relative to its origin, so
        // the width is their difference and not the second value alone.
        return Fix2X(after) - Fix2X(before);
    }
    // The coverage the text leaves when drawn black on a clear bitmap: the sum of alpha.
    static double ink_of(ATSUStyle s)
    {
        constexpr int kWidth = 420, kHeight = 60;
        std::vector<UInt32> pixels(kWidth * kHeight, 0);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // With alpha first in a 32-bit word of the host's byte order, alpha is the top byte of
        // each UInt32 on any machine. The sum below relies on this when it shifts by 24.
        CGContextRef context = CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ATSUTextLayout layout = lay_out(s);
        const ATSUAttributeTag tag = kATSUCGContextTag;
        const ByteCount size = sizeof context;
        // The control's value is the context reference itself, so what is passed is the address of
        // the variable that holds it.
        ATSUAttributeValuePtr value = &context;
        EXPECT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
        // The text starts 4 units in from the left and 15 up from the bottom, which leaves room
        // below the baseline for the descender of the "g".
        EXPECT_EQ(ATSUDrawText(layout, 0, UniCharCount(kText.size()), X2Fix(4), X2Fix(15)), noErr);
        // The layout still refers to the context through its control, so it is disposed of first.
        ATSUDisposeTextLayout(layout);
        CGContextRelease(context);
        double ink = 0;
        // A fully covered pixel adds 1 and an edge pixel its fraction: alpha 128 adds about 0.5.
        // The sum is therefore an area in pixels.
        for (UInt32 p : pixels)
            ink += (p >> 24) / 255.0;
        return ink;
    }
    // The points come in the order the walk reports them: one for a move, one for a line's end,
    // and three for a curve, its two control points and its end.
    struct Outline {
        std::vector<Float32Point> points;
        int contours = 0;
    };
    // Collects a glyph's outline through the cubic walk. The callbacks capture nothing and reach
    // the result through their data pointer. A contour is counted when it begins, and closing one
    // adds no point.
    static Outline outline_of(ATSUStyle s, GlyphID glyph)
    {
        Outline out;
        OSStatus status = noErr;
        EXPECT_EQ(ATSUGlyphGetCubicPaths(
                      s, glyph,
                      [](const Float32Point* p, void* d) -> OSStatus {
                          static_cast<Outline*>(d)->points.push_back(*p);
                          ++static_cast<Outline*>(d)->contours;
                          return noErr;
                      },
                      [](const Float32Point* p, void* d) -> OSStatus {
                          static_cast<Outline*>(d)->points.push_back(*p);
                          return noErr;
                      },
                      [](const Float32Point* a, const Float32Point* b, const Float32Point* e, void* d) -> OSStatus {
                          auto* o = static_cast<Outline*>(d);
                          o->points.insert(o->points.end(), { *a, *b, *e });
                          return noErr;
                      },
                      [](void*) -> OSStatus { return noErr; }, &out, &status),
            noErr);
        return out;
    }

    // The font's Macintosh Roman English name of the code; "<none>" when it has none.
    std::string mac_name(FontNameCode code) const
    {
        char name[256];
        ByteCount length = 0;
        if (ATSUFindFontName(font, code, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage, sizeof name,
                name, &length, nullptr)
            != noErr)
            return "<none>";
        // The length is held to the buffer's size, so a name reported as longer than 256 bytes is
        // cut short instead of being read past the end.
        return std::string(name, std::min<std::size_t>(length, sizeof name));
    }

    // Both are filled in by SetUp; the style belongs to the fixture and TearDown disposes of it.
    ATSUFontID font = kATSUInvalidFontID;
    ATSUStyle style = nullptr;
};

TEST_F(FontVariationsTest, TheFontListsItsWeightAxisWithRangeDefaultAndName)
{
    ItemCount count = 0;
    ASSERT_EQ(ATSUCountFontVariations(font, &count), noErr);
    ASSERT_GE(count, 1u);
    bool found = false;
    for (ItemCount i = 0; i < count; ++i) {
        ATSUFontVariationAxis axis = 0;
        ATSUFontVariationValue minimum = 0, maximum = 0, defaultValue = 0;
        ASSERT_EQ(ATSUGetIndFontVariation(font, i, &axis, &minimum, &maximum, &defaultValue), noErr);
        // Other axes are passed over, since a build of Inter may offer more than weight; found
        // makes sure that the weight axis did turn up.
        if (axis != kWeight)
            continue;
        found = true;
        // The limits are whole numbers, which Fixed holds exactly, so they can be compared without
        // a tolerance.
        EXPECT_EQ(minimum, Long2Fix(100));
        EXPECT_EQ(maximum, Long2Fix(900));
        EXPECT_EQ(defaultValue, Long2Fix(400));
        FontNameCode code = 0;
        // The name is reached in two steps: the axis gives a name code, and mac_name looks that
        // code up in the font's name table.
        ASSERT_EQ(ATSUGetFontVariationNameCode(font, axis, &code), noErr);
        EXPECT_EQ(mac_name(code), "Weight");
    }
    EXPECT_TRUE(found);
    ItemCount none = 1;
    ASSERT_EQ(ATSUCountFontVariations(ATSUFontID(0), &none), kATSUInvalidFontErr);
    // Indexes run from 0 to count - 1, so count itself is the first one that must be refused.
    EXPECT_EQ(ATSUGetIndFontVariation(font, count, nullptr, nullptr, nullptr, nullptr), paramErr);
}

// The named instances of the font's 'fvar' table: each with a style name the name table
// answers and a value of every axis, in the axes' order.
TEST_F(FontVariationsTest, NamedInstancesGiveTheirStyleNamesAndAxisValues)
{
    ItemCount axisCount = 0, count = 0;
    ASSERT_EQ(ATSUCountFontVariations(font, &axisCount), noErr);
    ASSERT_EQ(ATSUCountFontInstances(font, &count), noErr);
    ASSERT_GE(count, 9u) << "Inter has a named instance for each weight from Thin to Black";
    // The axes' tags by index, kept to check that each instance lists its values in this same
    // order.
    std::vector<ATSUFontVariationAxis> order(axisCount);
    for (ItemCount i = 0; i < axisCount; ++i)
        ASSERT_EQ(ATSUGetIndFontVariation(font, i, &order[i], nullptr, nullptr, nullptr), noErr);
    std::map<std::string, double> weights;
    for (ItemCount i = 0; i < count; ++i) {
        FontNameCode code = 0;
        ASSERT_EQ(ATSUGetFontInstanceNameCode(font, i, &code), noErr);
        const std::string name = mac_name(code);
        EXPECT_NE(name, "<none>") << "instance " << i << " name " << code;
        ATSUFontVariationAxis axes[8];
        ATSUFontVariationValue values[8];
        ItemCount actual = 0;
        ASSERT_EQ(ATSUGetFontInstance(font, i, 8, axes, values, &actual), noErr);
        ASSERT_EQ(actual, axisCount);
        // The arrays hold eight entries, so the loop stops there even if the font reported more
        // axes.
        for (ItemCount a = 0; a < std::min<ItemCount>(actual, 8); ++a) {
            EXPECT_EQ(axes[a], order[a]);
            if (axes[a] == kWeight)
                weights[name] = Fix2X(values[a]);
        }
    }
    // Reading a name that is not in the map yields 0, so a missing instance fails these
    // comparisons just as a wrong weight does.
    EXPECT_EQ(weights["Thin"], 100);
    EXPECT_EQ(weights["Bold"], 700);
    EXPECT_EQ(weights["Black"], 900);

    // Asking for no values still answers how many axes there are.
    ItemCount actual = 0;
    EXPECT_EQ(ATSUGetFontInstance(font, 0, 0, nullptr, nullptr, &actual), noErr);
    EXPECT_EQ(actual, axisCount);
    FontNameCode code = 0;
    EXPECT_EQ(ATSUGetFontInstanceNameCode(font, count, &code), paramErr);
    EXPECT_EQ(ATSUGetFontInstance(font, count, 0, nullptr, nullptr, nullptr), paramErr);
    // The index is valid here, so the missing place for the answer is the only reason for the
    // error.
    EXPECT_EQ(ATSUGetFontInstanceNameCode(font, 0, nullptr), paramErr);
    EXPECT_EQ(ATSUCountFontInstances(ATSUFontID(0), &count), kATSUInvalidFontErr);
    // A static design has none.
    Str255 name;
    CopyCStringToPascal("DejaVu Sans", name);
    ATSUFontID dejaVu = kATSUInvalidFontID;
    ASSERT_EQ(ATSUFONDtoFontID(FMGetFontFamilyFromName(name), 0, &dejaVu), noErr);
    // Having no instances is an answer and not an error: the call succeeds and must overwrite the
    // earlier count with 0.
    ASSERT_EQ(ATSUCountFontInstances(dejaVu, &count), noErr);
    EXPECT_EQ(count, 0u);
}

TEST_F(FontVariationsTest, AHeavierWeightWidensTheTextAndDrawsMoreInk)
{
    // Both are measured before any value is set and so describe the default weight, the yardstick
    // for everything below.
    const double regularAdvance = advance_of(style), regularInk = ink_of(style);
    // Shows that the text really reached the bitmap: 100 is the ink of 100 fully covered pixels.
    ASSERT_GT(regularInk, 100);
    set_weight(style, 900);
    const double blackAdvance = advance_of(style), blackInk = ink_of(style);
    // Inter's black is about 15% wider and half as dark again as its regular.
    EXPECT_GT(blackAdvance, regularAdvance * 1.08) << regularAdvance << " -> " << blackAdvance;
    EXPECT_GT(blackInk, regularInk * 1.3) << regularInk << " -> " << blackInk;
    set_weight(style, 100);
    EXPECT_LT(advance_of(style), regularAdvance);
    EXPECT_LT(ink_of(style), regularInk * 0.8);
    // Values past the axis count as its ends; clearing gives the default back.
    set_weight(style, 5000);
    EXPECT_DOUBLE_EQ(advance_of(style), blackAdvance);
    ASSERT_EQ(ATSUClearFontVariations(style, kATSUClearAll, nullptr), noErr);
    EXPECT_DOUBLE_EQ(advance_of(style), regularAdvance);
}

TEST_F(FontVariationsTest, TheSameGlyphsOutlineDiffersBetweenWeights)
{
    // The glyph is looked up once in the unvaried font. Variations move a glyph's points but do
    // not renumber glyphs, so the id holds for both weights.
    const GlyphID glyph = GlyphID(lv::font_for_name("Inter")->glyph_for(U'o'));
    set_weight(style, 300);
    const Outline light = outline_of(style, glyph);
    set_weight(style, 800);
    const Outline heavy = outline_of(style, glyph);
    // The bowl and its counter at either weight, point for point the same structure.
    ASSERT_EQ(light.contours, 2);
    ASSERT_EQ(heavy.contours, 2);
    // The loop below indexes both lists by the length of the first, so unequal lengths must end
    // the test here.
    ASSERT_EQ(light.points.size(), heavy.points.size());
    float moved = 0;
    // Keeps the largest sideways shift of any pair of matching points; vertical movement is not
    // looked at.
    for (std::size_t i = 0; i < light.points.size(); ++i)
        moved = std::max(moved, std::abs(light.points[i].x - heavy.points[i].x));
    EXPECT_GT(moved, 1.0f) << "points at 40 pt move by more than a point between weights 300 and 800";
}

TEST_F(FontVariationsTest, TheValuesTravelWithACopiedStyleAndLeaveTheOriginalAlone)
{
    set_weight(style, 700);
    const double bold = advance_of(style);
    ATSUStyle copy = nullptr;
    ASSERT_EQ(ATSUCreateAndCopyStyle(style, &copy), noErr);
    ATSUFontVariationAxis axis = 0;
    ATSUFontVariationValue value = 0;
    ItemCount count = 0;
    // There is room for one value, and a count of 1 confirms that the copy holds the weight and
    // nothing more.
    ASSERT_EQ(ATSUGetAllFontVariations(copy, 1, &axis, &value, &count), noErr);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(axis, kWeight);
    EXPECT_EQ(value, Long2Fix(700));
    EXPECT_DOUBLE_EQ(advance_of(copy), bold);
    // Changing the copy must not reach back: the original is measured again afterwards and has to
    // keep its bold width.
    set_weight(copy, 200);
    EXPECT_LT(advance_of(copy), bold);
    EXPECT_DOUBLE_EQ(advance_of(style), bold);
    ATSUDisposeStyle(copy);
}

TEST(FontVariationsRegistry, StaticFacesAndNoSettingsGiveTheFaceItself)
{
    auto plain = lv::font_for_name("DejaVu Sans");
    ASSERT_TRUE(plain);
    // The pointers themselves are compared: a face without axes must come back as the same object,
    // not as an equal copy.
    EXPECT_EQ(lv::font_with_variations(plain, { { kWeight, 700 } }), plain);
    auto inter = lv::font_for_name("Inter");
    if (!inter || inter->variation_axes().empty())
        GTEST_SKIP() << "the variable font Inter (Debian package fonts-inter-variable) is not installed";
    EXPECT_EQ(lv::font_with_variations(inter, {}), inter);
    // A setting for an axis the font does not have is dropped, which leaves no settings and so
    // gives the face itself.
    EXPECT_EQ(lv::font_with_variations(inter, { { FOUR_CHAR_CODE("XXXX"), 3 } }), inter);
    // One varied face per set of values, and the axis values it reports are those asked.
    auto heavy = lv::font_with_variations(inter, { { kWeight, 800 } });
    EXPECT_NE(heavy, inter);
    // Asking again with the same values must return the object made the first time, not build
    // another.
    EXPECT_EQ(lv::font_with_variations(inter, { { kWeight, 800 } }), heavy);
    const std::vector<lv::VariationAxis> axes = heavy->variation_axes();
    const std::vector<double> coords = heavy->design_coordinates();
    ASSERT_EQ(coords.size(), axes.size());
    // Only the weight was set, so every other axis must keep the coordinate it has in the unvaried
    // face.
    for (std::size_t i = 0; i < axes.size(); ++i)
        EXPECT_DOUBLE_EQ(coords[i], axes[i].tag == kWeight ? 800 : inter->design_coordinates()[i]);
    // A named instance of the family (its bold) shapes at its own weight, as it draws.
    auto boldFace = lv::font_for_name("Inter", bold);
    ASSERT_TRUE(boldFace);
    EXPECT_NEAR(lv::text_width(*boldFace, kText, kSize),
        lv::text_width(*lv::font_with_variations(inter, { { kWeight, 700 } }), kText, kSize), 0.01);
    // And it is named by its instance: its style name says "Bold", not the file's "Regular".
    std::vector<std::string> styles;
    for (const lv::SfntName& n : boldFace->names())
        if (n.nameID == 2 && n.platform == 3) {
            std::string ascii;
            // Names for platform 3 are stored as UTF-16 with the high byte first. Taking every
            // second byte from index 1 keeps the low bytes, so 0, 'B', 0, 'o' becomes "Bo"; this
            // suits plain ASCII names only.
            for (std::size_t i = 1; i < n.bytes.size(); i += 2)
                ascii += n.bytes[i];
            styles.push_back(ascii);
        }
    // The whole list is compared, so a leftover "Regular" record beside the "Bold" one would fail
    // too.
    EXPECT_EQ(styles, std::vector<std::string> { "Bold" });
}

}
