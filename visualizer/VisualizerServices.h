// What earlier folders may call in visualizer/. A folder earlier in the subsystem order
// includes this header, never the inner headers. The settings record itself sits with the
// window record that embeds it (model/VisualizerSettings.h).
#pragma once

#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"
#include "visualizer/ZQVisualizer.h"

// ---- VisualizerBridge.h ----

// Loads the visualizer's settings and scene from the document; no effect without one.
void SetVisualizerFromDocWindowControlBlock(WindowControlBlock* block);
