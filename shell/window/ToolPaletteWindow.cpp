/*
 * Shows or hides the tool palette window, keeping gToolPaletteShown and the wording of View menu
 * item 10 in step.
 */
#include "shell/window/ToolPaletteWindow.h"

#include "foundation/strings/MessageStrings.h"
#include "model/WindowTable.h"
#include "platform/toolbox/Menus.h"
#include "shell/window/MenuTables.h"

WindowRef gToolPaletteWindow;
UInt8 gToolPaletteShown = 1;

namespace {
constexpr MenuItemIndex kToolPaletteItem = 10;
}

void lv::name_tool_palette_item(SInt16 message)
{
    if (MenuRef view = gMenuHandles[kViewMenuSlot]) {
        GetMessageString(message);
        SetMenuItemText(view, kToolPaletteItem, gMessageString);
    }
}

void ToggleToolPaletteWindow()
{
    WindowRef front = FrontNonFloatingWindow();
    // Without a front window that has a record, or before the palette exists, the flag and menu
    // text stay as they are.
    if (!front || !FindWindowControlBlock(front) || !gToolPaletteWindow)
        return;
    // The window's actual visibility decides, not the flag.
    if (!IsWindowVisible(gToolPaletteWindow)) {
        gToolPaletteShown = 1;
        ShowWindow(gToolPaletteWindow);
        BringToFront(gToolPaletteWindow);
        lv::name_tool_palette_item(kHideToolPaletteMessage);
    } else {
        gToolPaletteShown = 0;
        HideWindow(gToolPaletteWindow);
        lv::name_tool_palette_item(kShowToolPaletteMessage);
    }
}
