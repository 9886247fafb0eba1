// What the workshop's direction dials ask of the style workshop.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

namespace lv {
// How often the dial views applied the settings, and how often finally, since the last reset.
int tile_settings_applications(bool finalOnly);
}
