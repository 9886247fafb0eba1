// What the object model asks of the 3D visualizer.
//
// LV_STANDIN("visualizer") FIXME: the least the object model needs; the visualizer completes it.
#pragma once

#include "visualizer/VisualizerServices.h"

struct WindowControlBlock;

