#include "platform/files/Trash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string trash_folder()
{
    FSRef ref {};
    if (FSFindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder, &ref) != noErr)
        return "";
    return lv::path_from_ref(ref) + "/Trash";
}

bool make_folder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The path as a file URL's path: bytes other than unreserved ones and '/' escaped.
std::string escaped_path(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-'
            || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += { '%', hex[c >> 4], hex[c & 15] };
    }
    return out;
}

std::string local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// "name", then "name.2", "name.3"... before the extension: the first one whose info file
// this call could create (so two programs never claim one name). -1 when none.
int claim_info_file(const std::string& trash, const std::string& name, std::string* chosen)
{
    const std::string::size_type dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = n == 1 ? name : stem + "." + std::to_string(n) + extension;
        struct stat st;
        if (::lstat((trash + "/files/" + candidate).c_str(), &st) == 0)
            continue;
        const int fd = ::open((trash + "/info/" + candidate + ".trashinfo").c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *chosen = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The top folder of the file system `full` lies on: the highest folder above it on the
// same device.
std::string top_folder_of(const std::string& full, dev_t device)
{
    std::string top = full.substr(0, full.rfind('/'));
    while (!top.empty()) {
        const std::string parent = top.substr(0, top.rfind('/'));
        struct stat st;
        if (::stat(parent.empty() ? "/" : parent.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top.empty() ? "/" : top;
}

// The trash of the file system whose top folder is `top`, for items that cannot move to the
// user's own trash without being copied: "$top/.Trash/$uid" when the administrator made a
// shared ".Trash" (a real folder with the sticky bit), else "$top/.Trash-$uid".
std::string volume_trash_folder(const std::string& top)
{
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(::getuid());
    struct stat st;
    if (::lstat((base + "/.Trash").c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string shared = base + "/.Trash/" + uid;
        if (make_folder(shared) && ::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
            return shared;
    }
    const std::string own = base + "/.Trash-" + uid;
    if (make_folder(own) && ::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        return own;
    return "";
}

// Moves `full` into `trash` under a free name, its record first; `recorded` is the path the
// record gives (relative to the trash's own file system for a volume's trash).
OSErr move_into(const std::string& trash, const std::string& full, const std::string& recorded, std::string* trashedAs)
{
    const std::string name = full.substr(full.rfind('/') + 1);
    if (name.empty() || !make_folder(trash + "/files") || !make_folder(trash + "/info"))
        return ioErr;
    std::string chosen;
    const int fd = claim_info_file(trash, name, &chosen);
    if (fd < 0)
        return ioErr;
    const std::string info = "[Trash Info]\nPath=" + escaped_path(recorded) + "\nDeletionDate=" + local_time_now() + "\n";
    const bool written = ::write(fd, info.data(), info.size()) == ssize_t(info.size());
    ::close(fd);
    const std::string infoPath = trash + "/info/" + chosen + ".trashinfo";
    // The item moves only once its record is whole; a failed move takes the record back.
    if (!written || ::rename(full.c_str(), (trash + "/files/" + chosen).c_str()) != 0) {
        ::unlink(infoPath.c_str());
        return ioErr;
    }
    if (trashedAs)
        *trashedAs = trash + "/files/" + chosen;
    return noErr;
}

}

OSErr lv::move_to_trash(const std::string& path, std::string* trashedAs)
{
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return fnfErr;
    // The item's folder is resolved, not the item: a link goes to the trash itself, never
    // the file it points to.
    const std::string::size_type slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char absolute[PATH_MAX];
    if (name.empty() || name == "." || name == ".." || !::realpath(folder.c_str(), absolute))
        return fnfErr;
    const std::string full = (std::string(absolute) == "/" ? "" : std::string(absolute)) + "/" + name;
    // The user's trash takes what lies on its own file system; anything else goes to the
    // trash of the file system it is on, so that nothing is copied and the move stays whole.
    const std::string home = trash_folder();
    struct stat homeStat;
    if (home.empty() || !make_folder(home) || ::stat(home.c_str(), &homeStat) != 0)
        return ioErr;
    if (homeStat.st_dev == st.st_dev)
        return move_into(home, full, full, trashedAs);
    const std::string top = top_folder_of(full, st.st_dev);
    const std::string trash = volume_trash_folder(top);
    if (trash.empty())
        return ioErr;
    const std::string relative = top == "/" ? full.substr(1) : full.substr(top.size() + 1);
    return move_into(trash, full, relative, trashedAs);
}
