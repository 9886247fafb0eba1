#include "palettes/ColorPaletteWindows.h"

#include "palettes/popups/OpacityPopup.h"
#include "palettes/popups/PopupWindows.h"
#include "foundation/ResetRegistry.h"
#include "model/WindowTable.h"

ColorPaletteState gColorPaletteState;

void RefreshOpacityPalette(Boolean redraw)
{
    gColorPaletteState.refreshes += 'o';
    RefreshPolygonPalette(redraw);
}

void RefreshSpectrumPalette(Boolean redraw)
{
    gColorPaletteState.refreshes += 's';
    RefreshStarPalette(redraw);
}

void RefreshColorBlendPalette(Boolean redraw)
{
    gColorPaletteState.refreshes += 'b';
    RefreshCornerPalette(redraw);
}

void RefreshColorSliderPalette(Boolean redraw)
{
    gColorPaletteState.refreshes += 'c';
    RefreshArcPalette(redraw);
}

void RefreshToolBarOpacityPopup(Boolean redraw)
{
    gColorPaletteState.refreshes += 't';
    RefreshOpacityPopup(redraw);
}

void RefreshStylePaletteWindow(Boolean)
{
    gColorPaletteState.refreshes += 'y';
    WindowRef styles = gPopupWindows.floatingPalettes[4];
    if (styles && IsWindowVisible(styles))
        InvalidateWindowContent(styles);
}

std::string lv::color_palette_refreshes() { return gColorPaletteState.refreshes; }

void lv::reset_color_palette_windows()
{
    // The windows belong to the palettes, whose own resets dispose of them.
    gColorPaletteState = ColorPaletteState {};
}

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_color_palettes("colour palettes", 53, lv::reset_color_palette_windows);
