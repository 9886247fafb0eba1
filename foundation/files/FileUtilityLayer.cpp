/*
 * Carries out checks, catalog edits, listings, moves, swaps and copies on files and folders. A
 * name triple is first resolved to an FSSpec and passed to the FSSpec version of the call, while
 * the FSRef calls convert to an FSSpec wherever the work below needs one. Type, creator and flag
 * setters meet in one read, edit and write-back routine, and both move-and-rename entry points end
 * in MoveRenameObjectByRef. Errors are returned as soon as they occur, so a later step can rely on
 * the earlier ones. The one state kept between calls is the counter behind temporary names.
 */
#include "foundation/files/FileUtilityLayer.h"

#include "foundation/files/FileCopying.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FolderDeletion.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"

#include <cstring>
#include <string>

namespace {

OSErr fs_spec_of(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* fsSpec)
{
    return FSMakeFSSpec(vRefNum, dirID, name, fsSpec);
}

// Asks for the FSSpec alone: with kFSCatInfoNone no catalog fields are wanted, so the info pointer
// may be null.
OSErr fs_spec_of_ref(const FSRef* ref, FSSpec* fsSpec)
{
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, fsSpec, nullptr);
}

// The caller supplies the name buffer because the block keeps a pointer to it; the buffer must
// live as long as the block is used. Clearing the block also leaves ioFDirIndex at 0, which
// selects lookup by name within ioDirID.
OSErr catalog_of(const FSSpec* fsSpec, CInfoPBRec* pb, Str255 name)
{
    PLstrcpy(name, fsSpec->name);
    *pb = {};
    pb->ioNamePtr = name;
    pb->ioVRefNum = fsSpec->vRefNum;
    pb->ioDirID = fsSpec->parID;
    return PBGetCatInfoSync(pb);
}

bool is_folder(const CInfoPBRec& pb) { return (pb.ioFlAttrib & kioFlAttribDirMask) != 0; }

// Accepts 0 or kLVVolumeRefNum and answers nsvErr for other references. Each output is optional,
// and none is written unless the query succeeds.
OSErr volume_space(SInt16 vRefNum, UInt64* freeBytes, UInt64* totalBytes, bool* readOnly = nullptr)
{
    const std::string root = lv::path_of_directory_id(fsRtDirID);
    lv::VolumeSpace space;
    if (vRefNum != 0 && vRefNum != kLVVolumeRefNum)
        return nsvErr;
    if (!lv::volume_space_of(root.empty() ? "/" : root, &space))
        return ioErr;
    if (freeBytes)
        *freeBytes = space.free;
    if (totalBytes)
        *totalBytes = space.total;
    if (readOnly)
        *readOnly = space.read_only;
    return noErr;
}

// A temporary name ("0000ABCD"-style hexadecimal) free in both folders.
OSErr free_temporary_name(SInt32 dirA, SInt32 dirB, Str255 name)
{
    // Static, so a later call continues after the names already tried instead of starting over.
    // The first value formats as "4C560000", eight digits that with the terminator fill the
    // nine-byte buffer.
    static UInt32 counter = 0x4C560000;
    for (int tries = 0; tries < 10000; ++tries) {
        char text[9];
        std::snprintf(text, sizeof text, "%08X", counter++);
        lv::set_pstring(name, text);
        FSSpec a {};
        FSSpec b {};
        const OSErr ea = fs_spec_of(kLVVolumeRefNum, dirA, name, &a);
        const OSErr eb = fs_spec_of(kLVVolumeRefNum, dirB, name, &b);
        // Only fnfErr from both folders proves the name free. A name found in either one leads to
        // the next counter value, while any other error ends the search, with dirA's error taking
        // precedence over dirB's.
        if (ea == fnfErr && eb == fnfErr)
            return noErr;
        if ((ea != noErr && ea != fnfErr) || (eb != noErr && eb != fnfErr))
            return ea != noErr && ea != fnfErr ? ea : eb;
    }
    // Reached after 10000 names in a row were taken in at least one of the folders.
    return dupFNErr;
}

// Runs `f` on the FSSpec of a volume, folder and name triple.
template <typename F> OSErr by_name(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, F f)
{
    FSSpec fsSpec {};
    // A missing item gives fnfErr here, so `f` runs only on an item that was found.
    if (OSErr err = fs_spec_of(vRefNum, dirID, name, &fsSpec))
        return err;
    return f(&fsSpec);
}

