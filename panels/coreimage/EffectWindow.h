// The effect window: an effect stack's picture on the left, with the control points of
// its filters to drag, and on the right the filter parameter panel, one row per input,
// under the buttons that add a filter, take the top one off, and undo or redo the last
// change by name. It is reached from the View menu's "Image Effects..." item.
#pragma once

#include "panels/PanelServices.h" // what other folders call here is declared there
#include "panels/coreimage/CoreImageView.h"

#include <string>

namespace lv {

// The open window's parts, for tests and the scenario's checks; null without a window.
struct EffectWindowParts {
    EffectStack* stack = nullptr;
    EffectUndo* undo = nullptr;
    CoreImageView* view = nullptr;
    WindowRef window = nullptr;
    Rect viewArea {}; // the picture's area of the window's content
};
EffectWindowParts effect_window_parts();
// Adds a filter layer on top of the open window's stack and rebuilds its panel; false for
// a name the library does not know or without a window.
bool add_effect_window_filter(const std::string& name);
}
