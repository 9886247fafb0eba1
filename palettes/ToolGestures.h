// The press-and-hold gestures of the tool palette's buttons: holding a button for a
// third of a second opens its menu or option popup, and the item under the mouse when
// the button is released is chosen.
#pragma once

#include "platform/core/MacTypes.h"

enum class ToolGesture {
    DistortionsMenu,
    ContainersMenu,
    RoundedRectPopup,
    OvalPopup,
    ArcPopup,
    PolygonPopup,
    StarPopup,
    CustomShapePopup,
    GlyphMenu,
    PathToolPopup,
};

// The ticks a button must be held before its popup opens.
constexpr UInt32 kToolHoldTicks = 20;

// Waits while the mouse button stays down; a release within kToolHoldTicks is a plain
// click (-1). Held longer, the gesture's popup opens and its chosen item (0-based) is
// returned, -1 when nothing was chosen.
SInt32 RunToolGesture(ToolGesture gesture);
