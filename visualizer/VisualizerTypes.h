// What earlier folders may use of visualizer/ in their own headers: its record types.
#pragma once

#include "visualizer/VisualizerSettings.h"
