// The menu bar and the program's menus: built once at start-up from the 'MENU'
// resources and kept in two tables, by slot, for the enabling code and the dispatcher.
#pragma once

#include "platform/toolbox/Menus.h"
#include "shell/window/MenuTables.h"
#include "text/FontLookup.h"

#include <vector>

// Builds the bar, its submenus, command IDs and modifiers, and the popup menus.
void BuildMenus();
void BuildPopupMenus();

namespace lv {
// The menu resources start-up could not find (each is reported once, on the error
// stream, and its slot holds an empty menu of that ID, never a null one).
const std::vector<MenuID>& missing_menu_resources();
// Empties the tables and disposes of every menu (the reset between tests).
void reset_menu_bar();
}
