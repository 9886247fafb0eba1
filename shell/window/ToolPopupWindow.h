// The tool popup window of the current shape tool or of the selected panel: the shape
// palette the toolbar's glyph button opens.
#pragma once

#include "platform/toolbox/MacWindows.h"

// While the shape tool is the current tool, the palette of its variant (0 and 1 the
// rounded corners, 3 and 4 the arcs, 6 and 7 the stars); otherwise the palette of the
// selected styled object's panel shape (arcs for a circle panel). The window is made on
// first use. Null when the variant or the selection has no palette, or nothing is selected.
WindowRef GetCurrentToolPopupWindow();
