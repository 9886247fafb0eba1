// Routines dialogs, previews and the renderer share: one saved graphics-world slot, the
// font size menus' item numbers, and pictures of the library files drawn into previews
// (a missing one drawn as a crossed frame).
#pragma once

#include "foundation/StringLists.h"
#include "platform/quickdraw/QDOffscreen.h"

// The size an item of the size menus stands for when it is "Other" and nothing else is
// known, and the size of new text.
extern SInt16 gOtherFontSize;
extern SInt16 gDefaultFontSize;
// The index of the library picture drawn last.
extern SInt16 gLastLibraryPicture;

// One slot, not a stack: every save overwrites it.
void SaveCurrentGWorld();
void RestoreSavedGWorld();
// Clips `world` to its bounds with its origin at (0, 0); fills the slot first and makes
// the slot's world current again after.
void ClipToPortBounds(GWorldPtr world);

// The size menus' item of a size (20 for any size without its own item).
SInt16 FontSizeToMenuItem(SInt16 size);
// The size of a size menu item; item 20 ("Other") is the preferences' size with
// `fromPreferences`, else gOtherFontSize; an item without a size gives gDefaultFontSize.
SInt16 MenuItemToFontSize(SInt16 item, Boolean fromPreferences);

// PICT 2000 + n of the picture library scaled into r; false (and the crossed frame) when
// it is missing.
Boolean DrawLibraryPicture(const Rect* r, SInt16 n);
// PICT 3000 + n of the fill library at its own size, centred on r; false (and the crossed
// frame) when it is missing.
Boolean DrawLibraryIllustration(const Rect* r, SInt16 n);
// The placeholder of a missing picture: the frame with both diagonals.
void DrawMissingPicture(const Rect* r);

// Two lists sorted by RelString (case ignored, diacritics counted) merged into a new
// sorted list holding one copy of each string; null when memory runs out.
StringList MergeStringLists(StringList a, StringList b);

namespace lv {
void reset_drawing_state_routines();
}
