// What earlier folders may call in visualizer/. A folder earlier in the subsystem order
// includes this header, never the inner headers. The settings record itself sits with the
// window record that embeds it (model/VisualizerSettings.h).
#pragma once

#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"
#include "visualizer/ZQVisualizer.h"

// ---- VisualizerBridge.h ----

// Loads the visualizer's settings and scene from the document; no effect without one.
struct WindowControlBlock;
void SetVisualizerFromDocWindowControlBlock(WindowControlBlock* block);
// Stores the visualizer's controls into the document's settings when the visualizer
// shows that document; any other document keeps the settings it has.
void SaveVisualizerSettingsToControlBlock(WindowControlBlock* block);
// Whether the visualizer's window is shown (the block is not read).
Boolean IsVisualizerWindowVisible(WindowControlBlock* block);
// Writes the visualizer's snapshot as a PNG at the path (straight alpha, cropped to what
// was drawn, through a temporary file); paramErr while the visualizer has nothing drawn.
OSErr SaveVisualizerSnapshot(const char* path);
