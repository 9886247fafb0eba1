#include "platform/files/SafeWrite.h"

#include "platform/files/FileManager_p.h"
#include "platform/files/FlushPolicy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

lv::FileFaultHook& fault_hook()
{
    static lv::FileFaultHook hook;
    return hook;
}

std::string folder_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}

void lv::set_file_fault_hook(FileFaultHook hook) { fault_hook() = std::move(hook); }

int lv::injected_file_fault(FileStep step, const std::string& path)
{
    return fault_hook() ? fault_hook()(step, path) : 0;
}

int lv::flush_descriptor(int fd, const std::string& path)
{
    if (int e = injected_file_fault(FileStep::Flush, path))
        return e;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int lv::sync_folder(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int e = flush_descriptor(fd, path);
    ::close(fd);
    return e;
}

lv::SafeFileWrite::SafeFileWrite(const std::string& path)
    : m_path(path)
{
    // Folder listings pass over this prefix, so a save in progress is never seen.
    m_temporary = folder_of(path) + "/.lv-save-XXXXXX";
    m_fd = ::mkstemp(m_temporary.data());
    if (m_fd < 0) {
        m_status = os_error_from_errno(errno);
        m_temporary.clear();
    }
}

lv::SafeFileWrite::~SafeFileWrite()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void lv::SafeFileWrite::write(std::string_view bytes)
{
    if (m_status != noErr)
        return;
    if (int e = injected_file_fault(FileStep::Write, m_path)) {
        m_status = os_error_from_errno(e);
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_status = os_error_from_errno(n < 0 ? errno : ENOSPC);
            return;
        }
        done += std::size_t(n);
    }
}

OSErr lv::SafeFileWrite::commit()
{
    if (m_status != noErr)
        return m_status;
    if (m_committed)
        return paramErr;
    struct stat old;
    mode_t mode = 0644;
    const bool replacing = ::lstat(m_path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing)
        mode = old.st_mode & 07777;
    const bool flush = writes_are_flushed();
    int e = ::fchmod(m_fd, mode) == 0 ? 0 : errno;
    if (!e && flush)
        e = flush_descriptor(m_fd, m_path);
    if (::close(m_fd) != 0 && !e)
        e = errno;
    m_fd = -1;
    if (!e)
        e = injected_file_fault(FileStep::Rename, m_path);
    if (!e && !flush && replacing && exchange_unflushed()) {
        m_committed = true;
        return noErr;
    }
    if (!e && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        e = errno;
    if (e) {
        m_status = os_error_from_errno(e);
        return m_status;
    }
    m_committed = true;
    // The rename is in place; a folder that cannot be flushed does not undo it.
    if (flush)
        sync_folder(folder_of(m_path));
    return noErr;
}

bool lv::SafeFileWrite::exchange_unflushed()
{
    // Renaming over a file makes some file systems (ext4) start writing the new one to
    // the disk at once, as the cheap guard of programs that never flush; a write that is
    // not flushed on purpose (a private working copy, rewritten at every save) would pay
    // for that, and its disk traffic would compete with the flush of the package made
    // from it. Trading places instead leaves the new bytes to the normal writeback, and
    // the old file, deleted at once under the temporary name, is never written at all.
    // The name holds a whole file, old or new, at every moment, as with the rename.
    if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) != 0)
        return false; // a file system that cannot trade places: the rename does it
    (void)::unlink(m_temporary.c_str()); // the old file: a leftover under a hidden name at worst
    return true;
}
