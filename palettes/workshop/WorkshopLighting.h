// The style workshop's light direction, as the trackball views read and set it.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "palettes/workshop/StyleWorkshop.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacTypes.h"

namespace lv {
}
