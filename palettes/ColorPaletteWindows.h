// The floating palettes as the application shell names them when it refreshes and closes
// them: the spectrum palette is the star palette, the colour blend palette the
// rounded-corner palette, the colour slider palette the arc palette and the opacity
// palette the polygon palette. The toolbar's popup button opens them.
#pragma once

#include "palettes/shapes/ArcPalette.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/shapes/PolygonPalette.h"
#include "palettes/shapes/StarPalette.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <string>

// Null until each palette is made.
inline WindowRef& gSpectrumPaletteWindow = gStarPaletteWindow;
inline WindowRef& gColorBlendPaletteWindow = gCornerPaletteWindow;
inline WindowRef& gColorSliderPaletteWindow = gArcPaletteWindow;
inline WindowRef& gOpacityPaletteWindow = gPolygonPaletteWindow;
// What the colour palettes keep between refreshes. One record with one reset
// (lv::reset_color_palette_windows); the windows are the shape palettes' records.
struct ColorPaletteState {
    // The toolbar button that opens the palettes (null while there is none).
    ControlRef toolbarPopupButton = nullptr;
    // The palettes refreshed so far, one letter each (lv::color_palette_refreshes).
    std::string refreshes;
};
extern ColorPaletteState gColorPaletteState;

inline ControlRef& gToolbarPopupButton = gColorPaletteState.toolbarPopupButton;

// Each palette, while shown, follows the one selected panel of its family or hides when
// there is not exactly one (redraw: also invalidate it).
void RefreshOpacityPalette(Boolean redraw);
void RefreshSpectrumPalette(Boolean redraw);
void RefreshColorBlendPalette(Boolean redraw);
void RefreshColorSliderPalette(Boolean redraw);
// The toolbar's opacity popup follows the current object even while hidden.
void RefreshToolBarOpacityPopup(Boolean redraw);
// Redraws the style library popup when it is visible.
void RefreshStylePaletteWindow(Boolean redraw);

namespace lv {
// The palettes refreshed so far, in order, as one letter each (o s b c t y), for tests.
std::string color_palette_refreshes();
void reset_color_palette_windows();
}
