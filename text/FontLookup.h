// Looking a font name up among the installed fonts, reading a font menu item's text and
// noting the current font, as the font menu code does.
#pragma once

#include "text/TextServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// A font menu item's text: a family name, or (ending in two tabs) "Family:Style\t\t" for a
// style of a family. Gives the name to show, the QuickDraw style named after the colon
// (0 for a plain family) and the family's font number (0 when none is installed).
void ParseFontMenuItemText(ConstStr255Param item, Str255 displayName, SInt8* style, SInt16* fontNumber);

// The font menu (menu 140).
constexpr SInt16 kFontMenuID = 140;

// Set while the noted current font is one of the all-capitals fonts (STR# 301).
extern UInt8 gCurrentFontIsAllCaps;

namespace lv {
// The cached current font name (empty at start), for tests.
void current_font_menu_name(Str255 name);
void reset_font_lookup();
}
