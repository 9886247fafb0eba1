// Tree operations that must not be led astray by symbolic links: every level is opened
// relative to its parent with O_NOFOLLOW, and links are unlinked, never entered.
#include "platform/files/AppleDouble.h"
#include "platform/files/FileManager_p.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Owns dirFd from the call on: closedir, or close when no stream could be made, ends it, so
// callers never close it. Each level of nesting keeps one descriptor open while its children are
// deleted. The first failure ends the whole walk, and what was deleted before it stays deleted.
OSErr delete_contents_at(int dirFd)
{
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return lv::os_error_from_errno(errno);
    }
    OSErr result = noErr;
    for (;;) {
        // Items are deleted as they are read; start over after each so the listing
        // always yields what is left.
        ::rewinddir(dir);
        dirent* e = nullptr;
        while ((e = ::readdir(dir)) && (std::string_view(e->d_name) == "." || std::string_view(e->d_name) == ".."))
            ;
        if (!e)
            break;
        std::string name = e->d_name;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            result = lv::os_error_from_errno(errno);
            break;
        }
        // The stat did not follow links, so a link to a folder counts as a plain item here: the
        // link is unlinked and its target left alone.
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir) {
            // A locked folder cannot have its contents removed until it is unlocked.
            if (!(st.st_mode & S_IWUSR))
                ::fchmodat(::dirfd(dir), name.c_str(), (st.st_mode & 07777) | S_IWUSR | S_IXUSR, 0);
            // Should the folder be exchanged for a link after the stat, O_NOFOLLOW makes this open
            // fail instead of entering the target.
            int child = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                result = lv::os_error_from_errno(errno);
                break;
            }
            // The child descriptor is used up by this call even when it fails. The folder must be
            // empty before the unlinkat below can remove it.
            if ((result = delete_contents_at(child)))
                break;
        } else if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) {
            ::fchmodat(::dirfd(dir), name.c_str(), (st.st_mode & 07777) | S_IWUSR, 0);
        }
        if (::unlinkat(::dirfd(dir), name.c_str(), isDir ? AT_REMOVEDIR : 0) != 0) {
            result = lv::os_error_from_errno(errno);
            break;
        }
    }
    ::closedir(dir);
    return result;
}

}

// Empties the folder but leaves it standing; delete_item_recursively follows this with rmdir. A
// link as the last part of the path is refused with dirNFErr.
OSErr lv::delete_folder_contents(const std::string& folderPath)
{
    int fd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOTDIR || errno == ELOOP ? OSErr(dirNFErr) : os_error_from_errno(errno);
    return delete_contents_at(fd);
}

// Never replaces an item: lstat makes even a dangling link at the destination count as a
// duplicate. The data passes through memory whole.
OSErr lv::copy_file_with_forks(const std::string& from, const std::string& to)
{
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return dupFNErr;
    std::string data;
    if (OSErr err = read_whole_file(from, &data))
        return err;
    AppleDoubleContents sidecar;
    OSErr err = read_sidecar(from, &sidecar);
    // A file without a sidecar is no error: the contents then go to write_sidecar as they were
    // constructed.
    if (err != noErr && err != fnfErr)
        return err;
    if ((err = write_file_atomically(to, data)))
        return err;
    // The data file is already in place, so it is taken away again rather than left as a copy
    // without its forks.
    if ((err = write_sidecar(to, sidecar))) {
        ::unlink(to.c_str());
        return err;
    }
    return noErr;
}

// ---- Catalog iterators ---------------------------------------------------------------------

struct LVIterator {
    std::string folder;
    // The listing taken when the iterator was opened; items added later do not show up.
    std::vector<std::string> names;
    std::size_t next = 0;
};

OSErr FSOpenIterator(const FSRef* container, OptionBits iteratorFlags, FSIterator* iterator)
{
    if (!container || !iterator)
        return paramErr;
    *iterator = nullptr;
    if (iteratorFlags & kFSIterateSubtree)
        return errFSBadIteratorFlags;
    std::string folder = lv::path_from_ref(*container);
    if (folder.empty())
        return errFSBadFSRef;
    auto* it = new LVIterator;
    it->folder = folder;
    if (OSErr err = lv::list_folder(folder, &it->names)) {
        delete it;
        return err == dirNFErr ? OSErr(errFSNotAFolder) : err;
    }
    *iterator = it;
    return noErr;
}

OSErr FSCloseIterator(FSIterator iterator)
{
    if (!iterator)
        return errFSBadIteratorFlags;
    delete iterator;
    return noErr;
}

// The last batch arrives together with errFSNoMoreItems: five names read two at a time give 2, 2,
// then 1 with that result. Callers must therefore use actualObjects before acting on the result.
// Each array passed needs room for maximumObjects entries.
OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
    Boolean* containerChanged, UInt32 whichInfo, FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* fileSpecs,
    HFSUniStr255* names)
{
    if (!iterator || !actualObjects)
        return paramErr;
    *actualObjects = 0;
    if (containerChanged)
        *containerChanged = false;
    while (*actualObjects < maximumObjects && iterator->next < iterator->names.size()) {
        // The index moves on before the item is looked up, so a vanished one is not tried again.
        std::string path = iterator->folder + (iterator->folder == "/" ? "" : "/") + iterator->names[iterator->next++];
        FSRef ref;
        if (lv::ref_from_path(path, &ref) != noErr) {
            if (containerChanged)
                *containerChanged = true;
            continue; // deleted since the listing
        }
        // Only items that were found take a slot: if the second of three is gone, the third lands
        // at index 1.
        ItemCount i = (*actualObjects)++;
        if (refs)
            refs[i] = ref;
        FSGetCatalogInfo(&ref, whichInfo, catalogInfos ? &catalogInfos[i] : nullptr, names ? &names[i] : nullptr,
            fileSpecs ? &fileSpecs[i] : nullptr, nullptr);
    }
    return iterator->next >= iterator->names.size() ? OSErr(errFSNoMoreItems) : OSErr(noErr);
}
