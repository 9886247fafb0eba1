// File Manager stand-in over POSIX: names, folder IDs, forks and catalog information.
#include "platform/files/Files.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileManager_p.h"
#include "platform/files/FlushPolicy.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {
// Marks the first four bytes of an FSRef made here; path_from_ref refuses a ref without it, such
// as a zeroed one.
constexpr UInt32 kRefMagic = FOUR_CHAR_CODE("LVrf");
// Seconds from 1 January 1904, where Mac dates start, to 1 January 1970: 66 years with 17 leap
// days are 24107 days, times 86400. It is added to make a Mac date and subtracted in set_mod_date.
constexpr std::int64_t kUnixFrom1904 = 2082844800;

// ---- Folder and item IDs ---------------------------------------------------------------

struct NodeRegistry {
    // The inverse of paths: an ID is the index of its path there. Entries are added but not
    // removed or changed, so an ID keeps standing for the same path text as long as the process
    // runs, even after the item is renamed or deleted.
    std::unordered_map<std::string, SInt32> ids;
    std::vector<std::string> paths;
    NodeRegistry()
    {
        // Slots 0 and 1 hold no folder, which places "/" at index 2, the value of fsRtDirID. The
        // first path registered after that gets ID 3.
        paths = { "", "", "/" };
        ids["/"] = fsRtDirID;
    }
};
NodeRegistry& nodes()
{
    static NodeRegistry registry;
    return registry;
}

// Expects a path from normalise: "/a/b" gives "/a", "/a" gives "/", and the root gives "" because
// it has no parent.
std::string parent_path(const std::string& path)
{
    if (path == "/")
        return "";
    auto slash = path.rfind('/');
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string last_component(const std::string& path)
{
    if (path == "/")
        return "";
    return path.substr(path.rfind('/') + 1);
}

std::string join(const std::string& dir, const std::string& name)
{
    // The root already ends in a slash; a plain join would give "//name", which the ID table would
    // not match with "/name".
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Makes a path absolute and removes "." components and doubled or trailing slashes;
// ".." is resolved textually.
std::string normalise(const std::string& input)
{
    std::string path = input;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd))
            return "";
        path = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        // At the root there is nothing to drop, so "/../a" becomes "/a". Links are not consulted:
        // "/x/link/../a" becomes "/x/a" wherever the link points.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (auto& p : parts)
        out += "/" + p;
    // Input such as "/" or "/a/.." leaves no parts, and the root has to be put back.
    return out.empty() ? "/" : out;
}

bool is_directory_nofollow(const std::string& path)
{
    struct stat st;
    // lstat looks at the last component itself, so a link to a folder does not count as a folder
    // here.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_symlink(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Volume names compare as the Mac compares them: without regard to case.
bool same_volume_name(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, since this form of std::equal reads as many characters
    // from b as a holds. The UInt8 casts keep bytes above 0x7F from reaching tolower as negative
    // numbers.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(UInt8(x)) == std::tolower(UInt8(y)); });
}

bool is_sidecar_name(std::string_view name) { return name.size() >= 2 && name.substr(0, 2) == "._"; }

// Locked: the owner may not write the item (checked by this layer, so that it holds
// for every user, the superuser included).
bool is_locked_mode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// Mac dates are unsigned 32-bit seconds, a range that ends in February 2040. The sum is made in 64
// bits because Unix seconds and the offset together pass the signed 32-bit limit.
UInt32 mac_time(const struct timespec& ts) { return UInt32(std::int64_t(ts.tv_sec) + kUnixFrom1904); }

// ---- The default directory -------------------------------------------------------------

SInt32 g_defaultDirID = 0;

SInt32 default_directory()
{
    // Zero means that no default is known yet. The working directory is looked up once and its ID
    // kept, so a later chdir does not move the default; HSetVol does.
    if (g_defaultDirID == 0) {
        char cwd[4096];
        g_defaultDirID = lv::directory_id_of_path(getcwd(cwd, sizeof cwd) ? cwd : "/");
    }
    return g_defaultDirID;
}

// ---- Open forks -------------------------------------------------------------------------

struct OpenFork {
    // The path as it was when the fork was opened. item_info compares it to tell whether an item
    // is open, and flush_fork finds the sidecar through it.
    std::string path;
    bool resourceFork = false;
    bool writable = false;
    // The descriptor of a data fork. It stays -1 for a resource fork, and PBCloseSync then has
    // nothing to close.
    int fd = -1;
    std::string buffer; // the resource fork, kept in memory while open
    // Set when buffer is written or resized; flush_fork rewrites the sidecar only when it is set.
    bool dirty = false;
    // The position the next fsAtMark transfer starts from. Data forks are read and written with
    // pread and pwrite, so the descriptor's own offset plays no part.
    SInt64 mark = 0;
};
// A std::map keeps its elements in place while others come and go, so a pointer from find_fork
// stays good until that fork itself is closed.
std::map<SInt16, OpenFork>& open_forks()
{
    static std::map<SInt16, OpenFork> forks;
    return forks;
}

OpenFork* find_fork(SInt16 refNum)
{
    auto it = open_forks().find(refNum);
    return it == open_forks().end() ? nullptr : &it->second;
}

SInt16 add_fork(OpenFork fork)
{
    auto& forks = open_forks();
    // The lowest free number from 1 is used, so the number of a closed fork is handed out again.
    // Zero is not given out; open_fork leaves it in refNum on failure.
    SInt16 ref = 1;
    while (forks.count(ref))
        ++ref;
    forks.emplace(ref, std::move(fork));
    return ref;
}

// A resource fork is measured in memory and so includes writes not yet flushed. For a data fork,
// -1 means that fstat failed.
SInt64 fork_length(OpenFork& f)
{
    if (f.resourceFork)
        return SInt64(f.buffer.size());
    struct stat st;
    return ::fstat(f.fd, &st) == 0 ? SInt64(st.st_size) : -1;
}

}

// ---- Errors -----------------------------------------------------------------------------

OSErr lv::os_error_from_errno(int e)
{
    switch (e) {
    case 0:
        return noErr;
    case ENOENT:
        return fnfErr;
    case EEXIST:
        return dupFNErr;
    case ENOTDIR:
        return dirNFErr;
    case ENOTEMPTY:
        return fBsyErr;
    case EBUSY:
        return fBsyErr;
    case EACCES:
    case EPERM:
        return permErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the file-size limit: to the user as to the save, no room for the file
        return dskFulErr;
    case EROFS:
        return vLckdErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case EISDIR:
        return notAFileErr;
    case EXDEV:
        return diffVolErr;
    case ENOMEM:
        return memFullErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    // This is also what open reports for a link refused through O_NOFOLLOW, so a data fork behind
    // a link comes back as permErr.
    case ELOOP:
        return permErr;
    default:
        return ioErr;
    }
}

// ---- Names and paths -------------------------------------------------------------------------

std::string lv::disk_name_from_mac(std::string_view macName)
{
    // The colon separates folders in a Mac path and the slash does so on disk, so each stands in
    // for the other inside a name: "1/2" on the Mac is "1:2" on disk.
    std::string name = mac_roman_to_utf8(macName);
    std::replace(name.begin(), name.end(), '/', ':');
    return name;
}

std::string lv::mac_name_from_disk(std::string_view diskName)
{
    std::string name = utf8_to_mac_roman(diskName);
    std::replace(name.begin(), name.end(), ':', '/');
    return name;
}

