// The font list, the fonts' name tables and the Text Utilities' sort order.
#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/TextUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Exercises the font list against the installed fonts and against named fonts the tests add
// themselves, then checks the ordering of scripts, languages and text. all_fonts supplies the IDs,
// and mac_name reads one name through a Macintosh, Roman, English search. Added fonts join the
// same list the other tests walk, so a test that adds one clears it before it relies on the
// installed fonts again.
std::vector<ATSUFontID> all_fonts()
{
    ItemCount count = 0;
    EXPECT_EQ(ATSUFontCount(&count), noErr);
    std::vector<ATSUFontID> ids(count);
    ItemCount got = 0;
    EXPECT_EQ(ATSUGetFontIDs(ids.data(), count, &got), noErr);
    EXPECT_EQ(got, count);
    return ids;
}

std::string mac_name(ATSUFontID font, FontNameCode code)
{
    char buffer[256];
    ByteCount length = 0;
    ItemCount index = 0;
    if (ATSUFindFontName(font, code, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage, sizeof buffer,
            buffer, &length, &index)
        != noErr)
        return "<none>";
    // The reported length is that of the whole name even when the buffer is too short, so it is
    // capped: a 300-byte name yields its first 256 bytes.
    return std::string(buffer, std::min<std::size_t>(length, sizeof buffer));
}

}

TEST(ATSFontList, EveryRealFaceOnceWithItsOwnNames)
{
    std::vector<ATSUFontID> ids = all_fonts();
    ASSERT_FALSE(ids.empty());
    // A set drops duplicates, so equal sizes mean that no ID is listed twice.
    EXPECT_EQ(std::set<ATSUFontID>(ids.begin(), ids.end()).size(), ids.size());
    std::map<std::string, std::set<std::string>> styles;
    for (ATSUFontID id : ids) {
        short family = 0;
        Style face = 0;
        ASSERT_EQ(ATSUFontIDtoFOND(id, &family, &face), noErr) << id;
        // Going from ID to family and face and back must give the same ID, which would fail if two
        // fonts shared one pair.
        ATSUFontID back = 0;
        ASSERT_EQ(ATSUFONDtoFontID(family, face, &back), noErr);
        EXPECT_EQ(back, id);
        ItemCount instances = 0;
        EXPECT_EQ(ATSUCountFontInstances(id, &instances), noErr) << id;
        // Collects the style names under each family, so the checks after the loop do not depend
        // on the order of the list. DejaVu Sans has to be installed for them to pass.
        styles[mac_name(id, kFontFamilyName)].insert(mac_name(id, kFontStyleName));
    }
    // DejaVu Sans has four faces of its own; the lone face of Z003 is one font, not four.
    EXPECT_EQ(styles["DejaVu Sans"], (std::set<std::string> { "Book", "Bold", "Oblique", "Bold Oblique" }));
    // Z003 is optional. count() looks without inserting, while styles["Z003"] on a machine without
    // the font would add an empty set and fail the size check.
    if (styles.count("Z003")) {
        EXPECT_EQ(styles["Z003"].size(), 1u);
    }
}

TEST(ATSFontList, NameRecordsByIndexAndBySearch)
{
    ATSUFontID font = all_fonts().front();
    ItemCount count = 0;
    ASSERT_EQ(ATSUCountFontNames(font, &count), noErr);
    ASSERT_GT(count, 0u);
    FontNameCode code;
    FontPlatformCode platform;
    FontScriptCode script;
    FontLanguageCode language;
    ByteCount length = 0;
    char two[2] = { 'x', 'x' };
    // The search has to fill this in: the lookup by index below uses it to show that both calls
    // mean the same record.
    ItemCount index = 99;
    ASSERT_EQ(ATSUFindFontName(font, kFontFullName, kFontNoPlatformCode, kFontNoScriptCode, kFontNoLanguageCode, 2,
                  two, &length, &index),
        noErr);
    EXPECT_GT(length, 2u) << "the whole length is reported when the buffer is short";
    ASSERT_EQ(ATSUGetIndFontName(font, index, 0, nullptr, nullptr, &code, &platform, &script, &language), noErr);
    EXPECT_EQ(code, kFontFullName);

    // Name indices run from 0 to count - 1, so count itself is the first one out of range.
    // Instances are checked the same way further down, but there the error is paramErr.
    EXPECT_EQ(ATSUGetIndFontName(font, count, 0, nullptr, &length, &code, nullptr, nullptr, nullptr),
        kATSUNoFontNameErr);
    EXPECT_EQ(ATSUFindFontName(font, 9999, kFontNoPlatformCode, kFontNoScriptCode, kFontNoLanguageCode, 0, nullptr,
                  &length, nullptr),
        kATSUNoFontNameErr);
    ItemCount instances = 0;
    ASSERT_EQ(ATSUCountFontInstances(font, &instances), noErr);
    EXPECT_EQ(ATSUGetFontInstanceNameCode(font, instances, &code), paramErr);

    // IDs no family and face make are not fonts.
    for (ATSUFontID bad : { ATSUFontID(0), ATSUFontID(0x40000001), ATSUFontID(0xFFFFFFFF) }) {
        EXPECT_EQ(ATSUCountFontNames(bad, &count), kATSUInvalidFontErr) << bad;
        EXPECT_EQ(ATSUFontIDtoFOND(bad, nullptr, nullptr), kATSUInvalidFontErr) << bad;
    }
}

