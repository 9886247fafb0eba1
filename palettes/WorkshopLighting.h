// The style workshop's light direction, as the trackball views read and set it.
//
// LV_STANDIN("palettes") FIXME: the least the trackball views need; the style workshop completes them (ResetLightingDefaults, the cast-shadow update and the effect pages).
#pragma once

#include "palettes/StyleWorkshop.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

// 16.16 Fixed degrees.
extern Fixed gLightAzimuth;
extern Fixed gLightElevation;

// When the cast shadow is on, raises the elevation to 30 degrees at least and brings the
// shadow up to date; answers whether it changed anything.
Boolean UpdateCastShadowFromLight();
// Brings the effects page's controls up to date when the workshop shows it.
void RefreshEffectsPageControls();

namespace lv {
void reset_workshop_lighting();
}
