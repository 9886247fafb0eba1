// The floating colour palettes (spectrum, colour blend, colour slider, opacity) and the
// toolbar's popup button, as the application shell reaches them to refresh and close
// them.
//
// LV_STANDIN("palettes") FIXME: the least the palette refresh of the shell needs; the colour palettes complete their windows and refresh routines.
#pragma once

#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <string>

// Null until each palette is made.
extern WindowRef gSpectrumPaletteWindow;
extern WindowRef gColorBlendPaletteWindow;
extern WindowRef gColorSliderPaletteWindow;
extern WindowRef gOpacityPaletteWindow;
// The toolbar button that opens the colour palettes (null while there is none).
extern ControlRef gToolbarPopupButton;

// Each palette reloads its controls from the current style settings (redraw: also draw).
void RefreshOpacityPalette(Boolean redraw);
void RefreshSpectrumPalette(Boolean redraw);
void RefreshColorBlendPalette(Boolean redraw);
void RefreshColorSliderPalette(Boolean redraw);
void RefreshToolBarOpacityPopup(Boolean redraw);
// Redraws the style palette window when it is visible.
void RefreshStylePaletteWindow(Boolean redraw);

namespace lv {
// The palettes reloaded so far, in order, as one letter each (o s b c t y), for tests.
std::string color_palette_refreshes();
void reset_color_palette_windows();
}
