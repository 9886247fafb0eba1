// The polygon palette: polygon panels (shape kind 3) along a strip of nine key polygons
// from a triangle to 18 sides, morphing in between, with a sides slider and a rotation
// slider. A selected polygon panel takes every change; the creation tool reads the
// palette's settings. Its sixteen presets serve the polygon tool's press-and-hold popup.
#pragma once

#include "palettes/shapes/ShapePaletteFrame.h"
#include "platform/toolbox/MacWindows.h"

// The palette's record: its window and controls, and the last preset chosen.
struct PolygonPaletteState {
    ShapePaletteControls controls; // sliders, texts, labels: 0 sides, 1 rotation
    SInt32 presetIndex[2] = { 0, 0 }; // the popup's item and the tool's choice
};
extern PolygonPaletteState gPolygonPalette;
inline WindowRef& gPolygonPaletteWindow = gPolygonPalette.controls.window;
// The last preset chosen: the popup's item and the tool's choice.
inline SInt32 (&gPolygonPresetIndex)[2] = gPolygonPalette.presetIndex;
constexpr int kPolygonPresetCount = 16;

OSStatus CreatePolygonPalette();
// Computes the tween of the current index and rotation, shows the side count and the
// rotation; with redraw the palette is drawn again.
void UpdatePolygonPaletteTexts(Boolean redraw);
// While shown: follows the one selected polygon panel, or hides when there is not exactly
// one.
void RefreshPolygonPalette(Boolean invalidate);
// A click at a palette-window point: the strip well tracks the index. False elsewhere.
Boolean PolygonPaletteClick(Point pt);
// The creation tool's settings from the palette's sliders and index.
void SyncPolygonTweenFromPalette();
// Preset n (0-15): the polygon kind with the preset's sides and rotation. Above 15 only
// the rotation is read back from the tween.
void ApplyPolygonPreset(SInt32 n);
// Writes the polygon settings into the active object when it is a selected polygon
// panel, and rebuilds it. Answers whether it did.
bool WritePolygonSettingsIntoPanel();

namespace lv {
void reset_polygon_palette();
}
