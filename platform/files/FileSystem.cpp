/*
 * Answers questions about paths and changes the items they name, through POSIX calls and
 * std::filesystem. The lookups share one route: stat_of fills a stat record, and the caller reads
 * the kind, size, time or identity from it. Calls that answer an errno pass their failures through
 * errno_or_io, while the std::filesystem calls that touch the disk take an error_code so that they
 * report instead of throwing. The functions keep no state between calls; only ExclusiveFileLock
 * does, holding an open descriptor from acquire to release.
 */
#include "platform/files/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

// Link can come only from a mode read with lstat, since stat reports the link's target. Pipes,
// sockets and devices are Other.
lv::ItemKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return lv::ItemKind::File;
    if (S_ISDIR(mode))
        return lv::ItemKind::Folder;
    if (S_ISLNK(mode))
        return lv::ItemKind::Link;
    return lv::ItemKind::Other;
}

// An empty path fails here without a system call, so errno keeps whatever an earlier call left in
// it.
bool stat_of(const std::string& path, bool followLinks, struct stat* st)
{
    return !path.empty() && (followLinks ? ::stat(path.c_str(), st) : ::lstat(path.c_str(), st)) == 0;
}

// Callers use 0 for success, so a failure that left errno at 0 is answered as EIO.
int errno_or_io() { return errno ? errno : EIO; }

}

bool lv::lookup_item(const std::string& path, ItemInfo* info, bool followLinks)
{
    struct stat st;
    if (!stat_of(path, followLinks, &st))
        return false;
    if (info) {
        info->kind = kind_of(st.st_mode);
        info->size = std::uint64_t(st.st_size);
        // Seconds are widened before scaling: 2 s and 5 ns give 2000000005.
        info->modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return true;
}

bool lv::path_exists(const std::string& path, bool followLinks)
{
    struct stat st;
    return stat_of(path, followLinks, &st);
}

// Not the opposite of path_exists: when a folder on the way may not be searched (EACCES), both
// answer false. With links followed, a dangling link counts as free.
bool lv::path_is_free(const std::string& path, bool followLinks)
{
    struct stat st;
    // Tested first because stat_of sets no errno for an empty path, and a stale ENOENT would pass
    // for a free name.
    if (path.empty())
        return false;
    return !stat_of(path, followLinks, &st) && (errno == ENOENT || errno == ENOTDIR);
}

bool lv::path_is_file(const std::string& path, bool followLinks)
{
    struct stat st;
    return stat_of(path, followLinks, &st) && S_ISREG(st.st_mode);
}

bool lv::path_is_folder(const std::string& path, bool followLinks)
{
    struct stat st;
    return stat_of(path, followLinks, &st) && S_ISDIR(st.st_mode);
}

bool lv::regular_file_size(const std::string& path, std::uint64_t* size)
{
    struct stat st;
    if (!stat_of(path, true, &st) || !S_ISREG(st.st_mode))
        return false;
    *size = std::uint64_t(st.st_size);
    return true;
}

bool lv::paths_name_same_item(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    // Inode numbers are unique only within one device, so both are compared. Two hard links to one
    // file count as the same item.
    return stat_of(a, true, &sa) && stat_of(b, true, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int lv::create_folder(const std::string& path, unsigned mode)
{
    if (path.empty())
        return ENOENT;
    return ::mkdir(path.c_str(), mode_t(mode)) == 0 ? 0 : errno_or_io();
}

bool lv::create_folders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder itself decides, not ec, so one that already stood there or that another process
    // made meanwhile is a success.
    return path_is_folder(path);
}

bool lv::restrict_to_owner(const std::string& path)
{
    return !path.empty() && ::chmod(path.c_str(), S_IRWXU) == 0;
}

int lv::rename_path(const std::string& from, const std::string& to)
{
    // Both paths must be on one file system; otherwise rename fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno_or_io();
}

int lv::remove_path(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    return ::remove(path.c_str()) == 0 ? 0 : errno_or_io();
}

bool lv::remove_path_tree(const std::string& path, std::uint64_t* removed)
{
    std::error_code ec;
    const std::uintmax_t count = path.empty() ? 0 : std::filesystem::remove_all(path, ec);
    // On an error remove_all returns the largest uintmax_t rather than a count, so 0 is given. A
    // missing or empty path is no error: it removes 0 items and answers true.
    if (removed)
        *removed = ec ? 0 : std::uint64_t(count);
    return !ec;
}

std::vector<lv::FolderItem> lv::folder_items(const std::string& folder, int* error)
{
    std::vector<FolderItem> items;
    if (error)
        *error = 0;
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir) {
        if (error)
            *error = folder.empty() ? ENOENT : errno_or_io();
        return items;
    }
    // The folder is not empty here, so back() is valid. "/" gives "/etc" rather than "//etc".
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        FolderItem item { prefix + name, ItemKind::None };
        struct stat st;
        // An item that vanished after readdir returned it stays in the list with kind None.
        if (stat_of(item.path, false, &st))
            item.kind = kind_of(st.st_mode);
        items.push_back(std::move(item));
    }
    ::closedir(dir);
    return items;
}

