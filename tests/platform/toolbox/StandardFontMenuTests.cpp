// The standard font menu: every installed family once, in name order, the families of
// several faces with a submenu of their faces, and each item answering its family and face.
#include "platform/core/MacErrors.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/MenuCommandMarks.h"
#include "platform/toolbox/StandardFontMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Builds a font menu from the installed fonts, walks it item by item and compares the family and
// face each item answers with the text it shows. The walk goes down into each submenu, gathering
// menu IDs and styles in sets so that a repeat shows up at once. The fixture calls lv::reset_menus
// before and after each test, so menus made by one are not left to the next. A second test
// addresses items by their command instead of their position.
std::string item_text(MenuRef menu, MenuItemIndex item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    // Byte 0 holds the length and the characters start at byte 1, with no terminator to rely on.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class StandardFontMenu : public ::testing::Test {
protected:
    void SetUp() override { lv::reset_menus(); }
    void TearDown() override { lv::reset_menus(); }
};

TEST_F(StandardFontMenu, FamiliesInOrderWithFaceSubmenus)
{
    MenuRef menu = nullptr;
    ASSERT_EQ(CreateNewMenu(200, 0, &menu), noErr);
    ItemCount submenus = 0;
    // Submenu IDs start at 201, just past the menu's own 200.
    ASSERT_EQ(CreateStandardFontMenu(menu, 0, 201, kHierarchicalFontMenuOption, &submenus), noErr);
    const UInt16 items = CountMenuItems(menu);
    ASSERT_GT(items, 2);
    ASSERT_GT(submenus, 0u) << "Geneva has several faces";
    std::set<MenuID> ids;
    std::string previous;
    bool sawGeneva = false;
    // Menu items count from 1, so the last valid item is `items` itself and items + 1 is the first
    // bad one.
    for (UInt16 item = 1; item <= items; ++item) {
        const std::string name = item_text(menu, item);
        // Strictly less: an equal name, meaning a family listed twice, fails as well as one out of
        // order.
        EXPECT_LT(previous, name) << "names in order, each once";
        previous = name;
        FMFontFamily family = 0;
        // Starts at -1 so that the 0 expected below must have been written by the call.
        FMFontStyle style = -1;
        ASSERT_EQ(GetFontFamilyFromMenuSelection(menu, item, &family, &style), noErr) << name;
        EXPECT_EQ(lv::font_name(family), name);
        EXPECT_EQ(style, 0);
        MenuRef sub = nullptr;
        // A family without a submenu is complete here; the checks below are for submenus.
        if (GetMenuItemHierarchicalMenu(menu, item, &sub) != noErr || !sub)
            continue;
        EXPECT_TRUE(ids.insert(GetMenuID(sub)).second);
        EXPECT_GE(GetMenuID(sub), 201);
        EXPECT_EQ(GetMenuHandle(GetMenuID(sub)), sub) << "listed as a hierarchical menu";
        ASSERT_GE(CountMenuItems(sub), 2);
        std::set<FMFontStyle> faces;
        for (UInt16 face = 1; face <= CountMenuItems(sub); ++face) {
            FMFontFamily f = 0;
            ASSERT_EQ(GetFontFamilyFromMenuSelection(sub, face, &f, &style), noErr);
            EXPECT_EQ(f, family);
            EXPECT_TRUE(faces.insert(style).second) << name << " faces differ";
        }
        // Geneva is the Mac family the installed DejaVu Sans stands in for.
        if (name == "Geneva") {
            sawGeneva = true;
            EXPECT_EQ(item_text(sub, 1), "Book") << "the font's own style name";
        }
    }
    EXPECT_TRUE(sawGeneva);
    // Each submenu added a distinct ID, so the set's size must match the count the call reported.
    EXPECT_EQ(ids.size(), submenus);
    EXPECT_EQ(GetFontFamilyFromMenuSelection(menu, MenuItemIndex(items + 1), nullptr, nullptr), paramErr);
    MenuRef other = nullptr;
    ASSERT_EQ(CreateNewMenu(300, 0, &other), noErr);
    EXPECT_EQ(GetFontFamilyFromMenuSelection(other, 1, nullptr, nullptr), paramErr);
    EXPECT_EQ(CreateStandardFontMenu(nullptr, 0, 201, 0, &submenus), paramErr);
}

TEST_F(StandardFontMenu, CommandMarksFollowTheCommand)
{
    MenuRef menu = nullptr;
    ASSERT_EQ(CreateNewMenu(210, 0, &menu), noErr);
    ASSERT_EQ(AppendMenuItemTextWithCFString(menu, CFSTR("A"), 0, FOUR_CHAR_CODE("Z012"), nullptr), noErr);
    ASSERT_EQ(AppendMenuItemTextWithCFString(menu, CFSTR("B"), 0, FOUR_CHAR_CODE("Z048"), nullptr), noErr);
    ASSERT_EQ(SetMenuCommandMark(menu, FOUR_CHAR_CODE("Z048"), checkMark), noErr);
    CharParameter mark = 0;
    // The mark was set by command and is read back by position: Z048 is item 2.
    GetItemMark(menu, 2, &mark);
    EXPECT_EQ(mark, checkMark);
    UniChar got = 0;
    ASSERT_EQ(GetMenuCommandMark(menu, FOUR_CHAR_CODE("Z012"), &got), noErr);
    EXPECT_EQ(got, noMark);
    EXPECT_EQ(SetMenuCommandMark(menu, FOUR_CHAR_CODE("none"), checkMark), menuItemNotFoundErr);
}

}
