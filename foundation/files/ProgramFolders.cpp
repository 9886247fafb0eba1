/*
 * Finds the program's folders, installing or refreshing them from the bundle, and converts between
 * file specs and colon paths. Installation runs from install_from_bundle through the recursive
 * merge_folder to single-file copies or swaps. The results are kept in globals, so order counts:
 * gSupportFolderRef must be set before FindOrInstallLibraryFolder, which in turn fills the library
 * folder globals that the subfolder lookups and RestoreLibraryFileFromBundle read. The rest
 * locates the bundle, fills the open dialog's folder buttons and shortens file names.
 */
#include "foundation/files/ProgramFolders.h"

#include "foundation/files/FileHelpers.h"
#include "foundation/files/SupportFolder.h"
#include "foundation/files/TemplatesFolder.h"
#include "foundation/InterfaceSounds.h"

#include "foundation/Keyboard.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

SInt16 gDocumentsFolderVRefNum = 0;
SInt32 gDocumentsFolderDirID = 0;
FSRef gDocumentsFolderRef {};
FSRef gAppDocumentsFolderRef {};
FSSpec gAppDocumentsFolderSpec {};
FSRef gLibraryFolderRef {};
FSSpec gLibraryFolderSpec {};
FSRef gLibrarySubfolder10Ref {};
FSSpec gLibrarySubfolder10Spec {};
FSRef gLibrarySubfolder11Ref {};
FSSpec gLibrarySubfolder11Spec {};
UInt8 gLibraryFolderInstalled = 0;
Str63 gShortBaseName = { 0 };
StringPtr gShortBaseNamePtr = nullptr;

