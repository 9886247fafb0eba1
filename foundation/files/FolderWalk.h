// Walking a folder tree: items in name order, each folder passed to the callback before
// its contents, to a depth limit (0: no limit; 1: the top folder's own items). Symbolic
// links are passed as files and never entered.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"

// The callback gets the item's catalog block (with its name), the quit flag and the
// caller's pointer; it sets the flag to end the walk.
using FolderWalkProc = void (*)(const CInfoPBRec* catalogBlock, Boolean* quitFlag, void* userData);

struct FolderWalkState {
    FolderWalkProc filterProc = nullptr;
    CInfoPBRec catalogBlock {};
    Str63 itemName = { 0 };
    OSErr result = noErr;
    Boolean quitFlag = false;
    UInt16 maxLevels = 0;
    UInt16 currentLevel = 0;
    void* userData = nullptr;
};

// paramErr without a callback, dirNFErr when the top item is no folder; otherwise the
// first hard error. Unreadable folders (afpAccessDenied) are skipped quietly.
OSErr IterateFolderTree(const FSSpec* folder, UInt16 maxLevels, FolderWalkProc proc, void* userData);
OSErr IterateFolderTreeByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, UInt16 maxLevels,
    FolderWalkProc proc, void* userData);

// The same walk over FSRefs and catalog iterators. The callback answers true to stop.
using IterateFilterProc = Boolean (*)(Boolean containerChanged, ItemCount currentLevel, const FSCatalogInfo* info,
    const FSRef* ref, const FSSpec* fileSpec, const HFSUniStr255* name, void* userData);
OSErr IterateFolderRefs(const FSRef* container, ItemCount maxLevels, UInt32 whichInfo, Boolean wantSpec,
    Boolean wantName, IterateFilterProc proc, void* userData);
// A folder's children as a handle of FSRefs (80 bytes each).
OSErr ListFolderRefs(const FSRef* container, Handle* refs, ItemCount* count, Boolean* changed);
