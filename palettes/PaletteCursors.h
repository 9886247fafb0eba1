// The floating palette windows that cursor adjustment tells apart, and the colour
// palettes' own cursors.
//
// LV_STANDIN("palettes") FIXME: the least cursor adjustment needs; the palettes fill in their windows and
// colour areas when they are built.
#pragma once

#include "platform/toolbox/MacWindows.h"

constexpr int kColorPaletteCount = 3;
constexpr int kOtherPaletteCount = 3;

// The three floating colour palettes and three further palette windows; null while not made.
extern WindowRef gColorPaletteWindows[kColorPaletteCount];
extern WindowRef gOtherPaletteWindows[kOtherPaletteCount];

// The cursor of colour palette `palette` (0-2) for the global mouse point: its picking
// cursor over its colour area, else the arrow. No palette has a colour area yet.
void AdjustColorPaletteCursor(int palette, Point globalMouse);
