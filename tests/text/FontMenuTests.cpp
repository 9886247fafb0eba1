// Font name records and the font menu built from the font list.
#include "text/ui/FontMenuMap.h"
#include "text/FontInstances.h"
#include "text/FontNameRecords.h"

#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/TextUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Script 0 and language 0 are Roman and English. The text goes in as raw bytes, so anything beyond
// ASCII would have to be Mac Roman already.
lv::FontNameEntry mac(FontNameCode code, std::string text, FontScriptCode script = 0, FontLanguageCode language = 0)
{
    return { code, kFontMacintoshPlatform, script, language, std::move(text) };
}

// Microsoft names are stored as UTF-16 with the high byte first: U+041C becomes 04 1C. Script 1 is
// that platform's Unicode encoding and 1033 is US English.
lv::FontNameEntry windows(FontNameCode code, const std::string& utf8)
{
    std::string utf16be;
    for (char16_t c : lv::utf8_to_utf16(utf8)) {
        utf16be += char(c >> 8);
        utf16be += char(c & 0xFF);
    }
    return { code, kFontMicrosoftPlatform, 1, 1033, utf16be };
}

// Takes the length from the record and does not look for a terminator.
std::string family_of(const FontNameRecord* r)
{
    return std::string(reinterpret_cast<const char*>(FontNameRecordFamily(r)), r->familyLength);
}

std::string style_of(const FontNameRecord* r)
{
    return std::string(reinterpret_cast<const char*>(FontNameRecordStyle(r)), r->styleLength);
}

// A failed copy gives a visible word, so that a comparison reports it instead of using a null
// string.
std::string item_text(MenuRef menu, MenuItemIndex item)
{
    CFStringRef s = nullptr;
    if (CopyMenuItemTextAsCFString(menu, item, &s) != noErr)
        return "<missing>";
    std::string text = lv::cfstring_utf8(s);
    CFRelease(s);
    return text;
}

class FontMenuTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Added fonts outlive the test that adds them; left in place, they would turn up in the
        // font list the next test builds its menu from.
        lv::clear_named_test_fonts();
        for (MenuRef m : m_menus)
            DisposeMenu(m);
    }

    // Names the font alike on both platforms, so a test using it does not depend on which
    // platform's name is chosen. Each call registers another font, even for a pair of names
    // already used.
    ATSUFontID font(const std::string& family, const std::string& style)
    {
        return lv::add_named_test_font({ windows(kFontFamilyName, family), mac(kFontFamilyName, family),
            mac(kFontStyleName, style), windows(kFontStyleName, style) });
    }

    // Menus for TearDown to dispose of, which also covers a test that an ASSERT ends early.
    std::vector<MenuRef> m_menus;
};

}

TEST_F(FontMenuTest, BestNamePrefersMacintoshThenLanguageThenScript)
{
    // The order matters, because the index answered is a position in this list: English is at 4,
    // Gras at 5. The Unicode name is given its length, as its leading zero byte would otherwise
    // end the string at once.
    ATSUFontID id = lv::add_named_test_font({
        windows(kFontFamilyName, "Windows Name"),
        { kFontFamilyName, kFontUnicodePlatform, 3, 0, std::string("\0U", 2) },
        mac(kFontFamilyName, "Japanese", 1, 11),
        mac(kFontFamilyName, "French", 0, 1),
        mac(kFontFamilyName, "English", 0, 0),
        mac(kFontStyleName, "Gras", 0, 1),
        mac(kFontStyleName, "Bold", 0, 0),
    });
    // The "no code" values leave the choice open. The call then writes the chosen name's codes
    // over them, so each later call starts from what the last one left.
    FontPlatformCode platform = kFontNoPlatformCode;
    FontScriptCode script = kFontNoScriptCode;
    FontLanguageCode language = kFontNoLanguageCode;
    ItemCount index = 0;
    char buffer[64];
    ByteCount length = 0;
    ASSERT_EQ(FindBestFontName(id, kFontFamilyName, &platform, &script, &language, &index, sizeof buffer, buffer,
                  &length),
        noErr);
    EXPECT_EQ(std::string(buffer, length), "English");
    EXPECT_EQ(platform, kFontMacintoshPlatform);
    EXPECT_EQ(script, 0u);
    EXPECT_EQ(language, 0u);
    EXPECT_EQ(index, 4u);

    // All three codes given: exactly that name.
    language = 1;
    // Platform and script still hold Macintosh and 0 from the first call; with language 1 they
    // single out the French style name, though English would be preferred in an open choice.
    ASSERT_EQ(FindBestFontName(id, kFontStyleName, &platform, &script, &language, &index, sizeof buffer, buffer, &length),
        noErr);
    EXPECT_EQ(std::string(buffer, length), "Gras");
    // A given platform alone narrows the choice.
    platform = kFontMicrosoftPlatform;
    // Opened again, since the call before left exact codes here that no Microsoft name matches.
    script = kFontNoScriptCode;
    language = kFontNoLanguageCode;
    // With no buffer the call still succeeds and reports which name it chose, here the first in
    // the list.
    ASSERT_EQ(FindBestFontName(id, kFontFamilyName, &platform, &script, &language, &index, 0, nullptr, &length), noErr);
    EXPECT_EQ(index, 0u);
    // The font was given no full name on any platform, so there is nothing to fall back on.
    EXPECT_EQ(FindBestFontName(id, kFontFullName, &platform, &script, &language, &index, 0, nullptr, &length),
        kATSUNoFontNameErr);
}

