// The glyph tool's state: which preset, which glyph and which font the glyph tool makes
// its panels from, shared by the tool palette, the glyph browser and the creation drag,
// and the outline of that glyph in the shared glyph-path font.
#pragma once

#include "platform/core/MacTypes.h"

// The current glyph-tool preset (0 to 30) and the glyph the glyph tool makes.
extern UInt32 gGlyphToolPresetIndex;
extern UInt16 gGlyphToolGlyph;
// The font menu item whose font the glyph browser shows, and the highest glyph of that font.
extern UInt16 gGlyphFontMenuItem;
extern UInt32 gGlyphFontMaxGlyph;
// The glyph size setting of the current preset, in points: the size at which the glyph
// tool makes its glyph's outline. 0 until a preset gives one.
extern UInt16 gGlyphToolSize;
// gGlyphToolSize, or 85 points while it is 0.
UInt16 GlyphToolSizeSetting();

// Keeps the preset, the glyph, the font menu item, the palette's glyph font choice
// (gToolPaletteAuxSetting) and the shared glyph-path font, so that
// a creation drag can change them for its own use.
void SaveGlyphToolState();
// Puts back what SaveGlyphToolState kept, the shared glyph-path font included.
void RestoreGlyphToolState();
// With usePreset the shared glyph-path font becomes the current preset's font and the
// tool's glyph the preset's glyph (`glyph` is not used); otherwise the font of the font
// menu item gGlyphFontMenuItem at 100 points, and the glyph `glyph`.
void SelectGlyphPathFont(Boolean usePreset, UInt16 glyph);
// Whether a shared glyph-path font has been chosen.
Boolean HasGlyphPathFont();
// The outline of gGlyphToolGlyph in the shared glyph-path font, y down from its origin,
// into the path node list. Without a shared font (or a glyph the font has no outline for)
// the node list is left as it was. Returns 0.
SInt32 MakeGlyphPathWithSharedFont();

namespace lv {
// The glyph tool's state back to the program's start.
void reset_glyph_tool_state();
}
