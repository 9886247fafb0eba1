#include "visualizer/VisualizerBridge.h"

void SetVisualizerFromDocWindowControlBlock(WindowControlBlock*) { }
