#include "visualizer/VisualizerBridge.h"

#include "shell/WindowControlBlock.h"

void SetVisualizerFromDocWindowControlBlock(WindowControlBlock*) { }

bool VisualizerSettingsUseImages(WindowControlBlock* block)
{
    if (!block)
        return false;
    DocumentWindowInfo& doc = block->wDocumentWindow;
    const VisualizerSettings& s = doc.wVisualizerSettings;
    bool uses = s.reflectionImageKey || s.orbitImageKey || s.backdrop_A_ImageKey || s.backdrop_B_ImageKey;
    for (SInt32 key : s.labelImageKey)
        uses = uses || key != 0;
    if (uses)
        doc.wDocumentState.wFileIsDirty = 1;
    return uses;
}
