// The flag raised while output is rendered at a temporary zoom and the selection colour,
// as the construction template drawing reads them. The document renderers raise the flag
// while the objects are laid out at the output's zoom and put it back with the screen's.
#pragma once

#include "platform/core/MacTypes.h"
#include "render/page/SelectionFeedbackState.h"

// Raised while the view zoom is changed temporarily to render output.
extern UInt8 gOutputZoomActive;

namespace lv {
void reset_template_drawing_globals();
}
