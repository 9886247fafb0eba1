#include "visualizer/VisualizerBridge.h"

#include "model/CurrentDocument.h"
#include "model/WindowControlBlock.h"
#include "visualizer/ZQVisualizer.h"

void SetVisualizerFromDocWindowControlBlock(WindowControlBlock* block)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    // Without a window nothing shows the settings: they are read when it is first made.
    if (v->window())
        v->setVisualizerFromDocWindowControlBlock(block);
}

void SaveVisualizerSettingsToControlBlock(WindowControlBlock* block)
{
    // Only the document the visualizer shows gets its controls back; any other keeps the
    // settings it has (a document whose visualizer was never opened keeps its file's).
    ZQVisualizer::sharedZQVisualizer()->setDocWindowControlBlockFromVisualizer(block);
}

Boolean IsVisualizerWindowVisible(WindowControlBlock*) { return ZQVisualizer::sharedZQVisualizer()->isShown(); }

OSErr SaveVisualizerSnapshot(const char* path) { return ZQVisualizer::sharedZQVisualizer()->saveSnapshot(path); }

namespace {
// Document switching loads the visualizer through this.
const lv::InstallUpwardCall g_install_set_visualizer(lv::set_visualizer_from_document,
    SetVisualizerFromDocWindowControlBlock);
}