namespace {

constexpr const char* kBundleInstallFolder = "For Library App Support Folder";
constexpr const char* kBackupSuffix = " (replaced items)";

// Key codes of the keys that ask for the library to be refreshed at start-up.
constexpr UInt16 kOptionKey = 0x3A;
constexpr UInt16 kCommandKey = 0x37;
constexpr UInt16 kControlKey = 0x3B;

// GetIndString can write a full 255-character string, so `name` needs a Str255 buffer even when
// `maxLength` is small. The cut only lowers the length byte.
void folder_name(SInt16 item, int maxLength, StringPtr name)
{
    GetIndString(name, kFolderNamesListID, item);
    if (name[0] > maxLength)
        name[0] = UInt8(maxLength);
}

// Turns the helper's failure value into -1, so that callers can test for a missing folder with a
// sign check.
SInt32 folder_id_in(SInt32 parentID, ConstStr255Param name)
{
    UInt32 id = GetFolderIDByName(0, parentID, name);
    return id == kFileHelperFailed ? -1 : SInt32(id);
}

std::string bundle_item(ConstStr255Param name)
{
    std::string dir = lv::bundle_directory();
    if (dir.empty())
        return "";
    return dir + "/" + kBundleInstallFolder + "/" + lv::disk_name_from_mac(lv::pstring_view(name));
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A failed lookup gives None, the same answer as for an item that is not there.
lv::ItemKind kind_without_links(const std::string& path)
{
    lv::ItemInfo info;
    return lv::lookup_item(path, &info, false) ? info.kind : lv::ItemKind::None;
}

// A byte-for-byte copy of an installed file and its "._" sidecar, neither of them read as
// what it holds: the file being replaced may be damaged (a library cut short is why the
// folder is being refreshed at all), and its copy must be kept all the same.
OSErr keep_copy_as_is(const std::string& from, const std::string& to)
{
    std::string bytes;
    if (OSErr err = lv::read_whole_file(from, &bytes))
        return err;
    if (OSErr err = lv::write_file_atomically(to, bytes))
        return err;
    const std::string sidecar = lv::sidecar_path(from);
    // Without a sidecar file the data copy is already complete.
    if (kind_without_links(sidecar) != lv::ItemKind::File)
        return noErr;
    OSErr err = lv::read_whole_file(sidecar, &bytes);
    if (err == noErr)
        err = lv::write_file_atomically(lv::sidecar_path(to), bytes);
    if (err != noErr)
        (void)lv::remove_path(to); // no copy without its fork
    return err;
}

// Puts the bundle's file `from` in place of the installed file `name` of the folder `to`,
// the installed one first kept as it is in the backup folder. The new file is copied
// beside the old one and then swapped in: the installed file is never missing, whatever
// fails.
OSErr replace_with_bundle_copy(const std::string& from, const std::string& to, const std::string& name,
    const std::string& backup)
{
    const std::string target = joined(to, name);
    (void)lv::create_folders(backup);
    // A copy kept by an earlier refresh is cleared away with its sidecar, so the backup folder
    // holds one replaced version of a file, the latest.
    const std::string kept = joined(backup, name);
    (void)lv::remove_path(kept);
    (void)lv::remove_path(lv::sidecar_path(kept));
    // The new copy gets a temporary name in the target's own folder. Anything left under that name
    // by an interrupted run is removed first.
    const std::string fresh = joined(to, ".lv-new-" + name);
    (void)lv::remove_path(fresh);
    (void)lv::remove_path(lv::sidecar_path(fresh));
    OSErr err = lv::copy_file_with_forks(from, fresh);
    if (err == noErr) {
        // The installed file is backed up before the swap. If the backup fails, `err` prevents the
        // exchange and the installed file stays in place.
        err = keep_copy_as_is(target, kept);
        FSSpec a, b;
        // After a successful exchange the temporary name holds the old file, so the removal below
        // discards the old version, already kept in the backup folder. After a failed exchange it
        // discards the unused new copy.
        if (err == noErr && lv::spec_from_path(fresh, &a) == noErr && lv::spec_from_path(target, &b) == noErr)
            err = FSpExchangeFiles(&a, &b);
        (void)lv::remove_path(fresh);
        (void)lv::remove_path(lv::sidecar_path(fresh));
    }
    return err;
}

// Merges the bundle's copy of a folder into the installed one. Items missing from the
// installed folder are copied. With `update`, a file the bundle delivers replaces the
// installed one, which is first moved into the backup folder; items the user added are
// never touched. Symbolic links are neither followed nor copied.
OSErr merge_folder(const std::string& from, const std::string& to, bool update, const std::string& backup)
{
    if (kind_without_links(to) != lv::ItemKind::Folder) {
        // A folder (or a link to one) already there is not merged into; anything else
        // there, or a folder that cannot be made, is an error.
        if (const int error = lv::create_folder(to, 0777); error != 0)
            return error == EEXIST && lv::path_is_folder(to) ? OSErr(dupFNErr) : OSErr(ioErr);
    }
    int listError = 0;
    std::vector<std::string> items;
    for (const lv::FolderItem& entry : lv::folder_items(from, &listError))
        items.push_back(entry.path);
    // A listing that ended in an error is not used at all, so nothing is copied from this folder
    // on the strength of a partial list.
    if (listError)
        return ioErr;
    // Sorting makes the order of work, and so which error is answered first, independent of the
    // order the file system lists items in.
    std::sort(items.begin(), items.end());
    OSErr result = noErr;
    for (auto& item : items) {
        std::string name = lv::file_name_of(item);
        if (name.rfind("._", 0) == 0)
            continue; // sidecars travel with their files
        const lv::ItemKind kind = kind_without_links(item);
        std::string target = joined(to, name);
        OSErr err = noErr;
        if (kind == lv::ItemKind::Folder) {
            // The backup path descends together with the target, so the backup folder mirrors the
            // tree. Its folders are created only when a file is about to be replaced.
            err = merge_folder(item, target, update, joined(backup, name));
        } else if (kind == lv::ItemKind::File) {
            // Three cases follow. A missing file is copied in either mode; an existing plain file
            // is replaced only with `update`; a folder or anything else under that name is left
            // alone, without an error.
            const lv::ItemKind existing = kind_without_links(target);
            if (existing == lv::ItemKind::None) {
                err = lv::copy_file_with_forks(item, target);
            } else if (update && existing == lv::ItemKind::File) {
                err = replace_with_bundle_copy(item, to, name, backup);
            }
        }
        // The first error is remembered but the loop goes on, so one file that cannot be copied
        // does not hold back the rest.
        if (err != noErr && result == noErr)
            result = err;
    }
    return result;
}

// `destinationID` is the parent folder, not the installed folder itself. The backup folder is made
// beside the installed one: for a folder named Styles it would be "Styles (replaced items)".
// fnfErr means that the bundle has no such folder or the parent has no path.
OSErr install_from_bundle(ConstStr255Param name, SInt32 destinationID, bool update)
{
    std::string from = bundle_item(name);
    std::string parent = lv::path_of_directory_id(destinationID);
    if (from.empty() || parent.empty() || !lv::path_is_folder(from))
        return fnfErr;
    std::string diskName = lv::disk_name_from_mac(lv::pstring_view(name));
    return merge_folder(from, joined(parent, diskName), update, joined(parent, diskName + kBackupSuffix));
}

UInt16 load_word(const char* p, bool native)
{
    // The bytes are copied rather than read through a pointer cast, since `p` need not be aligned
    // for a UInt16.
    if (native) {
        UInt16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return lv::load_be16(p);
}

// Whether the library's style resource says the library is older than this program.
bool library_is_outdated(Handle check)
{
    // With no resource to judge by, the library is not called outdated, and library_is_current
    // then answers true.
    if (!check || !*check)
        return false;
    // The check reads stored words; with a flipper installed they are native in memory.
    bool native = CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, kLibraryCheckResourceType, nullptr, nullptr)
        == noErr;
    // The last word read below starts at byte 1772 and takes two bytes, hence 1774 as the least
    // size.
    if (GetHandleSize(check) < 1774)
        return true; // too short to hold the record: refresh from the bundle
    const char* p = *check;
    // A record with bit 0x2000 set in its flags is not stale, whatever its version. With the bit
    // clear, version 7 is stale and 8 is not. The version is compared as signed, so a stored
    // 0xFFFF counts as -1 and is stale.
    auto stale = [&](int flagsAt, int versionAt) {
        return !(load_word(p + flagsAt, native) & 0x2000) && SInt16(load_word(p + versionAt, native)) < 8;
    };
    // One failing test is enough: either of the two flag and version pairs, or a word at 1686
    // below 2013.
    return stale(1766, 1768) || stale(1770, 1772) || SInt16(load_word(p + 1686, native)) < 2013;
}

// Opens the library's check file and answers whether the folder is current; false too
// when the file cannot be opened.
bool library_is_current(SInt32 libraryID)
{
    // The default directory and the current resource file are both changed on the way, so both are
    // saved here and put back before the normal return.
    SInt16 savedVRefNum;
    SInt32 savedDirID;
    if (SaveAndSetDefaultDirectory(kLVVolumeRefNum, libraryID, &savedVRefNum, &savedDirID) != noErr)
        return false;
    ResFileRefNum savedResFile = CurResFile();
    Str255 fileName;
    folder_name(kLibraryCheckFileNameItem, 61, fileName);
    FSSpec fileSpec;
    ResFileRefNum ref = kResFileNotOpened;
    if (FSMakeFSSpec(0, libraryID, fileName, &fileSpec) == noErr) {
        ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
        // A second attempt by path, made only when opening by spec failed.
        if (ref == kResFileNotOpened)
            ref = lv::open_resource_file(lv::path_from_spec(fileSpec), true, fsRdWrPerm);
    }
    bool current = false;
    if (ref != kResFileNotOpened) {
        // With all three keys held, `current` stays false without the resource being read, so the
        // caller refreshes the library. The three pings tell the user that the request was
        // noticed.
        if (IsKeyDown(kOptionKey) && IsKeyDown(kCommandKey) && IsKeyDown(kControlKey)) {
            for (int i = 0; i < 3; ++i)
                PlayPingSound();
        } else {
            // Get1Resource searches only the current resource file, so a resource of the same type
            // and ID in another open file is not taken for the library's.
            Handle check = Get1Resource(kLibraryCheckResourceType, kLibraryCheckResourceID);
            current = !library_is_outdated(check);
            if (check)
                ReleaseResource(check);
        }
        UseResFile(savedResFile);
        CloseResFile(ref);
    }
    // Repeated outside the block so that the saved file is also current again when the check file
    // did not open.
    UseResFile(savedResFile);
    SetDefaultDirectory(savedVRefNum, savedDirID);
    return current;
}

// Looks up a subfolder of the library folder and needs gLibraryFolderRef to be filled already.
// `out` starts as the library folder's spec, but its parID becomes the library folder's own ID,
// the place where the subfolder lies. Answers the subfolder's ID, or -1 when either folder cannot
// be found.
SInt32 find_subfolder(SInt16 item, FSSpec* out, FSRef* ref, FSSpec* fileSpec)
{
    *out = gLibraryFolderSpec;
    FSCatalogInfo info;
    if (FSGetCatalogInfo(&gLibraryFolderRef, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr) != noErr)
        return -1;
    out->parID = SInt32(info.nodeID);
    Str255 name;
    folder_name(item, 63, name);
    if (FSMakeFSSpec(0, out->parID, name, fileSpec) == noErr)
        FSpMakeFSRef(fileSpec, ref);
    return folder_id_in(out->parID, name);
}

}

// ---- Folders -----------------------------------------------------------------------------

SInt32 FindOrInstallDocumentsFolder(FSSpec* documentsFolder)
{
    if (FindFolder(kUserDomain, kDocumentsFolderType, kCreateFolder, &gDocumentsFolderVRefNum, &gDocumentsFolderDirID)
        != noErr)
        return -1;
    // The same folder again, this time as an FSRef for code that works with references.
    FSFindFolder(kUserDomain, kDocumentsFolderType, kCreateFolder, &gDocumentsFolderRef);
    documentsFolder->vRefNum = gDocumentsFolderVRefNum;
    documentsFolder->parID = gDocumentsFolderDirID;
    Str255 name;
    folder_name(kDocumentsFolderNameItem, 63, name);
    // An empty name means the string list gave nothing, so there is no folder to look for or
    // install.
    if (name[0] == 0)
        return -1;
    // Installed only when missing and without `update`, so the files of an existing folder are not
    // replaced. The result is dropped because the lookup at the end shows whether the folder is
    // there now.
    if (folder_id_in(gDocumentsFolderDirID, name) < 0)
        install_from_bundle(name, gDocumentsFolderDirID, false);
    if (FSMakeFSSpec(0, gDocumentsFolderDirID, name, &gAppDocumentsFolderSpec) == noErr)
        FSpMakeFSRef(&gAppDocumentsFolderSpec, &gAppDocumentsFolderRef);
    return folder_id_in(gDocumentsFolderDirID, name);
}

SInt32 FindOrInstallLibraryFolder(FSSpec* supportFolder)
{
    *supportFolder = gSupportFolderRef.fileSpec;
    supportFolder->parID = gSupportFolderRef.dirID;
    // A directory ID of 0 means that no support folder has been found, so there is nowhere to look
    // or install.
    if (gSupportFolderRef.dirID == 0)
        return -1;
    Str255 name;
    folder_name(kLibraryFolderNameItem, 63, name);
    if (name[0] == 0)
        return -1;
    SInt32 libraryID = folder_id_in(gSupportFolderRef.dirID, name);
    // The check file is opened only when the folder exists; a missing folder needs installing in
    // any case.
    bool needed = libraryID < 0 || !library_is_current(libraryID);
    // The last argument chooses the mode. A missing folder (-1) is installed without `update`; an
    // existing outdated one is merged with it, so its delivered files are replaced and backed up.
    if (needed && install_from_bundle(name, gSupportFolderRef.dirID, libraryID >= 0) == noErr)
        gLibraryFolderInstalled = folder_id_in(gSupportFolderRef.dirID, name) >= 0;
    // Looked up again because the installation may have just created the folder. If an update
    // failed, the older folder is still found and its ID answered.
    libraryID = folder_id_in(gSupportFolderRef.dirID, name);
    if (libraryID >= 0 && FSMakeFSSpec(0, gSupportFolderRef.dirID, name, &gLibraryFolderSpec) == noErr)
        FSpMakeFSRef(&gLibraryFolderSpec, &gLibraryFolderRef);
    return libraryID;
}

OSErr RestoreLibraryFileFromBundle(const FSSpec* file)
{
    // An empty name in gLibraryFolderSpec means that the library folder has not been located yet.
    if (!file || gLibraryFolderSpec.name[0] == 0)
        return fnfErr;
    Str255 folderName;
    folder_name(kLibraryFolderNameItem, 63, folderName);
    const std::string name = lv::disk_name_from_mac(lv::pstring_view(file->name));
    const std::string from = joined(bundle_item(folderName), name);
    if (kind_without_links(from) != lv::ItemKind::File)
        return fnfErr; // the bundle has no such file: nothing to restore it from
    const std::string folder = lv::path_from_spec(gLibraryFolderSpec);
    const std::string target = joined(folder, name);
    if (folder.empty() || lv::path_from_spec(*file) != target)
        return paramErr; // only the library folder's own files
    const lv::ItemKind existing = kind_without_links(target);
    // Nothing is installed under this name, so there is nothing to back up and a plain copy is
    // enough.
    if (existing == lv::ItemKind::None)
        return lv::copy_file_with_forks(from, target);
    if (existing != lv::ItemKind::File)
        return paramErr;
    return replace_with_bundle_copy(from, folder, name, folder + kBackupSuffix);
}

SInt32 FindLibrarySubfolder10(FSSpec* libraryFolder)
{
    return find_subfolder(kLibrarySubfolder10Item, libraryFolder, &gLibrarySubfolder10Ref, &gLibrarySubfolder10Spec);
}

SInt32 FindLibrarySubfolder11(FSSpec* libraryFolder)
{
    const SInt32 id = find_subfolder(kLibrarySubfolder11Item, libraryFolder, &gLibrarySubfolder11Ref, &gLibrarySubfolder11Spec);
    // The second subfolder holds the construction templates' pictures.
    gTemplatesFolderFound = id >= 0;
    // Cleared when the subfolder is not found, so that a reference from an earlier call does not
    // remain in use.
    gTemplatesFolderRef = id >= 0 ? gLibrarySubfolder11Ref : FSRef {};
    return id;
}

// ---- Paths ----------------------------------------------------------------------------------

OSErr GetFullPathOfSpec(const FSSpec* fileSpec, SInt16* length, Handle* path)
{
    *length = 0;
    *path = nullptr;
    std::string p = lv::path_from_spec(*fileSpec);
    if (p.empty())
        return dirNFErr;
    std::string colonPath = "Root:";
    // Starts after the leading slash. For "/a/bc" the first pass takes "a" (i 1, j 2) and adds a
    // colon; the second starts at 3, finds no slash, sets j to the size 5 and takes "bc". The path
    // "/" skips the loop and gives "Root:".
    std::size_t i = 1;
    while (i < p.size()) {
        std::size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        colonPath += lv::mac_name_from_disk(std::string_view(p).substr(i, j - i));
        bool last = j == p.size();
        // Components before the last must be folders and always get a colon; the last gets one
        // only if it is a folder on disk.
        if (!last || lv::path_is_folder(p, false))
            colonPath += ':';
        i = j + 1;
    }
    // The length is answered in an SInt16, whose largest value is 32767.
    if (colonPath.size() > 32767)
        return bdNamErr;
    Handle h = NewHandle(Size(colonPath.size()));
    if (!h)
        return memFullErr;
    std::memcpy(*h, colonPath.data(), colonPath.size());
    *path = h;
    *length = SInt16(colonPath.size());
    return noErr;
}

OSErr GetFullPathOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16* length, Handle* path)
{
    *length = 0;
    *path = nullptr;
    FSSpec fileSpec;
    OSErr err = MakeFSSpecFixingRoot(vRefNum, dirID, name, &fileSpec);
    // fnfErr is let through because the spec still names the place of an item that does not exist
    // yet.
    if (err != noErr && err != fnfErr)
        return err;
    return GetFullPathOfSpec(&fileSpec, length, path);
}