// Gives "" for zero, negative and unregistered IDs and for 1, the parent of the root. The path
// comes from the table alone, so the folder may no longer exist.
std::string lv::path_of_directory_id(SInt32 dirID)
{
    auto& n = nodes();
    if (dirID <= 0 || std::size_t(dirID) >= n.paths.size())
        return "";
    return n.paths[dirID];
}

// Registers the path on first sight and returns the same ID for the same normalised text
// afterwards. Nothing is checked on disk, and the path may name a file, because FSRefs and node
// IDs use this table too.
SInt32 lv::directory_id_of_path(const std::string& input)
{
    std::string path = normalise(input);
    auto& n = nodes();
    auto it = n.ids.find(path);
    if (it != n.ids.end())
        return it->second;
    // The size has to be read before push_back, since it is the index the new path will take.
    SInt32 id = SInt32(n.paths.size());
    n.paths.push_back(path);
    n.ids[path] = id;
    return id;
}

// "/a/b.txt" gives "/a/._b.txt".
std::string lv::sidecar_path(const std::string& path)
{
    return join(parent_path(path), "._" + last_component(path));
}

// Either output may be null. The item must already be on disk, because both conversions look for
// it there.
OSErr lv::describe_new_item(const std::string& path, FSRef* newRef, FSSpec* newSpec)
{
    if (newRef) {
        if (OSErr err = ref_from_path(path, newRef))
            return err;
    }
    if (newSpec) {
        if (OSErr err = spec_from_path(path, newSpec))
            return err;
    }
    return noErr;
}

// Resolves a folder ID and a Mac name (which may be a colon path) to a path.
OSErr lv::resolve_item(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, std::string* out)
{
    // A null name counts as an empty one, which resolves to the folder itself.
    std::string macName = name ? pstring_to_std(name) : std::string();
    std::string base;
    std::size_t colon = macName.find(':');
    // A colon that is not the first character makes a full path: "Disk:a" starts at the volume,
    // while ":a:b" and "a" start at the folder dirID.
    bool fullPath = colon != std::string::npos && colon != 0;
    if (fullPath) {
        // A full path: the volume name, then folders from the root. There is one volume;
        // any other name is a volume that is not mounted.
        if (!same_volume_name(macName.substr(0, colon), kLVVolumeName))
            return nsvErr;
        base = "/";
        macName = macName.substr(colon + 1);
    } else {
        // The volume is the one thing found at this level, so the answer is the root whatever the
        // name says.
        if (dirID == fsRtParID) {
            *out = "/";
            return noErr;
        }
        if (dirID == 0)
            dirID = default_directory();
        base = path_of_directory_id(dirID);
        if (base.empty())
            return dirNFErr;
    }
    std::string path = base;
    std::size_t i = 0;
    // The <= lets the loop see the empty part after a trailing colon. For ":a:" the parts are ""
    // at 0, "a" at 1 and "" at 3, where j equals the size and the loop ends with the folder a.
    while (i <= macName.size()) {
        std::size_t j = macName.find(':', i);
        if (j == std::string::npos)
            j = macName.size();
        std::string part = macName.substr(i, j - i);
        // On disk "." and ".." would step to another folder, and a NUL would cut the path short
        // once it is passed to the system.
        if (part == "." || part == ".." || part.find('\0') != std::string::npos)
            return bdNamErr;
        if (!part.empty()) {
            // Below a folder given by its ID (a document package, one of the program's
            // folders) every folder a partial path names must be a real folder: a link
            // there would lead the item out of the folder.
            if (!fullPath && j < macName.size() && is_symlink(join(path, disk_name_from_mac(part))))
                return dirNFErr;
            path = join(path, disk_name_from_mac(part));
        } else if (i > 0 && j < macName.size())
            return bdNamErr; // "::" (the parent folder) is not followed
        if (j == macName.size())
            break;
        i = j + 1;
    }
    *out = path;
    return noErr;
}

// An empty result stands for any failure; a caller that needs the reason must use resolve_item.
std::string lv::path_from_spec(const FSSpec& fileSpec)
{
    std::string path;
    if (resolve_item(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, &path) != noErr)
        return "";
    return path;
}

// The spec is filled in completely even when the item does not exist. The result is then fnfErr,
// and the spec can still be used to create the item.
OSErr lv::spec_from_path(const std::string& input, FSSpec* fileSpec)
{
    std::string path = normalise(input);
    std::memset(fileSpec, 0, sizeof *fileSpec);
    fileSpec->vRefNum = kLVVolumeRefNum;
    if (path == "/") {
        fileSpec->parID = fsRtParID;
        set_pstring(fileSpec->name, kLVVolumeName, 63);
        return noErr;
    }
    std::string parent = parent_path(path);
    // The parent must be a real folder and not a link to one, since the last component is looked
    // at without following it.
    if (!is_directory_nofollow(parent) && !(parent == "/"))
        return dirNFErr;
    std::string macName = mac_name_from_disk(last_component(path));
    // A name that does not fit is refused rather than cut, because a cut name could stand for
    // another item.
    if (macName.size() > 63)
        return bdNamErr;
    fileSpec->parID = directory_id_of_path(parent);
    set_pstring(fileSpec->name, macName, 63);
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? noErr : fnfErr;
}

// Bytes 0 to 3 of a ref hold the mark and bytes 4 to 7 an ID from the path table. A ref therefore
// has meaning only within this process, and it keeps giving the path it was made from even after
// the item is renamed.
std::string lv::path_from_ref(const FSRef& ref)
{
    if (load_be32(ref.hidden) != kRefMagic)
        return "";
    return path_of_directory_id(SInt32(load_be32(ref.hidden + 4)));
}

OSErr lv::ref_from_path(const std::string& input, FSRef* ref)
{
    if (!ref)
        return paramErr;
    std::string path = normalise(input);
    struct stat st;
    // The item must exist, and a link is taken as itself, so a dangling link can be referred to as
    // well. On failure ref is left as it was.
    if (::lstat(path.c_str(), &st) != 0)
        return os_error_from_errno(errno);
    std::memset(ref, 0, sizeof *ref);
    store_be32(ref->hidden, kRefMagic);
    store_be32(ref->hidden + 4, UInt32(directory_id_of_path(path)));
    return noErr;
}

OSErr lv::read_whole_file(const std::string& path, std::string* out, bool followLinks, std::size_t maxSize)
{
    out->clear();
    // O_NOFOLLOW refuses a link in the last component only; links among the folders above it are
    // still followed.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return os_error_from_errno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? notAFileErr : ioErr;
    }
    if (std::uintmax_t(st.st_size) > maxSize) {
        ::close(fd);
        return ioErr;
    }
    // Room for the whole file at once: a string grown chunk by chunk copied a library's
    // megabytes several times over at every start.
    out->reserve(std::size_t(st.st_size) + 1);
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may change errno, so it is saved first.
            int e = errno;
            ::close(fd);
            return os_error_from_errno(e);
        }
        if (n == 0)
            break;
        // The size so far does not pass maxSize, so the subtraction cannot wrap. With a limit of
        // 10 and 8 bytes already held, a chunk of 3 is more than the 2 left and the read is
        // refused.
        if (std::size_t(n) > maxSize - out->size()) { // the file grew while it was read
            ::close(fd);
            out->clear();
            return ioErr;
        }
        out->append(chunk, std::size_t(n));
    }
    ::close(fd);
    return noErr;
}

