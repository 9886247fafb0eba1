// The alternate-state tabs drawn above an object with states: a label tab with the state
// number (or the state's name in a named series) and, with two states or more, two arrow
// tabs stepping to the previous and next state. The object model hit-tests the same
// rectangles.
#pragma once

#include "platform/core/MacTypes.h"

// Builds the tabs above `frame` for state `index` (1-based) of `count`; with `draw` they
// are drawn in the current port's foreground colour. With a count below 2 the arrow tabs
// are empty.
void DrawAlternateStateTabs(const Rect* frame, SInt16 index, SInt16 count, Boolean isNamedSeries, Rect* labelTab,
    Rect* leftTab, Rect* rightTab, Boolean draw);
