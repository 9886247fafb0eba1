// The Font menu the Cocoa layer fills: every installed font, families in the order a
// designer reads them, in items the menu's readers understand, and the selected font's
// item checked.
#include "cocoa/FontMenus.h"
#include "platform/appkit/FontManager.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/Menus.h"
#include "text/FontLookup.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Fills the Font menu from the installed fonts and reads it back as its users do: the raw item
// text goes through ParseFontMenuItemText to a family number, and the number leads to the family
// name. Items reading "-" part the script groups, so counting them while walking the menu tells
// which group an item is in. BuildFontFamilyMenus is given no menu, which is why SetUp inserts an
// empty one under kFontMenuID before a test calls it. The script rules are also tested without the
// menu, by handing made-up evidence to ClassifyFontScript.
class FontFamilyMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Str255 title;
        lv::set_pstring(title, "Font");
        m_menu = NewMenu(kFontMenuID, title);
        ASSERT_TRUE(m_menu);
        // A beforeID of 0 puts the menu after those already in the menu bar.
        InsertMenu(m_menu, 0);
    }
    void TearDown() override
    {
        // DeleteMenu only takes the menu out of the menu bar, by its ID; DisposeMenu then gives up
        // the reference from NewMenu.
        DeleteMenu(kFontMenuID);
        DisposeMenu(m_menu);
        lv::test::reset_program_state();
    }
    std::string item_text(MenuItemIndex item) const
    {
        Str255 text;
        GetMenuItemText(m_menu, item, text);
        return lv::pstring_to_std(text);
    }
    static std::string lower(std::string s)
    {
        // The parameter is unsigned char because tolower is undefined for negative values, which
        // bytes above 127 can be where char is signed.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }
    MenuRef m_menu = nullptr;
};

TEST_F(FontFamilyMenuTest, ListsEveryFamilySortedWithOneItemPerFaceOfAFamilyOfSeveral)
{
    // An item put in beforehand shows that building replaces the menu's contents instead of adding
    // to them.
    Str255 stale;
    lv::set_pstring(stale, "Left from before");
    AppendMenu(m_menu, stale);
    BuildFontFamilyMenus();

    const UInt16 count = CountMenuItems(m_menu);
    // A floor on the count keeps the loop below from passing on a nearly empty menu.
    ASSERT_GT(count, 10) << "the installed fonts are listed";
    std::string previous;
    std::set<std::string> families;
    int faceItems = 0, separators = 0;
    for (MenuItemIndex item = 1; item <= count; ++item) {
        const std::string text = item_text(item);
        EXPECT_NE(text, "Left from before") << "the menu is filled anew";
        if (text == "-") {
            // A new script group: its families sort afresh.
            ++separators;
            // Any name compares greater than or equal to an empty string, so the first family of
            // the next group passes the order check.
            previous.clear();
            continue;
        }
        Str255 raw, name;
        GetMenuItemText(m_menu, item, raw);
        // Both outputs start at 0, so a number that the parser leaves unset fails the check below
        // as well.
        SInt8 style = 0;
        SInt16 number = 0;
        ParseFontMenuItemText(raw, name, &style, &number);
        EXPECT_NE(number, 0) << text << ": the item names a family the program knows";
        Str255 family;
        GetFontName(number, family);
        const std::string familyName = lv::pstring_to_std(family);
        // Equal names are allowed because each face of a family repeats the family's name.
        // Lower-casing matters: by bytes "Zapf" (90) would come before "arial" (97).
        EXPECT_GE(lower(familyName), lower(previous)) << text << " sorts after " << previous;
        previous = familyName;
        if (text.find(':') != std::string::npos) {
            ++faceItems;
            EXPECT_EQ(text.substr(text.size() - 2), "\t\t") << text << ": a face item ends as its readers expect";
        } else {
            // insert() reports false for a name already in the set, and the set outlives the
            // separators, so a one-face family listed again in another group fails too.
            EXPECT_TRUE(families.insert(familyName).second) << familyName << ": a family of one face has one item";
        }
    }
    EXPECT_GT(faceItems, 0) << "families of several faces list each face";
    // Nine groups need eight partings. An empty group shows up as two separators in a row, or as
    // one at the end of the menu, which keeps the count fixed.
    EXPECT_EQ(separators, 8) << "nine script groups, parted also where a group is empty";
}

