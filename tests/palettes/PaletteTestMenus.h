// Menus the palettes' tests make in place of the program's resource menus.
#pragma once

#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"

namespace lv::test {

// A menu `id` of `items` plain items, for a widget or a tracking handler to work on; the
// caller disposes of it.
inline MenuRef make_plain_menu(MenuID id, int items)
{
    Str255 text {};
    CopyCStringToPascal("Menu", text);
    MenuRef menu = NewMenu(id, text);
    CopyCStringToPascal("item", text);
    for (int i = 0; i < items; ++i)
        AppendMenu(menu, text);
    return menu;
}

inline bool item_checked(MenuRef menu, MenuItemIndex item)
{
    CharParameter mark = 0;
    GetItemMark(menu, item, &mark);
    return mark != 0;
}

}
