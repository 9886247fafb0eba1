// Redrawing the current document's overlay (the selection feedback drawn over the
// objects) after the engine changed what it shows. The overlay belongs to the canvas
// tools, which install their RefreshFrontOverlayWindow in the slot; while nothing is
// installed there is no overlay to redraw.
#pragma once

#include "foundation/UpwardCall.h"

namespace lv {
extern UpwardCall<void()> refresh_front_overlay_window;
}
