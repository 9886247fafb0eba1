// The ruler marks that follow the mouse over the front document window, as the cursor
// code reaches them. The page view's rulers fill the call; while they are not linked no
// mark is drawn.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// Erases the ruler marks (erase) or moves them to the mouse.
void UpdateRulerMarkers(SInt16 erase);

namespace lv {
extern UpwardCall<void(SInt16 erase)> update_ruler_markers_call;
}
