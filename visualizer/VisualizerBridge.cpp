#include "visualizer/VisualizerBridge.h"

#include "model/CurrentDocument.h"

void SetVisualizerFromDocWindowControlBlock(WindowControlBlock*) { }

namespace {
// Document switching loads the visualizer through this.
const lv::InstallUpwardCall g_install_set_visualizer(lv::set_visualizer_from_document,
    SetVisualizerFromDocWindowControlBlock);
}
