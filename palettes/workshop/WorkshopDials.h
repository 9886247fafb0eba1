// What the workshop's direction dials ask of the style workshop.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// Sets the dial's value and marks it for redrawing; a dial of a workshop page also sets
// its page's fill direction, arrows and readout.
void SetDialAngle(HIViewRef dial, SInt16 degrees);
// The dial views' form of ApplyTileSettingsToActiveObject: the leading value is not read.
void ApplyTileSettingsToActiveObject(SInt32 ignored, Boolean final);

namespace lv {
// How often the dial views applied the settings, and how often finally, since the last reset.
int tile_settings_applications(bool finalOnly);
void reset_workshop_dials();
}
