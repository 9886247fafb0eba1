// The window of the tool palette, which the palettes read (null until the palettes
// exist; the shell makes it at start-up and shows or hides it from its menus).
#pragma once

#include "platform/toolbox/MacWindows.h"

extern WindowRef gToolPaletteWindow;
