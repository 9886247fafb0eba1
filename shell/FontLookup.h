// Looking a font name up among the installed fonts, as the font menu code does.
//
// FIXME: the least the object model needs; the font menu code of the application shell
// completes it.
#pragma once

#include "platform/core/MacTypes.h"

// True when the Font Manager knows the name (its number into fontNumber); also true for
// the system font's own name (compared without regard to case or diacritics), number 0.
Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber);
