// Submenus of menu items and the text encoding of item text.
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"

#include "platform/core/PascalStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct MenusFixture : ::testing::Test {
    void SetUp() override { lv::input::begin_script(); }
    void TearDown() override
    {
        for (MenuRef m : menus)
            DisposeMenu(m);
        lv::input::end_script();
    }

    MenuRef make(MenuID id, const std::string& title, const std::string& items)
    {
        Str255 t, s;
        lv::set_pstring(t, title);
        lv::set_pstring(s, items);
        MenuRef m = NewMenu(id, t);
        AppendMenu(m, s);
        menus.push_back(m);
        return m;
    }

    std::vector<MenuRef> menus;
};

std::string cf_text(MenuRef m, MenuItemIndex i)
{
    CFStringRef s = nullptr;
    EXPECT_EQ(CopyMenuItemTextAsCFString(m, i, &s), noErr);
    std::string text = s ? lv::cfstring_utf8(s) : "";
    if (s)
        CFRelease(s);
    return text;
}

}

TEST_F(MenusFixture, ItemsChooseFromTheirSubmenus)
{
    MenuRef fonts = make(600, "Font", "Courier;Nimbus Sans;Times");
    MenuRef styles = make(601, "Nimbus Sans", "Regular;(Bold;Italic");
    InsertMenu(styles, kInsertHierarchicalMenu);
    ASSERT_EQ(SetMenuItemHierarchicalID(fonts, 2, 601), noErr);
    MenuID id = 0;
    ASSERT_EQ(GetMenuItemHierarchicalID(fonts, 2, &id), noErr);
    EXPECT_EQ(id, 601);
    EXPECT_EQ(GetMenuItemHierarchicalID(fonts, 9, &id), menuItemNotFoundErr);

    struct Case {
        MenuID menu;
        MenuItemIndex item;
        long result;
    };
    const Case cases[] = {
        { 601, 3, (601L << 16) | 3 },
        { 601, 2, 0 },  // disabled in the submenu
        { 600, 1, (600L << 16) | 1 },
        { 601, 0, 0 },  // dismissed
    };
    for (const Case& c : cases) {
        lv::input::menu_choice(c.menu, c.item);
        EXPECT_EQ(PopUpMenuSelect(fonts, 10, 10, 1), c.result) << c.menu << "/" << c.item;
    }

    // The host shows the submenu's items under the item.
    lv::HostMenu shown;
    ASSERT_TRUE(lv::menu_snapshot(601, shown));
    InsertMenu(fonts, kInsertHierarchicalMenu);
    ASSERT_TRUE(lv::menu_snapshot(600, shown));
    ASSERT_EQ(shown.items.size(), 3u);
    EXPECT_EQ(shown.items[1].submenuID, 601);
    ASSERT_EQ(shown.items[1].submenu.size(), 3u);
    EXPECT_EQ(shown.items[1].submenu[2].text, "Italic");
    EXPECT_EQ(shown.items[1].submenu[2].menuID, 601);
    EXPECT_FALSE(shown.items[1].submenu[1].enabled);
    EXPECT_TRUE(shown.items[0].submenu.empty());

    ASSERT_EQ(SetMenuItemHierarchicalID(fonts, 2, 0), noErr);
    ASSERT_TRUE(lv::menu_snapshot(600, shown));
    EXPECT_TRUE(shown.items[1].submenu.empty());
}

TEST_F(MenusFixture, SubmenusByReferenceNeedNoListingAndCannotLoop)
{
    MenuRef top = make(610, "Top", "One;Two");
    MenuRef unlisted = make(611, "Sub", "A;B");
    InsertMenu(top, kInsertHierarchicalMenu);
    ASSERT_EQ(SetMenuItemHierarchicalMenu(top, 1, unlisted), noErr);
    MenuRef got = nullptr;
    ASSERT_EQ(GetMenuItemHierarchicalMenu(top, 1, &got), noErr);
    EXPECT_EQ(got, unlisted);
    MenuID id = 0;
    GetMenuItemHierarchicalID(top, 1, &id);
    EXPECT_EQ(id, 611);
    lv::input::menu_choice(611, 2);
    EXPECT_EQ(PopUpMenuSelect(top, 0, 0, 0), (611L << 16) | 2);

    // A menu that is its own submenu, and two that hold each other, stay finite.
    SetMenuItemHierarchicalMenu(top, 2, top);
    SetMenuItemHierarchicalMenu(unlisted, 1, top);
    lv::HostMenu shown;
    ASSERT_TRUE(lv::menu_snapshot(610, shown));
    EXPECT_TRUE(shown.items[1].submenu.empty());
    int depth = 0;
    for (const lv::HostMenuItem* item = &shown.items[0]; !item->submenu.empty(); item = &item->submenu[0])
        ++depth;
    EXPECT_LT(depth, 6);
}

