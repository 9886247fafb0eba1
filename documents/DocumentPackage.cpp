#include "documents/DocumentPackage.h"

#include "documents/records/DocTemplate.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "documents/ImageCatalog.h"
#include "documents/OpenModeFlags.h"
#include "documents/records/ResourceFlippers.h"
#include "foundation/AlertRequests.h"
#include "render/output/DocumentThumbnail.h"
#include "foundation/files/DocumentResourceFile.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/MemoryEstimates.h"
#include "model/ObjectDeletion.h"
#include "model/TextObjectFonts.h"
#include "model/Undo.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacRoman.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "platform/files/PackageSwap.h"
#include "platform/files/FlushPolicy.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

ProgramFolderRef gTempFolderRef {};
UInt8 gImportIntoCurrentDocument = 0;

namespace {

lv::ExclusiveFileLock g_tempLock;
std::string g_tempFolder;

// The snapshot packages of slots 1 and 2, and the working copies they were taken from.
struct SnapshotSlot {
    std::string package;
    std::string source;
};
SnapshotSlot g_snapshots[2];

SnapshotSlot* snapshot_slot(SInt32 slot)
{
    return slot == kClipboardSnapshotSlot || slot == kDragSnapshotSlot ? &g_snapshots[slot - 1] : nullptr;
}

std::string parent_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string name_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_folder(const std::string& path)
{
    return lv::path_is_folder(path, false);
}

bool exists(const std::string& path)
{
    return lv::path_exists(path, false);
}

OSErr make_folder(const std::string& path)
{
    const int error = lv::create_folder(path, 0755);
    if (error == 0 || (error == EEXIST && is_folder(path)))
        return noErr;
    return error == EEXIST ? OSErr(dupFNErr) : (error == ENOSPC ? OSErr(dskFulErr) : OSErr(ioErr));
}

void store_ref(FSRefStorage& storage, const std::string& path)
{
    FSRef ref {};
    if (path.empty() || lv::ref_from_path(path, &ref) != noErr)
        ref = {};
    std::memcpy(&storage, &ref, sizeof storage);
}

std::string ref_path(const FSRefStorage& storage)
{
    static const FSRefStorage kEmpty {};
    if (std::memcmp(&storage, &kEmpty, sizeof storage) == 0)
        return {};
    FSRef ref;
    std::memcpy(&ref, &storage, sizeof ref);
    return lv::path_from_ref(ref);
}

void store_saved_refs(DocumentWindowInfo& info, const std::string& package)
{
    store_ref(info.wDocOverallFileFSRef, package);
    store_ref(info.wDocBundleFileContentsFSRef, package + "/" + kContentsFolderName);
    store_ref(info.wDocMasterZQXDocFileFSRef, package + "/" + kContentsFolderName + "/" + kContentsFileName);
    store_ref(info.wDocBundleFileQuickLookFSRef, package + "/" + kQuickLookFolderName);
    store_ref(info.wDocBundleFileTemplateFSRef, package + "/" + kTemplateFolderName);
}

void store_working_refs(DocumentWindowInfo& info, const std::string& package)
{
    store_ref(info.wTempDocOverallFileFSRef, package);
    store_ref(info.wTempDocBundleFileContentsFSRef, package + "/" + kContentsFolderName);
    store_ref(info.wTempDocMasterZQXDocFileFSRef, package + "/" + kContentsFolderName + "/" + kContentsFileName);
    store_ref(info.wTempDocBundleFileQuickLookFSRef, package + "/" + kQuickLookFolderName);
    store_ref(info.wTempDocBundleFileTemplateFSRef, package + "/" + kTemplateFolderName);
}

// A document name for the title: the item's name, at most `limit` characters.
void set_document_name(DocumentWindowInfo& info, const std::string& name, std::size_t limit)
{
    std::string mac = lv::mac_name_from_disk(name);
    std::size_t n = std::min<std::size_t>({ mac.size(), limit, 63 });
    info.wDocumentName[0] = UInt8(n);
    std::memcpy(info.wDocumentName + 1, mac.data(), n);
}

// A private folder of its own for each working copy: two documents whose packages share
// a name never share a working copy. Snapshot packages get one the same way.
OSErr make_working_copy_parent(std::string* out, const char* prefix = "doc")
{
    if (g_tempFolder.empty() && !CreateTemporaryFolder())
        return dirNFErr;
    std::string tmpl = g_tempFolder + "/" + prefix + "-XXXXXX";
    if (const int error = lv::make_unique_folder(&tmpl); error != 0)
        return error == ENOSPC ? OSErr(dskFulErr) : OSErr(ioErr);
    *out = tmpl;
    return noErr;
}

// Removes a working copy and its private folder. A scratch copy that nothing reads again:
// it is moved out of the way at once and deleted in the background, so opening, reverting
// or closing a document does not wait for the disk to free it.
void discard_working_copy(const std::string& package)
{
    if (package.empty())
        return;
    const std::string parent = parent_of(package);
    const bool privateFolder = !g_tempFolder.empty() && parent_of(parent) == g_tempFolder;
    if (privateFolder) {
        const std::vector<lv::FolderItem> items = lv::folder_items(parent);
        if (items.size() == 1 && items.front().path == package) {
            lv::delete_item_in_background(parent); // the package goes with its private folder
            return;
        }
    }
    lv::delete_item_in_background(package);
    if (privateFolder)
        (void)lv::remove_path(parent); // empty once the package went
}

// The document of `block` as a package in place.
OSErr write_package_at(const std::string& package, SInt16 selectionMode)
{
    for (const std::string& folder : { package, package + "/" + kContentsFolderName })
        if (OSErr err = make_folder(folder))
            return err;
    const std::string contents = package + "/" + kContentsFolderName;
    // The free-space check of the writer: a document that cannot fit is not started.
    UInt32 free = GetVolumeFreeBytes(contents.c_str());
    SInt32 estimate = EstimateDocumentMemory();
    if (free != 0xFFFFFFFFu && estimate > 0 && free < UInt32(estimate))
        return dskFulErr;
    if (!gUsedFontTable)
        gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
    if (!gUsedFontTable)
        return memFullErr;
    CollectUsedFonts(gUsedFontTable, false, true);
    FSSpec fileSpec;
    // The file need not exist yet (fnfErr still fills the FSSpec).
    if (OSErr err = lv::spec_from_path(contents + "/" + kContentsFileName, &fileSpec); err && err != fnfErr)
        return err;
    if (OSErr err = lv::write_contents_file(&fileSpec, selectionMode))
        return err;
    FSRef contentsRef;
    if (OSErr err = lv::ref_from_path(contents, &contentsRef))
        return err;
    if (OSErr err = WritePkgInfoFile(&contentsRef))
        return err;
    // A snapshot carries the images of its selection; the document keeps its catalogue
    // in step with its objects.
    if (OSErr err = selectionMode == 0 ? ReconcileImageCatalog(contents, true) : CopyCatalogForSelection(contents))
        return err;
    for (const char* folder : { kQuickLookFolderName, kTemplateFolderName })
        if (OSErr err = make_folder(package + "/" + folder))
            return err;
    // The thumbnail is a preview: a document whose preview cannot be drawn is still saved.
    if (selectionMode == 0 && gWriteThumbnailOnSave)
        lv::write_document_thumbnail(package);
    return noErr;
}

}