// Changes the item's Finder information (files only when asked: notAFileErr for a
// folder), then bumps the parent folder's date so that the Finder notices.
template <typename Edit> OSErr edit_finder_info(const FSSpec* fileSpec, bool filesOnly, Edit edit)
{
    CInfoPBRec pb;
    Str255 name;
    if (OSErr err = catalog_of(fileSpec, &pb, name))
        return err;
    // In the classic catalog record a folder's window rectangle lies where a file has its type and
    // creator, so writing those to a folder would damage the rectangle. The flags share one
    // offset, which is why flag edits may accept folders.
    if (filesOnly && is_folder(pb))
        return notAFileErr;
    edit(pb.ioFlFndrInfo);
    pb.ioNamePtr = name;
    // The catalog read returns the item's own ID in ioDirID, so the parent's ID must be put back
    // before the write; otherwise the name would be looked up in the wrong place.
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = 0;
    if (OSErr err = PBSetCatInfoSync(&pb))
        return err;
    if (fileSpec->parID != fsRtParID)
        (void)TouchParentFolder(fileSpec, false); // the Finder's hint only
    return noErr;
}

OSErr set_flags(const FSSpec* fsSpec, Boolean setBits, UInt16 bits)
{
    return ChangeFinderFlags(fsSpec, setBits, bits);
}

} // namespace

// ---- Parameter-block layer -------------------------------------------------------------------

Boolean EqualMemory(const void* a, const void* b, UInt32 count)
{
    // The first two tests also keep memcmp from seeing a null pointer when the count is 0 or both
    // pointers are null.
    return a == b || count == 0 || std::memcmp(a, b, count) == 0;
}

OSErr GetVolumeSpaceEx(ConstStr255Param, SInt16 vRefNum, SInt16* realVRefNum, UInt64* freeBytes, UInt64* totalBytes)
{
    // The volume name is ignored; vRefNum alone selects the volume. realVRefNum must not be null,
    // since its result feeds the space query.
    if (OSErr err = GetRealVolumeRefNum(vRefNum, realVRefNum))
        return err;
    return volume_space(*realVRefNum, freeBytes, totalBytes);
}

OSErr GetVolumeSpace32(ConstStr255Param volName, SInt16 vRefNum, SInt16* realVRefNum, UInt32* freeBytes,
    UInt32* totalBytes)
{
    UInt64 free64 = 0;
    UInt64 total64 = 0;
    OSErr err = GetVolumeSpaceEx(volName, vRefNum, realVRefNum, &free64, &total64);
    // 5 GB becomes 0xFFFFFE00, while 3 GB passes unchanged. After an error both totals are still
    // 0, so the outputs are written as 0 along with the error code.
    auto clamp = [](UInt64 v) { return v >= 0x100000000ull ? UInt32(0xFFFFFE00) : UInt32(v); };
    *freeBytes = clamp(free64);
    *totalBytes = clamp(total64);
    return err;
}

OSErr CheckItemUnlockedByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    return by_name(vRefNum, dirID, name, [](const FSSpec* s) { return CheckItemUnlocked(s); });
}

OSErr CheckItemUnlocked(const FSSpec* fileSpec)
{
    CInfoPBRec pb;
    Str255 name;
    if (OSErr err = catalog_of(fileSpec, &pb, name))
        return err;
    return (pb.ioFlAttrib & kioFlAttribLockedMask) ? fLckdErr : noErr;
}

OSErr CheckVolumeWritable(ConstStr255Param, SInt16 vRefNum)
{
    bool readOnly = false;
    if (OSErr err = volume_space(vRefNum, nullptr, nullptr, &readOnly))
        return err;
    // Tests the mount alone; the lock of a single item is the business of CheckItemUnlocked.
    return readOnly ? wPrErr : noErr;
}

OSErr BumpModDateByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    return by_name(vRefNum, dirID, name, [](const FSSpec* s) { return BumpModDate(s); });
}

OSErr BumpModDate(const FSSpec* fileSpec)
{
    FSRef ref {};
    if (OSErr err = FSpMakeFSRef(fileSpec, &ref))
        return err;
    return TouchContentModDate(&ref);
}

OSErr SetTypeAndCreatorByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, OSType creator, OSType fileType)
{
    return by_name(vRefNum, dirID, name, [&](const FSSpec* s) { return SetTypeAndCreator(s, creator, fileType); });
}

