// The file utilities that nothing in the program calls yet, kept compact over the File
// Manager that exists: checks, Finder-flag and type setters, volume space, folder
// listings, and move, rename, exchange and copy operations by FSSpec and by FSRef.
// Services the file system here lacks (file IDs, sharing, server copies, AFP mounting,
// foreign privileges, fork lists beyond the data and resource fork) are not offered.
#pragma once

#include "platform/files/Files.h"

// ---- Parameter-block layer (FSSpec and volume/directory/name triples) ----------------

// True when the pointers are equal, the count is 0, or all bytes are equal.
Boolean EqualMemory(const void* a, const void* b, UInt32 count);
// Free and total bytes of the volume of vRefNum (64-bit), and its real reference.
OSErr GetVolumeSpaceEx(ConstStr255Param volName, SInt16 vRefNum, SInt16* realVRefNum, UInt64* freeBytes,
    UInt64* totalBytes);
// The same clamped to 32 bits: 4 GB or more reads 0xFFFFFE00.
OSErr GetVolumeSpace32(ConstStr255Param volName, SInt16 vRefNum, SInt16* realVRefNum, UInt32* freeBytes,
    UInt32* totalBytes);
// 0 when the item is not locked, fLckdErr when it is.
OSErr CheckItemUnlockedByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr CheckItemUnlocked(const FSSpec* fileSpec);
// wPrErr when the volume cannot be written at all (read-only mount), else 0.
OSErr CheckVolumeWritable(ConstStr255Param volName, SInt16 vRefNum);
// Sets the item's modification date to now, one second later when that equals it.
OSErr BumpModDateByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr BumpModDate(const FSSpec* fileSpec);
// Files only (notAFileErr for a folder); non-zero values replace the type and creator;
// the parent folder's date is bumped unless the parent is the root's parent.
OSErr SetTypeAndCreatorByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, OSType creator, OSType fileType);
OSErr SetTypeAndCreator(const FSSpec* fileSpec, OSType creator, OSType fileType);
// Sets or clears Finder-flag bits, then bumps the parent folder's date.
OSErr ChangeFinderFlagsByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Boolean setBits, UInt16 flagBits);
OSErr ChangeFinderFlags(const FSSpec* fileSpec, Boolean setBits, UInt16 flagBits);
enum : UInt16 {
    kFinderFlagInvisible = 0x4000,
    kFinderFlagNameLocked = 0x1000,
    kFinderFlagStationery = 0x0800,
    kFinderFlagCustomIcon = 0x0400,
    kFinderFlagInited = 0x0100,
};
OSErr SetIsInvisible(const FSSpec* fileSpec);
OSErr ClearIsInvisible(const FSSpec* fileSpec);
OSErr SetIsStationery(const FSSpec* fileSpec);
OSErr ClearIsStationery(const FSSpec* fileSpec);
OSErr SetNameLocked(const FSSpec* fileSpec);
OSErr ClearNameLocked(const FSSpec* fileSpec);
OSErr SetHasCustomIcon(const FSSpec* fileSpec);
OSErr ClearHasCustomIcon(const FSSpec* fileSpec);
OSErr ClearHasBeenInited(const FSSpec* fileSpec);
// Items of a folder from *itemIndex on (positive, else paramErr) into `items`, files,
// folders or both; dirNFErr when the container is not a folder. *actualCount counts
// the items filled; *itemIndex moves past them.
OSErr GetFolderItems(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* items, SInt16 reqItemCount,
    SInt16* actualCount, SInt16* itemIndex, Boolean getFiles, Boolean getFolders);
OSErr GetParentIDOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* parID);
// Moves an item into a folder, renaming it on the way when a new name is given (a name
// taken in the destination gives dupFNErr and nothing moves). A failed step undoes the
// earlier ones.
OSErr MoveAndRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32 destDirID,
    ConstStr255Param newName);
OSErr MoveAndRenameSpecs(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName);

// ---- FSRef layer -------------------------------------------------------------------------

Boolean RefExists(const FSRef* ref);
// The parent folder; a cleared reference for the root.
OSErr GetParentRef(const FSRef* ref, FSRef* parentRef);
OSErr GetRefName(const FSRef* ref, HFSUniStr255* name);
OSErr GetNodeIDAndKind(const FSRef* ref, SInt32* nodeID, Boolean* isFolder);
OSErr GetFinderInfoOfRef(const FSRef* ref, FInfo* finderInfo, Boolean* isFolder);
OSErr SetFinderInfoOfRef(const FSRef* ref, const FInfo* finderInfo);
// fLckdErr for a locked item, wPrErr for a read-only volume, else 0.
OSErr CheckRefWritable(const FSRef* ref);
// notAFileErr for a folder.
OSErr GetForkSizesOfRef(const FSRef* ref, UInt64* dataLogicalSize, UInt64* rsrcLogicalSize);
OSErr GetVolumeSizes(SInt16 vRefNum, UInt64* freeBytes, UInt64* totalBytes);
OSErr SpecFromPath(const char* path, FSSpec* fileSpec);
OSErr MakePathFromParts(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, char* path, UInt32 maxPathSize);
OSErr SetTypeAndCreatorOfRef(const FSRef* ref, OSType creator, OSType fileType);
OSErr ChangeFinderFlagsOfRef(const FSRef* ref, Boolean setBits, UInt16 flagBits);
// Moves an item into a folder on the same volume, renaming it on the way through a
// temporary name free in both folders; a failure moves and renames it back.
OSErr MoveRenameObjectByRef(const FSRef* source, const FSRef* destFolder, UniCharCount nameLength,
    const UniChar* name, TextEncoding hint, FSRef* newRef);
// Swaps two files' contents and Finder information; each output names the item now at
// the other's former place. notAFileErr when one is a folder.
OSErr ExchangeObjectsByRef(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB);

// Copies a file or a whole folder tree into a folder, under `name` when given. A folder
// is never copied into itself or below itself (badMovErr); a failed copy leaves nothing
// behind (a name already taken, dupFNErr, is left untouched).
OSErr CopyObjectByRef(const FSRef* source, const FSRef* destFolder, UniCharCount nameLength, const UniChar* name,
    FSRef* newRef, FSSpec* newSpec);
