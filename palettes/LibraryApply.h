// Carrying a library choice into the document: a style-library entry or a shape-library
// entry onto the selected styled objects, and a style chosen in the style list onto the
// creation tools.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// The shape-library entry chosen for the shape creation tools.
extern SInt16 gToolShapeIndex;
// The row selected in the style list view; negative when none.
extern SInt16 gStyleListSelectedRow;

namespace lv {
void reset_library_apply_globals();
}