OSErr SetTypeAndCreator(const FSSpec* fileSpec, OSType creator, OSType fileType)
{
    // A zero type or creator leaves that field as it was. Even with both zero, the catalog entry
    // is written back and the parent's date bumped.
    return edit_finder_info(fileSpec, true, [&](FInfo& info) {
        if (fileType)
            info.fdType = fileType;
        if (creator)
            info.fdCreator = creator;
    });
}

OSErr ChangeFinderFlagsByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Boolean setBits, UInt16 flagBits)
{
    return by_name(vRefNum, dirID, name, [&](const FSSpec* s) { return ChangeFinderFlags(s, setBits, flagBits); });
}

OSErr ChangeFinderFlags(const FSSpec* fileSpec, Boolean setBits, UInt16 flagBits)
{
    return edit_finder_info(fileSpec, false, [&](FInfo& info) {
        // Bits outside flagBits survive either way: clearing 0x4000 from 0x4100 leaves 0x0100, and
        // setting it again restores 0x4100.
        info.fdFlags = setBits ? UInt16(info.fdFlags | flagBits) : UInt16(info.fdFlags & ~flagBits);
    });
}

OSErr SetIsInvisible(const FSSpec* s) { return set_flags(s, true, kFinderFlagInvisible); }
OSErr ClearIsInvisible(const FSSpec* s) { return set_flags(s, false, kFinderFlagInvisible); }
OSErr SetIsStationery(const FSSpec* s) { return set_flags(s, true, kFinderFlagStationery); }
OSErr ClearIsStationery(const FSSpec* s) { return set_flags(s, false, kFinderFlagStationery); }
OSErr SetNameLocked(const FSSpec* s) { return set_flags(s, true, kFinderFlagNameLocked); }
OSErr ClearNameLocked(const FSSpec* s) { return set_flags(s, false, kFinderFlagNameLocked); }
OSErr SetHasCustomIcon(const FSSpec* s) { return set_flags(s, true, kFinderFlagCustomIcon); }
OSErr ClearHasCustomIcon(const FSSpec* s) { return set_flags(s, false, kFinderFlagCustomIcon); }
OSErr ClearHasBeenInited(const FSSpec* s) { return set_flags(s, false, kFinderFlagInited); }

// The listing can be resumed: the caller keeps *itemIndex and passes it back for the next batch.
// Running past the last item ends the call with the catalog's fnfErr, and the items counted in
// *actualCount up to then are valid.
OSErr GetFolderItems(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* items, SInt16 reqItemCount,
    SInt16* actualCount, SInt16* itemIndex, Boolean getFiles, Boolean getFolders)
{
    *actualCount = 0;
    if (!itemIndex || *itemIndex <= 0 || !items)
        return paramErr;
    SInt32 folderID = 0;
    if (OSErr err = lv::folder_id_of_item(vRefNum, dirID, name, &folderID))
        return err;
    while (*actualCount < reqItemCount) {
        Str255 itemName;
        // Built afresh on each pass because the catalog call overwrites ioDirID with the ID of the
        // item it found.
        CInfoPBRec pb {};
        pb.ioNamePtr = itemName;
        pb.ioVRefNum = vRefNum;
        pb.ioDirID = folderID;
        pb.ioFDirIndex = *itemIndex;
        if (OSErr err = PBGetCatInfoSync(&pb))
            return err;
        // Advances before the filter, so a skipped item is not met again. With file A, folder B
        // and file C, asking for two files from index 1 fills A and C and leaves the index at 4.
        ++*itemIndex;
        if (is_folder(pb) ? !getFolders : !getFiles)
            continue;
        FSSpec& s = items[(*actualCount)++];
        s.vRefNum = kLVVolumeRefNum;
        s.parID = folderID;
        // An FSSpec name holds at most 63 characters, so the copy is limited to that.
        lv::set_pstring(s.name, lv::pstring_view(itemName), 63);
    }
    return noErr;
}

OSErr GetParentIDOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* parID)
{
    FSSpec fsSpec {};
    // *parID is written only when the item exists; a missing one returns fnfErr and leaves it
    // alone.
    if (OSErr err = fs_spec_of(vRefNum, dirID, name, &fsSpec))
        return err;
    *parID = fsSpec.parID;
    return noErr;
}

