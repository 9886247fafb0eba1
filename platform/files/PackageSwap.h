// Saving a folder (a document package) safely: the new folder is written beside the old
// one under a private name, every file and folder flushed, and only then swapped in by
// one rename. The old folder is never deleted or overwritten before the new one is
// complete; a failure leaves the destination exactly as it was.
#pragma once

#include "platform/files/Files.h"
#include "platform/files/SafeWrite.h"

#include <functional>
#include <string>

namespace lv {

// Copies a folder tree into `to` (which must not exist). Regular files are copied with
// their bytes and, unless `flush` is false (a scratch copy), flushed to the disk;
// symbolic links and special files inside are not followed and not copied. On failure
// the partial copy is removed.
[[nodiscard]] OSErr copy_folder_synced(const std::string& from, const std::string& to, bool flush = true);

// Decides whether an item of a folder tree is copied: its path relative to the top folder
// ("contents/PkgInfo") and whether it is a folder. A refused folder is not entered.
using CopyFilter = std::function<bool(const std::string& relative, bool folder)>;
// copy_folder_synced of only the items `keep` accepts (every item when it is empty).
[[nodiscard]] OSErr copy_folder_selected(const std::string& from, const std::string& to, const CopyFilter& keep,
    bool flush = true);

// Makes `destination` a copy of the folder `source`: the copy is made beside the
// destination, flushed, and exchanged with the old item in one rename (the old item,
// file or folder, is deleted only afterwards).
[[nodiscard]] OSErr save_folder_atomically(const std::string& source, const std::string& destination);

// Deletes an item: a folder with its contents (never following a link), or a file.
[[nodiscard]] OSErr delete_item_recursively(const std::string& path);

// Deletes a folder that is no longer wanted without making the caller wait for it: the
// folder is renamed at once into the program's private temporary folder under a hidden
// name and deleted there by a background thread. A run that ends half-way leaves only
// that hidden folder, which the next run removes with the temporary folder of the dead
// run. A folder that cannot be moved there (another file system) is deleted at once,
// as delete_item_recursively does. Either way the item is gone from `path` on return.
void delete_item_in_background(const std::string& path);
// Waits until every folder handed to delete_item_in_background is deleted, and stops the
// thread. The program's exit does this by itself, before the temporary folder goes.
void finish_background_deletions();

// How long the saving thread has waited for the disk, since the program started: the
// flush of every file and folder of a flushed copy before it is swapped in (or returned),
// and the flush of the folder that makes the swap itself durable. The wait includes
// handing the items to the flush threads and taking their answers back. A benchmark reads
// it before and after, to tell the disk's share of a save from the program's own.
struct FlushWaits {
    double seconds = 0;
    unsigned long rounds = 0; // flushes waited for as one: a save makes two
    unsigned long items = 0;  // files and folders flushed
};
FlushWaits flush_waits();
}
