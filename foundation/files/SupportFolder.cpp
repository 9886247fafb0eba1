/*
 * Finds or creates the support folder and fills one global record with its spec, reference and
 * directory ID. The ID is stored last, so a first call that fails leaves it 0 even if the other
 * fields are already filled.
 */
#include "foundation/files/SupportFolder.h"

#include "platform/core/PascalStrings.h"

ProgramFolderRef gSupportFolderRef {};

SInt32 CreateSupportFolder()
{
    SInt16 vRefNum;
    SInt32 supportID;
    if (FindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder, &vRefNum, &supportID) != noErr)
        return 0;
    Str255 name;
    lv::set_pstring(name, "Lettrovane");
    FSSpec fileSpec;
    OSErr err = FSMakeFSSpec(vRefNum, supportID, name, &fileSpec);
    // fnfErr still leaves a usable spec, which the create call needs.
    if (err == fnfErr)
        err = FSpDirCreate(&fileSpec, 0, nullptr);
    if (err != noErr && err != dupFNErr)
        return 0;
    if (FSMakeFSSpec(vRefNum, supportID, name, &gSupportFolderRef.fileSpec) != noErr
        || FSpMakeFSRef(&gSupportFolderRef.fileSpec, &gSupportFolderRef.ref) != noErr)
        return 0;
    FSCatalogInfo info;
    // A plain file of the same name gets this far and is turned down by the directory flag.
    if (FSGetCatalogInfo(&gSupportFolderRef.ref, kFSCatInfoNodeID | kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr)
            != noErr
        || !(info.nodeFlags & kFSNodeIsDirectoryMask))
        return 0;
    gSupportFolderRef.dirID = SInt32(info.nodeID);
    return 1;
}
