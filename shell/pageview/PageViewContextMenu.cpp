/*
 * Answers a click in the page by handing it to the guides when the document has no objects, or
 * else by showing the object popup and sending the chosen item to the object palette's menu
 * handler. The installer at the end makes it reachable through lv::show_object_popup_at_click.
 */
#include "shell/pageview/PageViewContextMenu.h"

#include "model/ObjectAccess.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Menus.h"
#include "foundation/Keyboard.h"
#include "shell/window/MenuTables.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/Rulers.h"

namespace {

Boolean show_object_popup_at_click(WindowRef window, EventRef event, Point local, WindowControlBlock* block,
    SInt32* chosen)
{
    if (chosen)
        *chosen = 0;
    if (!window || !block)
        return false;
    Point p = local;
    ConvertViewPointToPage(block, &p);
    if (lv::list_is_empty())
        return HandleGuideClick(window, event, p);
    if (!IsKeyDown(kVK_Control) || IsKeyDown(kVK_Shift))
        return false;
    MenuRef menu = gPopupMenus[kObjectPopupMenuSlot];
    if (!menu)
        return false;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GrafPtr(GetWindowPort(window)));
    Point global = local;
    // LocalToGlobal works in the current port, so the window's port is set around it and the
    // caller's restored.
    LocalToGlobal(&global);
    SetPort(saved);
    const long choice = PopUpMenuSelect(menu, SInt16(global.v + 2), global.h, 0);
    if (chosen)
        *chosen = SInt32(choice);
    // The high word is the menu and the low word the item, so item 3 of menu 166 arrives as
    // 10878979; item 0 means nothing was chosen.
    if (const SInt16 item = SInt16(choice & 0xFFFF); item > 0)
        HandleObjectPaletteMenu(SInt16(choice >> 16), item, window);
    return false;
}

}

const lv::InstallUpwardCall g_install_object_popup(lv::show_object_popup_at_click, show_object_popup_at_click);
