// The tool palette's glyph button: the glyph tool's current glyph drawn with Quartz into
// an offscreen world made once, then copied into the palette's port.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

namespace lv {
// Whether the glyph button's bitmap has been made (for tests).
bool glyph_tool_bitmap_ready();
// Disposes of the glyph button's bitmap and world; the next call makes them again.
void reset_glyph_tool_bitmap();
}
