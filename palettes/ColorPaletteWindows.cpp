#include "palettes/ColorPaletteWindows.h"

#include "palettes/popups/OpacityPopup.h"
#include "palettes/popups/PopupWindows.h"
#include "model/WindowTable.h"

ControlRef gToolbarPopupButton = nullptr;

namespace {
std::string g_refreshes;
}

void RefreshOpacityPalette(Boolean redraw)
{
    g_refreshes += 'o';
    RefreshPolygonPalette(redraw);
}

void RefreshSpectrumPalette(Boolean redraw)
{
    g_refreshes += 's';
    RefreshStarPalette(redraw);
}

void RefreshColorBlendPalette(Boolean redraw)
{
    g_refreshes += 'b';
    RefreshCornerPalette(redraw);
}

void RefreshColorSliderPalette(Boolean redraw)
{
    g_refreshes += 'c';
    RefreshArcPalette(redraw);
}

void RefreshToolBarOpacityPopup(Boolean redraw)
{
    g_refreshes += 't';
    RefreshOpacityPopup(redraw);
}

void RefreshStylePaletteWindow(Boolean)
{
    g_refreshes += 'y';
    WindowRef styles = gPopupWindows.floatingPalettes[4];
    if (styles && IsWindowVisible(styles))
        InvalidateWindowContent(styles);
}

std::string lv::color_palette_refreshes() { return g_refreshes; }

void lv::reset_color_palette_windows()
{
    // The windows belong to the palettes, whose own resets dispose of them.
    gToolbarPopupButton = nullptr;
    g_refreshes.clear();
}
