// The program's support folder ("Lettrovane" in the user's Application Support folder).
#pragma once

#include "platform/files/Files.h"

struct ProgramFolderRef {
    FSRef ref;
    FSSpec fileSpec;
    SInt32 dirID; // 0 until the folder was found
};

extern ProgramFolderRef gSupportFolderRef;

// Finds or makes the support folder at start-up and records it in gSupportFolderRef;
// 1, or 0 when the folder cannot be had.
SInt32 CreateSupportFolder();
