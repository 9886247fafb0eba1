#include "platform/files/PackageSwap.h"

#include "platform/files/FileManager_p.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int injected(lv::FileStep step, const std::string& path) { return lv::injected_file_fault(step, path); }

// What flush_waits reports, added to by whichever thread waits.
std::atomic<unsigned long long> g_flushWaitNanoseconds { 0 };
std::atomic<unsigned long> g_flushRounds { 0 }, g_flushedItems { 0 };

// Counts the time from its making to its end as one flush round of `items` items.
class FlushWaitTimer {
public:
    explicit FlushWaitTimer(std::size_t items)
        : m_items(items)
        , m_start(std::chrono::steady_clock::now())
    {
    }
    ~FlushWaitTimer()
    {
        const auto waited = std::chrono::steady_clock::now() - m_start;
        g_flushWaitNanoseconds += static_cast<unsigned long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count());
        ++g_flushRounds;
        g_flushedItems += static_cast<unsigned long>(m_items);
    }
    FlushWaitTimer(const FlushWaitTimer&) = delete;
    FlushWaitTimer& operator=(const FlushWaitTimer&) = delete;

private:
    std::size_t m_items;
    std::chrono::steady_clock::time_point m_start;
};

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

// Copies the bytes [begin, end) of `in` to the same place in `out`; `written` is raised to
// the end of the last byte written.
int copy_span(int in, int out, off_t begin, off_t end, const std::string& to, off_t* written)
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
        *written = std::max(*written, at);
    }
    return 0;
}

// The files and folders a flushed copy has written, flushed all together once every byte
// is written (flush_items). Each file's writeback starts as soon as it is copied; flushing
// each one before the next was begun made every file wait for a commit of the disk's
// journal of its own, and flushing the folders only after their files (and each after the
// folders inside it) added a wait for the disk per level of folders. The flushes need no
// order among them: the copy is out of sight until it is swapped in, and what must stay
// true is only that nothing is swapped in before every item listed here is flushed.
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
    off_t pos = 0, end_written = 0;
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
        e = copy_span(in, out, data, hole, to, &end_written);
        pos = hole;
    }
    // The bytes written reach the end unless the file ends in a hole (or became shorter
    // while it was read): only then is the length set apart.
    if (!e && end_written != st.st_size && ::ftruncate(out, st.st_size) != 0)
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
// `made`: the top folder `to` exists already, empty (made under a unique name); it takes
// the mode the copy would have made it with.
int copy_tree(const std::string& from, const std::string& to, FlushList* flush, const lv::CopyFilter* keep = nullptr,
    const std::string& relative = {}, bool made = false)
{
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (made) {
        if (::chmod(to.c_str(), (st.st_mode & 0777) | 0700) != 0)
            return errno;
    } else {
        if (int e = injected(lv::FileStep::MakeFolder, to))
            return e;
        if (::mkdir(to.c_str(), (st.st_mode & 0777) | 0700) != 0)
            return errno;
    }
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

// The threads that flush a copy's items side by side. A flush waits for the disk to write
// the item and to empty its cache; flushes that wait together are served by one emptying
// of the cache, where one after another each waited for its own. Made on first use and
// asleep between saves; they run nothing but fsync on paths they are given, and are never
// destroyed, so the program's exit does not wait for them.
class FlushCrew {
public:
    static constexpr int kThreads = 8; // the caller included

    // Runs task(0) … task(count − 1), up to kThreads at once, and returns when all are done.
    void run(int count, const std::function<void(int)>& task)
    {
        std::unique_lock lock(m_mutex);
        m_free.wait(lock, [&] { return !m_task; });
        while (int(m_threads.size()) < std::min(count, kThreads) - 1)
            m_threads.emplace_back([this] { work(); });
        m_task = &task;
        m_count = count;
        m_next = 0;
        m_unfinished = count;
        m_wake.notify_all();
        take_tasks(lock);
        m_finished.wait(lock, [&] { return m_unfinished == 0; });
        m_task = nullptr;
        m_free.notify_one();
    }

private:
    ~FlushCrew() = delete;

    // Takes the run's tasks one at a time while any is left; called with the lock held.
    void take_tasks(std::unique_lock<std::mutex>& lock)
    {
        while (m_task && m_next < m_count) {
            const int index = m_next++;
            const std::function<void(int)>& task = *m_task;
            lock.unlock();
            task(index);
            lock.lock();
            if (--m_unfinished == 0)
                m_finished.notify_all();
        }
    }

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_task && m_next < m_count; });
            take_tasks(lock);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished, m_free;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0, m_next = 0, m_unfinished = 0;
};

FlushCrew& flush_crew()
{
    static FlushCrew* crew = new FlushCrew;
    return *crew;
}

