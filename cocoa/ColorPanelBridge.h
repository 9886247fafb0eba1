// What the Cocoa colour panel edits, as the style workshop and the library commands set it.
//
// LV_STANDIN("cocoa") FIXME: the least the style workshop needs; the colour panel completes it.
#pragma once

#include "platform/core/MacTypes.h"

// Stores what the colour panel edits (0 an object part, 1 the text editor, 2 the
// visualizer, ...).
void SetColorPanelTarget(UInt32 target);
// Sets the colour panel from the current workshop part's fore (1) or back (0) colour.
// There is no colour panel yet: the request is only counted.
void SetColorPanelFromColorSpec(UInt8 fore);

namespace lv {
unsigned color_panel_update_count();
}
