// Drawing the glyph tool's current glyph into a Quartz context: the glyph browser's
// cells, the toolbar's glyph button and the tool palette's glyph button.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"

// Fills the outline of the current glyph in the shared glyph-path font (darker grey),
// scaled and centred into rect inset by inset on each side, keeping the context's state.
// With setFont the font and glyph are chosen first: the current preset's with
// usePreset, else the font menu item's font and `glyph`. Without a shared font, or for
// a glyph without an outline, nothing is drawn. The working path is left holding the
// drawn outline.
void DrawGlyphPresetIntoCGContext(const HIRect* rect, UInt32 glyph, UInt32 reserved, CGContextRef context,
    SInt16 inset, Boolean setFont, Boolean fromPreset);