OSErr MoveAndRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32 destDirID, ConstStr255Param newName)
{
    FSSpec source {};
    FSSpec dest {};
    if (OSErr err = fs_spec_of(vRefNum, dirID, name, &source))
        return err;
    // A null name makes the spec describe the directory destDirID itself rather than something
    // inside it.
    if (OSErr err = fs_spec_of(vRefNum, destDirID, nullptr, &dest))
        return err;
    return MoveAndRenameSpecs(&source, &dest, newName);
}

OSErr MoveAndRenameSpecs(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName)
{
    FSRef from {};
    FSRef to {};
    if (OSErr err = FSpMakeFSRef(source, &from))
        return err;
    if (OSErr err = FSpMakeFSRef(destFolder, &to))
        return err;
    HFSUniStr255 uni {};
    // A null or empty new name leaves the length at 0, which tells MoveRenameObjectByRef to keep
    // the present name.
    if (newName && newName[0])
        if (OSErr err = PStringToUnicodeName(newName, 0, &uni))
            return err;
    // The new reference is not passed on, but MoveRenameObjectByRef refuses a null output.
    FSRef moved {};
    return MoveRenameObjectByRef(&from, &to, uni.length, uni.length ? uni.unicode : nullptr, 0, &moved);
}

// ---- FSRef layer ----------------------------------------------------------------------------------

Boolean RefExists(const FSRef* ref)
{
    // Any failure reads as false, not just a missing item.
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) == noErr;
}

OSErr GetParentRef(const FSRef* ref, FSRef* parentRef)
{
    if (!parentRef)
        return paramErr;
    FSCatalogInfo info {};
    if (OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeID, &info, nullptr, nullptr, parentRef))
        return err;
    // The node ID comes from the same call as the parent, so the root can be recognised here and
    // whatever parent was returned for it cleared.
    if (info.nodeID == UInt32(fsRtDirID))
        *parentRef = {};
    return noErr;
}

OSErr GetRefName(const FSRef* ref, HFSUniStr255* name)
{
    if (!name)
        return paramErr;
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, name, nullptr, nullptr);
}

OSErr GetNodeIDAndKind(const FSRef* ref, SInt32* nodeID, Boolean* isFolder)
{
    FSCatalogInfo info {};
    // The mask must name both fields read below; a field left out of it is not filled in.
    if (OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeID | kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr))
        return err;
    if (nodeID)
        *nodeID = SInt32(info.nodeID);
    if (isFolder)
        *isFolder = (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
    return noErr;
}

OSErr GetFinderInfoOfRef(const FSRef* ref, FInfo* finderInfo, Boolean* isFolder)
{
    Boolean folder = false;
    if (OSErr err = GetNodeIDAndKind(ref, nullptr, &folder))
        return err;
    // Set before the Finder information is fetched, so a caller passing a null finderInfo can use
    // this as a plain kind query.
    if (isFolder)
        *isFolder = folder;
    if (!finderInfo)
        return noErr;
    FSSpec fsSpec {};
    if (OSErr err = fs_spec_of_ref(ref, &fsSpec))
        return err;
    return FSpGetFInfo(&fsSpec, finderInfo);
}

OSErr SetFinderInfoOfRef(const FSRef* ref, const FInfo* finderInfo)
{
    // Null means nothing to set: the call succeeds without looking at the reference.
    if (!finderInfo)
        return noErr;
    FSSpec fsSpec {};
    if (OSErr err = fs_spec_of_ref(ref, &fsSpec))
        return err;
    return FSpSetFInfo(&fsSpec, finderInfo);
}

OSErr CheckRefWritable(const FSRef* ref)
{
    FSCatalogInfo info {};
    if (OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr))
        return err;
    // The item's lock is tested first, so a locked item on a read-only volume reports fLckdErr.
    if (info.nodeFlags & kFSNodeLockedMask)
        return fLckdErr;
    return CheckVolumeWritable(nullptr, kLVVolumeRefNum);
}

OSErr GetForkSizesOfRef(const FSRef* ref, UInt64* dataLogicalSize, UInt64* rsrcLogicalSize)
{
    FSCatalogInfo info {};
    if (OSErr err = FSGetCatalogInfo(
            ref, kFSCatInfoNodeFlags | kFSCatInfoDataSizes | kFSCatInfoRsrcSizes, &info, nullptr, nullptr, nullptr))
        return err;
    // The flags are requested together with the sizes so that a folder is turned away before
    // either output is written.
    if (info.nodeFlags & kFSNodeIsDirectoryMask)
        return notAFileErr;
    if (dataLogicalSize)
        *dataLogicalSize = info.dataLogicalSize;
    if (rsrcLogicalSize)
        *rsrcLogicalSize = info.rsrcLogicalSize;
    return noErr;
}

