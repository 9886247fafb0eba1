/*
 * Holds the library files' reference numbers, writes the open ones to disk, and passes requests
 * for preference styles up to whatever routine is installed in lv::load_preference_styles.
 */
#include "foundation/files/LibraryFiles.h"

#include "foundation/files/FileHelpers.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

SInt16 gStyleLibraryRefNum = -1;
SInt16 gLibraryRefNum5 = -1;
SInt16 gLibraryRefNum6 = -1;
SInt16 gImageLibraryRefNum2 = -1;
SInt16 gLibraryRefNum8 = -1;
SInt16 gImageLibraryRefNum = -1;
SInt16 gStyleSetID = kFirstStyleSetID;

lv::UpwardCall<SInt16(SInt16)> lv::load_preference_styles;

void FlushOpenResourceFiles()
{
    // In the order the shell opens them.
    for (const SInt16 refNum : { gStyleLibraryRefNum, gLibraryRefNum5, gLibraryRefNum6, gImageLibraryRefNum2,
             gLibraryRefNum8, gImageLibraryRefNum })
        if (refNum != -1) {
            // The order matters: this writes changed resources from memory into the file, and the
            // flush then pushes the file's data towards the disk.
            UpdateResFile(refNum);
            (void)FlushFileByRefNum(refNum); // a failed flush leaves the written data to the system
        }
    FlushVol(nullptr, 0);
}

SInt16 LoadPreferenceStyles(SInt16 setID) { return lv::load_preference_styles(setID); }
