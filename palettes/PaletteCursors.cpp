#include "palettes/PaletteCursors.h"

#include "platform/toolbox/Cursors.h"

WindowRef gColorPaletteWindows[kColorPaletteCount];
WindowRef gOtherPaletteWindows[kOtherPaletteCount];

void AdjustColorPaletteCursor(int, Point) { InitCursor(); }
