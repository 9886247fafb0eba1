/*
 * Turns font names and font menu items into font numbers and QuickDraw styles, and notes which
 * font is current. Parsing an item splits off its style part and hands the family name to the
 * number lookup. The noted name, the font number noted with it and the all-capitals flag form one
 * cache: they change together when an item's name or gCurTextFont differs from what was noted, so
 * the resource list is read only then.
 */
#include "text/FontLookup.h"

#include "model/CurrentObject.h"
#include "model/TextObjectFonts.h"
#include "platform/files/Resources.h"
#include "foundation/files/ApplicationResourceFile.h"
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
    // GetFNum gives 0 for the system font and for an unknown name alike, so a 0 counts as found
    // only when the name is the system font's own.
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
            // For "Times:Bold" and its two tabs, n is 12 and colon is 6: the family is cut to 5
            // characters and the style text is the 7 bytes from the colon on.
            family[0] = UInt8(colon - 1);
            *style = SInt8(FontStyleFromName(item + colon, SInt32(n - colon + 1)));
        }
    }
    (void)LookupFontNumber(family, &number); // an unknown family is font 0
    *fontNumber = number;
}

UInt8 gCurrentFontIsAllCaps = 0;

namespace {
Str255 g_currentFontName;
// The text font that was current when the name was noted.
SInt16 g_notedFont = 0;
constexpr SInt16 kAllCapsFontsList = 301;

bool is_all_caps_font(ConstStr255Param name)
{
    const SInt16 saved = CurResFile();
    UseResFile(gAppResFile != kResFileNotOpened ? gAppResFile : lv::application_resource_file());
    Handle list = GetResource(FOUR_CHAR_CODE("STR#"), kAllCapsFontsList);
    // The caller's resource file is made current again before any return.
    UseResFile(saved);
    if (!list || !*list) {
        if (list)
            ReleaseResource(list);
        return false;
    }
    const SInt16 count = SInt16(UInt16((*list)[0] << 8 | (*list)[1]));
    bool found = false;
    for (SInt16 i = 1; i <= count && !found; ++i) {
        Str255 entry;
        GetIndString(entry, kAllCapsFontsList, i);
        // Case counts here but diacritical marks do not; an empty entry matches nothing.
        found = entry[0] && EqualString(entry, name, true, false);
    }
    ReleaseResource(list);
    return found;
}
}

Boolean IsCurrentFontMenuItem(SInt16 item)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || item < 1 || item > SInt16(CountMenuItems(menu)))
        return true;
    Str255 text;
    GetMenuItemText(menu, MenuItemIndex(item), text);
    if (EqualString(text, g_currentFontName, true, false) && gCurTextFont == g_notedFont)
        return true;
    gCurrentFontIsAllCaps = is_all_caps_font(text) ? 1 : 0;
    std::memcpy(g_currentFontName, text, size_t(text[0]) + 1);
    g_notedFont = gCurTextFont;
    return true;
}

namespace lv {
void current_font_menu_name(Str255 name) { std::memcpy(name, g_currentFontName, size_t(g_currentFontName[0]) + 1); }
void reset_font_lookup()
{
    g_currentFontName[0] = 0;
    g_notedFont = 0;
    gCurrentFontIsAllCaps = 0;
}
}
