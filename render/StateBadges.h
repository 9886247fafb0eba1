// The alternate-state tabs drawn above an object with states: a label tab with the state
// number (or the state's name in a named series) and, with two states or more, two arrow
// tabs stepping to the previous and next state. The object model hit-tests the same
// rectangles.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