OSErr lv::write_file_atomically(const std::string& input, std::string_view bytes)
{
    const std::string path = normalise(input);
    // A save writes its working copy's small files (the resource sidecar, set several
    // times over, the image catalogue) mostly with the bytes they already hold, and each
    // rewrite cost a new file and the freeing of the old one. Unflushed writes (a private
    // working copy) leave a small file that is already right alone; a flushed write
    // always rewrites and flushes it, so that what it answers for is on the disk.
    constexpr std::size_t kComparedAtMost = 1 << 20;
    if (!writes_are_flushed() && bytes.size() <= kComparedAtMost) {
        struct stat st;
        std::string old;
        // The sizes are compared before the old file is read, so a file of another length costs no
        // read. A link is not a regular file to lstat and goes on to the write below.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) == bytes.size()
            && read_whole_file(path, &old, false, bytes.size()) == noErr && old == bytes)
            return noErr;
    }
    SafeFileWrite file(path);
    file.write(bytes);
    return file.commit();
}

namespace {
// A count rather than a flag, so that scopes can nest: flushing resumes when the last of them
// ends.
int g_unflushedScopes = 0;
}

lv::UnflushedWritesScope::UnflushedWritesScope() { ++g_unflushedScopes; }
lv::UnflushedWritesScope::~UnflushedWritesScope() { --g_unflushedScopes; }
bool lv::writes_are_flushed() { return g_unflushedScopes == 0; }

// ---- Catalog information -------------------------------------------------------------------

OSErr lv::item_info(const std::string& path, ItemInfo* info)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return os_error_from_errno(errno);
    *info = {};
    info->isDirectory = S_ISDIR(st.st_mode);
    info->isSymlink = S_ISLNK(st.st_mode);
    if (info->isSymlink) {
        // A link is reported with its target's sizes and dates but never as a folder,
        // so that walks and deletions do not pass through it.
        struct stat target;
        // The whole stat is replaced, so the dates and length below are the target's. For a broken
        // link, or a target that is not a regular file, the dates stay the link's own and the
        // length is 0.
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
            st = target;
        else
            st.st_size = 0;
    }
    // By now st may hold the mode of a link's target, so a link is kept from being reported as
    // locked.
    info->locked = !info->isSymlink && is_locked_mode(st.st_mode);
    info->dataLength = info->isDirectory ? 0 : SInt64(st.st_size);
    info->modDate = mac_time(st.st_mtim);
    // POSIX stat has no creation date, so the status-change time is given instead. It moves when
    // the item is written, renamed or has its mode changed.
    info->createDate = mac_time(st.st_ctim);
    if (!info->isDirectory && !info->isSymlink) {
        AppleDoubleContents sidecar;
        // A missing or damaged sidecar is not an error here; the fork length and Finder
        // information keep their reset values.
        if (read_sidecar(path, &sidecar) == noErr) {
            info->rsrcLength = SInt64(sidecar.resourceFork.size());
            // The first 16 of the 32 stored bytes are the FInfo; the FXInfo after them is not
            // reported.
            std::memcpy(info->finderInfo, sidecar.finderInfo.data(), 16);
        }
    }
    info->isOpen = false;
    // The item is open when either of its forks was opened under exactly this path.
    for (auto& [ref, fork] : open_forks())
        if (fork.path == path)
            info->isOpen = true;
    return noErr;
}

namespace {
// The last listing, reused while the folder is unchanged: walks read a folder's items
// one index at a time.
struct ListingCache {
    // Empty while nothing is cached.
    std::string path;
    struct timespec mtime {};
    ino_t inode = 0;
    std::vector<std::string> names;
};
ListingCache& listing_cache()
{
    static ListingCache cache;
    return cache;
}
}

OSErr lv::list_folder(const std::string& path, std::vector<std::string>* names)
{
    names->clear();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return os_error_from_errno(errno);
    ListingCache& cache = listing_cache();
    // Path, inode and modification time must agree. The inode tells apart a folder that was
    // replaced by another one at the same path.
    if (cache.path == path && cache.inode == st.st_ino && cache.mtime.tv_sec == st.st_mtim.tv_sec
        && cache.mtime.tv_nsec == st.st_mtim.tv_nsec) {
        *names = cache.names;
        return noErr;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? OSErr(afpAccessDenied) : os_error_from_errno(errno);
    // Once this succeeds the stream owns fd, and closedir closes it; on failure fd must be closed
    // here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return os_error_from_errno(errno);
    }
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        // Sidecars are reported through their data files and not as items of their own. The 9 is
        // the length of ".lv-save-".
        if (name == "." || name == ".." || is_sidecar_name(name) || name.substr(0, 9) == ".lv-save-")
            continue;
        names->emplace_back(name);
    }
    ::closedir(dir);
    // readdir promises no order, and callers fetch items by index, so sorting is what gives an
    // index a steady meaning. The order is by bytes: "B" comes before "a".
    std::sort(names->begin(), names->end());
    // File times come from a coarse clock, so a folder changed twice within one tick
    // keeps its time: only a folder left alone for a second may be answered from memory.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Only whole seconds are compared. A change at 10.99 seen at 11.01 already differs by 1, so 2
    // is the smallest difference that proves more than a second has passed.
    if (now.tv_sec - st.st_mtim.tv_sec >= 2) {
        cache.path = path;
        cache.inode = st.st_ino;
        cache.mtime = st.st_mtim;
        cache.names = *names;
    } else {
        // Dropping the entry makes the next call read the folder again.
        cache.path.clear();
    }
    return noErr;
}

