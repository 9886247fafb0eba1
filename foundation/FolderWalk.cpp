/*
 * Walks a folder tree depth first and hands each catalogue entry it reads to a callback. The entry
 * points resolve and check the starting folder, then one recursive routine does the walk. All
 * levels share one state record, so a level must take what it needs from the catalogue block
 * before it descends.
 */
#include "foundation/FolderWalk.h"

#include "foundation/FileCopying.h"

namespace {
void walk_folder(FolderWalkState& state, SInt32 dirID)
{
    for (SInt16 index = 1; !state.quitFlag; ++index) {
        CInfoPBRec& pb = state.catalogBlock;
        // Refilled for each item, because the call replaces ioDirID with a found folder's own ID
        // and a nested walk reuses the block.
        pb = {};
        state.itemName[0] = 0;
        pb.ioNamePtr = state.itemName;
        pb.ioDirID = dirID;
        pb.ioFDirIndex = index;
        state.result = PBGetCatInfoSync(&pb);
        if (state.result != noErr) {
            // fnfErr means the index has passed the last item, the normal end of a folder. A
            // folder that denies access is skipped, so its siblings are still walked.
            if (state.result == fnfErr || state.result == afpAccessDenied)
                state.result = noErr;
            return;
        }
        state.filterProc(&pb, &state.quitFlag, state.userData);
        if ((pb.ioFlAttrib & kioFlAttribDirMask) && !state.quitFlag) {
            // The level starts at 1, so maxLevels 1 reports the first folder's items but enters
            // none of them; 0 sets no limit.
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
    Boolean isFolder;
    OSErr err = GetDirectoryIDOfItem(vRefNum, dirID, name, &folderID, &isFolder);
    if (err != noErr)
        return err;
    if (!isFolder)
        return dirNFErr;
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
