/*
 * Copies the palettes' window references into two lists and picks the cursor for a palette by
 * number. The lists hold copies, so they go stale until the next sync whenever a palette window is
 * made or disposed of.
 */
#include "palettes/PaletteCursors.h"

#include "palettes/shapes/ArcPalette.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/shapes/PolygonPalette.h"
#include "palettes/shapes/StarPalette.h"
#include "platform/toolbox/Cursors.h"
#include "shell/window/ToolPaletteWindow.h"

WindowRef gColorPaletteWindows[kColorPaletteCount];
WindowRef gOtherPaletteWindows[kOtherPaletteCount];

void SyncPaletteCursorWindows()
{
    // The order here must match the palette numbers switched on in AdjustColorPaletteCursor.
    gColorPaletteWindows[0] = gCornerPaletteWindow;
    gColorPaletteWindows[1] = gArcPaletteWindow;
    gColorPaletteWindows[2] = gStarPaletteWindow;
    gOtherPaletteWindows[0] = gPolygonPaletteWindow;
    gOtherPaletteWindows[1] = gToolPaletteWindow;
    gOtherPaletteWindows[2] = gObjectPaletteWindowRef;
}

void AdjustColorPaletteCursor(int palette, Point globalMouse)
{
    switch (palette) {
    case 0: AdjustCornerPaletteCursor(globalMouse); break;
    case 1: AdjustArcPaletteCursor(globalMouse); break;
    case 2: AdjustStarPaletteCursor(globalMouse); break;
    default: InitCursor(); break;
    }
}