TEST_F(MenusFixture, ItemTextReadsAndWritesInTheItemsEncoding)
{
    MenuRef m = make(620, "Names", "Plain");
    // Mac Roman by default: byte 0x8E is e-acute.
    Str255 roman = { 5, 'C', 'a', 'f', 0x8E, '!' };
    SetMenuItemText(m, 1, roman);
    EXPECT_EQ(cf_text(m, 1), "Caf\xC3\xA9!");
    Str255 back;
    GetMenuItemText(m, 1, back);
    EXPECT_EQ(lv::pstring_to_std(back), lv::pstring_to_std(roman));

    // In UTF-8 the same item reads and writes UTF-8 bytes; text set as text keeps '!'.
    ASSERT_EQ(SetMenuItemTextEncoding(m, 1, kCFStringEncodingUTF8), noErr);
    TextEncoding encoding = 0;
    ASSERT_EQ(GetMenuItemTextEncoding(m, 1, &encoding), noErr);
    EXPECT_EQ(encoding, kCFStringEncodingUTF8);
    Str255 utf8 = { 7, 0xC5, 0x81, 'o', 'd', 0xC5, 0xBA, '!' };
    SetMenuItemText(m, 1, utf8);
    EXPECT_EQ(cf_text(m, 1), "\xC5\x81od\xC5\xBA!");
    GetMenuItemText(m, 1, back);
    EXPECT_EQ(lv::pstring_to_std(back), lv::pstring_to_std(utf8));
    EXPECT_EQ(SetMenuItemTextEncoding(m, 2, kCFStringEncodingUTF8), menuItemNotFoundErr);
}

TEST_F(MenusFixture, AnItemWithTheSubmenuKeyNamesItsSubmenuInItsMark)
{
    // "/" then the submenu key, "!" then the submenu's ID (5) as the mark byte.
    MenuRef m = make(610, "Outer", std::string("Plain;Sub/\x1B!\x05"));
    MenuID id = 0;
    ASSERT_EQ(GetMenuItemHierarchicalID(m, 2, &id), noErr);
    EXPECT_EQ(id, 5);
    ASSERT_EQ(GetMenuItemHierarchicalID(m, 1, &id), noErr);
    EXPECT_EQ(id, 0);
    // The key and mark bytes went to the submenu: the item has neither.
    CharParameter mark = 1;
    GetItemMark(m, 2, &mark);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(cf_text(m, 2), "Sub");
}

namespace {

// The menu tracking events the application hears, in order: kind, menu ID, item, context.
using TrackingEvent = std::tuple<UInt32, MenuID, MenuItemIndex, UInt32>;
std::vector<TrackingEvent> g_tracking;

OSStatus record_tracking(EventHandlerCallRef, EventRef e, void*)
{
    MenuRef m = nullptr;
    MenuItemIndex item = 0;
    UInt32 context = 0;
    GetEventParameter(e, kEventParamDirectObject, typeMenuRef, nullptr, sizeof m, nullptr, &m);
    GetEventParameter(e, kEventParamMenuItemIndex, typeMenuItemIndex, nullptr, sizeof item, nullptr, &item);
    GetEventParameter(e, kEventParamMenuContext, typeUInt32, nullptr, sizeof context, nullptr, &context);
    g_tracking.emplace_back(GetEventKind(e), GetMenuID(m), item, context);
    return eventNotHandledErr;
}

}

