// Writing a document (the text editor's) to disk without ever putting the user's file at risk:
// the new contents go to a temporary file beside it, which then trades places with the
// file in one step (the old contents stay in the temporary file, which becomes the "~"
// backup or is removed). Where the file system cannot trade places, the old file is
// renamed to the backup name first and the new one moved in, and put back when that
// fails. The old file's permissions carry over to the new one.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lv::backup_save {

// What a save came to; the caller turns each failure into its message.
enum SaveResult : int {
    kSaved = 1,
    kFileReadOnly = 2,       // the file is not writable and overwriting was not allowed
    kFolderNotWritable = 4,  // a new file in a folder the user cannot write
    kChangedElsewhere = 5,   // the file changed on disk since it was read or saved
    kSaveFailed = 1000,
};

struct SaveOptions {
    // Write over a read-only file (the user said "Overwrite") or a changed one ("Save").
    bool overwriteOK = false;
    // Keep no "~" backup of the old contents.
    bool deleteBackup = true;
    // Give the saved file owner write permission, whatever the old file had.
    bool saveFilesWritable = false;
    // The file's modification time when the document last read or saved it; a file
    // changed since is not written over unless overwriteOK.
    std::optional<timespec> knownModification;
};

// The steps a test can make fail, each with an errno.
enum class SaveStep { WriteTemporary, Exchange, ExchangeBackup, MoveToBackup, MoveTemporaryIn, RestoreBackup };
using SaveFaultHook = std::function<int(SaveStep)>;
// A test's hook, consulted before each step; tests set it back to null when done.
void set_save_fault_hook(SaveFaultHook hook);

// "a.txt" -> "a~.txt"; "a" or ".txt" -> "a~", ".txt~".
std::string backup_name(const std::string& path);

// Writes `bytes` as the file at `path` (symbolic links followed to the file they name).
SaveResult save_with_backup(const std::string& path, std::string_view bytes, const SaveOptions& options);

// Saves a package (a folder) in place of the item at `path`, file or folder: `write`
// makes the new folder at the path it is given (which does not exist yet), under a
// private name beside the old item, and answers whether it did; the folder is then
// swapped in, so that a failure leaves the old item as it was. Packages keep no "~"
// backup. Only overwriteOK of the options counts (a read-only item).
SaveResult save_package_in_place(const std::string& path, const std::function<bool(const std::string& folder)>& write,
    bool overwriteOK);

}
