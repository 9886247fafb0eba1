// The two in-memory style library blocks (gStyleLibrary and the thumbnail library that
// runs parallel to it) are always sized together: entry i of one belongs to entry i of
// the other.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/Memory.h"

