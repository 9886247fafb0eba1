/*
 * Visits the items of a folder tree and passes each to a callback. One walk steps through catalog
 * indexes by directory ID and keeps everything in a FolderWalkState; the other opens an FSIterator
 * for each folder and shares a RefWalk. Both recurse after the callback has seen the folder, and a
 * stop request in the shared state ends the loops at every level. ListFolderRefs does not recurse:
 * it gathers one folder's children into a handle.
 */
#include "foundation/files/FolderWalk.h"

#include "foundation/files/FileCopying.h"

namespace {
// All levels share one catalog block and one name buffer, and a nested call overwrites both. Only
// `index` and `dirID` belong to a level, so the block is filled afresh on each pass.
void walk_folder(FolderWalkState& state, SInt32 dirID)
{
    for (SInt16 index = 1; !state.quitFlag; ++index) {
        CInfoPBRec& pb = state.catalogBlock;
        pb = {};
        state.itemName[0] = 0;
        pb.ioNamePtr = state.itemName;
        // The call replaces ioDirID with the found folder's own ID, so the parent's ID must be set
        // again for each index.
        pb.ioDirID = dirID;
        pb.ioFDirIndex = index;
        state.result = PBGetCatInfoSync(&pb);
        if (state.result != noErr) {
            // fnfErr is the normal end: the index has passed the last item. Any other error stays
            // in `state.result` and makes the callers up the recursion return too.
            if (state.result == fnfErr || state.result == afpAccessDenied)
                state.result = noErr;
            return;
        }
        state.filterProc(&pb, &state.quitFlag, state.userData);
        if ((pb.ioFlAttrib & kioFlAttribDirMask) && !state.quitFlag) {
            // The top folder's items are level 1. With maxLevels 1 the test 1 >= 1 holds and no
            // subfolder is entered; with 2, subfolders are entered from level 1 but not from level
            // 2.
            if (state.maxLevels != 0 && state.currentLevel >= state.maxLevels)
                continue;
            SInt32 childID = pb.ioDirID;
            ++state.currentLevel;
            walk_folder(state, childID);
            --state.currentLevel;
            if (state.result != noErr)
                return;
        }
    }
}
}

OSErr IterateFolderTreeByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, UInt16 maxLevels,
    FolderWalkProc proc, void* userData)
{
    if (!proc)
        return paramErr;
    SInt32 folderID;
    if (OSErr err = lv::folder_id_of_item(vRefNum, dirID, name, &folderID))
        return err;
    FolderWalkState state;
    state.filterProc = proc;
    state.maxLevels = maxLevels;
    state.currentLevel = 1;
    state.userData = userData;
    walk_folder(state, folderID);
    return state.result;
}

OSErr IterateFolderTree(const FSSpec* folder, UInt16 maxLevels, FolderWalkProc proc, void* userData)
{
    return IterateFolderTreeByName(folder->vRefNum, folder->parID, folder->name, maxLevels, proc, userData);
}

namespace {
struct RefWalk {
    IterateFilterProc proc;
    ItemCount maxLevels;
    UInt32 whichInfo;
    Boolean wantSpec;
    Boolean wantName;
    void* userData;
    bool quit = false;
};

OSErr walk_refs(RefWalk& walk, const FSRef* folder, ItemCount level)
{
    FSIterator iterator;
    OSErr err = FSOpenIterator(folder, kFSIterateFlat, &iterator);
    if (err != noErr)
        return err == afpAccessDenied ? OSErr(noErr) : err;
    while (!walk.quit) {
        ItemCount got = 0;
        Boolean changed = false;
        FSCatalogInfo info;
        FSRef ref;
        FSSpec fileSpec;
        HFSUniStr255 name;
        // The node flags are requested whatever the caller asked for, because the test for
        // descending reads them.
        err = FSGetCatalogInfoBulk(iterator, 1, &got, &changed, walk.whichInfo | kFSCatInfoNodeFlags, &info, &ref,
            walk.wantSpec ? &fileSpec : nullptr, walk.wantName ? &name : nullptr);
        // The item is handled before `err` is looked at, since the call can deliver a last item
        // together with errFSNoMoreItems.
        if (got == 1) {
            walk.quit = walk.proc(changed, level, &info, &ref, walk.wantSpec ? &fileSpec : nullptr,
                walk.wantName ? &name : nullptr, walk.userData);
            bool descend = (info.nodeFlags & kFSNodeIsDirectoryMask) && !walk.quit
                && (walk.maxLevels == 0 || level < walk.maxLevels);
            if (descend) {
                OSErr inner = walk_refs(walk, &ref, level + 1);
                if (inner != noErr) {
                    // Leaving by break rather than return lets the iterator be closed below.
                    err = inner;
                    break;
                }
            }
        }
        if (err != noErr)
            break;
    }
    FSCloseIterator(iterator);
    return (err == errFSNoMoreItems || err == afpAccessDenied) ? OSErr(noErr) : err;
}
}

OSErr IterateFolderRefs(const FSRef* container, ItemCount maxLevels, UInt32 whichInfo, Boolean wantSpec,
    Boolean wantName, IterateFilterProc proc, void* userData)
{
    if (!proc || !container)
        return paramErr;
    RefWalk walk { proc, maxLevels, whichInfo, wantSpec, wantName, userData };
    return walk_refs(walk, container, 1);
}

OSErr ListFolderRefs(const FSRef* container, Handle* refs, ItemCount* count, Boolean* changed)
{
    if (!container || !refs || !count || !changed)
        return paramErr;
    *refs = nullptr;
    *count = 0;
    *changed = false;
    Handle list = NewHandle(0);
    if (!list)
        return memFullErr;
    FSIterator iterator = nullptr;
    OSErr err = FSOpenIterator(container, kFSIterateFlat, &iterator);
    while (err == noErr) {
        constexpr ItemCount kBatch = 10;
        FSRef batch[kBatch];
        ItemCount got = 0;
        Boolean batchChanged = false;
        err = FSGetCatalogInfoBulk(iterator, kBatch, &got, &batchChanged, kFSCatInfoNone, nullptr, batch, nullptr,
            nullptr);
        *changed = *changed || batchChanged;
        // The batch is appended before the loop tests `err`, so a short last batch that comes with
        // errFSNoMoreItems still counts: 23 children may arrive as 10, 10 and 3. A failed append
        // replaces the error and ends the loop.
        if (got && PtrAndHand(batch, list, long(got * sizeof(FSRef))) != noErr)
            err = memFullErr;
        else
            *count += got;
    }
    if (iterator)
        FSCloseIterator(iterator);
    // Reaching the end of the list is the only success, and the caller then owns the handle. Any
    // other outcome disposes of the partial list and leaves `*refs` null.
    if (err == errFSNoMoreItems) {
        *refs = list;
        return noErr;
    }
    DisposeHandle(list);
    *count = 0;
    return err;
}
