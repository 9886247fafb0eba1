#include "visualizer/VisualizerBridge.h"

#include "model/CurrentDocument.h"
#include "model/WindowControlBlock.h"
#include "platform/files/FileSystem.h"
#include "render/output/DocumentThumbnail.h"
#include "visualizer/ZQVisualizer.h"

#include <string>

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

// The package thumbnail while the visualizer is shown: its snapshot of the package.
bool write_visualizer_thumbnail(const char* path)
{
    if (!path || !IsVisualizerWindowVisible(nullptr))
        return false;
    const std::string file(path);
    const std::string folder = file.substr(0, file.rfind('/'));
    if (!folder.empty() && !lv::path_is_folder(folder) && lv::create_folder(folder, 0777) != 0)
        return false;
    return SaveVisualizerSnapshot(path) == noErr;
}
const lv::InstallUpwardCall g_install_thumbnail(lv::write_visualizer_thumbnail, write_visualizer_thumbnail);

// Document switching loads the visualizer through this.
const lv::InstallUpwardCall g_install_set_visualizer(lv::set_visualizer_from_document,
    SetVisualizerFromDocWindowControlBlock);
}
