// Unique temporary files in the program's temporary folder.
#pragma once

#include "platform/files/Files.h"

// Creates a new empty file named "<prefix>-tmp-<ticks>" (the number counts up while the name
// exists) in the temporary folder; fills fileSpec. Returns the File Manager error unchanged.
OSErr CreateUniqueTempFile(FSSpec* fileSpec, OSType prefix, OSType creator, OSType fileType);
// Creates "<message 241>" (with "2" appended when `second`) in the temporary folder,
// replacing an old file of that name; fills fileSpec.
OSErr CreateNamedTempFile(FSSpec* fileSpec, OSType creator, OSType fileType, Boolean second);
