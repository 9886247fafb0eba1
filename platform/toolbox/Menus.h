// Menu Manager stand-in: menus made in code or from 'MENU' resources (with the command
// IDs of the 'xmnu' of the same number), the menu bar list, item text, marks, styles,
// enabling, command IDs, key equivalents, and menu selection. A menu shown to the user
// is a Qt menu; under a test script the choice comes from the script.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/toolbox/Events.h"

using MenuAttributes = UInt32;
using MenuItemAttributes = UInt32;
using CharParameter = SInt16;

enum : CharParameter {
    noMark = 0,
    checkMark = 0x12,
    diamondMark = 0x13,
    bulletMark = 0xA5,  // Mac Roman bullet
};

enum : MenuID {
    kInsertHierarchicalMenu = -1,
};

MenuRef NewMenu(MenuID menuID, ConstStr255Param menuTitle);
OSStatus CreateNewMenu(MenuID inMenuID, MenuAttributes inMenuAttributes, MenuRef* outMenuRef);
// The 'MENU' resource (stored order) and its 'xmnu'; null when missing or damaged.
MenuRef GetMenu(short resourceID);
void DisposeMenu(MenuRef theMenu);
MenuID GetMenuID(MenuRef menu);
OSStatus SetMenuTitleWithCFString(MenuRef inMenu, CFStringRef inString);
void SetMenuTitle(MenuRef menu, ConstStr255Param title);
void GetMenuTitle(MenuRef menu, Str255 title);

// Items from text with the classic metacharacters: ';' separates items, '(' disables,
// '/' a key equivalent, '!' a mark, '<' a style letter (B I U O S); "-" is a line.
// The text calls below (SetMenuItemText, the CFString forms) take text as it stands.
void AppendMenu(MenuRef menu, ConstStr255Param data);
void InsertMenuItem(MenuRef theMenu, ConstStr255Param itemString, MenuItemIndex afterItem);
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef inString, MenuItemAttributes inAttributes,
    MenuCommand inCommandID, MenuItemIndex* outNewItem);
void DeleteMenuItem(MenuRef theMenu, MenuItemIndex item);
UInt16 CountMenuItems(MenuRef theMenu);
void GetMenuItemText(MenuRef theMenu, MenuItemIndex item, Str255 itemString);
void SetMenuItemText(MenuRef theMenu, MenuItemIndex item, ConstStr255Param itemString);
OSStatus SetMenuItemTextWithCFString(MenuRef menu, MenuItemIndex item, CFStringRef inString);
OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* outString);
// The encoding of the item's 8-bit text (Get/SetMenuItemText); Mac Roman by default, and
// Mac Roman stands in for an encoding that cannot hold the text. menuItemNotFoundErr for
// a missing item.
OSStatus SetMenuItemTextEncoding(MenuRef menu, MenuItemIndex item, TextEncoding encoding);
OSStatus GetMenuItemTextEncoding(MenuRef menu, MenuItemIndex item, TextEncoding* encoding);
// Submenus. By ID the submenu is the menu of that ID (listed with InsertMenu before
// kInsertHierarchicalMenu) when the item is shown; by reference it needs no listing.
// ID 0 or a null menu removes the submenu. A 'MENU' resource item with the key
// equivalent 0x1B names its submenu's ID in its mark. menuItemNotFoundErr for a missing
// item.
OSStatus SetMenuItemHierarchicalID(MenuRef menu, MenuItemIndex item, MenuID submenuID);
OSStatus GetMenuItemHierarchicalID(MenuRef menu, MenuItemIndex item, MenuID* submenuID);
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef submenu);
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* submenu);
void CheckMenuItem(MenuRef theMenu, MenuItemIndex item, Boolean checked);
void SetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter markChar);
void GetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter* markChar);
void SetItemStyle(MenuRef theMenu, MenuItemIndex item, SInt16 chStyle);
void SetItemCmd(MenuRef theMenu, MenuItemIndex item, CharParameter cmdChar);
// Item 0 is the whole menu.
void EnableMenuItem(MenuRef theMenu, MenuItemIndex item);
void DisableMenuItem(MenuRef theMenu, MenuItemIndex item);
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);
OSStatus SetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand inCommandID);
OSStatus GetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand* outCommandID);
OSStatus GetIndMenuItemWithCommandID(MenuRef inMenu, MenuCommand inCommandID, UInt32 inItemIndex, MenuRef* outMenu,
    MenuItemIndex* outIndex);
void SetMenuFont(MenuRef menu, SInt16 inFontID, UInt16 inFontSize);
void GetMenuFont(MenuRef menu, SInt16* outFontID, UInt16* outFontSize);

// The menu list: menus in the bar, and (before ID -1) popup and submenus.
void InsertMenu(MenuRef theMenu, MenuID beforeID);
void DeleteMenu(MenuID menuID);
MenuRef GetMenuHandle(MenuID menuID);
void ClearMenuBar();
void DrawMenuBar();
void InvalMenuBar();

// Selection results are (menu ID << 16) | item, 0 when nothing was chosen; an item of a
// submenu answers with the submenu's ID.
long MenuSelect(Point startPt);
long MenuKey(CharParameter ch);
UInt32 MenuEvent(const EventRecord* inEvent);
long PopUpMenuSelect(MenuRef menu, short top, short left, short popUpItem);

namespace lv::input {
// The next choice a menu shown under the script makes: (menu ID, item); item 0 cancels.
void menu_choice(MenuID menu, MenuItemIndex item);
// The item the last PopUpMenuSelect opened at (its popUpItem argument).
MenuItemIndex last_popup_item();
}
