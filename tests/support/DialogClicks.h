// Clicks on the items of a dialog on the screen, through the scripted input.
#pragma once

#include "foundation/ui/DialogAndControlUtilities.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

namespace lv::test {

// A click on an item as the user makes it: on the left part of the item, at its middle
// height.
inline void click_dialog_item(DialogRef dialog, DialogItemIndex item)
{
    Rect r {};
    GetDialogItemRectByNumber(dialog, item, &r);
    Rect content {};
    GetWindowBounds(GetDialogWindow(dialog), kWindowContentRgn, &content);
    const Point at { SInt16(content.top + (r.top + r.bottom) / 2), SInt16(content.left + r.left + 6) };
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
}

}
