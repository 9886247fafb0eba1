// The transient windows of the palettes (slider popups, the opacity-mask and bump-map
// popups, the colour and fill-type drawers, the opacity toolbar popup) and the floating
// palettes, with the common calls that hide them when the user turns to something else.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "platform/toolbox/MacWindows.h"

// The live-update preference (bit 10, mask 0x400, of the flags word at byte 18 of the
// preferences record): while it is set, a control being dragged redraws the selected
// object at every step; while it is clear, only at the release.
Boolean GetPreferenceFlag10();

namespace lv {
void reset_popup_windows();
}