SInt32 CreateTemporaryFolder()
{
    lv::release_temporary_folder();
    SInt16 vRefNum;
    SInt32 dirID;
    if (FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID) != noErr)
        return 0;
    const std::string base = lv::path_of_directory_id(dirID);
    if (base.empty())
        return 0;
    for (int attempt = 0; attempt <= 26; ++attempt) {
        std::string name = "LettrovaneTemp";
        if (attempt > 0)
            name += std::string("_") + char('A' + attempt - 1);
        // Another instance holds this folder (or its lock cannot be opened): its working
        // copies are not ours to delete.
        if (!g_tempLock.acquire(base + "/." + name + ".lock"))
            continue;
        const std::string folder = base + "/" + name;
        if (exists(folder) && lv::delete_item_recursively(folder) != noErr) {
            g_tempLock.release();
            continue;
        }
        if (lv::create_folder(folder, 0700) != 0) {
            g_tempLock.release();
            return 0;
        }
        if (lv::ref_from_path(folder, &gTempFolderRef.ref) != noErr
            || lv::spec_from_path(folder, &gTempFolderRef.fileSpec) != noErr) {
            gTempFolderRef = {};
            (void)lv::remove_path(folder); // just made, still empty
            g_tempLock.release();
            return 0;
        }
        g_tempFolder = folder;
        gTempFolderRef.dirID = lv::directory_id_of_path(folder);
        return 1;
    }
    return 0;
}