std::string lv::temporary_directory()
{
    std::error_code ec;
    std::string path = std::filesystem::temp_directory_path(ec).string();
    return ec || path.empty() ? std::string("/tmp") : path;
}

int lv::make_unique_folder(std::string* pattern)
{
    // A shorter string cannot hold the six characters to replace. The name is written into the
    // string's own buffer, so its length stays the same.
    if (!pattern || pattern->size() < 6)
        return EINVAL;
    return ::mkdtemp(pattern->data()) ? 0 : errno_or_io();
}

int lv::make_unique_file(std::string* pattern)
{
    if (!pattern || pattern->size() < 6)
        return EINVAL;
    // The descriptor is closed at once but the file stays, which keeps the name taken until the
    // caller opens it by path.
    const int fd = ::mkstemp(pattern->data());
    if (fd < 0)
        return errno_or_io();
    ::close(fd);
    return 0;
}

std::string lv::resolved_path(const std::string& path)
{
    char resolved[PATH_MAX];
    return !path.empty() && ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string lv::current_folder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string lv::running_program_path()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating null, so the length comes from n.
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string lv::read_file_start(const std::string& path, std::size_t count)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string head(count, '\0');
    const ssize_t n = count ? ::read(fd, head.data(), count) : 0;
    ::close(fd);
    // One read may bring fewer bytes than asked, so the zero filling is cut off; a failed read
    // leaves "".
    head.resize(n > 0 ? std::size_t(n) : 0);
    return head;
}

bool lv::volume_space_of(const std::string& path, VolumeSpace* space)
{
    struct statvfs vfs;
    if (path.empty() || ::statvfs(path.c_str(), &vfs) != 0)
        return false;
    // Saturates where a huge volume's bytes would not fit.
    const unsigned __int128 free = (unsigned __int128)vfs.f_bavail * vfs.f_frsize;
    // Counts are in units of f_frsize, not f_bsize. The product is taken in 128 bits: 2^62 blocks
    // of 4096 bytes make 2^74, which is then capped at UINT64_MAX.
    const unsigned __int128 total = (unsigned __int128)vfs.f_blocks * vfs.f_frsize;
    space->free = free > UINT64_MAX ? UINT64_MAX : std::uint64_t(free);
    space->total = total > UINT64_MAX ? UINT64_MAX : std::uint64_t(total);
    space->block = std::uint32_t(vfs.f_bsize);
    space->read_only = (vfs.f_flag & ST_RDONLY) != 0;
    return true;
}

int lv::read_extended_attribute(const std::string& path, const char* name, std::string* value)
{
    // Asked for its size and read; a value that grew in between is asked for again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return errno_or_io();
        std::string bytes(std::size_t(size), '\0');
        // A size of 0 would make getxattr ask for the length again instead of reading, so an empty
        // value skips the second call.
        const ssize_t n = size == 0 ? 0 : ::getxattr(path.c_str(), name, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(std::size_t(n));
            *value = std::move(bytes);
            return 0;
        }
        // ERANGE means the value outgrew the buffer since it was measured, and the loop measures
        // again, four times at most. A value that shrank is trimmed to n above.
        if (errno != ERANGE)
            return errno_or_io();
    }
    return ERANGE;
}

int lv::write_extended_attribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0 ? 0 : errno_or_io();
}

int lv::remove_extended_attribute(const std::string& path, const char* name)
{
    return ::removexattr(path.c_str(), name) == 0 ? 0 : errno_or_io();
}

bool lv::ExclusiveFileLock::acquire(const std::string& path)
{
    // The lock held before is given up even when taking the new one fails.
    release();
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this object closed its own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void lv::ExclusiveFileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second release harmless, as when the destructor follows an explicit call. The lock
    // file itself stays on disk.
    m_fd = -1;
}

std::string lv::file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string lv::parent_path_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string lv::extension_of(const std::string& path) { return std::filesystem::path(path).extension().string(); }

std::string lv::join_path(const std::string& folder, const std::string& name)
{
    // An absolute `name` replaces the folder: "/a" and "/b" give "/b". An empty one leaves a
    // trailing slash: "a" gives "a/".
    return (std::filesystem::path(folder) / name).string();
}