// Flushes the items side by side. The fault hook is asked about every item first, in
// order, on the calling thread; the first failure, in list order, is the answer.
int flush_items(const FlushList& items)
{
    for (const std::string& path : items)
        if (int e = lv::injected_file_fault(lv::FileStep::Flush, path))
            return e;
    if (items.empty())
        return 0;
    const FlushWaitTimer timer(items.size());
    std::vector<int> errors(items.size(), 0);
    auto flush_one = [&](int i) {
        const int fd = ::open(items[std::size_t(i)].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            errors[std::size_t(i)] = errno;
            return;
        }
        if (::fsync(fd) != 0)
            errors[std::size_t(i)] = errno;
        ::close(fd);
    };
    if (items.size() == 1)
        flush_one(0);
    else
        flush_crew().run(int(items.size()), flush_one);
    for (int e : errors)
        if (e)
            return e;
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

namespace {

// The thread that deletes what delete_item_in_background handed it, in order. Started on
// first use; finish() waits for the queue to empty and joins it, and the program's exit
// does so too (an exit handler, which runs before the temporary folder is removed).
class BackgroundDeleter {
public:
    void add(std::string path)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            m_stopping = false;
            m_thread = std::thread([this] { work(); });
            static const bool registered = std::atexit([] { background_deleter().finish(); }) == 0;
            (void)registered;
        }
        m_queue.push_back(std::move(path));
        m_wake.notify_one();
    }

    void finish()
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_wake.notify_one();
        lock.unlock();
        m_thread.join();
    }

    // Whether the item is waiting for the thread or being deleted by it.
    bool pending(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        return path == m_current || std::find(m_queue.begin(), m_queue.end(), path) != m_queue.end();
    }

    static BackgroundDeleter& background_deleter()
    {
        // Never destroyed: the exit handler may run after static objects made later.
        static BackgroundDeleter* deleter = new BackgroundDeleter;
        return *deleter;
    }

private:
    ~BackgroundDeleter() = delete;

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, with nothing left
            m_current = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            (void)lv::delete_item_recursively(m_current); // a hidden leftover at worst: the next run removes it
            lock.lock();
            m_current.clear();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_queue;
    std::string m_current; // the item the thread is deleting; written with the lock held
    std::thread m_thread;
    bool m_stopping = false;
};

// Six random letters and digits, as mkdtemp puts in its names.
std::string random_suffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] {};
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(std::rand());
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

// Moves `path` into `folder` under a fresh hidden name, which goes to `moved`. The name is
// taken by the rename itself (never over an existing item: replacing even an empty folder
// made as a placeholder would cost the freeing of it). An errno, or 0.
int move_under_hidden_name(const std::string& path, const std::string& folder, std::string* moved)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = folder + "/.lv-deleting-" + random_suffix();
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, hidden.c_str(), RENAME_NOREPLACE) == 0) {
            *moved = hidden;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

}

namespace {

// delete_item_in_background of `path`; `hidden`: the item already has a hidden name that a
// later run clears, so where it cannot be moved into the temporary folder it is deleted
// in the background where it is, instead of at once.
void hand_to_background_deletion(const std::string& path, bool hidden)
{
    const std::string folder = lv::temporary_items_folder();
    std::string moved;
    if (!folder.empty() && move_under_hidden_name(path, folder, &moved) == 0)
        BackgroundDeleter::background_deleter().add(std::move(moved));
    else if (hidden)
        BackgroundDeleter::background_deleter().add(path);
    else
        (void)lv::delete_item_recursively(path); // no temporary folder, or it lies on another file system
}

}

void lv::delete_item_in_background(const std::string& path) { hand_to_background_deletion(path, false); }

void lv::finish_background_deletions() { BackgroundDeleter::background_deleter().finish(); }

lv::FlushWaits lv::flush_waits()
{
    FlushWaits waits;
    waits.seconds = double(g_flushWaitNanoseconds.load()) * 1e-9;
    waits.rounds = g_flushRounds.load();
    waits.items = g_flushedItems.load();
    return waits;
}

OSErr lv::copy_folder_synced(const std::string& from, const std::string& to, bool flush)
{
    return copy_folder_selected(from, to, nullptr, flush);
}

namespace {

// copy_folder_selected into `to`, made (and empty) when `made` is set.
OSErr copy_folder_into(const std::string& from, const std::string& to, const lv::CopyFilter& keep, bool flush, bool made)
{
    FlushList flushed;
    int e = copy_tree(from, to, flush ? &flushed : nullptr, &keep, {}, made);
    if (!e)
        e = flush_items(flushed);
    if (e) {
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0)
            (void)lv::delete_item_recursively(to); // the copy's own error is the one to report
        return lv::os_error_from_errno(e);
    }
    return noErr;
}

}

OSErr lv::copy_folder_selected(const std::string& from, const std::string& to, const CopyFilter& keep, bool flush)
{
    return copy_folder_into(from, to, keep, flush, false);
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
        if (!BackgroundDeleter::background_deleter().pending(path)) // an earlier save's old copy, going already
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
    if (int e = injected(FileStep::MakeFolder, staged))
        return os_error_from_errno(e);
    // The copy is made in the folder that takes the unique name.
    if (!::mkdtemp(staged.data()))
        return os_error_from_errno(errno);
    if (OSErr err = copy_folder_into(source, staged, nullptr, true, true))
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
    {
        const FlushWaitTimer timer(1);
        lv::sync_folder(parent); // the swap stands either way
    }
    // The old item now sits under the private name: only now does it go, off the save's
    // path, even where the temporary folder lies on another file system (documents on a
    // disk, temporary files in memory), where moving it there would mean deleting it here:
    // it is then deleted in the background where it is, out of sight under the staged
    // copy's name, and a run that ends first leaves it to the next save of the item. The
    // save is done; a leftover is only clutter.
    if (replacing)
        hand_to_background_deletion(staged, true);
    return noErr;
}