namespace {

void fill_from_info(ParamBlockRec* pb, const std::string& path, const lv::ItemInfo& info)
{
    pb->ioFlAttrib = 0;
    if (info.locked)
        pb->ioFlAttrib |= kioFlAttribLockedMask;
    if (info.isOpen)
        pb->ioFlAttrib |= kioFlAttribFileOpenMask;
    pb->ioFlParID = lv::directory_id_of_path(parent_path(path));
    pb->ioFlMdDat = info.modDate;
    pb->ioFlCrDat = info.createDate;
    pb->ioACAccess = 0;
    if (info.isDirectory) {
        pb->ioFlAttrib |= kioFlAttribDirMask;
        pb->ioDirID = path == "/" ? fsRtDirID : lv::directory_id_of_path(path);
        // For the root parent_path gives "", which directory_id_of_path takes as the working
        // directory, so the parent set above has to be replaced.
        if (path == "/")
            pb->ioFlParID = fsRtParID;
        std::vector<std::string> names;
        if (lv::list_folder(path, &names) != noErr)
            names.clear(); // an unreadable folder shows no items
        // The count field has 16 bits; a folder with 70000 items reports 65535 instead of wrapping
        // to 4464.
        pb->ioDrNmFls = UInt16(std::min<std::size_t>(names.size(), 0xFFFF));
        pb->ioFlLgLen = pb->ioFlRLgLen = 0;
        pb->ioFlFndrInfo = {};
    } else {
        // The length fields are signed 32-bit, so a file of 3 GB reports 2147483647 rather than a
        // negative length.
        pb->ioFlLgLen = SInt32(std::min<SInt64>(info.dataLength, 0x7FFFFFFF));
        pb->ioFlRLgLen = SInt32(std::min<SInt64>(info.rsrcLength, 0x7FFFFFFF));
        FInfo fi;
        // The stored layout is type at 0, creator at 4, flags at 8, vertical and horizontal
        // position at 10 and 12, folder at 14, all big-endian. set_finder_info writes the same
        // layout and must be kept in step with it.
        fi.fdType = lv::load_be32(info.finderInfo);
        fi.fdCreator = lv::load_be32(info.finderInfo + 4);
        fi.fdFlags = lv::load_be16(info.finderInfo + 8);
        fi.fdLocation.v = SInt16(lv::load_be16(info.finderInfo + 10));
        fi.fdLocation.h = SInt16(lv::load_be16(info.finderInfo + 12));
        fi.fdFldr = SInt16(lv::load_be16(info.finderInfo + 14));
        pb->ioFlFndrInfo = fi;
    }
}

// The item a catalog block names: by name (index 0), the folder itself (index < 0)
// or the n-th item of the folder (index > 0, name returned through ioNamePtr).
OSErr catalog_target(ParamBlockRec* pb, std::string* path)
{
    // With an index other than 0, ioNamePtr is an output that receives the item's name, and may be
    // null. With index 0 it is the input that names the item.
    if (pb->ioFDirIndex < 0) {
        SInt32 dirID = pb->ioDirID == 0 ? default_directory() : pb->ioDirID;
        *path = dirID == fsRtParID ? "" : lv::path_of_directory_id(dirID);
        if (path->empty())
            return dirNFErr;
        if (pb->ioNamePtr) {
            std::string name = *path == "/" ? std::string(lv::kLVVolumeName) : lv::mac_name_from_disk(last_component(*path));
            lv::set_pstring(pb->ioNamePtr, name, 63);
        }
        return noErr;
    }
    if (pb->ioFDirIndex > 0) {
        SInt32 dirID = pb->ioDirID == 0 ? default_directory() : pb->ioDirID;
        std::string dir = lv::path_of_directory_id(dirID);
        if (dir.empty())
            return dirNFErr;
        std::vector<std::string> names;
        if (OSErr err = lv::list_folder(dir, &names))
            return err;
        // Indexes count from 1 in the sorted listing. In a folder of three items index 3 reads
        // names[2] and index 4 gives fnfErr, which is how a walk learns that it is done. Adding or
        // deleting items during a walk shifts the indexes.
        if (std::size_t(pb->ioFDirIndex) > names.size())
            return fnfErr;
        const std::string& name = names[pb->ioFDirIndex - 1];
        *path = join(dir, name);
        if (pb->ioNamePtr)
            lv::set_pstring(pb->ioNamePtr, lv::mac_name_from_disk(name), 63);
        return noErr;
    }
    return lv::resolve_item(pb->ioVRefNum, pb->ioDirID, pb->ioNamePtr, path);
}

OSErr open_fork(const std::string& path, SInt8 permission, bool resource, SInt16* refNum)
{
    *refNum = 0;
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if (info.isDirectory)
        return notAFileErr;
    bool writable = permission != fsRdPerm;
    // Permissions other than fsRdPerm ask to write. On a locked file fsCurPerm, which takes
    // whatever is allowed, falls back to reading, while the others fail.
    if (writable && info.locked) {
        if (permission != fsCurPerm)
            return permErr;
        writable = false;
    }
    OpenFork fork;
    fork.path = path;
    fork.resourceFork = resource;
    fork.writable = writable;
    if (resource) {
        lv::AppleDoubleContents sidecar;
        OSErr err = lv::read_sidecar(path, &sidecar);
        // fnfErr means there is no sidecar yet and the fork starts out empty. A damaged sidecar
        // stops the open, so that a later flush does not replace it as if it had been empty.
        if (err != noErr && err != fnfErr)
            return err;
        // No descriptor is kept for a resource fork: reads and writes work on this copy, which
        // reaches the disk at a flush or close.
        fork.buffer = std::move(sidecar.resourceFork);
    } else {
        // Non-blocking so that a FIFO cannot stall the open; only regular files are forks.
        // A link is not followed: reads and writes stay inside the item's folder.
        fork.fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fork.fd < 0)
            return lv::os_error_from_errno(errno);
        struct stat st;
        if (::fstat(fork.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fork.fd);
            return notAFileErr;
        }
        ::fcntl(fork.fd, F_SETFL, ::fcntl(fork.fd, F_GETFL) & ~O_NONBLOCK);
    }
    *refNum = add_fork(std::move(fork));
    return noErr;
}

OSErr flush_fork(OpenFork& f)
{
    if (f.resourceFork) {
        if (!f.dirty)
            return noErr;
        // The sidecar is read again rather than remembered from the open, so Finder information
        // set in the meantime is kept and just the fork is replaced.
        lv::AppleDoubleContents sidecar;
        OSErr err = lv::read_sidecar(f.path, &sidecar);
        if (err != noErr && err != fnfErr)
            return err;
        sidecar.resourceFork = f.buffer;
        if ((err = lv::write_sidecar(f.path, sidecar)))
            return err;
        // Cleared only after the sidecar is written, so a failed flush can be tried again.
        f.dirty = false;
        return noErr;
    }
    // The writes went to the descriptor when they were made; what remains is to have the system
    // put them on the disk.
    if (f.writable && ::fsync(f.fd) != 0)
        return lv::os_error_from_errno(errno);
    return noErr;
}

// The position a positioning mode and offset name, or -1 when before the start.
SInt64 position_for(OpenFork& f, SInt16 posMode, SInt32 posOffset)
{
    // Just the low two bits choose the mode; other bits are ignored. In a fork of 100 bytes,
    // fsFromLEOF with offset -10 gives 90.
    switch (posMode & 3) {
    case fsAtMark:
        return f.mark;
    case fsFromStart:
        return posOffset;
    case fsFromLEOF:
        return fork_length(f) + posOffset;
    // The one value left in two bits is 3, a move relative to the mark.
    default:
        return f.mark + posOffset;
    }
}

OSErr create_file(const std::string& path, OSType creator, OSType fileType)
{
    // O_EXCL makes an existing name fail with dupFNErr instead of opening that file, and this
    // includes a name held by a dangling link.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return lv::os_error_from_errno(errno);
    ::close(fd);
    // With neither a type nor a creator there is nothing to record, and no sidecar is made.
    if (creator || fileType) {
        lv::AppleDoubleContents sidecar;
        lv::store_be32(sidecar.finderInfo.data(), fileType);
        lv::store_be32(sidecar.finderInfo.data() + 4, creator);
        // If the sidecar cannot be written the new file is taken away again, so that a failed
        // create leaves no file without its type.
        if (OSErr err = lv::write_sidecar(path, sidecar)) {
            ::unlink(path.c_str());
            return err;
        }
    }
    return noErr;
}

OSErr delete_item(const std::string& path)
{
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if (path == "/")
        return permErr;
    if (info.locked)
        return fLckdErr;
    if (info.isDirectory) {
        // rmdir removes an empty folder and nothing else; one with contents comes back as fBsyErr.
        if (::rmdir(path.c_str()) != 0)
            return lv::os_error_from_errno(errno);
        return noErr;
    }
    if (info.isOpen)
        return fBsyErr;
    // The data file goes before its sidecar: if this fails, the item still has its resource fork
    // and Finder information.
    if (::unlink(path.c_str()) != 0)
        return lv::os_error_from_errno(errno);
    ::unlink(lv::sidecar_path(path).c_str());
    return noErr;
}

