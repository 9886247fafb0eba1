/*
 * Holds the workshop's light direction in fixed-point degrees, and resets it to 225 and 60.
 */
#include "palettes/WorkshopLighting.h"

Fixed gLightAzimuth = 225 << 16;
Fixed gLightElevation = 60 << 16;

Boolean UpdateCastShadowFromLight() { return false; }
void RefreshEffectsPageControls() { }

namespace lv {

void reset_workshop_lighting()
{
    gLightAzimuth = 225 << 16;
    gLightElevation = 60 << 16;
}

}
