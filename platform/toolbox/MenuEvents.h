// The menu tracking events beyond begin and end tracking: a menu opening, a menu closed
// and the item under the pointer, sent to the application target while the user holds a
// menu of the menu bar or a popup menu open. Each carries the menu's context, so that a
// handler can tell a popup menu from a menu of the bar.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Menus.h"

enum : UInt32 {
    kEventMenuOpening = 4,
    kEventMenuClosed = 5,
    kEventMenuTargetItem = 6,
    kEventMenuEnableItems = 8,
};

enum : OSType {
    kEventParamMenuItemIndex = FOUR_CHAR_CODE("item"),
    typeMenuItemIndex = FOUR_CHAR_CODE("midx"),
    kEventParamMenuContext = FOUR_CHAR_CODE("mctx"),  // typeUInt32, the flags below
};

enum : UInt32 {
    kMenuContextMenuBar = 1u << 0,
    kMenuContextPullDown = 1u << 8,
    kMenuContextPopUp = 1u << 9,
    kMenuContextMenuBarTracking = 1u << 16,
    kMenuContextPopUpTracking = 1u << 17,
};

namespace lv {
// Where the menu showed last on screen, in global coordinates; false when it has not
// been shown.
bool menu_screen_bounds(MenuRef menu, Rect* bounds);
// Notes where the menu shows now (the host does as a menu of its bar shows).
void note_menu_screen_bounds(MenuRef menu, const Rect& bounds);
}