void lv::release_temporary_folder()
{
    if (g_tempLock.held()) {
        if (!g_tempFolder.empty())
            (void)delete_item_recursively(g_tempFolder); // best effort at quitting
        g_tempLock.release();
    }
    g_tempFolder.clear();
    gTempFolderRef = {};
    for (SnapshotSlot& slot : g_snapshots)
        slot = {};
}

std::string lv::snapshot_package_path(SInt32 slot)
{
    const SnapshotSlot* s = snapshot_slot(slot);
    return s ? s->package : std::string();
}

std::string lv::snapshot_package_source(SInt32 slot)
{
    const SnapshotSlot* s = snapshot_slot(slot);
    return s ? s->source : std::string();
}

void DeleteSnapshotPackage(SInt32 slot)
{
    SnapshotSlot* s = snapshot_slot(slot);
    if (!s || s->package.empty())
        return;
    discard_working_copy(s->package);
    *s = {};
}

OSErr ResaveDocumentPackage(SInt32 slot)
{
    if (!snapshot_slot(slot))
        return paramErr;
    DeleteSnapshotPackage(slot);
    std::string parent;
    if (OSErr err = make_working_copy_parent(&parent, slot == kClipboardSnapshotSlot ? "clip" : "drag"))
        return err;
    const std::string package = parent + "/Selection" + kPackageExtension;
    if (OSErr err = write_package_at(package, SInt16(slot))) {
        (void)lv::delete_item_recursively(parent); // the error that matters is err
        return err;
    }
    // The working copy's private folder names the document: Save renames the copy inside it.
    const std::string source = lv::working_copy_path(gCurDocControlBlock);
    *snapshot_slot(slot) = { package, source.empty() ? source : parent_of(source) };
    return noErr;
}

Boolean DocumentFileStillExists(FSSpec* fileSpec)
{
    const std::string package = lv::snapshot_package_path(kClipboardSnapshotSlot);
    const std::string file = package + "/" + kContentsFolderName + "/" + kContentsFileName;
    if (package.empty() || !exists(file))
        return false;
    FSSpec found;
    if (lv::spec_from_path(file, &found) != noErr)
        return false;
    if (fileSpec)
        *fileSpec = found;
    return true;
}

OSErr MergeSnapshotPackageImages(SInt32 slot, SInt32* lostImages)
{
    const std::string package = lv::snapshot_package_path(slot);
    const std::string here = lv::working_copy_path(gCurDocControlBlock);
    const Boolean sameDocument = !here.empty() && parent_of(here) == lv::snapshot_package_source(slot);
    // A package that is gone reads as one without a catalogue: every image stays behind.
    return MergeImageCatalogFrom(package.empty() ? package : package + "/" + kContentsFolderName, sameDocument,
        lostImages);
}