OSErr SpecFromFullPath(SInt16 length, const void* path, FSSpec* fileSpec)
{
    std::memset(fileSpec, 0, sizeof *fileSpec);
    // A negative length is taken as 0. The text is then empty, has no colon and ends in nsvErr.
    std::string text(static_cast<const char*>(path), std::size_t(std::max<SInt16>(length, 0)));
    std::size_t colon = text.find(':');
    // Everything before the first colon must be exactly "Root", so "root:a" and "Rooted:a" are
    // both refused.
    if (colon == std::string::npos || text.substr(0, colon) != "Root")
        return nsvErr;
    // The whole path is passed on as a Pascal string, whose length byte cannot count beyond 255.
    if (text.size() > 255)
        return bdNamErr;
    Str255 name;
    lv::set_pstring(name, text);
    OSErr err = FSMakeFSSpec(0, 0, name, fileSpec);
    // With fnfErr the spec is kept, since the caller may want to create the item there.
    if (err != noErr && err != fnfErr)
        std::memset(fileSpec, 0, sizeof *fileSpec);
    return err;
}

OSErr ItemFromFullPath(SInt16 length, const void* path, SInt16* vRefNum, SInt32* parID, StringPtr name)
{
    FSSpec fileSpec;
    OSErr err = SpecFromFullPath(length, path, &fileSpec);
    // The outputs are set on noErr alone. Unlike SpecFromFullPath, this leaves them untouched for
    // fnfErr, so a caller cannot use them to create a missing item.
    if (err == noErr) {
        *vRefNum = fileSpec.vRefNum;
        *parID = fileSpec.parID;
        // Copies the length byte and the characters in use, so `name` needs room for up to 64
        // bytes.
        std::memcpy(name, fileSpec.name, std::size_t(fileSpec.name[0]) + 1);
    }
    return err;
}