// A popup menu tells the application what a menu of the bar tells it: that it opens, each
// item the pointer rests on (in a submenu, as an item of the submenu) and that it closed;
// its context says it is a popup menu.
TEST_F(MenusFixture, APopupMenuReportsOpeningTargetedItemsAndClosing)
{
    MenuRef fonts = make(600, "Font", "Courier;Nimbus Sans;Times");
    MenuRef styles = make(601, "Nimbus Sans", "Regular;Bold");
    InsertMenu(styles, kInsertHierarchicalMenu);
    ASSERT_EQ(SetMenuItemHierarchicalID(fonts, 2, 601), noErr);
    const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
        { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
        { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem } };
    EventHandlerRef handler = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(record_tracking, 5, kinds, nullptr, &handler), noErr);
    g_tracking.clear();
    lv::input::menu_hover(600, 3);
    lv::input::menu_hover(601, 2);
    lv::input::menu_choice(600, 1);
    EXPECT_EQ(PopUpMenuSelect(fonts, 120, 300, 1), (600L << 16) | 1);
    lv::input::menu_choice(600, 0);
    EXPECT_EQ(PopUpMenuSelect(fonts, 120, 300, 1), 0) << "dismissed without resting anywhere";
    RemoveEventHandler(handler);
    DeleteMenu(601);

    const UInt32 popup = kMenuContextPopUp | kMenuContextPopUpTracking;
    const std::vector<TrackingEvent> expected {
        { kEventMenuBeginTracking, 600, 0, popup }, { kEventMenuOpening, 600, 0, popup },
        { kEventMenuTargetItem, 600, 3, popup }, { kEventMenuTargetItem, 601, 2, popup },
        { kEventMenuClosed, 600, 0, popup }, { kEventMenuEndTracking, 600, 0, popup },
        { kEventMenuBeginTracking, 600, 0, popup }, { kEventMenuOpening, 600, 0, popup },
        { kEventMenuClosed, 600, 0, popup }, { kEventMenuEndTracking, 600, 0, popup } };
    EXPECT_EQ(g_tracking, expected);
    Rect bounds {};
    ASSERT_TRUE(lv::menu_screen_bounds(fonts, &bounds)) << "a menu the pointer rested on has a place on screen";
    EXPECT_EQ(bounds.top, 120);
    EXPECT_EQ(bounds.left, 300);
    EXPECT_GT(bounds.bottom, bounds.top);
}

namespace {

// The owner of the menu under test: on the enable-items event it disables item 2 while
// g_secondItemAllowed is false, and notes where the event came among the others.
bool g_secondItemAllowed = false;

OSStatus enable_like_an_owner(EventHandlerCallRef call, EventRef e, void* data)
{
    if (GetEventKind(e) == kEventMenuEnableItems) {
        MenuRef m = nullptr;
        GetEventParameter(e, kEventParamDirectObject, typeMenuRef, nullptr, sizeof m, nullptr, &m);
        if (g_secondItemAllowed)
            EnableMenuItem(m, 2);
        else
            DisableMenuItem(m, 2);
    }
    return record_tracking(call, e, data);
}

}

// A popup menu asks its owner to bring the items up to date before they are read, as a
// menu of the bar does: an item the owner disables then cannot be chosen, and one it
// enables again can.
TEST_F(MenusFixture, APopupMenusOwnerEnablesItsItemsBeforeTheyShow)
{
    MenuRef m = make(630, "Object", "One;Two;Three");
    const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
        { kEventClassMenu, kEventMenuOpening }, { kEventClassMenu, kEventMenuEnableItems } };
    EventHandlerRef handler = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(enable_like_an_owner, 3, kinds, nullptr, &handler), noErr);
    g_tracking.clear();
    g_secondItemAllowed = false;
    lv::input::menu_choice(630, 2);
    EXPECT_EQ(PopUpMenuSelect(m, 50, 50, 0), 0) << "the owner disabled item 2 as the menu opened";
    EXPECT_FALSE(IsMenuItemEnabled(m, 2));
    lv::input::menu_choice(630, 3);
    EXPECT_EQ(PopUpMenuSelect(m, 50, 50, 0), (630L << 16) | 3);
    g_secondItemAllowed = true;
    lv::input::menu_choice(630, 2);
    EXPECT_EQ(PopUpMenuSelect(m, 50, 50, 0), (630L << 16) | 2) << "enabled again at the next opening";
    RemoveEventHandler(handler);

    const UInt32 popup = kMenuContextPopUp | kMenuContextPopUpTracking;
    ASSERT_EQ(g_tracking.size(), 9u);
    EXPECT_EQ(g_tracking[0], TrackingEvent(kEventMenuBeginTracking, 630, 0, popup));
    EXPECT_EQ(g_tracking[1], TrackingEvent(kEventMenuEnableItems, 630, 0, popup));
    EXPECT_EQ(g_tracking[2], TrackingEvent(kEventMenuOpening, 630, 0, popup));
}
