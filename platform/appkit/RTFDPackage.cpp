/*
 * Reads and writes RTFD packages as folders on disk. Reading opens the folder, loads TXT.rtf, then
 * runs the RTF reader with a callback that loads an attached file when the text asks for it.
 * Writing checks the names, makes the folder, and writes the text followed by the attached files.
 * Both directions reach members by plain name relative to an open folder descriptor, one member at
 * a time. A failure ends the operation with a reason, and a failed write also removes what it
 * made.
 */
#include "platform/appkit/RTFDPackage.h"

#include "platform/appkit/TextAttachment.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {
namespace {

// 64 shifted left by 20 bits is 67,108,864 bytes, the cap on TXT.rtf. A file of exactly that size
// still passes, since read_member refuses only larger ones.
constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;

// Owns one descriptor and closes it on every return path. It may hold a negative value from a
// failed open, which is not closed. Copying is disabled because two owners would close the same
// number twice, and by then it could belong to another file.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string quoted(const std::string& name) { return "\u201c" + name + "\u201d"; }

// A plain file directly inside the folder, read whole when it holds at most `limit` bytes.
std::optional<std::string> read_member(int folder, const std::string& name, std::size_t limit, std::string* error)
{
    // This comes before openat, which would follow a slash or ".." in the name out of the folder.
    // `error` must not be null here; callers pass a real string.
    if (!is_safe_attachment_name(name)) {
        *error = "The package names a file outside it.";
        return std::nullopt;
    }
    // O_NOFOLLOW makes a link fail with ELOOP, which picks the message below. O_NONBLOCK keeps the
    // open from waiting for a writer when the name is a FIFO, whose type is only known after the
    // fstat.
    Fd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        *error = errno == ELOOP ? "The package\u2019s file " + quoted(name) + " is a link, which is not read."
                                : "The package\u2019s file " + quoted(name) + " is missing.";
        return std::nullopt;
    }
    // Type and size come from the open descriptor, not the path, so they describe the same file
    // that is then read, even if the name is replaced meanwhile.
    if (!S_ISREG(st.st_mode)) {
        *error = "The package\u2019s item " + quoted(name) + " is not a file.";
        return std::nullopt;
    }
    if (std::uint64_t(st.st_size) > limit) {
        *error = "The package\u2019s file " + quoted(name) + " is too large.";
        return std::nullopt;
    }
    // The size is fixed here: a file that grows later is read only up to it, and one that shrinks
    // makes read return 0 early and is refused below as incomplete.
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    if (got != bytes.size()) {
        *error = "The package\u2019s file " + quoted(name) + " could not be read.";
        return std::nullopt;
    }
    return bytes;
}

bool write_member(int folder, const std::string& name, const std::string& bytes)
{
    if (!is_safe_attachment_name(name))
        return false;
    // O_EXCL refuses a name that already exists, so two entries with the same name fail the write
    // instead of the second replacing the first.
    Fd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop continues from `done` until all are
        // accepted.
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    // Waits for the contents to reach storage, so an error that shows up only then still fails the
    // write.
    return ::fsync(fd.get()) == 0;
}

void remove_partial(const std::string& folder)
{
    // Only what this write made: the folder's plain files, then the folder.
    if (DIR* dir = ::opendir(folder.c_str())) {
        // Names are removed relative to the opened folder. With flags 0 unlinkat does not remove
        // directories, and rmdir fails if anything is left.
        const int dfd = ::dirfd(dir);
        while (dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlinkat(dfd, e->d_name, 0);
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

}

std::optional<NSAttributedString> read_rtfd_package(const std::string& folder, std::string* error,
    docformat::DocumentAttributes* attributes)
{
    std::string why;
    // `error` may be null in this function, so read_member writes to the local `why` and the
    // reason is passed on here.
    auto refuse = [&](const std::string& reason) -> std::optional<NSAttributedString> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return refuse("The package could not be opened.");
    const std::optional<std::string> rtf = read_member(dir.get(), "TXT.rtf", kMaxTextBytes, &why);
    if (!rtf)
        return refuse(why);
    std::size_t total = 0;
    // Captures `dir` and `total` by reference, so it is usable only while this function runs.
    // `total` grows with each successful load: four files of 64 MiB reach 256 MiB and pass, and
    // one more byte refuses the package.
    const AttachmentSource files = [&](const std::string& name, std::string* reason) -> std::optional<std::string> {
        if (name == "TXT.rtf") {
            *reason = "The package\u2019s text attaches itself.";
            return std::nullopt;
        }
        auto bytes = read_member(dir.get(), name, kMaxAttachmentBytes, reason);
        if (bytes && (total += bytes->size()) > kMaxAttachmentTotal) {
            *reason = "The package\u2019s attached files are too large together.";
            return std::nullopt;
        }
        return bytes;
    };
    return attributed_string_from_rtf(*rtf, files, error, attributes);
}

bool write_rtfd_package(const std::string& folder, const RTFDContents& contents, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Done before mkdir, so a bad name leaves nothing on disk. TXT.rtf is reserved for the text
    // itself.
    for (const auto& [name, bytes] : contents.files)
        if (!is_safe_attachment_name(name) || name == "TXT.rtf")
            return fail("An attached file\u2019s name " + quoted(name) + " cannot be in the package.");
    // mkdir fails if the path exists, so remove_partial below is only reached for a folder this
    // call has made.
    if (::mkdir(folder.c_str(), 0777) != 0)
        return fail(std::string("The package could not be made: ") + std::strerror(errno) + ".");
    bool ok = false;
    {
        Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        ok = dir.get() >= 0 && write_member(dir.get(), "TXT.rtf", contents.rtf);
        for (std::size_t i = 0; ok && i < contents.files.size(); ++i)
            ok = write_member(dir.get(), contents.files[i].first, contents.files[i].second);
        // Syncing the folder makes the new entries durable; syncing each file covers only its
        // contents.
        ok = ok && ::fsync(dir.get()) == 0;
    }
    if (!ok) {
        // Saved before the cleanup, whose own system calls can change errno.
        const int e = errno;
        remove_partial(folder);
        return fail(std::string("The package could not be written: ") + std::strerror(e) + ".");
    }
    return true;
}

}
