// Font features of the ATSUI calls: what a font offers (its OpenType features as types
// and selectors, with names), and styles whose feature settings change the glyphs laid
// out exactly as HarfBuzz's own hb-shape does with the same features.
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Feature types in this API can be the OpenType tag itself: liga and kern are passed as their
// four-character codes, while fractions and vertical position go through kATSU types that gather
// several features under one number.
constexpr UInt32 kLiga = FOUR_CHAR_CODE("liga");
constexpr UInt32 kKern = FOUR_CHAR_CODE("kern");

// Each test runs on a fresh fixture object, so settings cannot leak from one test to the next.
// Within a test the single style accumulates whatever is set on it until it is cleared.
class FontFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ATSUCreateStyle(&style), noErr); }
    void TearDown() override { ATSUDisposeStyle(style); }

    // Goes from C string to Pascal string to family number to the font ID of the plain face (style
    // 0). It checks with EXPECT because ASSERT returns without a value and will not compile in a
    // function that returns one; the invalid ID it starts from is the fallback result.
    ATSUFontID font_named(const char* name)
    {
        Str255 pascal;
        CopyCStringToPascal(name, pascal);
        const short family = FMGetFontFamilyFromName(pascal);
        ATSUFontID id = kATSUInvalidFontID;
        EXPECT_EQ(ATSUFONDtoFontID(family, 0, &id), noErr) << name;
        return id;
    }
    // The size is 16.16 fixed point, so 40 points is stored as 40 << 16 = 2621440. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void use_font(ATSUFontID id)
    {
        Fixed size = Long2Fix(40);
        const ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
        // Tags, sizes and value pointers are parallel arrays, matched by index. Each size is the
        // byte count of the value behind the pointer, and both a font ID and a Fixed take 4 bytes.
        const ByteCount sizes[] = { 4, 4 };
        ATSUAttributeValuePtr values[] = { &id, &size };
        ASSERT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    }
    // The glyphs a layout of the text in the style holds, as hb-shape prints them.
    std::string glyphs_of(const std::string& text)
    {
        // Each char is widened to one UTF-16 unit without decoding, so the text has to be plain
        // ASCII; a multi-byte UTF-8 letter would become several wrong characters.
        const std::u16string chars(text.begin(), text.end());
        // This one count is passed as the range's length, the whole text's length and, by address,
        // the length of the single style run. The run therefore covers the whole text.
        UniCharCount n = UniCharCount(chars.size());
        ATSUTextLayout layout = nullptr;
        EXPECT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(chars.data()), 0, n, n, 1, &n,
                      &style, &layout),
            noErr);
        // The glyph info is read in two calls: with a null buffer the call reports the bytes
        // needed, and the second call fills a buffer of that size.
        ByteCount size = 0;
        EXPECT_EQ(ATSUGetGlyphInfo(layout, 0, n, &size, nullptr), noErr);
        std::vector<UInt8> buffer(size);
        auto* info = reinterpret_cast<ATSUGlyphInfoArray*>(buffer.data());
        EXPECT_EQ(ATSUGetGlyphInfo(layout, 0, n, &size, info), noErr);
        // Builds the string form that can be compared directly with hb-shape's output: glyph IDs 5
        // and 9 become "[5|9]", and no glyphs at all become "[]".
        std::string out = "[";
        for (ItemCount i = 0; i < info->numGlyphs; ++i)
            out += (i ? "|" : "") + std::to_string(info->glyphs[i].glyphID);
        ATSUDisposeTextLayout(layout);
        return out + "]";
    }
    // Asks for the count first and sizes the vector by it, then passes that count as the capacity
    // and receives the number actually written in the same variable.
    std::vector<ATSUFontFeatureType> types_of(ATSUFontID id)
    {
        ItemCount count = 0;
        EXPECT_EQ(ATSUCountFontFeatureTypes(id, &count), noErr);
        std::vector<ATSUFontFeatureType> types(count);
        EXPECT_EQ(ATSUGetFontFeatureTypes(id, count, types.data(), &count), noErr);
        return types;
    }
    // A feature's name is reached in two steps: the type and selector give a name code, and that
    // code is looked up among the font's names for the Macintosh platform, Roman script and
    // English.
    std::string name_of(ATSUFontID id, ATSUFontFeatureType type, ATSUFontFeatureSelector selector)
    {
        FontNameCode code = 0;
        EXPECT_EQ(ATSUGetFontFeatureNameCode(id, type, selector, &code), noErr);
        char bytes[256];
        ByteCount length = 0;
        EXPECT_EQ(ATSUFindFontName(id, code, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage,
                      sizeof bytes, bytes, &length, nullptr),
            noErr);
        // The string is built from the reported length, not from a terminator. Capping it at the
        // buffer size keeps the read inside the array: a reported 300 would still copy 256 bytes.
        return std::string(bytes, std::min<ByteCount>(length, sizeof bytes));
    }

    ATSUStyle style = nullptr;
};

