// The rounded-corner palette: one tween index along eight key corners (plain or S-curve)
// sets the corners of rectangle panels (shape kinds 1, 11, 12, 13) and of the rounded
// rectangle tool; a selected panel of that family takes every change.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "model/CurrentObject.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "platform/toolbox/MacWindows.h"

struct CornerKey {
    Fixed value;  // corner size in percent
    UInt16 kind;  // panel shape kind
};
constexpr int kCornerKeyCount = 8;
constexpr SInt32 kCornerTweenRange = 800;
extern const CornerKey kCornerKeys[kCornerKeyCount];
extern const CornerKey kSCurveCornerKeys[kCornerKeyCount];

// The palette's record: its window and controls, and the corner settings it keeps.
struct CornerPaletteState {
    ShapePaletteControls controls; // texts[0], labels[0]: the value; check: S-curve
    UInt16 tweenIndex = 0;     // 0-799
    UInt8 useSCurve = 0;       // 1: the S-curve key set
    CornerKey tweenResult { 100 * 65536, 1 };  // the last plain tween; its value is the outline's corner
    CornerKey sCurveTweenResult { 100 * 65536, 12 };  // the last S-curve tween
    RoundRectSettings settings { 0, 0, 100 * 65536, 1 };
    SInt32 presetIndex[2] = { 0, 0 }; // the popup's item and the tool's choice
};
extern CornerPaletteState gCornerPalette;
inline CornerKey& gCornerTweenResult = gCornerPalette.tweenResult;
inline CornerKey& gSCurveTweenResult = gCornerPalette.sCurveTweenResult;
inline SInt32 (&gRoundRectPresetIndex)[2] = gCornerPalette.presetIndex;

// The corner settings for an index (0-799; above it nothing changes).
void TweenCornerKeys(UInt16 index);
void TweenSCurveCornerKeys(UInt16 index);
// Preset n (0-15) of the rounded rectangle tool's popup: its kind and tween index.
void ApplyRoundRectPreset(SInt32 n);
// The creation tool's settings from the palette's check box and index.
void SyncCornerSettingsFromPalette();
// Writes the corner settings into the active object when it is a selected panel of the
// family, and rebuilds it. Answers whether it did.
bool WriteCornerSettingsIntoPanel();

OSStatus CreateCornerPalette();
void RefreshCornerPalette(Boolean invalidate);
Boolean HandleCornerPaletteClick(Point pt);
void AdjustCornerPaletteCursor(Point globalMouse);
Boolean IsSingleCornerPanelSelected();

namespace lv {
void reset_corner_palette();
}