OSErr GetVolumeSizes(SInt16 vRefNum, UInt64* freeBytes, UInt64* totalBytes)
{
    return volume_space(vRefNum, freeBytes, totalBytes);
}

OSErr SpecFromPath(const char* path, FSSpec* fileSpec)
{
    FSRef ref {};
    // An FSRef can only refer to an existing object, so a path to a missing item fails here.
    if (OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path), &ref, nullptr))
        return err;
    return fs_spec_of_ref(&ref, fileSpec);
}

OSErr MakePathFromParts(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, char* path, UInt32 maxPathSize)
{
    FSRef ref {};
    // Goes through an FSRef, so the item must already exist for its path to be built.
    if (OSErr err = MakeFSRefFromParts(vRefNum, dirID, name, &ref))
        return err;
    return FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), maxPathSize);
}

OSErr SetTypeAndCreatorOfRef(const FSRef* ref, OSType creator, OSType fileType)
{
    FSSpec fsSpec {};
    if (OSErr err = fs_spec_of_ref(ref, &fsSpec))
        return err;
    return SetTypeAndCreator(&fsSpec, creator, fileType);
}

OSErr ChangeFinderFlagsOfRef(const FSRef* ref, Boolean setBits, UInt16 flagBits)
{
    FSSpec fsSpec {};
    if (OSErr err = fs_spec_of_ref(ref, &fsSpec))
        return err;
    return ChangeFinderFlags(&fsSpec, setBits, flagBits);
}

// With a new name, item "a" of folder 20 going to folder 30 as "b" passes through 20/temporary and
// 30/temporary before becoming 30/b. Without one, a single catalog move does the work. newRef is
// first set to the source, and that is what it holds if a step fails.
OSErr MoveRenameObjectByRef(const FSRef* source, const FSRef* destFolder, UniCharCount nameLength,
    const UniChar* name, TextEncoding hint, FSRef* newRef)
{
    if (!newRef)
        return paramErr;
    *newRef = *source;
    FSSpec from {};
    FSSpec folder {};
    SInt32 destID = 0;
    Boolean destIsFolder = false;
    if (OSErr err = fs_spec_of_ref(source, &from))
        return err;
    if (OSErr err = fs_spec_of_ref(destFolder, &folder))
        return err;
    // folder.parID is the ID of the destination's parent, so the destination's own ID has to be
    // looked up before names can be resolved inside it.
    if (OSErr err = GetSpecDirectoryID(&folder, &destID, &destIsFolder))
        return err;
    if (!destIsFolder)
        return dirNFErr;
    Str255 finalName;
    PLstrcpy(finalName, from.name);
    if (nameLength > 0) {
        HFSUniStr255 uni {};
        // HFSUniStr255 has room for 255 units; a longer name is cut to fit before the copy.
        uni.length = UInt16(std::min<UniCharCount>(nameLength, 255));
        std::memcpy(uni.unicode, name, uni.length * sizeof(UniChar));
        if (OSErr err = UnicodeNameToPString(&uni, hint, finalName))
            return err;
        FSSpec taken {};
        // Tested before the first change, so a clash leaves the item where it was. The item's
        // current name in its own folder counts as taken too.
        if (fs_spec_of(kLVVolumeRefNum, destID, finalName, &taken) == noErr)
            return dupFNErr;
        // Renamed through a temporary name free in both folders, so that neither the
        // item's own folder nor the destination sees a clash on the way.
        Str255 temporary;
        if (OSErr err = free_temporary_name(from.parID, destID, temporary))
            return err;
        if (OSErr err = FSpRename(&from, temporary))
            return err;
        FSSpec renamed {};
        (void)fs_spec_of(kLVVolumeRefNum, from.parID, temporary, &renamed);
        // Within one folder the move is skipped and the two renames do all the work.
        OSErr err = from.parID == destID ? OSErr(noErr) : FSpCatMove(&renamed, &folder);
        FSSpec moved {};
        if (err == noErr) {
            (void)fs_spec_of(kLVVolumeRefNum, destID, temporary, &moved);
            err = FSpRename(&moved, finalName);
            // The item now sits in the destination under its temporary name. It must go home
            // first, because the rename below looks for it in its original folder.
            if (err != noErr && from.parID != destID) {
                FSSpec home {};
                (void)fs_spec_of(kLVVolumeRefNum, from.parID, nullptr, &home);
                (void)FSpCatMove(&moved, &home); // undoing; the first failure is reported
            }
        }
        if (err != noErr) {
            (void)FSpRename(&renamed, from.name); // undoing; the first failure is reported
            return err;
        }
    } else if (OSErr err = FSpCatMove(&from, &folder)) {
        return err;
    }
    // `from` still describes the old place, so the item is looked up again by its final name in
    // the destination.
    FSSpec result {};
    (void)fs_spec_of(kLVVolumeRefNum, destID, finalName, &result);
    return FSpMakeFSRef(&result, newRef);
}

