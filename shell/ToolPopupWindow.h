// The tool popup window of the current shape tool or of the selected panel.
//
// LV_STANDIN("shell") FIXME: the least the toolbar's glyph button needs; the shell answers the shape tool's and the panel's popup windows once the palettes build them.
#pragma once

#include "platform/toolbox/MacWindows.h"

// The popup of the current tool (the shape variant's, or the selected panel's); null
// when there is none.
WindowRef GetCurrentToolPopupWindow();
