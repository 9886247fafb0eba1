/*
 * Checks how Macintosh font names and numbers are turned into fonts installed on the machine, and
 * whether those fonts' outlines, widths and faces agree with their own metrics. Names go through
 * the registry to an installed family, and numbers go back and forth through the Font Manager
 * calls. Later tests cover string comparison, date text and the ids that stand for a family
 * together with a style. The tests share no state, but the font tests depend on which fonts are
 * present, so many expectations are sets of families or values read from the font itself.
 */
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/TextUtilities.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSFonts.h"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace {

// The whole name is compared exactly, so a family that differs only in case or carries a style
// suffix counts as not installed.
bool installed(const std::string& family)
{
    auto all = lv::installed_families();
    return std::find(all.begin(), all.end(), family) != all.end();
}

struct Resolution {
    const char* macName;
    // Any one of these families may answer for the name; which one does depends on the fonts the
    // machine has.
    std::set<std::string> acceptable;
};

class MacFamilies : public ::testing::TestWithParam<Resolution> { };

TEST_P(MacFamilies, ResolveToAnInstalledStandIn)
{
    std::string family = lv::resolve_family(GetParam().macName);
    EXPECT_TRUE(installed(family)) << family;
    EXPECT_TRUE(GetParam().acceptable.count(family)) << GetParam().macName << " -> " << family;
    // Looking up the font by the same Macintosh name must land in the family that resolve_family
    // chose, so the two lookups cannot drift apart.
    auto font = lv::font_for_name(GetParam().macName);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), family);
}

INSTANTIATE_TEST_SUITE_P(Names, MacFamilies,
    ::testing::Values(Resolution { "Helvetica", { "Nimbus Sans", "Liberation Sans", "DejaVu Sans" } },
        Resolution { "Times", { "Nimbus Roman", "Liberation Serif", "DejaVu Serif" } },
        Resolution { "Courier", { "Nimbus Mono PS", "Liberation Mono", "DejaVu Sans Mono" } },
        Resolution { "Geneva", { "DejaVu Sans", "Liberation Sans", "Nimbus Sans" } },
        Resolution { "Lucida Grande", { "DejaVu Sans", "Liberation Sans", "Nimbus Sans" } }));

