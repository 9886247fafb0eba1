// The floating palette windows that cursor adjustment tells apart. Three of them pick
// with their own cursor: the rounded-corner, arc and star palettes show the strip cursor
// over their strip of key shapes. Over the three others (the polygon palette, the tool
// palette and the object palette) the arrow shows.
#pragma once

#include "platform/toolbox/MacWindows.h"

constexpr int kColorPaletteCount = 3;
constexpr int kOtherPaletteCount = 3;

// The palettes with a cursor of their own (corner, arc, star) and the three further
// palette windows; null while not made.
extern WindowRef gColorPaletteWindows[kColorPaletteCount];
extern WindowRef gOtherPaletteWindows[kOtherPaletteCount];

// Takes the palettes' windows into the two lists, after a palette was made or disposed of.
void SyncPaletteCursorWindows();
// The cursor of palette `palette` (0 corner, 1 arc, 2 star) for the global mouse point:
// the strip cursor over its strip well, else the arrow.
void AdjustColorPaletteCursor(int palette, Point globalMouse);