// P052 (the URW Palatino) has ligatures, fractions, superscripts, ordinals and
// historical forms, and a few features only the shaper applies.
TEST_F(FontFeaturesTest, AFontOffersItsFeaturesAsTypesWithNamedSelectors)
{
    const ATSUFontID p052 = font_named("P052");
    const std::vector<ATSUFontFeatureType> types = types_of(p052);
    auto offers = [&](UInt32 t) { return std::find(types.begin(), types.end(), t) != types.end(); };
    EXPECT_TRUE(offers(kLiga));
    EXPECT_TRUE(offers(kKern));
    EXPECT_TRUE(offers(FOUR_CHAR_CODE("hist")));
    EXPECT_TRUE(offers(kATSUFractionsType));
    EXPECT_TRUE(offers(kATSUVerticalPositionType));
    EXPECT_FALSE(offers(FOUR_CHAR_CODE("aalt"))) << "applied by the shaper, never a choice";
    EXPECT_FALSE(offers(FOUR_CHAR_CODE("frac"))) << "a selector of the fractions type";
    EXPECT_FALSE(offers(kATSUNumberCaseType)) << "the font has neither figure case";

    // There is room for 8 selectors, more than the 3 expected at most below. Both arrays are
    // reused by the later calls, so each check refers to the most recent one.
    ATSUFontFeatureSelector selectors[8];
    Boolean onByDefault[8];
    ItemCount count = 0;
    // Starts as true so that the EXPECT_FALSE below can pass only if the call wrote to it.
    Boolean exclusive = true;
    ASSERT_EQ(ATSUGetFontFeatureSelectors(p052, kLiga, 8, selectors, onByDefault, &count, &exclusive), noErr);
    // Liga lists a single selector, "on". Turning it off uses kATSUFeatureOffSelector, which the
    // list does not show, and that is why a type with one entry is not exclusive.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(selectors[0], kATSUFeatureOnSelector);
    EXPECT_TRUE(onByDefault[0]);
    EXPECT_FALSE(exclusive);
    ASSERT_EQ(ATSUGetFontFeatureSelectors(p052, FOUR_CHAR_CODE("hist"), 8, selectors, onByDefault, &count, &exclusive),
        noErr);
    EXPECT_FALSE(onByDefault[0]);

    // Superscripts and ordinals, not the subscripts P052 lacks; "Normal" first and on.
    ASSERT_EQ(ATSUGetFontFeatureSelectors(p052, kATSUVerticalPositionType, 8, selectors, onByDefault, &count, &exclusive),
        noErr);
    EXPECT_TRUE(exclusive);
    // "Normal" plus the two features the font has make 3. The count is asserted because the names
    // below are looked up through selectors[0] to selectors[2].
    ASSERT_EQ(count, 3u);
    EXPECT_TRUE(onByDefault[0]);
    EXPECT_FALSE(onByDefault[1]);
    // With kATSUNoSelector the name is that of the type itself. For liga, further down, the type
    // and its one selector share a name, so both lookups answer "Common Ligatures".
    EXPECT_EQ(name_of(p052, kATSUVerticalPositionType, kATSUNoSelector), "Vertical Position");
    EXPECT_EQ(name_of(p052, kATSUVerticalPositionType, selectors[0]), "Normal");
    EXPECT_EQ(name_of(p052, kATSUVerticalPositionType, selectors[1]), "Superscripts");
    EXPECT_EQ(name_of(p052, kATSUVerticalPositionType, selectors[2]), "Ordinals");
    EXPECT_EQ(name_of(p052, kLiga, kATSUFeatureOnSelector), "Common Ligatures");
    EXPECT_EQ(name_of(p052, kLiga, kATSUNoSelector), "Common Ligatures");

    FontNameCode code = 0;
    // Small capitals are not offered by this font, so even the "on" selector has no name code to
    // give and the type is refused.
    EXPECT_EQ(ATSUGetFontFeatureNameCode(p052, FOUR_CHAR_CODE("smcp"), kATSUFeatureOnSelector, &code),
        kATSUInvalidFontFeatureErr);
    EXPECT_EQ(ATSUGetFontFeatureSelectors(p052, kATSUNumberCaseType, 8, selectors, onByDefault, &count, &exclusive),
        kATSUInvalidFontFeatureErr);
    EXPECT_EQ(ATSUCountFontFeatureTypes(kATSUInvalidFontID, &count), kATSUInvalidFontErr);
}