OSErr set_lock(const std::string& path, bool locked)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return lv::os_error_from_errno(errno);
    // chmod follows links and would change the target, so a link is left alone and the call
    // succeeds.
    if (S_ISLNK(st.st_mode))
        return noErr;
    mode_t mode = st.st_mode & 07777;
    // Locking clears the write bits of owner, group and others, but unlocking gives back the
    // owner's alone: 0664 becomes 0444 and then 0644.
    mode = locked ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::chmod(path.c_str(), mode) != 0)
        return lv::os_error_from_errno(errno);
    return noErr;
}

OSErr rename_item(const std::string& from, const std::string& to)
{
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(from, &info))
        return err;
    if (info.locked)
        return fLckdErr;
    // RENAME_NOREPLACE makes an existing destination fail with dupFNErr; a plain rename would
    // silently replace it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return lv::os_error_from_errno(errno);
    // A sidecar is tied to its data file by name, so it has to follow the new name. The sidecars
    // of files inside a folder move along with the folder.
    if (!info.isDirectory) {
        std::string sidecar = lv::sidecar_path(from);
        struct stat st;
        if (::lstat(sidecar.c_str(), &st) == 0)
            ::rename(sidecar.c_str(), lv::sidecar_path(to).c_str());
    }
    return noErr;
}

OSErr set_finder_info(const std::string& path, const FInfo& fi)
{
    lv::AppleDoubleContents sidecar;
    // The old sidecar is read first so that the resource fork and the 16 bytes after the FInfo are
    // written back unchanged. A missing one starts out empty.
    OSErr err = lv::read_sidecar(path, &sidecar);
    if (err != noErr && err != fnfErr)
        return err;
    UInt8* p = sidecar.finderInfo.data();
    lv::store_be32(p, fi.fdType);
    lv::store_be32(p + 4, fi.fdCreator);
    lv::store_be16(p + 8, fi.fdFlags);
    lv::store_be16(p + 10, UInt16(fi.fdLocation.v));
    lv::store_be16(p + 12, UInt16(fi.fdLocation.h));
    lv::store_be16(p + 14, UInt16(fi.fdFldr));
    // If the information is now zero throughout and there is no fork, write_sidecar removes the
    // file.
    return lv::write_sidecar(path, sidecar);
}

OSErr set_mod_date(const std::string& path, UInt32 macSeconds, UInt32 fraction16)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = std::int64_t(macSeconds) - kUnixFrom1904;
    // The fraction counts 1/65536 of a second: 32768 * 1000000000 / 65536 is 500000000
    // nanoseconds, half a second.
    times[1].tv_nsec = long((std::uint64_t(fraction16) * 1000000000ull) >> 16);
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return lv::os_error_from_errno(errno);
    return noErr;
}

}

// ---- Parameter-block I/O -----------------------------------------------------------------

OSErr PBReadSync(ParmBlkPtr pb)
{
    pb->ioActCount = 0;
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    if (pb->ioReqCount < 0 || (!pb->ioBuffer && pb->ioReqCount > 0))
        return pb->ioResult = paramErr;
    SInt64 pos = position_for(*f, pb->ioPosMode, pb->ioPosOffset);
    if (pos < 0)
        return pb->ioResult = posErr;
    SInt64 length = fork_length(*f);
    SInt64 want = pb->ioReqCount;
    SInt64 got = 0;
    if (f->resourceFork) {
        // In a fork of 100 bytes, asking for 20 at position 90 gives 10. At position 120 the
        // difference is -20, which is raised to 0 so that nothing is copied.
        got = std::max<SInt64>(0, std::min(want, length - pos));
        if (got > 0)
            std::memcpy(pb->ioBuffer, f->buffer.data() + pos, std::size_t(got));
    } else {
        while (got < want) {
            // pread may return fewer bytes than asked for before the end of the file, so the loop
            // goes on until it has enough or reads 0.
            ssize_t n = ::pread(f->fd, pb->ioBuffer + got, std::size_t(want - got), pos + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return pb->ioResult = lv::os_error_from_errno(errno);
            if (n == 0)
                break;
            got += n;
        }
    }
    f->mark = pos + got;
    pb->ioActCount = SInt32(got);
    // The block gets back the absolute position after the transfer, whatever mode it was given.
    pb->ioPosOffset = SInt32(f->mark);
    // A short read still delivers its bytes: eofErr comes with ioActCount telling how many are in
    // the buffer.
    return pb->ioResult = (got < want ? eofErr : noErr);
}

OSErr PBWriteSync(ParmBlkPtr pb)
{
    pb->ioActCount = 0;
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    if (!f->writable)
        return pb->ioResult = wrPermErr;
    if (pb->ioReqCount < 0 || (!pb->ioBuffer && pb->ioReqCount > 0))
        return pb->ioResult = paramErr;
    SInt64 pos = position_for(*f, pb->ioPosMode, pb->ioPosOffset);
    if (pos < 0)
        return pb->ioResult = posErr;
    SInt64 want = pb->ioReqCount;
    // Positions and lengths are handed out in signed 32-bit fields, so a write that would end
    // beyond 2147483647 is refused before a byte is written.
    if (pos + want > 0x7FFFFFFF)
        return pb->ioResult = dskFulErr;
    if (f->resourceFork) {
        // Writing beyond the end fills the gap with zero bytes: a write of 4 bytes at position 10
        // into an empty fork makes it 14 long.
        if (SInt64(f->buffer.size()) < pos + want)
            f->buffer.resize(std::size_t(pos + want));
        std::memcpy(f->buffer.data() + pos, pb->ioBuffer, std::size_t(want));
        f->dirty = true;
    } else {
        SInt64 done = 0;
        while (done < want) {
            ssize_t n = ::pwrite(f->fd, pb->ioBuffer + done, std::size_t(want - done), pos + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // After a failure the mark and the count cover the bytes that did reach the file.
                f->mark = pos + done;
                pb->ioActCount = SInt32(done);
                // A pwrite that writes nothing without an error is taken as a full disk; going
                // round again could loop without end.
                return pb->ioResult = lv::os_error_from_errno(n < 0 ? errno : ENOSPC);
            }
            done += n;
        }
    }
    f->mark = pos + want;
    pb->ioActCount = SInt32(want);
    pb->ioPosOffset = SInt32(f->mark);
    return pb->ioResult = noErr;
}

OSErr PBCloseSync(ParmBlkPtr pb)
{
    auto it = open_forks().find(pb->ioRefNum);
    if (it == open_forks().end())
        return pb->ioResult = rfNumErr;
    // Flushing comes first because erasing the entry discards the buffer of a resource fork. If
    // the flush fails, its error is the one returned, not that of the close.
    OSErr err = flush_fork(it->second);
    if (it->second.fd >= 0 && ::close(it->second.fd) != 0 && err == noErr)
        err = lv::os_error_from_errno(errno);
    // The fork is dropped even when the flush failed, and its number may be given to the next
    // open. A caller that wants another try at saving must use PBFlushFileSync before it closes.
    open_forks().erase(it);
    return pb->ioResult = err;
}

OSErr PBGetEOFSync(ParmBlkPtr pb)
{
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    SInt64 length = fork_length(*f);
    if (length < 0)
        return pb->ioResult = ioErr;
    pb->ioMisc = SInt32(std::min<SInt64>(length, 0x7FFFFFFF));
    return pb->ioResult = noErr;
}

OSErr PBSetEOFSync(ParmBlkPtr pb)
{
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    if (!f->writable)
        return pb->ioResult = wrPermErr;
    if (pb->ioMisc < 0)
        return pb->ioResult = paramErr;
    if (f->resourceFork) {
        // Growing the fork adds zero bytes, as ftruncate does for a data fork.
        f->buffer.resize(std::size_t(pb->ioMisc));
        f->dirty = true;
    } else if (::ftruncate(f->fd, pb->ioMisc) != 0) {
        return pb->ioResult = lv::os_error_from_errno(errno);
    }
    // Shortening pulls the mark back to the new end: a mark of 80 becomes 50 when the length is
    // set to 50. Growing leaves it alone.
    f->mark = std::min<SInt64>(f->mark, pb->ioMisc);
    return pb->ioResult = noErr;
}

OSErr PBGetFPosSync(ParmBlkPtr pb)
{
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    pb->ioPosOffset = SInt32(f->mark);
    return pb->ioResult = noErr;
}

OSErr PBSetFPosSync(ParmBlkPtr pb)
{
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    SInt64 pos = position_for(*f, pb->ioPosMode, pb->ioPosOffset);
    if (pos < 0)
        return pb->ioResult = posErr;
    SInt64 length = fork_length(*f);
    // A position beyond the end stops at the end and is reported with eofErr: 120 in a fork of 100
    // bytes leaves the mark at 100.
    f->mark = std::min(pos, length);
    pb->ioPosOffset = SInt32(f->mark);
    return pb->ioResult = pos > length ? eofErr : noErr;
}

OSErr PBFlushFileSync(ParmBlkPtr pb)
{
    OpenFork* f = find_fork(pb->ioRefNum);
    if (!f)
        return pb->ioResult = rfNumErr;
    return pb->ioResult = flush_fork(*f);
}

// Nothing is written here; changes to an open resource fork reach the disk through PBFlushFileSync
// or PBCloseSync.
OSErr PBFlushVolSync(ParmBlkPtr pb)
{
    return pb->ioResult = noErr;
}

OSErr FlushVol(ConstStr63Param, SInt16) { return noErr; }

// count is the number of bytes wanted on entry and the number read on return. It is updated on
// errors too, so after eofErr it tells how much arrived.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    pb.ioBuffer = static_cast<Ptr>(buffer);
    pb.ioReqCount = *count;
    OSErr err = PBReadSync(&pb);
    *count = pb.ioActCount;
    return err;
}

OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    // The block has one buffer pointer for both directions; PBWriteSync only reads through it, so
    // the cast does not lead to a change in the caller's data.
    pb.ioBuffer = static_cast<Ptr>(const_cast<void*>(buffer));
    pb.ioReqCount = *count;
    OSErr err = PBWriteSync(&pb);
    *count = pb.ioActCount;
    return err;
}

OSErr FSClose(SInt16 refNum)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    return PBCloseSync(&pb);
}

OSErr GetEOF(SInt16 refNum, SInt32* logEOF)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    OSErr err = PBGetEOFSync(&pb);
    // On an error logEOF keeps its old value.
    if (err == noErr)
        *logEOF = pb.ioMisc;
    return err;
}

OSErr SetEOF(SInt16 refNum, SInt32 logEOF)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    pb.ioMisc = logEOF;
    return PBSetEOFSync(&pb);
}

OSErr GetFPos(SInt16 refNum, SInt32* filePos)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    OSErr err = PBGetFPosSync(&pb);
    *filePos = pb.ioPosOffset;
    return err;
}

OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    pb.ioPosMode = posMode;
    pb.ioPosOffset = posOff;
    return PBSetFPosSync(&pb);
}

// ---- Opening, creating, deleting by parameter block ------------------------------------------

static OSErr pb_path(HParmBlkPtr pb, std::string* path)
{
    return lv::resolve_item(pb->ioVRefNum, pb->ioDirID, pb->ioNamePtr, path);
}

OSErr PBHOpenSync(HParmBlkPtr pb) { return PBHOpenDFSync(pb); }

OSErr PBHOpenDFSync(HParmBlkPtr pb)
{
    std::string path;
    OSErr err = pb_path(pb, &path);
    if (err == noErr)
        err = open_fork(path, pb->ioPermssn, false, &pb->ioRefNum);
    return pb->ioResult = err;
}

OSErr PBHOpenRFSync(HParmBlkPtr pb)
{
    std::string path;
    OSErr err = pb_path(pb, &path);
    if (err == noErr)
        err = open_fork(path, pb->ioPermssn, true, &pb->ioRefNum);
    return pb->ioResult = err;
}

OSErr PBHCreateSync(HParmBlkPtr pb)
{
    std::string path;
    OSErr err = pb_path(pb, &path);
    // The file is made without a type or creator, so it has no sidecar until Finder information or
    // a resource fork is saved for it.
    if (err == noErr)
        err = create_file(path, 0, 0);
    return pb->ioResult = err;
}

OSErr PBHDeleteSync(HParmBlkPtr pb)
{
    std::string path;
    OSErr err = pb_path(pb, &path);
    if (err == noErr)
        err = delete_item(path);
    return pb->ioResult = err;
}

// The item a catalog block names, with what the disk says of it.
static OSErr catalog_item(ParamBlockRec* pb, std::string* path, lv::ItemInfo* info)
{
    // The target follows the index rules of catalog_target, so the calls that set information pick
    // the same item as those that get it when given the same block.
    OSErr err = catalog_target(pb, path);
    if (err == noErr)
        err = lv::item_info(*path, info);
    return err;
}

static OSErr set_lock_of_block(HParmBlkPtr pb, bool locked)
{
    std::string path;
    OSErr err = pb_path(pb, &path);
    if (err == noErr)
        err = set_lock(path, locked);
    return pb->ioResult = err;
}

OSErr PBHGetFInfoSync(HParmBlkPtr pb)
{
    std::string path;
    lv::ItemInfo info;
    OSErr err = catalog_item(pb, &path, &info);
    // This call describes files only, and a folder counts as not found. PBGetCatInfoSync describes
    // both.
    if (err == noErr && info.isDirectory)
        err = fnfErr;
    if (err == noErr)
        fill_from_info(pb, path, info);
    return pb->ioResult = err;
}

OSErr PBHSetFLockSync(HParmBlkPtr pb) { return set_lock_of_block(pb, true); }

OSErr PBHRstFLockSync(HParmBlkPtr pb) { return set_lock_of_block(pb, false); }

OSErr PBGetCatInfoSync(CInfoPBPtr pb)
{
    std::string path;
    lv::ItemInfo info;
    OSErr err = catalog_item(pb, &path, &info);
    if (err == noErr)
        fill_from_info(pb, path, info);
    return pb->ioResult = err;
}

OSErr PBSetCatInfoSync(CInfoPBPtr pb)
{
    std::string path;
    lv::ItemInfo info;
    OSErr err = catalog_item(pb, &path, &info);
    // Finder information is stored for files alone; for a folder or link this step is passed over
    // without an error.
    if (err == noErr && !info.isDirectory && !info.isSymlink)
        err = set_finder_info(path, pb->ioFlFndrInfo);
    // A date of zero means that the modification date is to stay as it is.
    if (err == noErr && pb->ioFlMdDat != 0)
        err = set_mod_date(path, pb->ioFlMdDat, 0);
    return pb->ioResult = err;
}

// ---- Default directory ---------------------------------------------------------------------

OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID)
{
    // Needs room for 28 bytes, the length byte and up to 27 characters. Each of the three outputs
    // may be null.
    if (volName)
        lv::set_pstring(volName, lv::kLVVolumeName, 27);
    if (vRefNum)
        *vRefNum = kLVVolumeRefNum;
    if (dirID)
        *dirID = default_directory();
    return noErr;
}

