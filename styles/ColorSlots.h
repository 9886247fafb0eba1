// Colour slots: each of a style's twelve stored slots resolved into an RGB colour for
// colour output and a classic QuickDraw colour constant for one-bit output.
#pragma once

#include "styles/CurrentStyleSettings.h"
// The switches read here: colour drawing and the main screen's depth (the palettes'), and
// whether a print job is under way (gPrintingInProgress, the output state's).
#include "foundation/OutputState.h"
#include "styles/ColorPalettes.h"

// Tints are percentages 1-100; a stored byte outside that range is clamped on reading.
constexpr UInt16 ClampTint(unsigned tint) { return UInt16(tint < 1 ? 1 : (tint > 100 ? 100 : tint)); }

// Resolves the twelve slots and the overprint flags of the record into gCurrentStyleSettings;
// classic and screen-table slots become colorSpec slots, in the record too (tint byte 100).
void LoadStyleColorSlots(StyleRecord* record);
SInt32 ClassicQDColorForIndex(SInt32 isForeground, SInt32 number);
void ClassicRGBForIndex(SInt32 isForeground, SInt32 number, RGBColor* rgb);
SInt32 NearestClassicQDColor(UInt8* swapped, const RGBColor* rgb, SInt32 isForeground);
// NearestClassicQDColor of entry `index` of the screen colour table (black when the
// table has no such entry).
SInt32 NearestClassicQDColorForScreenIndex(SInt32 isForeground, SInt16 index, UInt8* swapped);
void TintRGB(RGBColor* rgb, SInt32 tint);
void TintRGBColor(RGBColor* rgb, SInt16 colorListIndex, SInt16 tint);
void SpecColorToRGB(RGBColor* rgb, UInt16 colorInfo, const ZQXColorSpec* colorSpec, SInt16 tint);
Boolean UseColorDrawing();
Boolean IsMonochromeOutput();
