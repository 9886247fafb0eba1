// The media files a document keeps: a picture or movie chosen for a media slot is copied
// into the document's package under a name no other file there has (the very same bytes
// already there are used again), registered in the package's image catalogue, and its key
// stored in the document's visualizer settings, so that the document shows it again when
// it is opened. A file that cannot be copied is shown from where it is, and nothing of it
// is left in the package.
#pragma once

#include "platform/core/MacTypes.h"
#include "visualizer/MediaAssignment.h"

#include <string>

struct WindowControlBlock;
struct VisualizerSettings;

// The slot's image key in the settings (0: none).
SInt32 MediaSlotImageKey(const VisualizerSettings& settings, MediaSlot slot);
void SetMediaSlotImageKey(VisualizerSettings* settings, MediaSlot slot, SInt32 key);

// Copies the file into the document's package and registers it for the slot: noErr with
// the copy's path and its key; otherwise the error, and the package as it was (the user's
// choice is then shown from where it lies, unkept).
OSErr CopyMediaFileIntoDocument(WindowControlBlock* block, const std::string& path, MediaSlot slot,
    std::string* copied, SInt32* key);

// The document's kept media back into the slots when the visualizer turns to another
// document: each slot with a key shows its catalogued file; the other slots are emptied.
// For the same document again, nothing changes. With `controls` the slots' rows and eyes
// follow the sources (null: the loaded controls keep theirs).
void RestoreMediaFromDocument(WindowControlBlock* block, VisualizerMedia* media, VisualizerControls* controls);