OSErr WritePkgInfoFile(const FSRef* folder)
{
    if (!folder)
        return paramErr;
    const std::string path = lv::path_from_ref(*folder) + "/" + kPkgInfoName;
    if (exists(path))
        return noErr;
    return lv::write_file_atomically(path, "????????");
}

std::string lv::native_package_name(const std::string& typedName)
{
    std::string base = typedName;
    std::size_t dot = base.find_last_of('.');
    auto ends_with_extension = [](const std::string& s) {
        if (s.size() < 5)
            return false;
        std::string tail = s.substr(s.size() - 5);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return char(std::tolower(UInt8(c))); });
        return tail == kPackageExtension;
    };
    if (ends_with_extension(base)) {
        if (base.size() <= 255)
            return base;
        base.resize(250);
        return base.append(kPackageExtension);
    }
    if (dot != std::string::npos)
        base.resize(dot);
    if (base.empty())
        return {};
    if (base.size() > 250)
        base.resize(250);
    return base + kPackageExtension;
}

std::string lv::saved_package_path(const WindowControlBlock* block)
{
    return block ? ref_path(block->wDocumentWindow.wDocOverallFileFSRef) : std::string();
}

std::string lv::working_copy_path(const WindowControlBlock* block)
{
    return block ? ref_path(block->wDocumentWindow.wTempDocOverallFileFSRef) : std::string();
}

OSErr WriteDocumentPackage(const std::string& packagePath, SInt16 selectionMode)
{
    if (packagePath.empty())
        return bdNamErr;
    return write_package_at(packagePath, selectionMode);
}

OSErr WriteDocumentContentsFile(WindowControlBlock* block)
{
    const std::string wc = lv::working_copy_path(block);
    if (wc.empty() || !is_folder(wc))
        return fnfErr;
    OSErr err = write_package_at(wc, 0);
    if (!err)
        store_working_refs(block->wDocumentWindow, wc);
    return err;
}

OSErr InitNewDocumentPackage(ConstStr255Param name)
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block || !name || name[0] == 0)
        return paramErr;
    std::string parent;
    if (OSErr err = make_working_copy_parent(&parent))
        return err;
    const std::string package = parent + "/" + lv::native_package_name(lv::disk_name_from_mac(std::string_view(reinterpret_cast<const char*>(name + 1), name[0])));
    if (OSErr err = write_package_at(package, 0)) {
        (void)lv::delete_item_recursively(parent); // the error that matters is err
        return err;
    }
    discard_working_copy(lv::working_copy_path(block));
    store_working_refs(block->wDocumentWindow, package);
    set_document_name(block->wDocumentWindow, name_of(package).substr(0, name_of(package).size() - 5), 63);
    gFileIsDirty = 0;
    block->wDocumentWindow.wDocumentState.wFileIsDirty = 0;
    return noErr;
}

