// The window of the tool palette, which the palettes read (null until the palettes
// exist; the shell makes it at start-up and shows or hides it from its menus).
#pragma once

#include "platform/toolbox/MacWindows.h"

extern WindowRef gToolPaletteWindow;
// Set while the tool palette window is to be shown.
extern UInt8 gToolPaletteShown;

// The messages that name View menu item 10 for what it will do next.
constexpr SInt16 kShowToolPaletteMessage = 32;
constexpr SInt16 kHideToolPaletteMessage = 33;

// View menu item 10: shows or hides the tool palette window (with a front document
// window) and names the item for what it will do next.
void ToggleToolPaletteWindow();

namespace lv {
// Names View menu item 10 by the message (nothing before the menus exist).
void name_tool_palette_item(SInt16 message);
}
