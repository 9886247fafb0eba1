// The user's two pattern lists as the pattern editor stores them.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

