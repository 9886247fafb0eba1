// The plain functions through which the rest of the program asks the Cocoa side about
// its windows.
//
// LV_STANDIN("cocoa") FIXME: the least the foundation needs; the Cocoa controller completes it.
#pragma once

#include "platform/core/MacTypes.h"

// Whether the 3D visualizer is shown; false while there is no visualizer.
Boolean GetVisualizerVisibility();
