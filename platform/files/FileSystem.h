// The operating system's files as the program uses them by path: what an item is, making,
// renaming and removing items, listing folders, temporary items, free space, extended
// attributes and the text of paths. No call throws; an operation that can fail answers
// false, an empty result or an errno value (0 for success), as each one says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lv {

enum class ItemKind { None, File, Folder, Link, Other };

struct ItemInfo {
    ItemKind kind = ItemKind::None;
    std::uint64_t size = 0;
    // The last change of the item's data, in nanoseconds since 1970.
    std::int64_t modified = 0;
};

// Looks an item up; false when there is none or it cannot be looked at. A final symbolic
// link is followed unless `followLinks` is false, when it answers kind Link.
bool lookup_item(const std::string& path, ItemInfo* info, bool followLinks = true);
// Whether there is an item (following a final link: a dangling link is no item).
bool path_exists(const std::string& path, bool followLinks = true);
// Whether nothing is there and the look failed for no other reason (a name a new item can
// take: the path or a folder on it is missing).
bool path_is_free(const std::string& path, bool followLinks = true);
// Whether the item is a regular file (a folder) after following links unless told not to.
bool path_is_file(const std::string& path, bool followLinks = true);
bool path_is_folder(const std::string& path, bool followLinks = true);
// The size of a regular file (following links), or false.
bool regular_file_size(const std::string& path, std::uint64_t* size);
// Whether two paths name the same item (both must exist).
bool paths_name_same_item(const std::string& a, const std::string& b);

// Makes one folder with `mode` (before the umask): 0 or errno (EEXIST when anything is
// there already).
int create_folder(const std::string& path, unsigned mode = 0755);
// Makes a folder and every missing folder above it; true when a folder stands there.
bool create_folders(const std::string& path);
// Makes a folder reachable by its owner alone (rwx------); false when it could not.
bool restrict_to_owner(const std::string& path);
// Renames an item, replacing a file at `to`: 0 or errno.
int rename_path(const std::string& from, const std::string& to);
// Removes a file, a link or an empty folder: 0 or errno (ENOENT when there was none).
int remove_path(const std::string& path);
// Removes an item and, for a folder, everything in it, never following a link. Answers
// false when something could not be removed; `removed` counts the items that went.
bool remove_path_tree(const std::string& path, std::uint64_t* removed = nullptr);

struct FolderItem {
    std::string path;  // the folder's path, "/", and the item's name
    ItemKind kind = ItemKind::None;  // without following a link
};
// The items of a folder ("." and ".." left out), in the order the system gives them;
// empty when the folder cannot be read, and then `error` (when given) gets the errno.
std::vector<FolderItem> folder_items(const std::string& folder, int* error = nullptr);

// The folder for temporary files ($TMPDIR, else /tmp).
std::string temporary_directory();
// Makes a new folder (mode 0700) from `pattern`, whose last six characters are "XXXXXX"
// and are replaced in place: 0 or errno.
int make_unique_folder(std::string* pattern);
// Makes a new empty file (mode 0600) the same way: 0 or errno.
int make_unique_file(std::string* pattern);

// The absolute path with every link and "." or ".." resolved, or "" when the item does
// not exist.
std::string resolved_path(const std::string& path);
// The process's working folder, or "" when unknown.
std::string current_folder();
// The running program's file, or "" when unknown.
std::string running_program_path();
// Up to `count` first bytes of a file, without waiting on a pipe or a device: "" when it
// cannot be opened.
std::string read_file_start(const std::string& path, std::size_t count);

struct VolumeSpace {
    std::uint64_t free = 0;   // bytes an ordinary user may still write
    std::uint64_t total = 0;  // bytes of the whole volume
    std::uint32_t block = 0;  // the volume's preferred block size
    bool read_only = false;
};
// The space of the volume holding `path`; false when it cannot be asked.
bool volume_space_of(const std::string& path, VolumeSpace* space);

// An extended attribute of a file: 0 or errno (ENODATA when it has none of that name;
// ENOTSUP where the volume keeps none).
int read_extended_attribute(const std::string& path, const char* name, std::string* value);
int write_extended_attribute(const std::string& path, const char* name, const std::string& value);
int remove_extended_attribute(const std::string& path, const char* name);

// A lock on a file that lasts while this lives: another process (or another lock here)
// cannot take it. The file is made (mode 0600) when missing; a link is refused.
class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock() { release(); }
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    // Takes the lock without waiting; false when the file cannot be opened or is held.
    bool acquire(const std::string& path);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The text of paths, as std::filesystem::path reads it: the last name ("a/b.txt" gives
// "b.txt", "a/" gives ""), the folder above ("a/b.txt" gives "a", "b" gives ""), and the
// extension with its dot (".txt"; "" for ".profile" or "a").
std::string file_name_of(const std::string& path);
std::string parent_path_of(const std::string& path);
std::string extension_of(const std::string& path);
// `name` appended to `folder` with one slash between ("" and "b" give "b").
std::string join_path(const std::string& folder, const std::string& name);

}
