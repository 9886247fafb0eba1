/*
 * Empties and deletes folders named by an FSRef or by volume, directory ID and name. Each entry
 * point first turns its argument into a path and hands that to lv::delete_folder_contents. The
 * item itself is then unlocked and deleted through an FSRef, and only if emptying it gave no
 * error, so a failure part way leaves the folder standing with whatever remains in it.
 */
#include "foundation/files/FolderDeletion.h"

#include "foundation/files/FileCopying.h"

namespace {
// The folder a reference names: noErr, dirNFErr when it is no folder (a link to a
// folder is no folder), or the lookup's error.
OSErr folder_path_of_ref(const FSRef* ref, std::string* path)
{
    if (!ref)
        return paramErr;
    FSCatalogInfo info;
    OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
    if (err != noErr)
        return err;
    if (!(info.nodeFlags & kFSNodeIsDirectoryMask))
        return dirNFErr;
    *path = lv::path_from_ref(*ref);
    return noErr;
}

OSErr unlock_and_delete(const FSRef* ref)
{
    FSCatalogInfo info;
    if (FSGetCatalogInfo(ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr) == noErr
        && (info.nodeFlags & kFSNodeLockedMask)) {
        // Only the lock bit changes; the other flags go back as they were read. The result is
        // ignored because FSDeleteObject reports whether the item could be deleted.
        info.nodeFlags &= ~kFSNodeLockedMask;
        FSSetCatalogInfo(ref, kFSCatInfoNodeFlags, &info);
    }
    return FSDeleteObject(ref);
}

OSErr folder_path_by_name(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, std::string* path)
{
    SInt32 folderID;
    if (OSErr err = lv::folder_id_of_item(vRefNum, dirID, name, &folderID))
        return err;
    *path = lv::path_of_directory_id(folderID);
    return noErr;
}
}

OSErr DeleteFolderContents(const FSRef* folder)
{
    std::string path;
    OSErr err = folder_path_of_ref(folder, &path);
    return err ? err : lv::delete_folder_contents(path);
}

OSErr DeleteFolderAndContents(const FSRef* folder)
{
    OSErr err = DeleteFolderContents(folder);
    return err ? err : unlock_and_delete(folder);
}

OSErr DeleteObjectAndContents(const FSRef* item)
{
    if (!item)
        return paramErr;
    std::string path;
    OSErr err = folder_path_of_ref(item, &path);
    // dirNFErr here means the item is no folder and has nothing to empty, so it becomes success
    // and the item goes straight to deletion. Other lookup errors end the call.
    if (err == noErr)
        err = lv::delete_folder_contents(path);
    else if (err == dirNFErr)
        err = noErr;
    return err ? err : unlock_and_delete(item);
}

OSErr DeleteDirectoryContentsByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    std::string path;
    OSErr err = folder_path_by_name(vRefNum, dirID, name, &path);
    return err ? err : lv::delete_folder_contents(path);
}

OSErr DeleteDirectoryByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    std::string path;
    OSErr err = folder_path_by_name(vRefNum, dirID, name, &path);
    if (err == noErr)
        err = lv::delete_folder_contents(path);
    if (err != noErr)
        return err;
    // Emptying works on the path, but the final deletion takes an FSRef, so one is made from the
    // same path.
    FSRef ref;
    if ((err = lv::ref_from_path(path, &ref)))
        return err;
    return unlock_and_delete(&ref);
}
