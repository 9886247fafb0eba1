// Looking a font name up among the installed fonts, as the font menu code does.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the font menu code of the application shell
// completes it.
#pragma once

#include "platform/core/MacTypes.h"

// True when the Font Manager knows the name (its number into fontNumber); also true for
// the system font's own name (compared without regard to case or diacritics), number 0.
Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber);

// A font menu item's text: a family name, or (ending in two tabs) "Family:Style\t\t" for a
// style of a family. Gives the name to show, the QuickDraw style named after the colon
// (0 for a plain family) and the family's font number (0 when none is installed).
void ParseFontMenuItemText(ConstStr255Param item, Str255 displayName, SInt8* style, SInt16* fontNumber);

// The font menu (menu 140).
constexpr SInt16 kFontMenuID = 140;

// Notes the font of a font menu item as the current font: the item's text is compared
// with the cached current font name (case counts, diacritics do not) and replaces it
// when different. Always true; nothing happens for an item the menu does not have.
Boolean IsCurrentFontMenuItem(SInt16 item);

namespace lv {
// The cached current font name (empty at start), for tests.
void current_font_menu_name(Str255 name);
}