namespace {

// The path with every link on the way resolved; the item itself need not exist yet (a
// name typed for a new package).
std::string resolved_location(const std::string& path)
{
    if (std::string whole = lv::resolved_path(path); !whole.empty())
        return whole;
    const std::string folder = lv::resolved_path(parent_of(path));
    if (folder.empty())
        return path;
    return (folder == "/" ? folder : folder + "/") + name_of(path);
}

bool same_or_inside(const std::string& path, const std::string& folder)
{
    return path == folder
        || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// The document window other than `except` whose saved package or working copy is the
// item at `path` (with `orInside`, also one that holds it).
WindowControlBlock* window_with_document(const std::string& path, const WindowControlBlock* except, bool orInside)
{
    const std::string wanted = resolved_location(path);
    for (WindowControlBlock& w : gWindowTable) {
        if (&w == except || w.wWindowKind != kDocumentWindowKind || !w.wWindow)
            continue;
        for (const FSRefStorage* ref : { &w.wDocumentWindow.wDocOverallFileFSRef, &w.wDocumentWindow.wTempDocOverallFileFSRef }) {
            const std::string held = ref_path(*ref);
            if (held.empty())
                continue;
            const std::string item = resolved_location(held);
            if (orInside ? same_or_inside(wanted, item) : wanted == item)
                return &w;
        }
    }
    return nullptr;
}

// The stop alert of a save refused because another window has that document open. The
// window's name is Mac Roman, as the alert's text is, and so are the quotation marks.
void say_open_in_another_window(const WindowControlBlock& other)
{
    const UInt8* name = other.wDocumentWindow.wDocumentName;
    const std::string text = "\xD2" + std::string(reinterpret_cast<const char*>(name + 1), std::min<UInt8>(name[0], 63))
        + "\xD3 is open in another window and cannot be replaced. Save under another name, or close that window first.";
    ShowLocalizedAlert(1, text.c_str());
}

}

OSErr SaveDocumentPackage(WindowControlBlock* block, const std::string& destination)
{
    if (!block || destination.empty() || name_of(destination).empty())
        return paramErr;
    // Replacing the package of another window would leave that window showing a document
    // whose files are this one's, and its next Save would write over this one. Nothing is
    // touched: the undo, the working copy and the changes stay as they are.
    if (const WindowControlBlock* other = window_with_document(destination, block, true)) {
        say_open_in_another_window(*other);
        return userCanceledErr;
    }
    std::string wc = lv::working_copy_path(block);
    if (wc.empty())
        return fnfErr;
    // The saved file is where the document starts from now: an undo would take the window
    // away from it behind the user's back, and a later close would not ask. The record is
    // emptied before the write, so that what it purges (objects kept only for an undo,
    // link groups no button names) is not written either, and the file is the document.
    if (block == gCurDocControlBlock) {
        ResetUndo();
    } else {
        block->wDocumentWindow.wUndoRecord.undoIsValid = 0;
        block->wDocumentWindow.wUndoRecord.operation = kUndoNone;
    }
    {
        // The working copy is private: the package made from it below is what is flushed.
        lv::UnflushedWritesScope unflushed;
        if (OSErr err = WriteDocumentContentsFile(block))
            return err;
    }
    // The working copy takes the saved name inside its own private folder.
    const std::string renamed = parent_of(wc) + "/" + name_of(destination);
    if (renamed != wc) {
        if (lv::rename_path(wc, renamed) != 0)
            return ioErr;
        wc = renamed;
        store_working_refs(block->wDocumentWindow, wc);
    }
    if (OSErr err = lv::save_folder_atomically(wc, destination))
        return err;
    DocumentWindowInfo& info = block->wDocumentWindow;
    store_saved_refs(info, destination);
    std::string shown = name_of(destination);
    set_document_name(info, shown.substr(0, shown.size() >= 5 ? shown.size() - 5 : shown.size()), 63);
    // An older flat document goes only once its package is safely in place.
    std::string flat = ref_path(info.wOrigFileToDeleteFSRef);
    if (!flat.empty() && !is_folder(flat) && lv::remove_path(flat) == 0) {
        (void)lv::remove_path(lv::sidecar_path(flat));
        info.wOrigFileToDeleteFSRef = {};
    }
    info.wDocumentState.wFileIsDirty = 0;
    info.wDocumentState.wFileHasBeenSaved = 1;
    if (block == gCurDocControlBlock)
        gFileIsDirty = 0;
    return noErr;
}

OSErr DeleteDocumentWorkingCopy(WindowControlBlock* block)
{
    const std::string wc = lv::working_copy_path(block);
    if (wc.empty())
        return fnfErr;
    discard_working_copy(wc);
    block->wDocumentWindow.wTempDocOverallFileFSRef = {};
    return noErr;
}

namespace {

// An item already open in a window, as its saved package or as its working copy.
bool open_elsewhere(const std::string& path, const WindowControlBlock* except)
{
    return window_with_document(path, except, false) != nullptr;
}

bool is_native(const std::string& path, bool folder)
{
    std::string name = name_of(path);
    std::size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(std::tolower(UInt8(c))); });
    if (ext == kPackageExtension)
        return true;
    if (folder)
        return false;
    FSSpec fileSpec;
    FInfo info {};
    if (lv::spec_from_path(path, &fileSpec) != noErr || FSpGetFInfo(&fileSpec, &info) != noErr)
        return false;
    return info.fdType == FOUR_CHAR_CODE("ZQDC") || info.fdType == FOUR_CHAR_CODE("ZQDX");
}

}

