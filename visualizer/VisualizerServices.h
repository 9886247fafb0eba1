// What earlier folders may call in visualizer/. A folder earlier in the subsystem order
// includes this header (or VisualizerTypes.h for record types), never the inner headers.
#pragma once

#include "visualizer/VisualizerTypes.h"
#include "visualizer/VisualizerBridge.h"
#include "visualizer/VisualizerSettingsLayout.h"
#include "visualizer/FoldUpTemplateGeometry.h"
#include "visualizer/VisualizerSettingsDefaults.h"
#include "visualizer/ZQVisualizer.h"
