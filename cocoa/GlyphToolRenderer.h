// The tool palette's glyph button: the glyph tool's current glyph drawn with Quartz into
// an offscreen world made once, then copied into the palette's port.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

// Draws the glyph tool's current glyph into destRect of the port, on a light grey back
// (lightBack), a darker grey one (darkBack, the chosen tool's look) or white. The glyph is
// drawn at width × height pixels, fitted to destRect's proportions; the bitmap is made on
// the first call and keeps that call's size for the run. No glyph is drawn until the
// glyph browser has its selected-glyph cell, nor when there is no glyph-path font.
void RenderGlyphToGWorld(CGrafPtr port, const Rect* destRect, SInt32 width, SInt32 height, Boolean lightBack,
    Boolean darkBack);

namespace lv {
// Whether the glyph button's bitmap has been made (for tests).
bool glyph_tool_bitmap_ready();
// Disposes of the glyph button's bitmap and world; the next call makes them again.
void reset_glyph_tool_bitmap();
}