TEST_F(FontMenuTest, RecordsRejectHiddenAndNonMacintoshNames)
{
    // The names use the bare codes 1 and 2, the family name and the style name. A leading dot or
    // percent sign in either one hides the font.
    struct Case {
        std::vector<lv::FontNameEntry> names;
        bool accepted;
    };
    const Case cases[] = {
        { { mac(1, "Visible"), mac(2, "Regular") }, true },
        { { mac(1, ".Hidden"), mac(2, "Regular") }, false },
        { { mac(1, "%Hidden"), mac(2, "Regular") }, false },
        { { mac(1, "Visible"), mac(2, ".Secret") }, false },
        { { mac(1, "Visible"), mac(2, "%Secret") }, false },
        { { windows(1, "\xD0\x9C\xD0\xB8\xD1\x80"), windows(2, "Regular") }, false },  // Cyrillic: no Mac Roman name
        { { mac(1, "No Style") }, false },
        { { mac(1, ""), mac(2, "Regular") }, false },
    };
    for (const Case& c : cases) {
        ATSUFontID id = lv::add_named_test_font(c.names);
        // A null answer means the font has no names fit for the menu; it is an ordinary result and
        // the caller must test for it.
        FontNameRecordPtr r = NewFontNameRecord(id, kPlainFontInstance, kFontStyleName);
        EXPECT_EQ(r != nullptr, c.accepted) << c.names.front().bytes;
        if (r) {
            EXPECT_EQ(r->fontID, id);
            EXPECT_EQ(r->instanceIndex, kPlainFontInstance);
            // Fixed names are enough, because only the first case is accepted.
            EXPECT_EQ(family_of(r), "Visible");
            EXPECT_EQ(style_of(r), "Regular");
            // The style's bytes start right where the family's end, at offset 7 after "Visible".
            // The unary plus hands the test a value instead of a reference to the field.
            EXPECT_EQ(+r->styleOffset, +r->familyLength);
            DisposePtr(reinterpret_cast<Ptr>(r));
        }
    }
}

TEST_F(FontMenuTest, SortedInsertionKeepsOrderAndIgnoresAnEqualPair)
{
    // Two pairs come twice, Avant Bold and Nimbus Regular, and the rest are out of order.
    const std::pair<const char*, const char*> names[] = {
        { "Nimbus", "Regular" }, { "Avant", "Bold" }, { "Nimbus", "Bold" }, { "Avant", "Bold" },
        { "zapf", "Italic" }, { "Avant", "Book" }, { "Nimbus", "Regular" },
    };
    // The insertion is not told how much room there is, so the array must be large enough
    // beforehand: seven names at most, eight places.
    FontNameRecordPtr array[8] = {};
    ItemCount count = 0;
    int rejected = 0;
    for (auto [family, style] : names) {
        // Every pass makes a new font, so a repeated pair has a different font ID and can be
        // rejected only for its names.
        FontNameRecordPtr r = NewFontNameRecord(font(family, style), kPlainFontInstance, kFontStyleName);
        ASSERT_NE(r, nullptr);
        // A rejected record still belongs to the caller and is freed here; accepted ones are freed
        // from the array at the end.
        if (!InsertFontNameRecordSorted(r, array, &count)) {
            ++rejected;
            DisposePtr(reinterpret_cast<Ptr>(r));
        }
    }
    EXPECT_EQ(rejected, 2);
    std::vector<std::string> got;
    for (ItemCount i = 0; i < count; ++i)
        got.push_back(family_of(array[i]) + " " + style_of(array[i]));
    // Family decides first, then style, which puts Avant Bold before Avant Book.
    EXPECT_EQ(got, (std::vector<std::string> { "Avant Bold", "Avant Book", "Nimbus Bold", "Nimbus Regular", "zapf Italic" }));
    for (ItemCount i = 0; i < count; ++i)
        DisposePtr(reinterpret_cast<Ptr>(array[i]));
}

