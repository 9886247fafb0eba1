// Menu Manager stand-in: menus made in code or from 'MENU' resources (with the command
// IDs of the 'xmnu' of the same number), the menu bar list, item text, marks, styles,
// enabling, command IDs, key equivalents, and menu selection. A menu shown to the user
// is a Qt menu; under a test script the choice comes from the script.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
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

// The modifier keys an item's command key needs besides Command (Ctrl on Linux):
// Shift, Option (Alt) and Control (Meta); kMenuNoCommandModifier drops Command itself.
enum : UInt8 {
    kMenuNoModifiers = 0,
    kMenuShiftModifier = 1 << 0,
    kMenuOptionModifier = 1 << 1,
    kMenuControlModifier = 1 << 2,
    kMenuNoCommandModifier = 1 << 3,
};

// The standard Window menu's attributes (none is used by the program).
enum : UInt32 {
    kWindowMenuIncludeRotate = 1 << 0,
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
OSStatus SetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8 inModifiers);
// The item's icon: a colour icon record (GetCIcon) shown before its text. The menu keeps
// the icon's pixels, so the handle stays the caller's to dispose of at once; a null
// handle removes the icon, a damaged record gives paramErr and no icon.
enum : UInt8 { kMenuNoIcon = 0, kMenuColorIconType = 2 };
OSErr SetMenuItemIconHandle(MenuRef inMenu, MenuItemIndex inItem, UInt8 inIconType, Handle inIconHandle);
namespace lv {
// The pixels of the item's icon (0xAARRGGBB rows, *width wide); false when it has none.
bool menu_item_icon(MenuRef menu, MenuItemIndex item, std::vector<std::uint32_t>* pixels, int* width);
}
OSStatus GetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8* outModifiers);
// Appends one item per resource of the type, named by the resource's name.
void AppendResMenu(MenuRef theMenu, ResType theType);
// Copies items first..first+count-1 of the source after item `after` of the destination
// (0: at the top), with their text, keys, modifiers, marks, enabling and commands.
OSStatus CopyMenuItems(MenuRef inSourceMenu, MenuItemIndex inFirstItem, UInt32 inNumItems, MenuRef inDestMenu,
    MenuItemIndex inInsertAfter);
OSStatus SetMenuID(MenuRef menu, MenuID menuID);
// The Window menu: its own items (Minimize, Bring All to Front) below a line; the
// program's items go above. Its ID is 0 until the program gives it one.
OSStatus CreateStandardWindowMenu(UInt32 inOptions, MenuRef* outMenu);
// No system Help menu on Linux: the program appends its help items to a Help menu of its
// own, which this makes on first use and places last in the bar.
OSStatus HMGetHelpMenu(MenuRef* outHelpMenu, MenuItemIndex* outFirstCustomItemIndex);
void HiliteMenu(MenuID menuID);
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
// Pops the menu up with its item popUpItem at (left, top), global. A custom menu (below)
// shows its content view in a frame window there and tracks the mouse over it: the
// view's hit test names the item under the mouse (its focus part while tracking), and
// the release chooses it. The application target hears the menu's tracking events ('----'
// the menu, 'mctx' kMenuContextPopUp): begin tracking and opening before it shows,
// target item ('item') for each item the pointer rests on, then closed and end tracking.
long PopUpMenuSelect(MenuRef menu, short top, short left, short popUpItem);

// Custom menus: a menu whose content is a view of an HIObject class based on
// "com.apple.HIMenuView", made with the menu. The class's initialize event gets the
// menu under kEventParamMenuRef; when the menu opens, the view is sent
// kEventMenuCreateFrameView ('mfrv' the frame window's root view) and then its frame's
// content view is asked for its kEventControlGetFrameMetrics, so that the class can
// reshape the frame; the view's optimal bounds (kEventControlGetOptimalBounds, else its
// scrollable image size) give the content's size.
enum : UInt32 {
    kMenuDefProcPtr = 0,
    kMenuDefClassID = 1,
};
struct MenuDefSpec {
    UInt32 defType;
    union {
        void* defProc;
        struct {
            CFStringRef classID;
            EventRef initEvent;  // may be null; parameters the class reads at initialization
        } view;
    } u;
};
using ThemeMenuType = UInt16;
enum : ThemeMenuType {
    kThemeMenuTypePullDown = 0,
    kThemeMenuTypePopUp = 1,
    kThemeMenuTypeHierarchical = 2,
};
// Why a menu closed (CancelMenuTracking).
enum : UInt32 {
    kHIMenuDismissedBySelection = 1,
    kHIMenuDismissedByUserCancel = 2,
    kHIMenuDismissedByCancelMenuTracking = 7,
};
// paramErr for anything but a class-based definition; the class's construction or
// initialization error (no menu is made then).
OSStatus CreateCustomMenu(const MenuDefSpec* inDefSpec, MenuID inMenuID, MenuAttributes inMenuAttributes,
    MenuRef* outMenuRef);
// The custom menu's content view (the same for every menu type); menuInvalidErr for a
// menu without one.
OSStatus HIMenuGetContentView(MenuRef inMenu, ThemeMenuType inMenuType, HIViewRef* outView);
// Closes the open menu (any menu, for a null one) as soon as its tracking looks again;
// nothing is chosen. menuNotFoundErr when no menu is open.
OSStatus CancelMenuTracking(MenuRef inRootMenu, Boolean inImmediate, UInt32 inDismissalReason);

namespace lv {
// Disposes of every menu and empties the bar (the reset between tests).
void reset_menus();
}

namespace lv::input {
// The next choice a menu shown under the script makes: (menu ID, item); item 0 cancels.
void menu_choice(MenuID menu, MenuItemIndex item);
// Before the next choice, the pointer rests on this item of the shown menu (or of its
// submenu `menu`): the menu reports it as its target item, as a user's pointer does.
void menu_hover(MenuID menu, MenuItemIndex item);
// The item the last PopUpMenuSelect opened at (its popUpItem argument).
MenuItemIndex last_popup_item();
}
