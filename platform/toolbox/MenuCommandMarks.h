// The marks of menu items found by their command.
#pragma once

#include "platform/toolbox/Menus.h"

// The mark of the first item with the command (in the menu, or in any listed menu when it
// is null); menuItemNotFoundErr when no item has it.
OSStatus SetMenuCommandMark(MenuRef inMenu, MenuCommand inCommandID, UniChar inMark);
OSStatus GetMenuCommandMark(MenuRef inMenu, MenuCommand inCommandID, UniChar* outMark);