// Each style's settings lay out the glyphs hb-shape gives for the same features.
TEST_F(FontFeaturesTest, SettingsChangeTheGlyphsAsHarfBuzzShapesThem)
{
    if (lv::test::run_program({ "hb-shape", "--version" }) != 0)
        GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
    // One type and selector pair, applied by its own ATSUSetFontFeatures call.
    struct Setting {
        ATSUFontFeatureType type;
        ATSUFontFeatureSelector selector;
    };
    // The font name selects the face for the style and the file gives the same face to hb-shape.
    // They must be the same font, because glyph IDs from different fonts cannot be compared. The
    // changesGlyphs flag guards against a setting that has no effect yet still agrees with
    // hb-shape.
    struct Case {
        const char* font;
        const char* file;
        const char* text;
        std::vector<Setting> settings;
        const char* hbFeatures;
        bool changesGlyphs;
    };
    const std::string urw = "/usr/share/fonts/opentype/urw-base35/";
    const std::string liberation = "/usr/share/fonts/truetype/liberation2/";
    // Two rows set a type and then set it back, liga off then on and superscripts then selector 0.
    // They expect the output of an empty feature list, so the later setting has to win.
    const Case cases[] = {
        { "P052", "P052-Roman.otf", "fi office", {}, "", false },
        { "P052", "P052-Roman.otf", "fi office", { { kLiga, kATSUFeatureOffSelector } }, "-liga", true },
        { "P052", "P052-Roman.otf", "fi office", { { kLiga, kATSUFeatureOffSelector }, { kLiga, kATSUFeatureOnSelector } },
            "", false },
        { "P052", "P052-Roman.otf", "1/2", { { kATSUFractionsType, 1 } }, "frac", true },
        { "P052", "P052-Roman.otf", "x2", { { kATSUVerticalPositionType, 1 } }, "sups", true },
        { "P052", "P052-Roman.otf", "x2", { { kATSUVerticalPositionType, 1 }, { kATSUVerticalPositionType, 0 } }, "",
            false },
        { "P052", "P052-Roman.otf", "fi 1/2", { { kLiga, kATSUFeatureOffSelector }, { kATSUFractionsType, 1 } },
            "-liga,frac", true },
        { "Liberation Serif", "LiberationSerif-Regular.ttf", "H2O", { { kATSUVerticalPositionType, 2 } }, "subs", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " \"" + c.text + "\" " + c.hbFeatures);
        use_font(font_named(c.font));
        // The style is shared by all the cases, so the settings of the previous one must go first.
        // Otherwise the liga-off of the second case would still be in force in the fraction case.
        ASSERT_EQ(ATSUClearFontFeatures(style, kATSUClearAll, nullptr, nullptr), noErr);
        // Taken after the clear and before the settings, so it is the default shaping that
        // changesGlyphs is measured against.
        const std::string plain = glyphs_of(c.text);
        for (const Setting& s : c.settings)
            ASSERT_EQ(ATSUSetFontFeatures(style, 1, &s.type, &s.selector), noErr);
        // The directory follows from the extension: a .ttf name is looked for under Liberation,
        // anything else under URW.
        const std::string file = (std::string(c.file).find(".ttf") != std::string::npos ? liberation : urw) + c.file;
        std::string expected;
        ASSERT_EQ(lv::test::run_program({ "hb-shape", "--no-glyph-names", "--no-positions", "--no-clusters",
                                            std::string("--features=") + c.hbFeatures, file, c.text },
                      &expected),
            0);
        // Strips the trailing newline so the strings can be equal: in "[5|9]\n" the last other
        // character is at 4, so erasing starts at 5. If nothing but newlines came back, npos + 1
        // wraps to 0 and the string ends up empty.
        expected.erase(expected.find_last_not_of("\n") + 1);
        EXPECT_EQ(glyphs_of(c.text), expected);
        EXPECT_EQ(glyphs_of(c.text) != plain, c.changesGlyphs);
    }
}

