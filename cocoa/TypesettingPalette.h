// The typesetting palette as the object model reaches it.
//
// LV_STANDIN("cocoa") FIXME: the least the object model needs; the Cocoa controller completes the palette.
#pragma once

// Puts the typesetting palette into its no-active-object state.
void ResetTypesettingPalette();

namespace lv {
// Whether the palette shows no active object (cleared when it is shown an object), and
// how many times it was reset, for tests.
bool typesetting_palette_is_empty();
void set_typesetting_palette_object_shown();
unsigned typesetting_palette_reset_count();
}
