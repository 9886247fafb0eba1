/*
 * Creates files in the temporary folder, either under a fresh numbered name or under a fixed name
 * whose old file is replaced. Both ways first build a spec, for which fnfErr is the normal answer
 * for a new name, and then let FSpCreate decide whether the name is taken.
 */
#include "foundation/files/UniqueTempFile.h"

#include "foundation/strings/MessageStrings.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"

#include <cstdio>
#include <string>

namespace {
constexpr SInt16 kTempFileNameMessage = 241;
}

OSErr CreateUniqueTempFile(FSSpec* fileSpec, OSType prefix, OSType creator, OSType fileType)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID);
    if (err != noErr)
        return err;
    // Unpacks the four characters from the high byte down, so 0x41424344 becomes "ABCD".
    const char p[5] = { char(prefix >> 24), char(prefix >> 16), char(prefix >> 8), char(prefix), 0 };
    long number = long(TickCount());
    for (int attempt = 0; attempt < 10000; ++attempt, ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "%.4s-tmp-%ld", p, number);
        Str255 pname;
        CopyCStringToPascal(name, pname);
        err = FSMakeFSSpec(vRefNum, dirID, pname, fileSpec);
        if (err != noErr && err != fnfErr)
            return err;
        err = FSpCreate(fileSpec, creator, fileType, -1);
        // Only a taken name leads to another attempt; success and other errors end the loop here.
        // After 10000 taken names the caller gets dupFNErr.
        if (err != dupFNErr)
            return err;
    }
    return dupFNErr;
}

OSErr CreateNamedTempFile(FSSpec* fileSpec, OSType creator, OSType fileType, Boolean second)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID))
        return err;
    GetMessageString(kTempFileNameMessage);
    std::string name = lv::pstring_to_std(gMessageString);
    if (name.empty())
        name = "Lettrovane temporary";
    if (second)
        name += "2";
    Str255 pname;
    lv::set_pstring(pname, name);
    OSErr err = FSMakeFSSpec(vRefNum, dirID, pname, fileSpec);
    if (err != noErr && err != fnfErr)
        return err;
    err = FSpCreate(fileSpec, creator, fileType, -1);
    if (err == dupFNErr) {
        // The file of an earlier run is replaced.
        if ((err = FSpDelete(fileSpec)) != noErr)
            return err;
        // Tried only once more, so a second dupFNErr goes back to the caller.
        err = FSpCreate(fileSpec, creator, fileType, -1);
    }
    return err;
}
