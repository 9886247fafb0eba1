#include "shell/FontLookup.h"

#include "platform/core/MacRoman.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/Menus.h"

#include <cstring>

Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber)
{
    short number = 0;
    GetFNum(name, &number);
    *fontNumber = number;
    if (number != 0)
        return true;
    Str255 systemName;
    GetFontName(systemFont, systemName);
    return EqualString(name, systemName, false, false);
}

namespace {
Str255 g_currentFontName;
}

Boolean IsCurrentFontMenuItem(SInt16 item)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || item < 1 || item > SInt16(CountMenuItems(menu)))
        return true;
    Str255 text;
    GetMenuItemText(menu, MenuItemIndex(item), text);
    if (!EqualString(text, g_currentFontName, true, false))
        std::memcpy(g_currentFontName, text, size_t(text[0]) + 1);
    return true;
}

namespace lv {
void current_font_menu_name(Str255 name) { std::memcpy(name, g_currentFontName, size_t(g_currentFontName[0]) + 1); }
}
