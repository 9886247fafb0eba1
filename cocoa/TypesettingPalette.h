// The typesetting palette as the object model reaches it.
//
// LV_STANDIN("cocoa") FIXME: the least the object model needs; the Cocoa controller completes the palette.
#pragma once

#include "cocoa/text/EditorCalls.h"
#include "model/ModelTypes.h"

// ResetTypesettingPalette (EditorCalls.h) puts the palette into its no-active-object state.
// Loads the palette from a text object; nothing for nil. Answers 0.
SInt32 SyncTypesettingPaletteToObject(ObjectRecHandle text);

namespace lv {
// Whether the palette shows no active object (cleared when it is shown an object), and
// how many times it was reset, for tests.
bool typesetting_palette_is_empty();
unsigned typesetting_palette_reset_count();
}