OSErr ExchangeObjectsByRef(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB)
{
    // Both outputs are required, and they hold the input references until the exchange has
    // succeeded.
    if (!newA || !newB)
        return paramErr;
    *newA = *a;
    *newB = *b;
    Boolean folderA = false;
    Boolean folderB = false;
    if (OSErr err = GetNodeIDAndKind(a, nullptr, &folderA))
        return err;
    if (OSErr err = GetNodeIDAndKind(b, nullptr, &folderB))
        return err;
    // Both kinds are checked before the exchange, so a folder on either side stops the call with
    // neither item touched.
    if (folderA || folderB)
        return notAFileErr;
    FSSpec specA {};
    FSSpec specB {};
    if (OSErr err = fs_spec_of_ref(a, &specA))
        return err;
    if (OSErr err = fs_spec_of_ref(b, &specB))
        return err;
    // The contents swap places; the names stay, so each output names the other's data.
    if (OSErr err = FSpExchangeFiles(&specA, &specB))
        return err;
    *newA = *b;
    *newB = *a;
    return noErr;
}

OSErr CopyObjectByRef(const FSRef* source, const FSRef* destFolder, UniCharCount nameLength, const UniChar* name,
    FSRef* newRef, FSSpec* newSpec)
{
    // Unlike the move, both outputs here are optional, and the source is left in place.
    if (!source || !destFolder)
        return paramErr;
    FSSpec from {};
    FSSpec folder {};
    Boolean isFolder = false;
    if (OSErr err = fs_spec_of_ref(source, &from))
        return err;
    if (OSErr err = fs_spec_of_ref(destFolder, &folder))
        return err;
    if (OSErr err = GetNodeIDAndKind(source, nullptr, &isFolder))
        return err;
    Str255 newName;
    PLstrcpy(newName, from.name);
    if (nameLength > 0) {
        HFSUniStr255 uni {};
        uni.length = UInt16(std::min<UniCharCount>(nameLength, 255));
        std::memcpy(uni.unicode, name, uni.length * sizeof(UniChar));
        if (OSErr err = UnicodeNameToPString(&uni, 0, newName))
            return err;
    }
    OSErr err = noErr;
    if (isFolder) {
        // Never into itself: walk up from the destination comparing with the source.
        FSRef up = *destFolder;
        // Copying X into X/Y/Z visits Z, then Y, then X, and stops with badMovErr; copying X into
        // X matches on the first pass. The walk ends when no parent can be resolved, and the depth
        // limit bounds it in any case.
        for (int depth = 0; depth < 4096 && RefExists(&up); ++depth) {
            if (FSCompareFSRefs(&up, source) == noErr)
                return badMovErr;
            FSRef parent {};
            if (GetParentRef(&up, &parent) != noErr || !RefExists(&parent))
                break;
            up = parent;
        }
        err = CopyFolderTreeBySpec(&from, &folder, newName, nullptr, 0, false);
    } else {
        // A file cannot contain the destination, so this branch needs no walk.
        err = CopyFileToFolder(&from, &folder, newName, nullptr, 0, false);
    }
    if (err != noErr)
        return err;
    SInt32 destID = 0;
    Boolean destIsFolder = false;
    if ((err = GetSpecDirectoryID(&folder, &destID, &destIsFolder)))
        return err;
    FSSpec copy {};
    // The copy routines return just an error code, so the new item is found again by its name in
    // the destination.
    if ((err = fs_spec_of(kLVVolumeRefNum, destID, newName, &copy)))
        return err;
    if (newSpec)
        *newSpec = copy;
    // newSpec is already filled at this point, so it stays usable even if making the reference
    // fails.
    if (newRef)
        err = FSpMakeFSRef(&copy, newRef);
    return err;
}