TEST(ATSFontList, NamesGivenOnlyForWindowsAlsoAnswerForTheMacintosh)
{
    // The lengths are explicit because the bytes include zeros, at which a plain literal would
    // end. Each character takes two bytes, high byte first, so "Sym" is 6 bytes.
    const std::string ascii("\0S\0y\0m", 6), cyrillic("\x04\x1C", 2), own("Own", 3);
    ATSUFontID id = lv::add_named_test_font({
        { kFontFamilyName, kFontMicrosoftPlatform, 1, 0x0409, ascii },
        { kFontStyleName, kFontMicrosoftPlatform, 1, 0x0409, cyrillic },
        { kFontFullName, kFontMicrosoftPlatform, 1, 0x0409, ascii },
        { kFontFullName, kFontMacintoshPlatform, 0, 0, own },
    });
    ItemCount count = 0;
    ASSERT_EQ(ATSUCountFontNames(id, &count), noErr);
    // Four records were given and only the family name gains a Macintosh one: 4 + 1 = 5.
    EXPECT_EQ(count, 5u) << "one derived record: the style cannot be Mac Roman, the full name has its own";
    EXPECT_EQ(mac_name(id, kFontFamilyName), "Sym");
    EXPECT_EQ(mac_name(id, kFontStyleName), "<none>");
    EXPECT_EQ(mac_name(id, kFontFullName), "Own");
    FontPlatformCode platform = 0;
    ASSERT_EQ(ATSUGetIndFontName(id, 0, 0, nullptr, nullptr, nullptr, &platform, nullptr, nullptr), noErr);
    EXPECT_EQ(platform, kFontMicrosoftPlatform) << "the font's own records keep their places";
    // Cleared before the loop so that it sees only installed fonts.
    lv::clear_named_test_fonts();

    // Installed symbol fonts name themselves on the Windows platform only.
    for (ATSUFontID font : all_fonts())
        EXPECT_NE(mac_name(font, kFontFamilyName), "<none>") << font;
}

TEST(ATSFontList, NamedTestFontsJoinTheEndOfTheList)
{
    std::size_t before = all_fonts().size();
    ATSUFontID id = lv::add_named_test_font({ { kFontFamilyName, kFontMacintoshPlatform, 0, 0, "Test Family" } });
    std::vector<ATSUFontID> after = all_fonts();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), id);
    EXPECT_EQ(mac_name(id, kFontFamilyName), "Test Family");
    lv::clear_named_test_fonts();
    EXPECT_EQ(all_fonts().size(), before);
    ItemCount count;
    // Clearing retires the ID as well as the list entry, so an ID kept past that point is refused.
    EXPECT_EQ(ATSUCountFontNames(id, &count), kATSUInvalidFontErr);
}

// The results are -1, 0 or 1 for before, equal or after. TextOrder takes both texts, both lengths,
// both scripts and then both languages.
TEST(TextOrder, ScriptsLanguagesAndRomanText)
{
    EXPECT_EQ(ScriptOrder(0, 0), 0);
    EXPECT_EQ(ScriptOrder(0, 1), -1) << "the system script first";
    EXPECT_EQ(ScriptOrder(25, 0), 1);
    EXPECT_EQ(ScriptOrder(1, 25), -1);
    EXPECT_EQ(LanguageOrder(0, 3), -1);
    EXPECT_EQ(LanguageOrder(3, 0), 1);
    EXPECT_EQ(LanguageOrder(5, 2), 1);

    struct Case {
        const char* a;
        const char* b;
        SInt16 order;
    };
    // The first literal of the last pair is split because a hex escape takes every hex digit that
    // follows, and the c of "cole" is one. "Bold" against "Bold Oblique" shows that a text sorts
    // before a longer one it begins.
    const Case cases[] = {
        { "Arial", "Bodoni", -1 },
        { "arial", "Bodoni", -1 },     // case does not come first
        { "Book", "Bold", 1 },
        { "Bold", "Bold", 0 },
        { "Bold", "Bold Oblique", -1 },
        { "\x8E" "cole", "Ecrin", -1 }, // Mac Roman e-acute sorts with e
    };
    for (const Case& c : cases) {
        std::string a = c.a, b = c.b;
        EXPECT_EQ(TextOrder(a.data(), b.data(), SInt32(a.size()), SInt32(b.size()), 0, 0, 0, 0), c.order)
            << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, while 0 stays 0 for equal texts.
        EXPECT_EQ(TextOrder(b.data(), a.data(), SInt32(b.size()), SInt32(a.size()), 0, 0, 0, 0), -c.order);
    }
    std::string lower = "bold", upper = "Bold";
    // Only a difference is required here, so which case sorts first is left open.
    EXPECT_NE(TextOrder(lower.data(), upper.data(), 4, 4, 0, 0, 0, 0), 0) << "then case decides";
    // By text alone "b" would follow "a" and give 1; scripts 0 and 1 turn that into -1, as in
    // ScriptOrder(0, 1).
    std::string x = "b", y = "a";
    EXPECT_EQ(TextOrder(x.data(), y.data(), 1, 1, 0, 1, 0, 0), -1) << "scripts before text";
}
