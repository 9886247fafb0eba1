// The media files a document keeps: a picture or movie chosen for a media slot is copied
// into the document's package under a name no other file there has (the very same bytes
// already there are used again), registered in the package's image catalogue, and its key
// stored in the document's visualizer settings, so that the document shows it again when
// it is opened. A file that cannot be copied is shown from where it is, and nothing of it
// is left in the package.
#pragma once

#include "platform/core/MacTypes.h"
#include "visualizer/MediaAssignment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// A drop on a media well: the first file, or else PNG bytes (a picture dragged from another
// program). A file is copied into the document's package and registered as a chosen one is
// (shown from where it lies when it cannot be); PNG bytes are written into the package
// under a free variant of "DroppedVisImage.png" and registered, and without a document to
// keep them they are refused. The drop is accepted (true, with the source and, when kept,
// its key) only once there is a source to show: a file no slot can show, a composition of
// anyone else's, or bytes that were not written whole are refused and leave the package as
// it was.
struct DroppedMedia {
    std::unique_ptr<MediaSource> source;
    bool kept = false;
    SInt32 key = 0;
};
bool AcceptDroppedMedia(WindowControlBlock* block, MediaSlot slot, const std::vector<std::string>& paths,
                        const std::vector<std::uint8_t>& pngData, DroppedMedia* result);

// The document's kept media back into the slots when the visualizer turns to another
// document: each slot with a key shows its catalogued file; the other slots are emptied.
// For the same document again, nothing changes. With `controls` the slots' rows and eyes
// follow the sources (null: the loaded controls keep theirs).
void RestoreMediaFromDocument(WindowControlBlock* block, VisualizerMedia* media, VisualizerControls* controls);
