// The program's six library resource files (styles, pictures, fills and distortions,
// images and rendering resources), open for the whole run.
//
// LV_STANDIN("shell") FIXME: the least the styles need: the reference numbers and the flush. Opening,
// testing and closing the libraries come with the application shell's start-up.
#pragma once

#include "platform/core/MacTypes.h"

// -1 while the file is not open.
extern SInt16 gStyleLibraryRefNum;
extern SInt16 gLibraryRefNum5;
extern SInt16 gLibraryRefNum6;
extern SInt16 gImageLibraryRefNum2;
extern SInt16 gLibraryRefNum8;
extern SInt16 gImageLibraryRefNum;

// Flushes each open library file, then the application's volume.
void FlushOpenResourceFiles();
