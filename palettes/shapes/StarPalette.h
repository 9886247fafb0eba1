// The star palette: star panels (shape kind 5) by spike count, spike depth, wackiness,
// inner and outer pointiness (five sliders) and the curvature of the spike edges, a tween
// index along eleven key stars. A selected star panel takes every change.
#pragma once

#include "palettes/shapes/ShapePaletteFrame.h"
#include "platform/toolbox/MacWindows.h"

// The palette's record: its window and controls (sliders, texts, labels: spikes, spike
// percentage, wackiness, inner and outer pointiness).
struct StarPaletteState {
    ShapePaletteControls controls;
};
extern StarPaletteState gStarPalette;
inline WindowRef& gStarPaletteWindow = gStarPalette.controls.window;

// The five sliders' values into the current star settings.
void ReadStarSliders();
void SetStarSpikeCount(SInt16 n, Boolean setSlider);
void SetStarSpikePercent(SInt16 n, Boolean setSlider);
void SetStarWackyPercent(SInt16 n, Boolean setSlider);
void SetStarInnerPointiness(SInt16 n, Boolean setSlider);
void SetStarOuterPointiness(SInt16 n, Boolean setSlider);
// The star tool's settings from the palette.
void SyncStarSettingsFromPalette();
// Writes the star settings into the active object when it is a selected star panel, and
// rebuilds it. Answers whether it did.
bool WriteStarSettingsIntoPanel();

OSStatus CreateStarPalette();
void UpdateStarPalette(Boolean redraw);
void RefreshStarPalette(Boolean invalidate);
Boolean HandleStarPaletteClick(Point pt);
void AdjustStarPaletteCursor(Point globalMouse);
Boolean IsSingleStarPanelSelected();

namespace lv {
void reset_star_palette();
}
