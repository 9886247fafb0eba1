/*
 * Resolves font names and font menu items to Font Manager numbers and QuickDraw styles, and caches
 * the name of the last font menu item noted. Parsing cuts the family out of the item text and
 * hands it to the name lookup; the cache plays no part in either.
 */
#include "shell/FontLookup.h"

#include "model/TextObjectFonts.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/Menus.h"

#include <cstring>

Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber)
{
    short number = 0;
    GetFNum(name, &number);
    *fontNumber = number;
    // GetFNum gives 0 for an unknown name as well as for the system font, so 0 needs the name
    // comparison below.
    if (number != 0)
        return true;
    Str255 systemName;
    GetFontName(systemFont, systemName);
    return EqualString(name, systemName, false, false);
}

void ParseFontMenuItemText(ConstStr255Param item, Str255 displayName, SInt8* style, SInt16* fontNumber)
{
    Str255 family;
    std::memcpy(family, item, std::size_t(item[0]) + 1);
    std::memcpy(displayName, item, std::size_t(item[0]) + 1);
    SInt16 number = 0;
    *style = 0;
    const UInt8 n = item[0];
    if (n >= 2 && item[n] == '\t' && item[n - 1] == '\t') {
        // The family is what comes before the last colon.
        UInt8 colon = n;
        while (colon > 0 && item[colon] != ':')
            --colon;
        if (colon > 0) {
            // For "Arial:Bold" and two tabs, n is 12 and colon 6: the family shrinks to 5
            // characters and the style text is the 7 from the colon on.
            family[0] = UInt8(colon - 1);
            *style = SInt8(FontStyleFromName(item + colon, SInt32(n - colon + 1)));
        }
    }
    (void)LookupFontNumber(family, &number); // an unknown family is font 0
    *fontNumber = number;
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
