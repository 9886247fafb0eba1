// The object-states menu as the program's resources give it: its items stand at the
// numbers the command dispatcher runs.
#include "foundation/MenuCommandIDs.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Menus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text_of(MenuRef m, MenuItemIndex i)
{
    Str255 s;
    GetMenuItemText(m, i, s);
    return lv::pstring_to_std(s);
}

}

TEST(ObjectStatesMenuResource, ItemsStandWhereTheCommandsExpectThem)
{
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    MenuRef menu = GetMenu(kObjectStatesMenuID);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuID(menu), kObjectStatesMenuID);
    // Up to the target series command (44), the five target presets after it, and the
    // command that stores a preset (51).
    ASSERT_EQ(CountMenuItems(menu), 51);

    struct Command {
        MenuItemIndex item;
        const char* text;
    };
    const Command commands[] = {
        { 1, "Edit Series..." }, { 2, "Web Link..." }, { 5, "Previous State" }, { 6, "Next State" },
        { 8, "Button States..." }, { 25, "Animation Frames..." }, { 44, "Target Series..." },
        { 51, "Store Document as Preset\xC9" },
    };
    for (const Command& c : commands) {
        EXPECT_EQ(text_of(menu, c.item), c.text) << c.item;
        EXPECT_TRUE(IsMenuItemEnabled(menu, c.item)) << c.item;
    }
    // Separators between the groups can never reach the preset command.
    for (MenuItemIndex i : { 3, 7, 24, 43, 50 }) {
        EXPECT_EQ(text_of(menu, i), "-") << i;
        EXPECT_FALSE(IsMenuItemEnabled(menu, i)) << i;
    }
    EXPECT_FALSE(IsMenuItemEnabled(menu, 4));
    // The preset items: their numbers are the presets' numbers.
    struct Presets {
        MenuItemIndex first, last;
        const char* kind;
    };
    for (const Presets& p : { Presets { 9, 23, "Button" }, Presets { 26, 42, "Animation" }, Presets { 45, 49, "Target" } }) {
        for (MenuItemIndex i = p.first; i <= p.last; ++i) {
            EXPECT_EQ(text_of(menu, i), std::string(p.kind) + " Preset " + std::to_string(i - p.first + 1));
            EXPECT_TRUE(IsMenuItemEnabled(menu, i)) << i;
        }
    }
    DisposeMenu(menu);
}
