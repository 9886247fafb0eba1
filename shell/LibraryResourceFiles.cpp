#include "shell/LibraryResourceFiles.h"

#include "foundation/FileHelpers.h"
#include "platform/files/Files.h"

SInt16 gStyleLibraryRefNum = -1;
SInt16 gLibraryRefNum5 = -1;
SInt16 gLibraryRefNum6 = -1;
SInt16 gImageLibraryRefNum2 = -1;
SInt16 gLibraryRefNum8 = -1;
SInt16 gImageLibraryRefNum = -1;

void FlushOpenResourceFiles()
{
    const SInt16 files[] = { gStyleLibraryRefNum, gLibraryRefNum5, gLibraryRefNum6, gImageLibraryRefNum2,
        gLibraryRefNum8, gImageLibraryRefNum };
    for (SInt16 refNum : files)
        if (refNum != -1)
            FlushFileByRefNum(refNum);
    FlushVol(nullptr, 0);
}