// Every family fontconfig lists reaches the menu, under its own name or the Mac name it
// stands in for; a CJK face (WenQuanYi, which the setup installs) sits in the group of
// the script it serves, after the Latin group, not left out.
TEST_F(FontFamilyMenuTest, EveryInstalledFamilyHasAnItemInItsScriptsGroup)
{
    BuildFontFamilyMenus();
    std::map<SInt16, int> groupOfNumber;
    // Counts the separators passed so far: 0 in the first group, 1 after the first "-", and so on.
    int group = 0;
    for (MenuItemIndex item = 1; item <= CountMenuItems(m_menu); ++item) {
        if (item_text(item) == "-") {
            ++group;
            continue;
        }
        Str255 raw, name;
        GetMenuItemText(m_menu, item, raw);
        SInt8 style = 0;
        SInt16 number = 0;
        ParseFontMenuItemText(raw, name, &style, &number);
        // try_emplace keeps the first entry, so a family with several faces is recorded under the
        // group of its first item.
        groupOfNumber.try_emplace(number, group);
    }
    bool cjk = false;
    for (const std::string& family : lv::installed_families()) {
        // Families are matched by number, since the menu may show a different name for the same
        // family.
        const SInt16 number = lv::font_number(family);
        EXPECT_TRUE(groupOfNumber.count(number)) << family << " (number " << number << ") has no item";
        if (family == "WenQuanYi Micro Hei") {
            cjk = true;
            // This has to stop the test, because operator[] below would add a missing number with
            // group 0 and hide the real cause.
            ASSERT_TRUE(groupOfNumber.count(number));
            const FontScriptGroup served = FontScriptGroupOf(lv::font_for_name(family));
            EXPECT_NE(served, FontScriptGroup::Latin) << "a Chinese face serves Chinese";
            // The enum counts the groups from 1 in menu order and `group` counts from 0, hence the
            // minus one.
            EXPECT_EQ(groupOfNumber[number], int(served) - 1) << "the item sits in its script's group";
        }
    }
    // The skip comes after the loop, so every installed family has been checked by then, and a
    // failure found there still counts.
    if (!cjk)
        GTEST_SKIP() << "WenQuanYi Micro Hei is not installed (scripts/install-deps installs it)";
}

TEST_F(FontFamilyMenuTest, EachFaceGoesToTheGroupOfTheScriptItServes)
{
    // The starting point for cases with full English support; they add other scripts to see
    // whether these outweigh it.
    const auto latin = [] {
        FontScriptEvidence e;
        e.english = true;
        e.englishLetters = 52;
        return e;
    };
    struct Case {
        const char* what;
        FontScriptEvidence evidence;
        FontScriptGroup group;
    };
    std::vector<Case> cases;
    cases.push_back({ "a Latin face", latin(), FontScriptGroup::Latin });
    FontScriptEvidence e = latin();
    e.cyrillic = e.centralEuropean = true;
    e.arabicLetters = e.hebrewLetters = 40;
    cases.push_back({ "a face of every script with English", e, FontScriptGroup::Latin });
    e = latin();
    // With all four CJK flags set Japanese wins, even though English is complete.
    e.japanese = e.traditionalChinese = e.korean = e.simplifiedChinese = true;
    cases.push_back({ "a CJK face with Latin letters", e, FontScriptGroup::Japanese });
    // Assigning {} clears the flags of the previous case, which would otherwise carry over into
    // this one.
    e = {};
    e.traditionalChinese = e.simplifiedChinese = true;
    cases.push_back({ "a Chinese face", e, FontScriptGroup::TraditionalChinese });
    e = {};
    e.korean = true;
    cases.push_back({ "a Korean face", e, FontScriptGroup::Korean });
    e = {};
    e.simplifiedChinese = true;
    cases.push_back({ "a Simplified Chinese face", e, FontScriptGroup::SimplifiedChinese });
    e = {};
    e.cyrillic = true;
    cases.push_back({ "a Cyrillic face without English", e, FontScriptGroup::Cyrillic });
    e = {};
    e.centralEuropean = true;
    cases.push_back({ "a Central European face without English", e, FontScriptGroup::CentralEuropean });
    e = {};
    // One letter short of the 52 above and without the english flag. Six Arabic letters then
    // decide for Arabic although Hebrew has 30, so the larger count does not win.
    e.englishLetters = 51;
    e.arabicLetters = 6;
    e.hebrewLetters = 30;
    cases.push_back({ "51 English letters and some Arabic", e, FontScriptGroup::Arabic });
    // Builds on the case before: five Arabic letters are too few where six were enough, so the 30
    // Hebrew letters decide.
    e.arabicLetters = 5;
    cases.push_back({ "five Arabic letters, more Hebrew", e, FontScriptGroup::Hebrew });
    // Now both scripts have five letters, and a face with no sufficient evidence falls back to
    // Latin.
    e.hebrewLetters = 5;
    cases.push_back({ "too few of any", e, FontScriptGroup::Latin });
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyFontScript(c.evidence), c.group) << c.what;
    // The installed DejaVu Sans serves English among many scripts: Latin.
    EXPECT_EQ(FontScriptGroupOf(lv::font_for_name("DejaVu Sans")), FontScriptGroup::Latin);
}

TEST_F(FontFamilyMenuTest, ChecksTheItemOfTheSelectedFontsFamily)
{
    BuildFontFamilyMenus();
    // The selection is made first because UpdateFontMenuCheckMarks takes no font as an argument.
    NSFontManager::sharedFontManager().setSelectedFont(NSFont::named("Courier", 12));
    ASSERT_TRUE(NSFontManager::sharedFontManager().selectedFont());
    UpdateFontMenuCheckMarks();
    int checked = 0;
    for (MenuItemIndex item = 1, count = CountMenuItems(m_menu); item <= count; ++item) {
        CharParameter mark = 0;
        GetItemMark(m_menu, item, &mark);
        if (!mark)
            continue;
        ++checked;
        // rfind with position 0 can match only at the start, so this is a prefix test; a face item
        // carries more text after the family name.
        EXPECT_EQ(item_text(item).rfind("Courier", 0), 0u) << item_text(item);
    }
    // Without this count the loop would also pass when no item is checked.
    EXPECT_EQ(checked, 1);
}

} // namespace