namespace {

// The template and background file names of a package's document setup, read from the
// contents file's resource fork without touching the current document.
std::vector<std::string> setup_file_names(const std::string& contentsFile)
{
    std::vector<std::string> names;
    EnsureResourceTypeFlippers();
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum fork = lv::open_resource_file(contentsFile, false, fsRdPerm);
    if (fork < 0) {
        UseResFile(saved);
        return names;
    }
    UseResFile(fork);
    Handle h = Get1Resource(FOUR_CHAR_CODE("docX"), 257);
    if (h && GetHandleSize(h) >= Size(kDocTemplateSize)) {
        const DocTemplate* t = reinterpret_cast<const DocTemplate*>(*h);
        for (const StoredUniStr255* name : { &t->templateName, &t->backGroundMaskName }) {
            const std::u16string_view units(reinterpret_cast<const char16_t*>(name->unicode),
                std::min<UInt16>(name->length, 255));
            std::string utf8 = lv::utf16_to_utf8(units);
            if (lv::is_safe_package_name(utf8))
                names.push_back(std::move(utf8));
        }
    }
    if (h)
        ReleaseResource(h);
    CloseResFile(fork);
    UseResFile(saved);
    return names;
}

// What of a package an open copies into the working copy: the items of the package
// layout and the files the document itself names (its catalogue's images, its template
// and background files), each with its resource sidecar. Anything else (a file put there
// by hand or by another program, however large) stays behind: the working copy, and so
// every later save, holds only what the program reads and writes.
lv::CopyFilter package_layout_filter(const std::string& package)
{
    const std::string contents = package + "/" + kContentsFolderName;
    std::set<std::string> named;
    for (const std::string& n : lv::catalogue_file_names(contents))
        named.insert(n);
    for (const std::string& n : setup_file_names(contents + "/" + kContentsFileName))
        named.insert(n);
    return [named = std::move(named)](const std::string& relative, bool folder) {
        const std::size_t slash = relative.find('/');
        if (slash == std::string::npos)
            return folder
                && (relative == kContentsFolderName || relative == kQuickLookFolderName || relative == kTemplateFolderName);
        if (folder || relative.find('/', slash + 1) != std::string::npos)
            return false; // the layout has no deeper folders
        const std::string where = relative.substr(0, slash);
        std::string name = relative.substr(slash + 1);
        if (name.size() > 2 && name.compare(0, 2, "._") == 0)
            name.erase(0, 2); // a file's resource sidecar goes with the file
        if (where == kQuickLookFolderName)
            return name == kThumbnailFileName;
        if (where == kContentsFolderName
            && (name == kContentsFileName || name == kPkgInfoName || name == kImageCatalogFileName))
            return true;
        return named.count(name) > 0; // in "contents" and in "Template"
    };
}

}