TEST_F(FontMenuTest, MenuHasPlainFamiliesSubmenusAndAMapOfEveryFontItem)
{
    // Duo keeps two styles and gets a submenu. Solo has its second style hidden further down and
    // ends as a plain item. The styles are added out of order to show that the menu sorts them.
    font("Lettrovane Test Duo", "Regular");
    font("Lettrovane Test Duo", "Bold;(Heavy");
    font("Lettrovane Test Solo", "Regular");
    font(".Lettrovane Hidden", "Regular");
    font("%Lettrovane Hidden", "Regular");
    font("Lettrovane Test Solo", ".Secret");
    // Accepted although it has no Macintosh name, because these letters exist in Mac Roman, unlike
    // the Cyrillic name rejected above.
    lv::add_named_test_font({ windows(kFontFamilyName, "Lettrovane Windows Only"), windows(kFontStyleName, "Regular") });

    Str255 title = { 4, 'F', 'o', 'n', 't' };
    MenuRef menu = NewMenu(300, title);
    m_menus.push_back(menu);
    SInt16 submenus = 0;
    Handle map = nullptr;
    // Submenus are numbered upwards from 400, and their count comes back in submenus: three of
    // them would be 400, 401 and 402.
    ASSERT_EQ(BuildATSUIFontMenu(menu, 400, &submenus, &map), noErr);
    ASSERT_NE(map, nullptr);
    ASSERT_GT(submenus, 0);

    // Every item: a plain family or a family with a submenu of its styles.
    std::map<std::string, std::vector<std::string>> families;
    std::set<MenuID> seenSubmenus;
    for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) {
        std::string family = item_text(menu, i);
        EXPECT_NE(family[0], '.');
        EXPECT_NE(family[0], '%');
        if (i > 1) {
            std::string before = item_text(menu, MenuItemIndex(i - 1));
            // Strictly less, so a family listed twice in a row fails as well as one out of order.
            EXPECT_LT(TextOrder(before.data(), family.data(), SInt32(before.size()), SInt32(family.size()), 0, 0, 0, 0), 0)
                << before << " / " << family;
        }
        MenuID sub = 0;
        ASSERT_EQ(GetMenuItemHierarchicalID(menu, i, &sub), noErr);
        // Creates the family's entry even for a plain item, whose list then stays empty; the
        // checks after the loop tell the two kinds apart by this.
        std::vector<std::string>& styles = families[family];
        if (sub == 0) {
            SInt16 instance = 0;
            // A plain item is mapped under the main menu's own ID and stands for the font's plain
            // design.
            EXPECT_NE(LookUpFontMenuItem(300, SInt16(i), map, &instance), 0u) << family;
            EXPECT_EQ(instance, kPlainFontInstance);
            continue;
        }
        EXPECT_GE(sub, 400);
        EXPECT_LT(sub, 400 + submenus);
        seenSubmenus.insert(sub);
        MenuRef submenu = GetMenuHandle(sub);
        ASSERT_TRUE(submenu) << "the submenu is listed as a hierarchical menu";
        // Disposing of the main menu does not dispose of its submenus, so each is noted for
        // TearDown.
        m_menus.push_back(submenu);
        Str255 subTitle;
        GetMenuTitle(submenu, subTitle);
        EXPECT_EQ(lv::pstring_to_std(subTitle), family);
        // A single style would have made the family a plain item.
        ASSERT_GE(CountMenuItems(submenu), 2) << family;
        for (MenuItemIndex k = 1; k <= CountMenuItems(submenu); ++k) {
            styles.push_back(item_text(submenu, k));
            SInt16 instance = 0;
            EXPECT_NE(LookUpFontMenuItem(sub, SInt16(k), map, &instance), 0u) << family << " " << styles.back();
        }
    }
    // Every ID lies in the range checked above, so equal counts mean that no submenu was built
    // without an item leading to it.
    EXPECT_EQ(SInt16(seenSubmenus.size()), submenus);
    EXPECT_EQ(families["Lettrovane Test Duo"], (std::vector<std::string> { "Bold;(Heavy", "Regular" }))
        << "metacharacters in names stay text";
    // Asked with count() before the square brackets are used, which would add a missing family and
    // make it look like a plain item.
    EXPECT_TRUE(families.count("Lettrovane Test Solo"));
    EXPECT_TRUE(families["Lettrovane Test Solo"].empty()) << "one style left: a plain item";
    EXPECT_TRUE(families.count("Lettrovane Windows Only")) << "named on the Windows platform alone";
    // Relies on an installed DejaVu Sans with exactly these four styles.
    EXPECT_EQ(families["DejaVu Sans"], (std::vector<std::string> { "Bold", "Bold Oblique", "Book", "Oblique" }));
    // A variable font offers its named instances, each mapped to its index.
    Str255 interName;
    CopyCStringToPascal("Inter", interName);
    ATSUFontID inter = kATSUInvalidFontID;
    ItemCount interInstances = 0;
    // Where Inter is not installed, or has no named instances, these checks are passed over
    // without a message.
    if (ATSUFONDtoFontID(FMGetFontFamilyFromName(interName), 0, &inter) == noErr
        && ATSUCountFontInstances(inter, &interInstances) == noErr && interInstances > 0) {
        ASSERT_TRUE(families.count("Inter"));
        const std::vector<std::string>& inter = families["Inter"];
        for (const char* style : { "Thin", "Semi Bold", "Black" })
            EXPECT_NE(std::find(inter.begin(), inter.end(), style), inter.end()) << style;
        // A set drops repeats, so equal sizes mean that no style is listed twice.
        EXPECT_EQ(std::set<std::string>(inter.begin(), inter.end()).size(), inter.size()) << "each style once";
    }
    for (const auto& [family, styles] : families) {
        for (const std::string& style : styles)
            EXPECT_TRUE(style[0] != '.' && style[0] != '%') << family << " " << style;
    }

    // Every map entry names an item that exists.
    std::size_t entries = std::size_t(GetHandleSize(map)) / sizeof(FontMenuMapEntry);
    std::size_t items = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        // Copied out of the handle, whose block may move when the calls below allocate memory.
        FontMenuMapEntry e = reinterpret_cast<const FontMenuMapEntry*>(*map)[i];
        // The main menu was not inserted in the menu list, where GetMenuHandle looks, so it is
        // taken directly.
        MenuRef m = e.menuID == 300 ? menu : GetMenuHandle(e.menuID);
        ASSERT_TRUE(m);
        EXPECT_LE(e.item, CountMenuItems(m));
        SInt16 instance = 0;
        // Two entries with the same menu and item but different fonts could not both pass this.
        EXPECT_EQ(LookUpFontMenuItem(e.menuID, e.item, map, &instance), e.fontID);
        ++items;
    }
    ItemCount fonts = 0;
    ATSUFontCount(&fonts);
    std::vector<ATSUFontID> ids(fonts);
    // The count goes in as the array's room and comes back as the number of fonts.
    ATSUGetFontIDs(ids.data(), fonts, &fonts);
    // One item for every named instance and every plain design that is not one of them,
    // once for each family and style name.
    std::set<std::pair<std::string, std::string>> names;
    // Fonts without usable names give a null record and are left out, as in the menu. The set
    // merges equal pairs from different fonts, just as sorted insertion rejects them.
    auto count_record = [&names](FontNameRecordPtr r) {
        if (r) {
            names.insert({ family_of(r), style_of(r) });
            DisposePtr(reinterpret_cast<Ptr>(r));
        }
    };
    for (ATSUFontID id : ids) {
        ItemCount instances = 0;
        ASSERT_EQ(ATSUCountFontInstances(id, &instances), noErr);
        for (ItemCount i = 0; i < instances; ++i) {
            FontNameCode code = 0;
            // An instance takes its style from its own name code, while the plain design uses the
            // font's ordinary style name.
            ASSERT_EQ(ATSUGetFontInstanceNameCode(id, i, &code), noErr);
            count_record(NewFontNameRecord(id, SInt16(i), code));
        }
        if (!lv::plain_design_is_named_instance(id))
            count_record(NewFontNameRecord(id, kPlainFontInstance, kFontStyleName));
    }
    EXPECT_EQ(items, names.size()) << "one item for every instance and design with names to show";
    // Frees the map alone; the menus are left to TearDown.
    EXPECT_EQ(DisposeMenuMap(map), noErr);
}
