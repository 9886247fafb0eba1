// The glyph tool's state: which preset, which glyph and which font the glyph tool makes
// its panels from, shared by the tool palette, the glyph browser and the creation drag,
// and the outline of that glyph in the shared glyph-path font.
#pragma once

#include "panels/PanelServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// The font menu item whose font the glyph browser shows, and the highest glyph of that font.
extern UInt16 gGlyphFontMenuItem;
extern UInt32 gGlyphFontMaxGlyph;
// The glyph size setting of the current preset, in points: the size at which the glyph
// tool makes its glyph's outline. 0 until a preset gives one.
extern UInt16 gGlyphToolSize;

// The font menu item of each of the 31 presets' fonts, looked up again whenever the Font
// menu is filled: two presets of one font share the item without a second search, and a
// font no item names keeps the entry it had (0 before the first look-up).
void BuildGlyphPresetFontItemArray();
// Entry `index` of that table; entry 0 for an index outside 0..30.
SInt16 GetGlyphToolTableEntry(UInt32 index);
constexpr UInt32 kGlyphToolPresetCount = 31;

namespace lv {
}
