// The object palette: the floating window "Object Palette" that lists the current
// document's objects in the list view of the view framework. There is one for the run;
// closing it hides it.
// LV_STANDIN("palettes") FIXME: only the window with its list, shown and hidden by the
// Object menu; its menu, drag handlers, rename sheet, opacity button, size limits and
// placement below a toolbar item come with the object palette.
#pragma once

#include "platform/toolbox/MacWindows.h"

extern WindowRef gObjectPaletteWindowRef;

// The palette's window, made (hidden) on the first call; null when it cannot be made.
WindowRef CreateObjectPaletteWindow();
// Hides the palette when it is visible; otherwise makes it when needed, brings its list
// up to date and shows it.
void ToggleObjectPaletteWindow();

namespace lv {
void reset_object_palette_window();
}
