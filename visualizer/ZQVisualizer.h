// The 3D visualizer's window controller as the Cocoa layer's start-up reaches it.
//
// LV_STANDIN("visualizer") FIXME: the least the Cocoa layer's start-up needs; the visualizer completes its window and scene.
#pragma once

#include "platform/toolbox/MacWindows.h"

class ZQVisualizer {
public:
    // The one visualizer, made on first use.
    static ZQVisualizer* sharedZQVisualizer();
    // The visualizer's floating window; none until the visualizer has its window.
    WindowRef window() const { return nullptr; }
};
