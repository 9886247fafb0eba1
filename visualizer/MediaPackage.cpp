#include "visualizer/MediaPackage.h"

#include "documents/FillSeriesImages.h"
#include "documents/ImageCatalog.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/WindowControlBlock.h"
#include "panels/wells/ImageWell.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/media/MediaErrors.h"

#include <cstdio>
#include <cstring>

namespace {

// The document whose kept media the slots show (compared, never followed).
const WindowControlBlock* g_restoredFor = nullptr;
const lv::RegisterReset g_reset_restored("visualizer kept media", 49, [] { g_restoredFor = nullptr; });

SInt32* key_of(VisualizerSettings* s, MediaSlot slot)
{
    switch (slot) {
    case MediaSlot::backdropA: return &s->backdrop_A_ImageKey;
    case MediaSlot::backdropB: return &s->backdrop_B_ImageKey;
    case MediaSlot::reflection: return &s->reflectionImageKey;
    case MediaSlot::orbSurface: return &s->orbitImageKey;
    default: {
        const int label = int(slot) - int(MediaSlot::label1);
        return label >= 0 && label < 6 ? &s->labelImageKey[label] : nullptr;
    }
    }
}

void log_failure(const char* what, const std::string& path, int err)
{
    std::fprintf(stderr, "Visualizer media: %s \"%s\" failed (%d)\n", what, path.c_str(), err);
}

}

SInt32 MediaSlotImageKey(const VisualizerSettings& settings, MediaSlot slot)
{
    // The settings record is packed: its keys are read and written byte-wise.
    const SInt32* k = key_of(const_cast<VisualizerSettings*>(&settings), slot);
    SInt32 key = 0;
    if (k)
        std::memcpy(&key, k, sizeof key);
    return key;
}

void SetMediaSlotImageKey(VisualizerSettings* settings, MediaSlot slot, SInt32 key)
{
    if (SInt32* k = key_of(settings, slot))
        std::memcpy(k, &key, sizeof key);
}

OSErr CopyMediaFileIntoDocument(WindowControlBlock* block, const std::string& path, MediaSlot slot,
    std::string* copied, SInt32* key)
{
    if (!block || !copied || !key)
        return paramErr;
    MakeDocumentCurrent(block, 0);
    const std::string folder = lv::document_contents_folder(block);
    if (folder.empty() || !lv::path_is_file(path)) {
        log_failure(folder.empty() ? "Keeping (the document has no package yet)" : "Keeping a missing file", path, fnfErr);
        return fnfErr;
    }
    // Only what a slot can show goes into the package (never, say, the contents file, nor
    // a text under a picture's name): the file is read first.
    if (!MediaSource::mediaSourceWithFile(path))
        return codecBadDataErr;
    std::string name;
    bool alreadyThere = false;
    if (OSErr err = lv::choose_package_name(path, folder, &name, &alreadyThere); err != noErr) {
        log_failure("Finding a free name in the document for", path, err);
        return err;
    }
    const std::string target = folder + "/" + name;
    if (!alreadyThere) {
        // The name is free: the copy replaces nothing, and a failed one is taken away.
        if (OSErr err = lv::copy_file_with_forks(path, target); err != noErr) {
            (void)lv::remove_path(target);
            log_failure("Copying into the document", path, err);
            return err;
        }
    }
    const ZQXFileSpec file { folder, name };
    Boolean same = 0, other = 0, exists = 0;
    const Boolean catalogued = FindImageInCatalog(block, file, &same, &other, &exists);
    SInt32 id = 0;
    OSErr err = other ? OSErr(dupFNErr) : RegisterFillSeriesImage(block, file, &id, -1, nullptr, catalogued);
    // Registered without a text object to take it: -1 says just that.
    if (err == -1)
        err = noErr;
    if (err != noErr || id <= 0) {
        if (!alreadyThere)
            (void)lv::remove_path(target); // not registered: it would only be litter
        log_failure("Registering in the document", target, err ? err : OSErr(dupFNErr));
        return err ? err : OSErr(dupFNErr);
    }
    SetMediaSlotImageKey(&block->wDocumentWindow.wVisualizerSettings, slot, id);
    // The key is a use: the catalogue keeps the entry and is written with its count.
    (void)UpdateImageCatalogUseCounts(block, 1, 1);
    gFileIsDirty = 1;
    g_restoredFor = block;
    *copied = target;
    *key = id;
    return noErr;
}

namespace {

// The dropped bytes as a file of the drop's name in a folder of our own, for the copy into
// the package to pick its free name; the folder goes with the object.
struct DroppedBytesFile {
    std::string folder, path;
    explicit DroppedBytesFile(const std::vector<std::uint8_t>& bytes)
    {
        std::string pattern = lv::join_path(lv::temporary_directory(), "lv-drop-XXXXXX");
        if (lv::make_unique_folder(&pattern) != 0)
            return;
        folder = pattern;
        const std::string file = folder + "/DroppedVisImage.png";
        const std::string data(bytes.begin(), bytes.end());
        if (lv::write_file_atomically(file, data) == noErr)
            path = file;
    }
    ~DroppedBytesFile()
    {
        if (!folder.empty())
            (void)lv::remove_path_tree(folder); // a leftover in the temporary folder harms nothing
    }
};

}

bool AcceptDroppedMedia(WindowControlBlock* block, MediaSlot slot, const std::vector<std::string>& paths,
                        const std::vector<std::uint8_t>& pngData, DroppedMedia* result)
{
    if (!result)
        return false;
    *result = {};
    std::string copy;
    SInt32 key = 0;
    if (!paths.empty()) {
        const std::string& path = paths.front();
        // A composition of anyone else's, or a file no slot shows, is refused outright.
        if (!MediaSource::canCreateMediaSourceWithFile(path))
            return false;
        if (block && CopyMediaFileIntoDocument(block, path, slot, &copy, &key) == noErr) {
            result->source = MediaSource::mediaSourceWithFile(copy);
            result->kept = bool(result->source);
            result->key = key;
        } else {
            result->source = MediaSource::mediaSourceWithFile(path);
        }
        return bool(result->source);
    }
    if (pngData.empty() || !block)
        return false;
    const DroppedBytesFile dropped(pngData);
    if (dropped.path.empty() || CopyMediaFileIntoDocument(block, dropped.path, slot, &copy, &key) != noErr)
        return false;
    result->source = MediaSource::mediaSourceWithFile(copy);
    result->kept = bool(result->source);
    result->key = key;
    return bool(result->source);
}

void RestoreMediaFromDocument(WindowControlBlock* block, VisualizerMedia* media, VisualizerControls* controls)
{
    if (!media || block == g_restoredFor)
        return;
    g_restoredFor = block;
    const std::string folder = block ? lv::document_contents_folder(block) : std::string();
    ImageCatalog* catalog = block ? DocumentImageCatalog(block) : nullptr;
    for (int i = 0; i < kMediaSlotCount; ++i) {
        const MediaSlot slot = MediaSlot(i);
        media->clear(slot);
        const SInt32 key = block ? MediaSlotImageKey(block->wDocumentWindow.wVisualizerSettings, slot) : 0;
        if (!key || !catalog || folder.empty())
            continue;
        auto entry = catalog->images.find(key);
        if (entry == catalog->images.end() || !lv::is_safe_package_name(entry->second.name))
            continue;
        // A kept file that no longer reads leaves the slot empty.
        // The loaded controls already hold the slot's row and eye.
        if (auto source = MediaSource::mediaSourceWithFile(folder + "/" + entry->second.name))
            media->takeMediaSource(slot, std::move(source), controls, true);
    }
}
