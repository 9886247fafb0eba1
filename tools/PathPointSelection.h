// Selecting a path point for the point tools.
#pragma once

#include "platform/core/MacTypes.h"

// Clears kPathNodeFocused on every entry and sets it on node `index`.
// FIXME: the point tools also focus the node's control points and set the head's handle
// fields.
void SelectPathPoint(SInt32 index);
