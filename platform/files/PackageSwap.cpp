#include "platform/files/PackageSwap.h"

#include "platform/files/FileManager_p.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

int injected(lv::FileStep step, const std::string& path) { return lv::injected_file_fault(step, path); }

std::string parent_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the bytes [begin, end) of `in` to the same place in `out`.
int copy_span(int in, int out, off_t begin, off_t end, const std::string& to)
{
    char buffer[1 << 16];
    for (off_t at = begin; at < end;) {
        const ssize_t n = ::pread(in, buffer, std::size_t(std::min<off_t>(end - at, off_t(sizeof buffer))), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0; // the file became shorter while it was copied
        if (int e = injected(lv::FileStep::Write, to))
            return e;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(out, buffer + done, std::size_t(n - done), at + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : ENOSPC;
            done += w;
        }
        at += n;
    }
    return 0;
}

// The items a flushed copy has written, flushed together once every byte is written
// (flush_copied). Each file's writeback starts as soon as it is copied; flushing each one
// before the next was begun made every file wait for a commit of the disk's journal of
// its own, where one flush after all of them finds most of the work already done. What
// must stay true: nothing is swapped in before every item listed here is flushed.
using FlushList = std::vector<std::string>;

int copy_file(const std::string& from, const std::string& to, mode_t mode, FlushList* flush)
{
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return e;
    }
    // Only the file's data is copied: the holes of a sparse file stay holes, so a package
    // holding a "file" of a gigabyte of nothing costs nothing to open or to save.
    int e = 0;
    struct stat st {};
    if (::fstat(in, &st) != 0)
        e = errno;
    off_t pos = 0;
    while (!e && pos < st.st_size) {
        off_t data = ::lseek(in, pos, SEEK_DATA), hole = st.st_size;
        if (data < 0) {
            if (errno == ENXIO)
                break; // the rest is a hole
            data = pos; // a file system that cannot tell: every byte is copied
        } else {
            hole = ::lseek(in, data, SEEK_HOLE);
            if (hole < 0 || hole > st.st_size)
                hole = st.st_size;
        }
        e = copy_span(in, out, data, hole, to);
        pos = hole;
    }
    if (!e && ::ftruncate(out, st.st_size) != 0)
        e = errno;
    if (!e && flush) {
        // Only a start: the flush of the list waits for it.
        (void)::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        flush->push_back(to);
    }
    if (::close(out) != 0 && !e)
        e = errno;
    ::close(in);
    return e;
}

// `keep`, when set, is asked for every item below the top folder by its path relative to
// it ("contents/PkgInfo") and whether it is a folder; what it refuses is not copied.
int copy_tree(const std::string& from, const std::string& to, FlushList* flush, const lv::CopyFilter* keep = nullptr,
    const std::string& relative = {})
{
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (int e = injected(lv::FileStep::MakeFolder, to))
        return e;
    if (::mkdir(to.c_str(), (st.st_mode & 0777) | 0700) != 0)
        return errno;
    DIR* dir = ::opendir(from.c_str());
    if (!dir)
        return errno;
    std::vector<std::string> names;
    while (dirent* d = ::readdir(dir)) {
        std::string n = d->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    for (const std::string& n : names) {
        std::string a = from + "/" + n, b = to + "/" + n;
        struct stat s;
        if (::lstat(a.c_str(), &s) != 0)
            return errno;
        const std::string item = relative.empty() ? n : relative + "/" + n;
        if (keep && *keep && (S_ISDIR(s.st_mode) || S_ISREG(s.st_mode)) && !(*keep)(item, S_ISDIR(s.st_mode)))
            continue;
        int e = 0;
        if (S_ISDIR(s.st_mode))
            e = copy_tree(a, b, flush, keep, item);
        else if (S_ISREG(s.st_mode))
            e = copy_file(a, b, s.st_mode, flush);
        // Links and special files stay behind: a package never reaches outside itself.
        if (e)
            return e;
    }
    // An empty folder has no entries of its own to make durable: its parent's flush
    // records it.
    if (flush && !names.empty())
        flush->push_back(to);
    return 0;
}

// Flushes every item of the list, files and folders alike, in the order they were copied
// (a folder after its contents); the first failure is the answer.
int flush_copied(const FlushList& items)
{
    for (const std::string& path : items) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int e = lv::flush_descriptor(fd, path);
        ::close(fd);
        if (e)
            return e;
    }
    return 0;
}

}

OSErr lv::delete_item_recursively(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return os_error_from_errno(errno);
    if (S_ISDIR(st.st_mode)) {
        if (OSErr err = delete_folder_contents(path))
            return err;
        if (::rmdir(path.c_str()) != 0)
            return os_error_from_errno(errno);
        return noErr;
    }
    return ::unlink(path.c_str()) == 0 ? OSErr(noErr) : os_error_from_errno(errno);
}

OSErr lv::copy_folder_synced(const std::string& from, const std::string& to, bool flush)
{
    return copy_folder_selected(from, to, nullptr, flush);
}

OSErr lv::copy_folder_selected(const std::string& from, const std::string& to, const CopyFilter& keep, bool flush)
{
    FlushList flushed;
    int e = copy_tree(from, to, flush ? &flushed : nullptr, &keep);
    if (!e)
        e = flush_copied(flushed);
    if (e) {
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0)
            (void)delete_item_recursively(to); // the copy's own error is the one to report
        return os_error_from_errno(e);
    }
    return noErr;
}

namespace {

// Removes the copies a save of the same item staged and never swapped in (the program was
// killed in between). Only called with the folder's lock held: no save is under way there.
void remove_stale_staged_copies(const std::string& parent, const std::string& prefix)
{
    DIR* dir = ::opendir(parent.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(parent + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& path : stale)
        (void)lv::delete_item_recursively(path); // clutter only: a failure changes nothing
}

// The folder's lock for the time of one save: saves into one folder by several copies of
// the program take turns, so one never takes another's staged copy for a stale one.
class FolderSaveLock {
public:
    explicit FolderSaveLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderSaveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderSaveLock(const FolderSaveLock&) = delete;
    FolderSaveLock& operator=(const FolderSaveLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

}

OSErr lv::save_folder_atomically(const std::string& source, const std::string& destination)
{
    const std::string parent = parent_of(destination);
    const std::string prefix = "." + name_of(destination).substr(0, 180) + ".lv-save-";
    const FolderSaveLock lock(parent);
    if (lock.held())
        remove_stale_staged_copies(parent, prefix);
    std::string staged = parent + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(staged.data()))
        return os_error_from_errno(errno);
    ::rmdir(staged.c_str());
    if (OSErr err = copy_folder_synced(source, staged))
        return err;
    struct stat st;
    const bool replacing = ::lstat(destination.c_str(), &st) == 0;
    int e = injected(FileStep::Rename, destination);
    if (!e) {
        int flags = replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, destination.c_str(), unsigned(flags)) != 0)
            e = errno;
    }
    if (e) {
        (void)delete_item_recursively(staged); // the swap's error is the one to report
        return os_error_from_errno(e);
    }
    lv::sync_folder(parent); // the swap stands either way
    // The old item now sits under the private name: only now does it go.
    if (replacing)
        (void)delete_item_recursively(staged); // the save is done; a leftover is only clutter
    return noErr;
}
