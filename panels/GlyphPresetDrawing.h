// Drawing a glyph of the glyph tool's presets into a Quartz context.
//
// LV_STANDIN("panels") FIXME: the least the toolbar's glyph button needs; the glyph browser draws the preset's outline in its font.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <algorithm>

// Draws the glyph fitted into rect inset by inset, keeping the context's state.
void DrawGlyphPresetIntoCGContext(const HIRect* rect, UInt32 glyph, UInt32 reserved, CGContextRef context,
    SInt16 inset, Boolean setFont, Boolean fromPreset);