// ---- The bundle ----------------------------------------------------------------------------------

OSErr GetBundleFSSpec(FSSpec* fileSpec)
{
    std::string dir = lv::bundle_directory();
    if (dir.empty())
        return fnfErr;
    return lv::spec_from_path(dir, fileSpec);
}

HFSUniStr255* GetBundleName()
{
    FSRef ref;
    if (lv::ref_from_path(lv::bundle_directory(), &ref) != noErr)
        return nullptr;
    auto* name = reinterpret_cast<HFSUniStr255*>(NewPtrClear(sizeof(HFSUniStr255)));
    if (name && FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, name, nullptr, nullptr) != noErr) {
        // The block passes to the caller only with a name in it; on failure it is freed here.
        DisposePtr(reinterpret_cast<Ptr>(name));
        return nullptr;
    }
    return name;
}

std::FILE* OpenFileBesideBundle(const char* fileName, const char* mode)
{
    if (!fileName || !mode)
        return nullptr;
    std::string_view name = fileName;
    // Names that are empty, contain a slash or stand for a directory are refused, which keeps the
    // file directly in the folder beside the bundle.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return nullptr;
    std::string dir = lv::bundle_directory();
    if (dir.empty())
        return nullptr;
    std::string path = lv::parent_path_of(dir) + "/" + std::string(name);
    // The limit applies to the whole path, not just the file name. The caller closes the stream
    // that is returned.
    if (path.size() > 255)
        return nullptr;
    return std::fopen(path.c_str(), mode);
}

