// What the workshop's direction dials ask of the style workshop.
//
// LV_STANDIN("palettes") FIXME: the least the dial views need; the style workshop completes them (fill directions, little arrows and number text, storing the settings into the active object).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// Sets the dial's value and marks it for redrawing; the workshop also stores the angle as
// the fill direction of its page.
void SetDialAngle(HIViewRef dial, SInt16 degrees);
// Stores the tile and current style settings into the active object and redraws the
// preview; with `final` the object list is refreshed as well.
void ApplyTileSettingsToActiveObject(SInt32 ignored, Boolean final);

namespace lv {
// How often the settings were applied, and how often finally, since the last reset.
int tile_settings_applications(bool finalOnly);
void reset_workshop_dials();
}
