/*
 * Forwards menu requests to calls installed from above.
 */
#include "foundation/MenuCommandCalls.h"

lv::UpwardCall<void(SInt32)> lv::handle_menu_command;
lv::UpwardCall<void()> lv::adjust_menus;
lv::UpwardCall<void(SInt16)> lv::handle_edit_command;

void HandleMenuCommand(SInt32 menuResult) { lv::handle_menu_command(menuResult); }

void AdjustMenus() { lv::adjust_menus(); }

void HandleEditCommand(SInt16 item) { lv::handle_edit_command(item); }

void UncheckAllMenuItems(MenuRef m)
{
    // Menu items are numbered from 1, so the count itself is the last item; an empty menu skips
    // the loop.
    for (MenuItemIndex i = 1, n = CountMenuItems(m); i <= n; ++i)
        CheckMenuItem(m, i, false);
}
