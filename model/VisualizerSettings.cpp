#include "model/VisualizerSettings.h"

#include "model/WindowControlBlock.h"

#include <cstring>

bool VisualizerSettingsUseImages(WindowControlBlock* block)
{
    if (!block)
        return false;
    const VisualizerSettings& s = block->wDocumentWindow.wVisualizerSettings;
    bool uses = s.reflectionImageKey || s.orbitImageKey || s.backdrop_A_ImageKey || s.backdrop_B_ImageKey;
    // The record is packed to 2 bytes: read the keys by value, not by reference.
    SInt32 labels[6];
    std::memcpy(labels, &s.labelImageKey, sizeof labels);
    for (SInt32 key : labels)
        uses = uses || key != 0;
    // A question only: asking whether a document shows images of its own must not mark it
    // changed (the save prompt would otherwise appear for a document nobody edited).
    return uses;
}