OSErr HSetVol(ConstStr63Param, SInt16 vRefNum, SInt32 dirID)
{
    std::string path = lv::path_of_directory_id(dirID);
    // The ID is checked before it is stored, so a failed call keeps the old default. Zero has no
    // path and is refused too, which keeps it free to mean that no default is set.
    if (path.empty() || !is_directory_nofollow(path))
        return dirNFErr;
    g_defaultDirID = dirID;
    return noErr;
}

// ---- FSSpec calls ----------------------------------------------------------------------------

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* fileSpec)
{
    if (!fileSpec)
        return paramErr;
    std::string path;
    if (OSErr err = lv::resolve_item(vRefNum, dirID, fileName, &path))
        return err;
    // For an item that does not exist yet the result is fnfErr with a complete spec, ready for
    // FSpCreate or FSpDirCreate.
    return lv::spec_from_path(path, fileSpec);
}

// An FSSpec names one item of its parent folder: its name is a single name, never a
// path (the FSSpecs this layer makes hold a colon of a disk name as '/').
static OSErr spec_path(const FSSpec* fileSpec, std::string* path)
{
    if (!fileSpec)
        return paramErr;
    const UInt8* name = fileSpec->name + 1;
    // The length byte bounds the search, because what follows the name in the field is not part of
    // it. With a colon let through, resolve_item would take the name as a path and could reach
    // another folder.
    if (std::find(name, name + fileSpec->name[0], ':') != name + fileSpec->name[0])
        return bdNamErr;
    return lv::resolve_item(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, path);
}

OSErr FSpOpenDF(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : open_fork(path, permission, false, refNum);
}

OSErr FSpOpenRF(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : open_fork(path, permission, true, refNum);
}

OSErr FSpCreate(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : create_file(path, creator, fileType);
}

OSErr FSpDirCreate(const FSSpec* fileSpec, ScriptCode, SInt32* createdDirID)
{
    std::string path;
    if (OSErr err = spec_path(fileSpec, &path))
        return err;
    // An existing item of that name fails with dupFNErr. The mode is further reduced by the
    // process's umask.
    if (::mkdir(path.c_str(), 0755) != 0)
        return lv::os_error_from_errno(errno);
    if (createdDirID)
        *createdDirID = lv::directory_id_of_path(path);
    return noErr;
}

OSErr FSpDelete(const FSSpec* fileSpec)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : delete_item(path);
}

OSErr FSpGetFInfo(const FSSpec* fileSpec, FInfo* fndrInfo)
{
    std::string path;
    if (OSErr err = spec_path(fileSpec, &path))
        return err;
    // A scratch block, so that the decoding in fill_from_info serves this call as well.
    ParamBlockRec pb;
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if (info.isDirectory)
        return fnfErr;
    fill_from_info(&pb, path, info);
    *fndrInfo = pb.ioFlFndrInfo;
    return noErr;
}

OSErr FSpSetFInfo(const FSSpec* fileSpec, const FInfo* fndrInfo)
{
    std::string path;
    if (OSErr err = spec_path(fileSpec, &path))
        return err;
    lv::ItemInfo info;
    // Looking at the item first makes a missing file fail here, before a sidecar could be written
    // for it.
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if (info.isDirectory)
        return fnfErr;
    return set_finder_info(path, *fndrInfo);
}

OSErr FSpSetFLock(const FSSpec* fileSpec)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : set_lock(path, true);
}

OSErr FSpRstFLock(const FSSpec* fileSpec)
{
    std::string path;
    OSErr err = spec_path(fileSpec, &path);
    return err ? err : set_lock(path, false);
}

OSErr FSpRename(const FSSpec* fileSpec, ConstStr255Param newName)
{
    std::string path;
    if (OSErr err = spec_path(fileSpec, &path))
        return err;
    std::string name = newName ? lv::pstring_to_std(newName) : std::string();
    // The new name must be a single name: the colon separates folders in a Mac path, and "." and
    // ".." already stand for folders on disk.
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos
        || name.find('\0') != std::string::npos)
        return bdNamErr;
    // A slash in the Mac name becomes a colon on disk, so the item stays in its folder.
    return rename_item(path, join(parent_path(path), lv::disk_name_from_mac(name)));
}

OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest)
{
    std::string from, folder;
    if (OSErr err = spec_path(source, &from))
        return err;
    if (OSErr err = spec_path(dest, &folder))
        return err;
    if (!is_directory_nofollow(folder))
        return dirNFErr;
    // dest names the folder to move into, not the new item: moving /a/x to /b gives /b/x. A
    // destination on another file system fails with diffVolErr and nothing is copied.
    return rename_item(from, join(folder, last_component(from)));
}

OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest)
{
    std::string a, b;
    if (OSErr err = spec_path(source, &a))
        return err;
    if (OSErr err = spec_path(dest, &b))
        return err;
    lv::ItemInfo ia, ib;
    if (OSErr err = lv::item_info(a, &ia))
        return err;
    if (OSErr err = lv::item_info(b, &ib))
        return err;
    if (ia.isDirectory || ib.isDirectory)
        return notAFileErr;
    // RENAME_EXCHANGE swaps the two names in one step, so there is no moment when either of them
    // is missing.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
        return lv::os_error_from_errno(errno);
    std::string sa = lv::sidecar_path(a), sb = lv::sidecar_path(b);
    struct stat st;
    // Sidecars are found by name, so they have to change places too for each fork to stay with its
    // data. If just one file has a sidecar, it is renamed to go with the other name.
    bool hasA = ::lstat(sa.c_str(), &st) == 0, hasB = ::lstat(sb.c_str(), &st) == 0;
    if (hasA && hasB)
        ::renameat2(AT_FDCWD, sa.c_str(), AT_FDCWD, sb.c_str(), RENAME_EXCHANGE);
    else if (hasA)
        ::rename(sa.c_str(), sb.c_str());
    else if (hasB)
        ::rename(sb.c_str(), sa.c_str());
    return noErr;
}

// ---- FSRef calls -------------------------------------------------------------------------------

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef)
{
    std::string path;
    if (OSErr err = spec_path(source, &path))
        return err;
    return lv::ref_from_path(path, newRef);
}

// The path of the item `name` (UTF-16) in the folder `parentRef`. A slash in the name is
// the colon of a Mac name; a name that is empty, "." or "..", or holds a NUL, is refused
// (bdNamErr), so the path never leaves the folder.
static OSErr child_path(const FSRef& parentRef, UniCharCount nameLength, const UniChar* name, std::string* path)
{
    std::string parent = lv::path_from_ref(parentRef);
    if (parent.empty())
        return errFSBadFSRef;
    // nameLength counts UTF-16 units, and the name needs no terminator.
    std::string diskName = lv::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(name), nameLength));
    std::replace(diskName.begin(), diskName.end(), '/', ':');
    if (diskName.empty() || diskName == "." || diskName == ".." || diskName.find('\0') != std::string::npos)
        return bdNamErr;
    *path = join(parent, diskName);
    return noErr;
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
    FSRef* newRef)
{
    // A null name is accepted when the length is 0; child_path then refuses it as empty with
    // bdNamErr.
    if (!parentRef || !newRef || (nameLength && !name))
        return paramErr;
    std::string path;
    if (OSErr err = child_path(*parentRef, nameLength, name, &path))
        return err;
    return lv::ref_from_path(path, newRef);
}

