/*
 * Pops up the Edit menu at a click and dispatches the chosen command before returning.
 */
#include "shell/PageViewContextMenu.h"

#include "model/ObjectAccess.h"
#include "platform/toolbox/Menus.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "shell/MenuEnabling.h"

Boolean ShowPageViewContextMenu(WindowRef window, EventRef, WindowControlBlock*, Point click, SInt32* chosen)
{
    // Cleared ahead of the early returns, so the caller never reads a stale result.
    if (chosen)
        *chosen = 0;
    if (!window || lv::list_is_empty())
        return false;
    MenuRef menu = GetMenuHandle(kEditMenuID);
    if (!menu)
        return false;
    // The items are enabled for the selection as the menu bar's would be.
    AdjustMenus();
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The click is window-local but the menu wants screen coordinates, hence the added content
    // origin.
    const long result = PopUpMenuSelect(menu, SInt16(content.top + click.v), SInt16(content.left + click.h), 0);
    if (chosen)
        *chosen = SInt32(result);
    // A zero item number means nothing was chosen.
    if (result & 0xFFFF)
        HandleMenuCommand(SInt32(result));
    return false;
}
