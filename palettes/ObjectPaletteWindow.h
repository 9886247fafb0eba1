// The object palette: the floating "Object Palette" window around the object list view,
// shown hanging below the toolbar's object list button and hidden by the same button or
// its close box.
//
// LV_STANDIN("palettes") FIXME: the least the toolbar's object list button needs; the object
// palette completes it (its window-bar menu, the opacity button over a row, the rename
// sheet, drags in and out, and its record in the window table at start-up).
#pragma once

#include "platform/toolbox/MacWindows.h"

extern WindowRef gObjectPaletteWindowRef;

// Makes the palette once (hidden) and answers its window; null when it cannot be made.
WindowRef CreateObjectPaletteWindow();
// A hidden palette is shown centred below the anchor (global coordinates) and made the
// focus, after every popup window is hidden; a visible one is hidden.
void ToggleObjectPalette(const HIRect& anchor);
// Hands the toolbar's object list button its action: the palette below the button.
void BindObjectPaletteToToolbar();

namespace lv {
void reset_object_palette_window();
}
