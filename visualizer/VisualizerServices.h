// What earlier folders may call in visualizer/. A folder earlier in the subsystem order
// includes this header, never the inner headers. The settings record itself sits with the
// window record that embeds it (shell/VisualizerSettings.h).
#pragma once

#include "shell/VisualizerSettings.h"
#include "visualizer/VisualizerBridge.h"
#include "visualizer/VisualizerSettingsLayout.h"
#include "visualizer/FoldUpTemplateGeometry.h"
#include "visualizer/VisualizerSettingsDefaults.h"
#include "visualizer/ZQVisualizer.h"