// ---- Folder buttons -------------------------------------------------------------------------------

void AddFolderButtonForItem(const CInfoPBRec* item, Boolean* quitFlag, void* data)
{
    auto* list = static_cast<FolderButtonList*>(data);
    if (!(item->ioFlAttrib & kioFlAttribDirMask))
        return;
    // buttonCount is one more than the buttons filled, so after eight folders it is 9 and the
    // ninth folder ends the walk. The check must come before the writes below, which would
    // otherwise run past both arrays.
    if (list->buttonCount > kMaxFolderButtons) {
        *quitFlag = true;
        return;
    }
    std::string title = lv::pstring_to_std(item->ioNamePtr);
    // A title of 15 characters becomes its first 12 and the ellipsis, 13 bytes in all, well within
    // the Str31. One of exactly 12 is left whole.
    if (title.size() > std::size_t(kFolderButtonTitleLength))
        title = title.substr(0, kFolderButtonTitleLength) + "\xC9"; // Mac Roman ellipsis
    lv::set_pstring(list->titles[list->buttonCount - 1], title, 31);
    // The two arrays are offset by one, since entry 0 is kept for the Documents folder: the first
    // subfolder's title goes to titles[0] and its ID to dirIDs[1].
    list->dirIDs[list->entryCount] = item->ioDirID;
    ++list->buttonCount;
    ++list->entryCount;
}

