// The arc palette: circle panels (shape kinds 0 and 2) by extent and kind from a tween
// index along seven key arcs, with sliders for the band's centre angle and thickness. The
// current arc settings it sets are what new circle records start from; a selected circle
// panel takes every change.
#pragma once

#include "palettes/shapes/ShapePaletteFrame.h"
#include "platform/toolbox/MacWindows.h"

struct ArcKey {
    SInt32 thickness;  // hundredths of a percent
    SInt16 extent;     // degrees
    SInt16 startAngle;
    SInt16 reserved;
    SInt16 kind;       // panel shape kind
};
constexpr int kArcKeyCount = 9;
constexpr SInt32 kArcTweenRange = 700;
extern const ArcKey kArcKeys[kArcKeyCount];

// The palette's record: its window and controls, and the arc settings it keeps.
struct ArcPaletteState {
    ShapePaletteControls controls; // sliders, texts, labels: 0 angle, 1 thickness
    UInt16 tweenIndex = 0;   // 0-700 (the strip reaches 600)
    SInt16 centerAngle = 0;  // the centre of the band, 0-360
    ArcKey tweenResult { 9000, 360, 0, 0, 0 };
};
extern ArcPaletteState gArcPalette;
inline UInt16& gArcTweenIndex = gArcPalette.tweenIndex;
inline SInt16& gArcCenterAngle = gArcPalette.centerAngle;
inline ArcKey& gArcTweenResult = gArcPalette.tweenResult;

inline WindowRef& gArcPaletteWindow = gArcPalette.controls.window;

// The start angle of a band of `extent` degrees centred on `center`.
SInt16 ArcStartForCenter(SInt16 extent, SInt16 center);
// The centre angle of the current arc settings.
SInt16 CurrentArcCenterAngle();
// The arc settings for an index (0-700; above it nothing changes).
void TweenArcKeys(SInt32 index);
void InterpolateArcKeys(Fixed t, const ArcKey& a, const ArcKey& b);
// The tween index that gives the current extent and kind.
SInt16 ArcTweenIndexFromSettings();

void SetArcOrientation(SInt16 angle, Boolean setSlider);
void SetArcThickness(SInt16 thickness, Boolean setSlider);
// Sets the palette from the current arc settings.
void SyncArcPalette(Boolean redraw);
// Writes the arc settings into the active object when it is a selected circle panel of
// kind 0 or 2, and rebuilds it. Answers whether it did.
bool WriteArcSettingsIntoPanel();

OSStatus CreateArcPalette();
void RefreshArcPalette(Boolean invalidate);
Boolean HandleArcPaletteClick(Point pt);
void AdjustArcPaletteCursor(Point globalMouse);
Boolean IsSingleArcPanelSelected();

namespace lv {
void reset_arc_palette();
}
