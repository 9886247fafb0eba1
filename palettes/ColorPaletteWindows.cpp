#include "palettes/ColorPaletteWindows.h"

#include "palettes/OpacityPopup.h"

WindowRef gSpectrumPaletteWindow = nullptr;
WindowRef gColorBlendPaletteWindow = nullptr;
WindowRef gColorSliderPaletteWindow = nullptr;
WindowRef gOpacityPaletteWindow = nullptr;
ControlRef gToolbarPopupButton = nullptr;

namespace {
std::string g_refreshes;
}

void RefreshOpacityPalette(Boolean) { g_refreshes += 'o'; }
void RefreshSpectrumPalette(Boolean) { g_refreshes += 's'; }
void RefreshColorBlendPalette(Boolean) { g_refreshes += 'b'; }
void RefreshColorSliderPalette(Boolean) { g_refreshes += 'c'; }
void RefreshToolBarOpacityPopup(Boolean redraw)
{
    g_refreshes += 't';
    RefreshOpacityPopup(redraw);
}
void RefreshStylePaletteWindow(Boolean) { g_refreshes += 'y'; }

std::string lv::color_palette_refreshes() { return g_refreshes; }

void lv::reset_color_palette_windows()
{
    gSpectrumPaletteWindow = gColorBlendPaletteWindow = gColorSliderPaletteWindow = gOpacityPaletteWindow = nullptr;
    gToolbarPopupButton = nullptr;
    g_refreshes.clear();
}
