/*
 * Stores a handle's data in the current resource file, either by adding it and removing the older
 * copies or by overwriting an existing copy in place. The storing steps read ResError right after
 * the call concerned, before another call can replace it. The rest opens a file's data fork
 * through a parameter block, undoing its own file creation on failure, and looks up system-disk
 * folders.
 */
#include "foundation/files/ResourceReplacing.h"

#include "platform/core/Memory.h"
#include "platform/files/Resources.h"

#include <vector>

namespace {

// Every resource of that type and ID that lives in the current file (duplicates too).
std::vector<Handle> copies_in_current_file(ResType theType, ResID theID)
{
    std::vector<Handle> found;
    const SInt16 count = Count1Resources(theType);
    // Resource indexes run from 1 to count. The handles are gathered before anything is removed,
    // because a removal renumbers the resources behind it.
    for (SInt16 i = 1; i <= count; ++i) {
        Handle r = Get1IndResource(theType, i);
        if (!r)
            continue;
        ResID id = 0;
        ResType type = 0;
        Str255 name;
        GetResInfo(r, &id, &type, name);
        if (id == theID)
            found.push_back(r);
    }
    return found;
}

// Writes a resource just added and, when asked, detaches it again for the caller to keep.
OSErr write_added(Handle h, Boolean detach)
{
    // Written first, since a detached handle no longer belongs to the file and could not be
    // written.
    WriteResource(h);
    if (OSErr err = ResError())
        return err;
    if (detach) {
        DetachResource(h);
        if (OSErr err = ResError())
            return err;
        HNoPurge(h);
    }
    return noErr;
}

} // namespace

OSErr ReplaceResource(Handle h, ResID theID, ResType theType, Boolean detach, ConstStr255Param name)
{
    static const UInt8 kEmptyName[1] = {0};
    // Collected before the add; otherwise the new handle would be in the list and be removed with
    // the old ones.
    const std::vector<Handle> old = copies_in_current_file(theType, theID);
    AddResource(h, theType, theID, name ? name : kEmptyName);
    if (OSErr err = ResError())
        return err;
    for (Handle r : old) {
        RemoveResource(r);
        if (OSErr err = ResError())
            return err;
        // RemoveResource only takes the entry out of the map, so the memory has to be freed here.
        DisposeHandle(r);
    }
    return write_added(h, detach);
}

OSErr UpdateOrAddResource(Handle h, ResID theID, ResType theType, Boolean detach)
{
    static const UInt8 kEmptyName[1] = {0};
    Handle existing = Get1Resource(theType, theID);
    if (!existing) {
        AddResource(h, theType, theID, kEmptyName);
        if (OSErr err = ResError())
            return err;
        return write_added(h, detach);
    }
    // From here on h is only read: it stays the caller's handle whatever detach says, and the
    // resource keeps its name.
    const Size size = GetHandleSize(h);
    SetHandleSize(existing, size);
    if (OSErr err = MemError())
        return err;
    HNoPurge(existing);
    // Both handles are dereferenced only now because SetHandleSize can move blocks.
    BlockMoveData(*h, *existing, size);
    ChangedResource(existing);
    if (OSErr err = ResError())
        return err;
    WriteResource(existing);
    // Saved before ReleaseResource, which sets ResError anew.
    OSErr err = ResError();
    ReleaseResource(existing);
    return err;
}

OSErr OpenFileFromReply(ParamBlockRec* pb, OSType fileType, OSType creator, SInt16 mode, const FileReplyRec* reply)
{
    SetupParamBlockFromReply(pb, reply);
    pb->ioPosOffset = 0;
    // Zero stands for "not open": the clean-up closes only a non-zero number.
    pb->ioRefNum = 0;
    bool created = false;
    OSErr err = noErr;
    if (mode == kOpenFileForWriting) {
        err = PBHCreateSync(pb);
        // Set before dupFNErr is turned into success, as the clean-up deletes on this flag alone.
        created = err == noErr;
        if (err == dupFNErr)
            err = noErr;
        if (err == noErr) {
            FInfo info {};
            err = FSpGetFInfo(&reply->sfFile, &info);
            if (err == noErr) {
                info.fdType = fileType;
                info.fdCreator = creator;
                err = FSpSetFInfo(&reply->sfFile, &info);
            }
        }
        pb->ioPermssn = fsWrPerm;
    } else if (mode == kOpenFileForReading) {
        pb->ioPermssn = fsRdPerm;
    }
    if (err == noErr)
        err = PBHOpenDFSync(pb);
    if (err != noErr) {
        if (pb->ioRefNum != 0) {
            // Clean-up after a failure that is already being reported.
            (void)FSClose(pb->ioRefNum);
            pb->ioRefNum = 0;
        }
        if (created)
            (void)FSpDelete(&reply->sfFile);
    }
    pb->ioResult = err;
    return noErr;
}

OSErr FindFolderOnSystemDisk(SInt16* vRefNum, SInt32* dirID, OSType folderType, Boolean createFolder)
{
    *vRefNum = 0;
    *dirID = 0;
    return FindFolder(kOnSystemDisk, folderType, createFolder, vRefNum, dirID);
}