OSErr GetUTCDateTime(UTCDateTime* out)
{
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::uint64_t secs = std::uint64_t(std::int64_t(ts.tv_sec) + kUnixFrom1904);
    // The seconds outgrow 32 bits in February 2040; from then on the upper part is carried here.
    out->highSeconds = UInt16(secs >> 32);
    out->lowSeconds = UInt32(secs);
    // The fraction counts 1/65536 of a second: 500000000 nanoseconds give 32768. set_mod_date does
    // the reverse.
    out->fraction = UInt16((std::uint64_t(ts.tv_nsec) << 16) / 1000000000ull);
    return noErr;
}

static UTCDateTime utc_from_path(const std::string& path, bool modified)
{
    // Zeroed so that a failed lstat gives the date 1 January 1970 and not an undefined one.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    const struct timespec& ts = modified ? st.st_mtim : st.st_ctim;
    std::uint64_t secs = std::uint64_t(std::int64_t(ts.tv_sec) + kUnixFrom1904);
    UTCDateTime t;
    t.highSeconds = UInt16(secs >> 32);
    t.lowSeconds = UInt32(secs);
    t.fraction = UInt16((std::uint64_t(ts.tv_nsec) << 16) / 1000000000ull);
    return t;
}

OSErr FSGetCatalogInfo(const FSRef* ref, UInt32 whichInfo, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
    FSSpec* fsSpec, FSRef* parentRef)
{
    if (!ref)
        return paramErr;
    std::string path = lv::path_from_ref(*ref);
    if (path.empty())
        return errFSBadFSRef;
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if (catalogInfo) {
        FSCatalogInfo& ci = *catalogInfo;
        ci = {};
        ci.nodeFlags = UInt16((info.locked ? kFSNodeLockedMask : 0) | (info.isDirectory ? kFSNodeIsDirectoryMask : 0));
        ci.volume = kLVVolumeRefNum;
        // The root is handled apart because parent_path gives "" for it, which would be registered
        // as the working directory.
        ci.parentDirID = path == "/" ? fsRtParID : UInt32(lv::directory_id_of_path(parent_path(path)));
        ci.nodeID = UInt32(lv::directory_id_of_path(path));
        ci.createDate = utc_from_path(path, false);
        ci.contentModDate = utc_from_path(path, true);
        std::memcpy(ci.finderInfo, info.finderInfo, 16);
        ci.dataLogicalSize = UInt64(info.dataLength);
        ci.rsrcLogicalSize = UInt64(info.rsrcLength);
    }
    if (outName) {
        std::u16string name = lv::utf8_to_utf16(path == "/" ? std::string(lv::kLVVolumeName) : last_component(path));
        // The same exchange as in mac_name_from_disk, but made in UTF-16, so that characters
        // outside Mac Roman are kept.
        std::replace(name.begin(), name.end(), u':', u'/');
        // The name is cut to 255 units, and its end is given by length rather than by a
        // terminator.
        outName->length = UInt16(std::min<std::size_t>(name.size(), 255));
        std::copy_n(name.begin(), outName->length, outName->unicode);
    }
    if (fsSpec) {
        // An FSSpec holds at most 63 characters, so a longer name fails here with bdNamErr, after
        // catalogInfo and outName have been filled in.
        OSErr err = lv::spec_from_path(path, fsSpec);
        if (err != noErr)
            return err;
    }
    // The root has no parent, so parentRef is left untouched and the call still succeeds.
    if (parentRef && path != "/") {
        if (OSErr err = lv::ref_from_path(parent_path(path), parentRef))
            return err;
    }
    return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, UInt32 whichInfo, const FSCatalogInfo* catalogInfo)
{
    if (!ref || !catalogInfo)
        return paramErr;
    std::string path = lv::path_from_ref(*ref);
    if (path.empty())
        return errFSBadFSRef;
    lv::ItemInfo info;
    if (OSErr err = lv::item_info(path, &info))
        return err;
    if ((whichInfo & kFSCatInfoFinderInfo) && !info.isDirectory && !info.isSymlink) {
        const UInt8* p = catalogInfo->finderInfo;
        // Decodes the same 16-byte layout as fill_from_info; set_finder_info encodes it again and
        // keeps the rest of the sidecar.
        FInfo fi { lv::load_be32(p), lv::load_be32(p + 4), lv::load_be16(p + 8),
            { SInt16(lv::load_be16(p + 10)), SInt16(lv::load_be16(p + 12)) }, SInt16(lv::load_be16(p + 14)) };
        if (OSErr err = set_finder_info(path, fi))
            return err;
    }
    if (whichInfo & kFSCatInfoContentMod) {
        const UTCDateTime& t = catalogInfo->contentModDate;
        // set_mod_date takes 32-bit seconds, so a later date is refused rather than cut to a wrong
        // one.
        if (t.highSeconds)
            return paramErr;
        if (OSErr err = set_mod_date(path, t.lowSeconds, t.fraction))
            return err;
    }
    if (whichInfo & kFSCatInfoNodeFlags) {
        bool lock = catalogInfo->nodeFlags & kFSNodeLockedMask;
        // If the state is already right, chmod is not called and the write bits of group and
        // others stay as they are.
        if (lock != info.locked)
            return set_lock(path, lock);
    }
    return noErr;
}

OSErr FSDeleteObject(const FSRef* ref)
{
    if (!ref)
        return paramErr;
    std::string path = lv::path_from_ref(*ref);
    if (path.empty())
        return errFSBadFSRef;
    return delete_item(path);
}

OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2)
{
    if (!ref1 || !ref2)
        return paramErr;
    // Refs are compared by path text, so two hard links to one file count as different, and so do
    // a path through a linked folder and the direct one.
    return lv::path_from_ref(*ref1) == lv::path_from_ref(*ref2) ? OSErr(noErr) : OSErr(errFSRefsDifferent);
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize)
{
    if (!ref || !path)
        return paramErr;
    std::string p = lv::path_from_ref(*ref);
    if (p.empty())
        return errFSBadFSRef;
    // The extra byte is for the terminator: a buffer of 4096 takes a path of up to 4095 bytes. A
    // path that does not fit is not written at all.
    if (p.size() + 1 > maxPathSize)
        return errFSNameTooLong;
    std::memcpy(path, p.c_str(), p.size() + 1);
    return noErr;
}

OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref)
        return paramErr;
    // The path ends at its first NUL. A relative one is taken from the working directory when the
    // ref is made, and the ref then holds the absolute path.
    std::string p = reinterpret_cast<const char*>(path);
    if (OSErr err = lv::ref_from_path(p, ref))
        return err;
    // A link to a folder gives false, because it is not followed. The path is normalised again so
    // that the item tested is the one the ref names.
    if (isDirectory)
        *isDirectory = is_directory_nofollow(normalise(p));
    return noErr;
}

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, UInt32,
    const FSCatalogInfo*, FSRef* newRef, FSSpec* newSpec, UInt32* newDirID)
{
    if (!parentRef || (nameLength && !name))
        return paramErr;
    std::string path;
    if (OSErr err = child_path(*parentRef, nameLength, name, &path))
        return err;
    // As with FSpDirCreate, a name that is already taken gives dupFNErr.
    if (::mkdir(path.c_str(), 0755) != 0)
        return lv::os_error_from_errno(errno);
    if (OSErr err = lv::describe_new_item(path, newRef, newSpec))
        return err;
    if (newDirID)
        *newDirID = UInt32(lv::directory_id_of_path(path));
    return noErr;
}
