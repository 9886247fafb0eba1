// What earlier folders may call in text/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

#include "platform/core/MacTypes.h"

// ---- FontLookup.h ----

// True when the Font Manager knows the name (its number into fontNumber); also true for
// the system font's own name (compared without regard to case or diacritics), number 0.
Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber);
// Notes the font of a font menu item as the current font: unless the item's text equals
// the cached current font name (case counts, diacritics do not) with the same current
// text font, the name replaces the cache and the all-capitals flag is looked up again.
// Always true; nothing happens for an item the menu does not have.
Boolean IsCurrentFontMenuItem(SInt16 item);
