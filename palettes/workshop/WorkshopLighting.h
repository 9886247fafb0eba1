// The style workshop's light direction, as the trackball views read and set it.
#pragma once

#include "palettes/workshop/StyleWorkshop.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

// 16.16 Fixed degrees.
extern Fixed gLightAzimuth;
extern Fixed gLightElevation;

// With a selected object loaded into the workshop: the elevation is raised to 30 degrees
// at least and the cast shadow takes the light's direction (the shadow is switched on);
// answers whether the shadow's light changed.
Boolean UpdateCastShadowFromLight();
// Brings the effects page's controls up to date when the workshop shows it.
void RefreshEffectsPageControls();

namespace lv {
void reset_workshop_lighting();
}