Boolean SelectFolderButton(SInt16 index, FolderButtonList* list)
{
    // entryCount includes entry 0. With three subfolders it is 4, so indexes 0 to 2 pass, and
    // index 2 reads dirIDs[3]. With none it is 1 and every index is refused.
    if (index < 0 || index >= list->entryCount - 1 || !list->reply)
        return false;
    list->reply->sfFile.vRefNum = list->vRefNum;
    list->reply->sfFile.parID = list->dirIDs[index + 1];
    // The empty name makes the reply point at the folder itself rather than at an item in it.
    list->reply->sfFile.name[0] = 0;
    list->reply->sfScript = 0;
    return true;
}

StringPtr MakeShortBaseName(ConstStr255Param name, StringPtr record)
{
    std::string_view text = lv::pstring_view(name).substr(0, 63);
    // Without a full stop, find answers npos and the whole text stays. "Cover.final.doc" becomes
    // "Cover", and a name that begins with a full stop becomes empty.
    text = text.substr(0, text.find('.'));
    text = text.substr(0, 22);
    lv::set_pstring(gShortBaseName, text, 63);
    // At most 22 characters and the length byte are copied, so `record` needs 23 bytes.
    if (record)
        std::memcpy(record, gShortBaseName, std::size_t(gShortBaseName[0]) + 1);
    // The pointer and the result both refer to the one global buffer, so the next call overwrites
    // the name; a caller that must keep it passes `record`.
    gShortBaseNamePtr = gShortBaseName;
    return gShortBaseName;
}