TEST(FontManager, NumbersAndNamesRoundTrip)
{
    // The start value is no font's expected number, so the first check passes only if GetFNum
    // really writes n.
    short n = -5;
    Str255 name;
    lv::set_pstring(name, "Helvetica");
    GetFNum(name, &n);
    EXPECT_EQ(n, kFontIDHelvetica);
    // The lower-case spelling must find Times too: the lookup by name ignores case.
    lv::set_pstring(name, "times");
    GetFNum(name, &n);
    EXPECT_EQ(n, kFontIDTimes);
    GetFontName(kFontIDCourier, name);
    EXPECT_EQ(lv::pstring_to_std(name), "Courier");
    GetFontName(systemFont, name);
    EXPECT_EQ(lv::pstring_to_std(name), "Lucida Grande");
    lv::set_pstring(name, "No Such Family At All");
    // n still holds the number of Times here, so GetFNum has to overwrite it with 0 for an unknown
    // name. The FM call below reports the same failure with kInvalidFontFamily instead.
    GetFNum(name, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(FMGetFontFamilyFromName(name), kInvalidFontFamily);
    EXPECT_EQ(FMGetFontFamilyName(30000, name), -981);
    EXPECT_TRUE(RealFont(kFontIDGeneva, 9));
    EXPECT_FALSE(RealFont(30001, 12));

    // Every installed family has its own number, and the number leads back to it.
    std::set<SInt16> seen;
    for (auto& family : lv::installed_families()) {
        SInt16 number = lv::font_number(family);
        ASSERT_NE(number, kInvalidFontFamily) << family;
        // The name a number gives is resolved before it is compared, so a Macintosh name that
        // leads to this family passes as well as the family's own name.
        EXPECT_EQ(lv::resolve_family(lv::font_name(number)), family);
        // Uniqueness is demanded only from 1024 up; smaller numbers are only checked to lead back
        // to their family. The insert reports false when an earlier family already had the number.
        if (number >= 1024) {
            EXPECT_TRUE(seen.insert(number).second) << family;
        }
    }
}

TEST(Fonts, OutlineOfAMatchesTheFontsOwnMetrics)
{
    for (const char* name : { "Helvetica", "Times", "Geneva" }) {
        auto font = lv::font_for_name(name);
        ASSERT_NE(font, nullptr);
        UInt32 glyph = font->glyph_for('A');
        // Glyph 0 is the missing-glyph box, so getting it would mean the font has no "A" and the
        // comparison below would measure the wrong shape.
        ASSERT_NE(glyph, 0u);
        CGMutablePathRef path = CGPathCreateMutable();
        font->append_outline(glyph, 72, 0, 0, path);
        CGRect outline = CGPathGetPathBoundingBox(path);
        CGRect expected = font->glyph_bounds(glyph, 72);
        EXPECT_NEAR(CGRectGetMinX(outline), CGRectGetMinX(expected), 0.01) << name;
        EXPECT_NEAR(CGRectGetMaxX(outline), CGRectGetMaxX(expected), 0.01) << name;
        EXPECT_NEAR(CGRectGetMinY(outline), 0, 0.5) << name; // "A" stands on the baseline
        EXPECT_NEAR(CGRectGetMaxY(outline), CGRectGetMaxY(expected), 0.01) << name;
        // The cap height is about 0.7 em.
        EXPECT_GT(CGRectGetMaxY(outline), 72 * 0.6);
        EXPECT_LT(CGRectGetMaxY(outline), 72 * 0.8);
        CGPathRelease(path);
    }
}

TEST(Fonts, QuadraticOutlinesBecomeCubicsOnTheSameCurve)
{
    // DejaVu Sans is a TrueType font: its curves are quadratic.
    auto font = lv::font_for_name("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->file().find(".ttf"), std::string::npos);
    CGMutablePathRef path = CGPathCreateMutable();
    UInt32 o = font->glyph_for('O');
    font->append_outline(o, 1000, 0, 0, path);
    int cubics = 0;
    // The lambda captures nothing so that it can serve as a plain C callback; the counter reaches
    // it through the info pointer.
    CGPathApply(path, &cubics, [](void* info, const CGPathElement* e) {
        EXPECT_NE(e->type, kCGPathElementAddQuadCurveToPoint);
        if (e->type == kCGPathElementAddCurveToPoint)
            ++*static_cast<int*>(info);
    });
    EXPECT_GT(cubics, 8);
    CGRect outline = CGPathGetPathBoundingBox(path);
    CGRect expected = font->glyph_bounds(o, 1000);
    EXPECT_NEAR(outline.size.width, expected.size.width, 0.5);
    EXPECT_NEAR(outline.size.height, expected.size.height, 0.5);
    CGPathRelease(path);
}

TEST(Fonts, KerningOfAVIsAppliedWhenTheFontHasIt)
{
    int kerned = 0;
    for (const char* name : { "Nimbus Sans", "DejaVu Sans", "Liberation Sans", "Nimbus Roman" }) {
        auto font = lv::font_for_name(name);
        if (!font || font->family() != name)
            continue;
        int kern = font->pair_kerning('A', 'V');
        // Turns font units into widths at size 100. With 1000 units per em k is 0.1, and a kern of
        // -70 units takes 7 off the width.
        double k = 100.0 / font->metrics().unitsPerEm;
        double plain = (font->advance(font->glyph_for('A')) + font->advance(font->glyph_for('V'))) * k;
        EXPECT_NEAR(lv::text_width(*font, u"AV", 100, false), plain, 1e-6) << name;
        EXPECT_NEAR(lv::text_width(*font, u"AV", 100, true), plain + kern * k, 1e-6) << name;
        if (kern < 0)
            ++kerned;
    }
    // Without this check the loop would also pass when every font was skipped or had no kerning
    // for the pair, and kerning would go untested.
    EXPECT_GT(kerned, 0) << "no installed font kerns AV";
}

TEST(Fonts, BoldAndItalicPickRealFacesOrSynthesise)
{
    auto heavy = lv::font_for_number(kFontIDHelvetica, bold);
    ASSERT_NE(heavy, nullptr);
    auto regular = lv::font_for_number(kFontIDHelvetica);
    EXPECT_NE(heavy->postscript_name(), regular->postscript_name());
    // A different PostScript name and no synthetic flag together show that a separate bold face
    // was found, not the regular one thickened.
    EXPECT_FALSE(heavy->synthetic_bold());
    // Here the style is part of the name and no style argument is given, so the lookup has to read
    // it from the suffix.
    auto named = lv::font_for_name("Helvetica-BoldItalic");
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named->postscript_name().find("Bold"), std::string::npos);
}

TEST(TextUtilities, IdenticalStringAndDates)
{
    Str255 a, b;
    lv::set_pstring(a, "Caf\x8E");
    lv::set_pstring(b, "Caf\x8E");
    // IdenticalString answers 0 for equal strings and 1 for different ones, the reverse of a truth
    // value.
    EXPECT_EQ(IdenticalString(a, b, nullptr), 0);
    lv::set_pstring(b, "cafe");
    EXPECT_EQ(IdenticalString(a, b, nullptr), 1);

    struct tm when = {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 14;
    // LongDateTime counts seconds from the start of 1904 and timegm from the start of 1970, so the
    // 66 years between are added. timegm reads the fields as UTC, which keeps the day independent
    // of the machine's time zone.
    LongDateTime t = LongDateTime(timegm(&when)) + 2082844800;
    Str255 text;
    LongDateString(&t, longDate, text, nullptr);
    EXPECT_EQ(lv::pstring_to_std(text), "Monday, December 14, 2026");
    LongDateString(&t, abbrevDate, text, nullptr);
    EXPECT_EQ(lv::pstring_to_std(text), "Mon, Dec 14, 2026");
    LongDateString(&t, shortDate, text, nullptr);
    EXPECT_EQ(lv::pstring_to_std(text), "12/14/26");
    LongDateTime before = -86400; // 31 December 1903
    LongDateString(&before, longDate, text, nullptr);
    EXPECT_EQ(lv::pstring_to_std(text), "Thursday, December 31, 1903");
}

}

namespace {

TEST(ATSFonts, FontIdsRoundTripToFamiliesAndFaces)
{
    ATSUFontID id = 0;
    ASSERT_EQ(ATSUFONDtoFontID(kFontIDTimes, bold | italic, &id), noErr);
    EXPECT_NE(id, kATSUInvalidFontID);
    short family = 0;
    Style style = 0;
    ASSERT_EQ(ATSUFontIDtoFOND(id, &family, &style), noErr);
    EXPECT_EQ(family, kFontIDTimes);
    // The style must come back whole, which shows that the id stands for a face and not just for a
    // family.
    EXPECT_EQ(style, bold | italic);
    EXPECT_EQ(ATSUFONDtoFontID(30002, 0, &id), kATSUInvalidFontErr);
    EXPECT_EQ(ATSUFontIDtoFOND(kATSUInvalidFontID, &family, &style), kATSUInvalidFontErr);
    ATSFontRef ref = ATSFontFindFromPostScriptName(CFSTR("Helvetica-Bold"), 0);
    ASSERT_NE(ref, 0u);
    // The ATSFontRef is handed over as an ATSUFontID without conversion: both kinds of reference
    // must use the same numbering.
    ASSERT_EQ(ATSUFontIDtoFOND(ref, &family, &style), noErr);
    EXPECT_EQ(family, kFontIDHelvetica);
    EXPECT_EQ(style, bold);
}

}
