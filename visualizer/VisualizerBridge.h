// What the object model asks of the 3D visualizer.
//
// LV_STANDIN("visualizer") FIXME: the least the object model needs; the visualizer completes it.
#pragma once

struct WindowControlBlock;

// Loads the visualizer's settings and scene from the document; no effect without one.
void SetVisualizerFromDocWindowControlBlock(WindowControlBlock* block);

// Null block: false. True when any of the ten image keys of the block's visualizer
// settings is non-zero; the block's document is then also marked dirty.
bool VisualizerSettingsUseImages(WindowControlBlock* block);
