#include "platform/files/SaveWithBackup.h"

#include "platform/files/PackageSwap.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SavingState {
    lv::backup_save::SaveFaultHook fault;
    unsigned temporaryCounter = 0;
};

SavingState& state()
{
    static SavingState s;
    return s;
}

// errno of an injected failure at the step, 0 to go on.
int fault_at(lv::backup_save::SaveStep step) { return state().fault ? state().fault(step) : 0; }

bool fails(lv::backup_save::SaveStep step)
{
    if (const int e = fault_at(step)) {
        errno = e;
        return true;
    }
    return false;
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string extension_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// A new file that nothing else has the name of, in the folder: ".pid-seconds-n.ext".
int make_temporary(const std::string& folder, const std::string& extension, std::string* path)
{
    for (int tries = 0; tries < 1000; ++tries) {
        char name[96];
        std::snprintf(name, sizeof name, ".%d-%lld-%u%s%s", int(::getpid()), static_cast<long long>(std::time(nullptr)),
            ++state().temporaryCounter, extension.empty() ? "" : ".", extension.c_str());
        *path = folder + "/" + name;
        const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return ::fsync(fd) == 0;
}

// The bytes in a new temporary file in the folder; false (nothing left behind) on failure.
bool write_temporary(const std::string& folder, const std::string& extension, std::string_view bytes, std::string* path)
{
    const int fd = make_temporary(folder, extension, path);
    if (fd < 0)
        return false;
    const bool written = !fails(lv::backup_save::SaveStep::WriteTemporary) && write_all(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(path->c_str());
        return false;
    }
    return true;
}

bool exchange(const std::string& a, const std::string& b, lv::backup_save::SaveStep step)
{
    if (fails(step))
        return false;
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool move(const std::string& from, const std::string& to, lv::backup_save::SaveStep step)
{
    if (fails(step))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void sync_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// The old file's permissions (and, where we may, its owner) on the file now in its place.
void carry_attributes(const std::string& path, const struct stat& old, bool writable)
{
    (void)::chown(path.c_str(), old.st_uid, old.st_gid); // only root may give a file away
    ::chmod(path.c_str(), (old.st_mode & 07777) | (writable ? S_IWUSR : 0));
}

}

void lv::backup_save::set_save_fault_hook(SaveFaultHook hook) { state().fault = std::move(hook); }

std::string lv::backup_save::backup_name(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot <= start || dot + 1 == path.size())
        return path + "~";
    return path.substr(0, dot) + "~" + path.substr(dot);
}

lv::backup_save::SaveResult lv::backup_save::save_with_backup(const std::string& path, std::string_view bytes,
    const SaveOptions& options)
{
    // The file a link names is the one written: the link stays a link.
    std::string target = path;
    if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved))
        target = resolved;
    const std::string folder = folder_of(target);
    const std::string extension = extension_of(target);

    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (::access(folder.c_str(), W_OK) != 0)
            return kFolderNotWritable;
        std::string temporary;
        if (!write_temporary(folder, extension, bytes, &temporary))
            return kSaveFailed;
        // A new file appears whole or not at all; a file made meanwhile is not replaced.
        if (fails(SaveStep::MoveTemporaryIn)
            || ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            ::unlink(temporary.c_str());
            return kSaveFailed;
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(target.c_str(), 0666 & ~mask);
        sync_folder(folder);
        return kSaved;
    }
    if (!S_ISREG(old.st_mode))
        return kSaveFailed;
    if (!options.overwriteOK) {
        if (::access(target.c_str(), W_OK) != 0)
            return kFileReadOnly;
        if (options.knownModification
            && (options.knownModification->tv_sec != old.st_mtim.tv_sec
                || options.knownModification->tv_nsec != old.st_mtim.tv_nsec))
            return kChangedElsewhere;
    }

    std::string temporary;
    if (!write_temporary(folder, extension, bytes, &temporary))
        return kSaveFailed;
    const std::string backup = backup_name(target);
    const bool keepBackup = !options.deleteBackup;

    if (exchange(temporary, target, SaveStep::Exchange)) {
        // The temporary file holds the old contents now.
        if (keepBackup) {
            bool kept = exists(backup) && exchange(temporary, backup, SaveStep::ExchangeBackup);
            if (kept)
                ::unlink(temporary.c_str());
            else {
                ::unlink(backup.c_str());
                kept = move(temporary, backup, SaveStep::MoveToBackup);
                if (!kept)
                    ::unlink(temporary.c_str());
            }
            if (kept)
                carry_attributes(backup, old, false);
        } else
            ::unlink(temporary.c_str());
    } else {
        // No exchange here (or it failed): the old file steps aside as the backup, the new
        // one takes its name, and the old one comes back when that fails.
        ::unlink(backup.c_str());
        if (!move(target, backup, SaveStep::MoveToBackup)) {
            ::unlink(temporary.c_str());
            return kSaveFailed;
        }
        if (!move(temporary, target, SaveStep::MoveTemporaryIn)) {
            const bool restored = move(backup, target, SaveStep::RestoreBackup);
            ::unlink(temporary.c_str());
            (void)restored; // not restored: the old contents are still under the backup name
            return kSaveFailed;
        }
        if (!keepBackup)
            ::unlink(backup.c_str());
    }
    carry_attributes(target, old, options.saveFilesWritable);
    sync_folder(folder);
    return kSaved;
}

lv::backup_save::SaveResult lv::backup_save::save_package_in_place(const std::string& path,
    const std::function<bool(const std::string& folder)>& write, bool overwriteOK)
{
    std::string target = path;
    if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved))
        target = resolved;
    const std::string folder = folder_of(target);
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0) {
        if (!S_ISDIR(old.st_mode) && !S_ISREG(old.st_mode))
            return kSaveFailed;
        if (!overwriteOK && ::access(target.c_str(), W_OK) != 0)
            return kFileReadOnly;
    } else if (::access(folder.c_str(), W_OK) != 0)
        return kFolderNotWritable;
    const auto slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string staged = folder + "/." + name.substr(0, 180) + ".lv-write-XXXXXX";
    if (!::mkdtemp(staged.data()))
        return kSaveFailed;
    ::rmdir(staged.c_str());
    if (!write(staged)) {
        (void)lv::delete_item_recursively(staged); // whatever the writer left; its failure is the one to report
        return kSaveFailed;
    }
    const OSErr err = lv::save_folder_atomically(staged, target);
    (void)lv::delete_item_recursively(staged); // our own scratch copy: a leftover is only clutter
    return err == noErr ? kSaved : kSaveFailed;
}
