// The press-and-hold gestures of the tool palette's buttons: holding a button for more
// than a third of a second opens its menu or option popup next to it, and the item under
// the mouse when the button is released becomes the tool's setting. A click released
// sooner chooses the tool with its first option.
#pragma once

#include "platform/core/MacTypes.h"

enum class ToolGesture {
    DistortionsMenu,      // headline text
    PanelDistortionsMenu, // rectangle and place: the menu shows panel shapes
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

// The ticks a button must be held before its popup opens (it opens after them).
constexpr UInt32 kToolHoldTicks = 20;

// Runs the gesture of the button at `button` (tool palette coordinates) while the mouse
// button stays down and applies the choice. The item chosen (0-based) is returned; -1
// when no popup opened or nothing was chosen.
SInt32 RunToolGesture(ToolGesture gesture, const Rect& button);

// The arc presets of the arc popup (item 0-15; anything else is item 0) into the arc
// settings of new circle panels.
void ApplyArcPreset(SInt32 item);
// The oval popup's item: 1-4 an oval of panel kind 7, anything else the plain oval.
void ApplyOvalChoice(SInt32 item);

// 1 while the distortions menu is open for the rectangle or place button.
extern UInt8 gDistortionMenuForPanels;

namespace lv {
void reset_tool_gestures();
}
