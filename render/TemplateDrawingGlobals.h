// The colour of selection feedback and the flag raised while output is rendered at a
// temporary zoom, as the construction template drawing reads them.
//
// LV_STANDIN("render") FIXME: the least the template drawing needs; the feedback drawing code completes them.
#pragma once

#include "platform/core/MacTypes.h"

// Selection outlines, handles and the construction template are drawn in it.
extern RGBColor gSelectionColor;
// Raised while the view zoom is changed temporarily to render output.
extern UInt8 gOutputZoomActive;

namespace lv {
void reset_template_drawing_globals();
}