TEST_F(FontFeaturesTest, StylesKeepOneSelectorPerTypeAndClearAndCopyThem)
{
    // Liga appears twice in one call, off and then on, with fractions between them.
    const ATSUFontFeatureType types[] = { kLiga, kATSUFractionsType, kLiga };
    const ATSUFontFeatureSelector selectors[] = { kATSUFeatureOffSelector, 2, kATSUFeatureOnSelector };
    ASSERT_EQ(ATSUSetFontFeatures(style, 3, types, selectors), noErr);
    ATSUFontFeatureType gotTypes[4];
    ATSUFontFeatureSelector gotSelectors[4];
    ItemCount count = 0;
    ASSERT_EQ(ATSUGetAllFontFeatures(style, 4, gotTypes, gotSelectors, &count), noErr);
    ASSERT_EQ(count, 2u) << "the later liga setting replaced the first";
    // The replaced liga entry keeps its place at index 0, ahead of fractions at index 1, although
    // its final value came last in the call.
    EXPECT_EQ(gotTypes[0], kLiga);
    EXPECT_EQ(gotSelectors[0], kATSUFeatureOnSelector);
    EXPECT_EQ(gotSelectors[1], 2);

    // A selector no type has is refused and changes nothing.
    const ATSUFontFeatureSelector bad[] = { 7 };
    // types[1] is the fractions type, whose selector is 2 at this point. The copy made next still
    // reads 2, which shows the refused 7 left no trace.
    EXPECT_EQ(ATSUSetFontFeatures(style, 1, &types[1], bad), kATSUInvalidFontFeatureErr);
    ATSUStyle copy = nullptr;
    ASSERT_EQ(ATSUCreateAndCopyStyle(style, &copy), noErr);
    ASSERT_EQ(ATSUGetAllFontFeatures(copy, 4, gotTypes, gotSelectors, &count), noErr);
    EXPECT_EQ(count, 2u) << "a copy has the features too";
    EXPECT_EQ(gotSelectors[1], 2);

    // Clears by type alone, with no selector given. With liga gone, fractions moves from index 1
    // to index 0.
    ASSERT_EQ(ATSUClearFontFeatures(copy, 1, &types[0], nullptr), noErr);
    ASSERT_EQ(ATSUGetAllFontFeatures(copy, 4, gotTypes, gotSelectors, &count), noErr);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(gotTypes[0], kATSUFractionsType);
    ASSERT_EQ(ATSUClearStyle(copy), noErr);
    ASSERT_EQ(ATSUGetAllFontFeatures(copy, 4, gotTypes, gotSelectors, &count), noErr);
    EXPECT_EQ(count, 0u) << "clearing a style clears its features";
    ATSUDisposeStyle(copy);

    // Variation values stay with the style; the installed fonts have no axes.
    const ATSUFontVariationAxis axes[] = { FOUR_CHAR_CODE("wght") };
    const ATSUFontVariationValue values[] = { Long2Fix(700) };
    // No font has been set on this style, and the axis is accepted all the same: the values are
    // stored without being checked against a font's axes.
    ASSERT_EQ(ATSUSetVariations(style, 1, axes, values), noErr);
    ATSUFontVariationAxis gotAxis = 0;
    ATSUFontVariationValue gotValue = 0;
    ASSERT_EQ(ATSUGetAllFontVariations(style, 1, &gotAxis, &gotValue, &count), noErr);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(gotValue, Long2Fix(700));
    ASSERT_EQ(ATSUClearFontVariations(style, kATSUClearAll, nullptr), noErr);
    ASSERT_EQ(ATSUGetAllFontVariations(style, 1, &gotAxis, &gotValue, &count), noErr);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(ATSUCountFontVariations(font_named("DejaVu Sans"), &count), noErr);
    EXPECT_EQ(count, 0u);
}

}