OSErr OpenDocumentFile(FSSpec* result, const FSRef* item, Boolean reopenInPlace, Boolean revert, Boolean quiet)
{
    (void)quiet;
    (void)reopenInPlace;
    const Boolean importing = gImportIntoCurrentDocument;
    gImportIntoCurrentDocument = 0;
    // A template opens as a new untitled copy: it never takes the file's place, so no Save
    // writes over it and no conversion of a flat file deletes it. The flag belongs to the
    // whole open-documents event (every file of a multiple choice), which clears it.
    const bool asTemplate = gOpenAsTemplateFlag && !importing && !revert;
    if (!item)
        return paramErr;
    WindowControlBlock* block = gCurDocControlBlock;
    const std::string path = lv::path_from_ref(*item);
    lv::ItemInfo found;
    if (path.empty() || !lv::lookup_item(path, &found, false))
        return fnfErr;
    if (found.kind == lv::ItemKind::Link)
        return paramErr;
    const bool folder = found.kind == lv::ItemKind::Folder;
    if (!revert && !importing && !asTemplate && open_elsewhere(path, block))
        return noErr;
    if (!is_native(path, folder)) {
        if (folder)
            return paramErr; // a plain folder is not a document
        if (result && lv::spec_from_path(path, result) != noErr)
            *result = {};
        if (!importing && (!block || block->wWindowKind != kDocumentWindowKind))
            return paramErr;
        return lv::open_foreign_file(path, importing);
    }
    const std::string contentsFile = folder ? path + "/" + kContentsFolderName + "/" + kContentsFileName : path;
    FSSpec fileSpec;
    if (OSErr err = lv::spec_from_path(contentsFile, &fileSpec))
        return err;
    if (!exists(contentsFile))
        return fnfErr;
    if (result)
        *result = fileSpec;

    if (importing) {
        OSErr err = ReadDocumentFile(&fileSpec, true);
        if (!err && folder)
            MergeImageCatalogFrom(path + "/" + kContentsFolderName);
        return err;
    }
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return paramErr;

    // A fresh working copy first: the document's current one is given up only after the
    // new one was read.
    std::string parent;
    if (OSErr err = make_working_copy_parent(&parent))
        return err;
    const std::string packageName = folder ? name_of(path) : lv::native_package_name(name_of(path));
    const std::string wc = parent + "/" + packageName;
    OSErr err = noErr;
    if (folder) {
        err = lv::copy_folder_selected(path, wc, package_layout_filter(path), false); // a scratch copy: no flushes
    } else {
        err = make_folder(wc);
        if (!err)
            err = make_folder(wc + "/" + kContentsFolderName);
        if (!err)
            err = lv::copy_file_with_forks(path, wc + "/" + kContentsFolderName + "/" + kContentsFileName);
    }
    FSSpec wcSpec;
    if (!err)
        err = lv::spec_from_path(wc + "/" + kContentsFolderName + "/" + kContentsFileName, &wcSpec);
    if (!err)
        err = lv::replace_document_from_file(&wcSpec);
    if (err) {
        (void)lv::delete_item_recursively(parent); // the error that matters is err
        return err;
    }
    DocumentWindowInfo& info = block->wDocumentWindow;
    discard_working_copy(lv::working_copy_path(block));
    store_working_refs(info, wc);
    if (folder)
        ReadImageCatalog(wc + "/" + kContentsFolderName);
    if (asTemplate) {
        // The window keeps the untitled name it was made with and knows no file of its own.
        info.wDocOverallFileFSRef = {};
        info.wDocBundleFileContentsFSRef = {};
        info.wDocMasterZQXDocFileFSRef = {};
        info.wDocBundleFileQuickLookFSRef = {};
        info.wDocBundleFileTemplateFSRef = {};
        info.wOrigFileToDeleteFSRef = {};
        info.wDocumentState.wFileHasBeenSaved = 0;
    } else if (folder) {
        store_saved_refs(info, path);
        info.wOrigFileToDeleteFSRef = {};
    } else {
        info.wDocOverallFileFSRef = {};
        store_ref(info.wOrigFileToDeleteFSRef, path);
    }
    if (!asTemplate)
        set_document_name(info, name_of(path), 62);
    // A failed font mapping keeps the objects (they draw in the default font).
    RemapDocumentFonts(SInt32(gDocumentFileVersion));
    SaveDocStateToControlBlock(block);
    gFileIsDirty = 0;
    info.wDocumentState.wFileIsDirty = 0;
    if (result)
        *result = wcSpec;
    return noErr;
}
