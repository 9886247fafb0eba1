// The menu commands and the menu enabling that lower code (a palette's button, a badge,
// a shape change) asks the shell to run. The shell's dispatcher and enabler install them;
// with nothing installed a command does nothing and the menus stay as they are.
#pragma once

#include "foundation/MenuCommandIDs.h"
#include "foundation/UpwardCall.h"
#include "platform/toolbox/Menus.h"

// Runs the menu command of a MenuSelect result (menu ID in the high word, item in the
// low word), then unhighlights the bar and adjusts the menus.
void HandleMenuCommand(SInt32 menuResult);
// Brings the menus in line with the front window, the current document, the selection
// and the tool.
void AdjustMenus();
// Runs item `item` of the Edit menu.
void HandleEditCommand(SInt16 item);
// Removes every item's check mark.
void UncheckAllMenuItems(MenuRef menu);

namespace lv {
extern UpwardCall<void(SInt32 menuResult)> handle_menu_command;
extern UpwardCall<void()> adjust_menus;
extern UpwardCall<void(SInt16 item)> handle_edit_command;
}
