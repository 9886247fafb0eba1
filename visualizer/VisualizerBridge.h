// What the object model asks of the 3D visualizer.
//
// LV_STANDIN("visualizer") FIXME: the least the object model needs; the visualizer completes it.
#pragma once

struct WindowControlBlock;

// Loads the visualizer's settings and scene from the document; no effect without one.
void SetVisualizerFromDocWindowControlBlock(WindowControlBlock* block);
