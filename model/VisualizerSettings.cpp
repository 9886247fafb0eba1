#include "model/VisualizerSettings.h"

#include "model/WindowControlBlock.h"

#include <cstring>

bool VisualizerSettingsUseImages(WindowControlBlock* block)
{
    if (!block)
        return false;
    DocumentWindowInfo& doc = block->wDocumentWindow;
    const VisualizerSettings& s = doc.wVisualizerSettings;
    bool uses = s.reflectionImageKey || s.orbitImageKey || s.backdrop_A_ImageKey || s.backdrop_B_ImageKey;
    // The record is packed to 2 bytes: read the keys by value, not by reference.
    SInt32 labels[6];
    std::memcpy(labels, &s.labelImageKey, sizeof labels);
    for (SInt32 key : labels)
        uses = uses || key != 0;
    if (uses)
        doc.wDocumentState.wFileIsDirty = 1;
    return uses;
}
