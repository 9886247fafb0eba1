// Keeps the style workshop's shadow fill mode and its variant consistent after either
// changed: the block types (5) take variants 1-3, the zoom types (6-8) variants 4-6, a
// shadow without its fill part falls back to the flat mode 1, and so does a stroked
// shadow, which only the flat modes 1-4 can draw.
#pragma once

#include "styles/CurrentStyleSettings.h"

// The workshop's names for the settings the rule reads and writes: the shadow's fill type
// and its block or zoom kind, the shadow fill part's setting (0 when the part is off) and
// whether the shadow is stroked.
inline SInt16& gWorkshopFillMode = gCurrentStyleSettings.shadowFillType;
inline SInt16& gWorkshopFillVariant = gCurrentStyleSettings.threeDKind;
inline SInt16& gFillModeEnabled = gCurrentStyleSettings.parts[kPartShadowFill].partValue;
inline UInt8& gFillModeLimited = gCurrentStyleSettings.shadowFillIsStroke;

void AdjustModeDependentSetting();
