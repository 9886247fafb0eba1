/*
 * Keeps the light's direction as 16.16 fixed-point angles and copies it to the dial and the
 * current cast shadow, reporting whether the shadow's direction changed.
 */
#include "palettes/workshop/WorkshopLighting.h"

#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopShadowPage.h"

Fixed gLightAzimuth = 225 << 16;
Fixed gLightElevation = 60 << 16;

Boolean UpdateCastShadowFromLight()
{
    if (!gWorkshopHasSelection)
        return false;
    constexpr Fixed kLowestElevation = 30 << 16;
    // The shared global itself is raised: 10 << 16 becomes 30 << 16, and the dial and shadow then
    // take that value.
    if (gLightElevation < kLowestElevation)
        gLightElevation = kLowestElevation;
    gLightDialElevation = gLightElevation;
    gLightDialAzimuth = gLightAzimuth;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    if (s.castShadowAzimuth == gLightAzimuth && s.castShadowElevation == gLightElevation)
        return false;
    s.castShadowAzimuth = gLightAzimuth;
    s.castShadowElevation = gLightElevation;
    EnsureShadowOn(false);
    return true;
}

void RefreshEffectsPageControls() { RefreshEffectsPage(); }

namespace lv {

void reset_workshop_lighting()
{
    gLightAzimuth = 225 << 16;
    gLightElevation = 60 << 16;
}

}
