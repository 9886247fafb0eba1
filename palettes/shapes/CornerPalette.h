// The rounded-corner palette: one tween index along eight key corners (plain or S-curve)
// sets the corners of rectangle panels (shape kinds 1, 11, 12, 13) and of the rounded
// rectangle tool; a selected panel of that family takes every change.
#pragma once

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

// The rounded rectangle tool's settings, read when it creates a panel.
struct RoundRectSettings {
    UInt16 tweenIndex;
    UInt16 reserved;
    Fixed value;
    UInt16 kind;
};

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
inline UInt16& gRoundRectTweenIndex = gCornerPalette.tweenIndex;
inline UInt8& gRoundRectUseSCurve = gCornerPalette.useSCurve;
inline CornerKey& gCornerTweenResult = gCornerPalette.tweenResult;
inline CornerKey& gSCurveTweenResult = gCornerPalette.sCurveTweenResult;
inline RoundRectSettings& gRoundRectSettings = gCornerPalette.settings;
inline SInt32 (&gRoundRectPresetIndex)[2] = gCornerPalette.presetIndex;
// The tween's corner rounded to a whole percent; a panel keeps it beside its shape kind.
inline UInt8& gRoundRectCornerPercent = gPanelShapeOption;

inline WindowRef& gCornerPaletteWindow = gCornerPalette.controls.window;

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
void UpdateCornerPalette(Boolean redraw);
void RefreshCornerPalette(Boolean invalidate);
Boolean HandleCornerPaletteClick(Point pt);
void AdjustCornerPaletteCursor(Point globalMouse);
Boolean IsSingleCornerPanelSelected();

namespace lv {
void reset_corner_palette();
}
