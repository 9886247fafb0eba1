// The user's folders: FindFolder over the XDG base and user directories.
#include "platform/files/Files.h"
#include "platform/files/FileManager_p.h"
#include "platform/files/PackageSwap.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::map<OSType, std::string>& overrides()
{
    static std::map<OSType, std::string> table;
    return table;
}

std::string home_directory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string env_or(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return (value && *value == '/') ? std::string(value) : fallback;
}

// XDG_DOCUMENTS_DIR and friends from user-dirs.dirs ("$HOME/..." or an absolute path).
std::string user_dir(const char* key, const std::string& fallback)
{
    std::string home = home_directory();
    std::ifstream in(env_or("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
    std::string line;
    std::string prefix = std::string(key) + "=\"";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && value != home && value != home + "/")
            return value;
    }
    return fallback;
}

std::string& temporary_folder_path()
{
    static std::string folder;
    return folder;
}

// Temporary files do not outlive the run that made them.
void remove_temporary_folder()
{
    const std::string& folder = temporary_folder_path();
    if (folder.empty())
        return;
    lv::finish_background_deletions(); // it deletes inside the folder
    if (lv::delete_folder_contents(folder) == noErr)
        ::rmdir(folder.c_str());
}

constexpr const char* kOwnerFileName = ".owner";

// Marks the folder as this run's: a lock held on its owner file for the life of the
// process, which the kernel lets go however the run ends.
void own_temporary_folder(const std::string& folder)
{
    static int held = -1;
    if (held >= 0)
        ::close(held);
    held = ::open((folder + "/" + kOwnerFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0) {
        ::close(held);
        held = -1;
    }
}

// The program's private temporary folder, made once per run (mode 0700) and removed
// when the program ends. Folders that runs which were killed left beside it are removed
// on the way.
std::string private_temporary_folder()
{
    std::string& folder = temporary_folder_path();
    if (!folder.empty() && ::access(folder.c_str(), F_OK) == 0)
        return folder;
    std::string base = env_or("XDG_RUNTIME_DIR", env_or("TMPDIR", "/tmp"));
    std::string tmpl = base + "/lettrovane-XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        base = "/tmp";
        tmpl = "/tmp/lettrovane-XXXXXX";
        if (!::mkdtemp(tmpl.data()))
            return "";
    }
    own_temporary_folder(tmpl);
    lv::remove_dead_temporary_folders(base);
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(remove_temporary_folder);
    }
    folder = tmpl;
    return folder;
}

std::string folder_path(OSType type)
{
    if (auto it = overrides().find(type); it != overrides().end())
        return it->second;
    std::string home = home_directory();
    switch (type) {
    case kDocumentsFolderType:
        return user_dir("XDG_DOCUMENTS_DIR", home + "/Documents");
    case kDesktopFolderType:
        return user_dir("XDG_DESKTOP_DIR", home + "/Desktop");
    case kApplicationSupportFolderType:
        return env_or("XDG_DATA_HOME", home + "/.local/share");
    case kFontsFolderType:
        return env_or("XDG_DATA_HOME", home + "/.local/share") + "/fonts";
    case kPreferencesFolderType:
        return env_or("XDG_CONFIG_HOME", home + "/.config");
    case kTemporaryFolderType:
    case kChewableItemsFolderType:
        return private_temporary_folder();
    default:
        return "";
    }
}

// mkdir -p without following links for the parts it creates.
OSErr make_folders(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? OSErr(noErr) : OSErr(dirNFErr);
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        if (OSErr err = make_folders(path.substr(0, slash)))
            return err;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return lv::os_error_from_errno(errno);
    return noErr;
}

OSErr find_folder_path(OSType folderType, Boolean createFolder, std::string* path)
{
    *path = folder_path(folderType);
    if (path->empty())
        return fnfErr;
    struct stat st;
    if (::stat(path->c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? OSErr(noErr) : OSErr(fnfErr);
    if (!createFolder)
        return fnfErr;
    return make_folders(*path);
}
}

std::string lv::temporary_items_folder() { return folder_path(kTemporaryFolderType); }

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID)
{
    std::string path;
    if (OSErr err = find_folder_path(folderType, createFolder, &path))
        return err;
    if (foundVRefNum)
        *foundVRefNum = kLVVolumeRefNum;
    if (foundDirID)
        *foundDirID = lv::directory_id_of_path(path);
    return noErr;
}

OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    std::string path;
    if (OSErr err = find_folder_path(folderType, createFolder, &path))
        return err;
    return lv::ref_from_path(path, foundRef);
}

void lv::set_folder_override(OSType folderType, const std::string& path)
{
    if (path.empty())
        overrides().erase(folderType);
    else
        overrides()[folderType] = path;
}

int lv::remove_dead_temporary_folders(const std::string& base)
{
    // A folder with no owner file is older than the owner files, or was caught between
    // being made and being marked: only an old one is taken for dead.
    constexpr std::time_t kUnmarkedAge = 10 * 60;
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    const std::string own = temporary_folder_path();
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("lettrovane-", 0) != 0)
            continue;
        const std::string path = base + "/" + name;
        struct stat st {};
        if (path == own || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        bool dead = false;
        const int fd = ::open((path + "/" + kOwnerFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            dead = ::flock(fd, LOCK_EX | LOCK_NB) == 0; // no living run holds it
            ::close(fd);
        } else {
            dead = errno == ENOENT && std::time(nullptr) - st.st_mtime > kUnmarkedAge;
        }
        if (dead && lv::delete_item_recursively(path) == noErr)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
