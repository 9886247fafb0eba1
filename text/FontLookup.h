// Looking a font name up among the installed fonts, reading a font menu item's text and
// noting the current font, as the font menu code does.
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

// Set while the noted current font is one of the all-capitals fonts (STR# 301).
extern UInt8 gCurrentFontIsAllCaps;

// Notes the font of a font menu item as the current font: unless the item's text equals
// the cached current font name (case counts, diacritics do not) with the same current
// text font, the name replaces the cache and the all-capitals flag is looked up again.
// Always true; nothing happens for an item the menu does not have.
Boolean IsCurrentFontMenuItem(SInt16 item);

namespace lv {
// The cached current font name (empty at start), for tests.
void current_font_menu_name(Str255 name);
void reset_font_lookup();
}
