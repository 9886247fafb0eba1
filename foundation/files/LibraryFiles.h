// The reference numbers of the program's library resource files (styles, pictures, fills
// and distortions, images and rendering resources), which code at every level reads, and
// the routines over them that lower code calls. The shell opens and closes the files
// (shell/LibraryResourceFiles.h).
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/Memory.h"

// -1 while the file is not open.
extern SInt16 gStyleLibraryRefNum;
extern SInt16 gLibraryRefNum5;
extern SInt16 gLibraryRefNum6;
extern SInt16 gImageLibraryRefNum2;
extern SInt16 gLibraryRefNum8;
extern SInt16 gImageLibraryRefNum;

constexpr SInt16 kFirstStyleSetID = 27000;
constexpr SInt16 kParallelStyleSetOffset = 1000;
// The working style set's resource id; the parallel set is this id plus 1000.
extern SInt16 gStyleSetID;

// Flushes each open library file, then the application's volume.
void FlushOpenResourceFiles();
// Loads both style sets of the style library (set `setID` and setID + 1000), making them
// from the program's defaults where missing or outdated. 1; a library whose styles
// cannot be read by this program shows alert 424 and ends the program. The shell, which
// owns the style library, does the loading; with nothing installed nothing is loaded and
// the answer is 0.
SInt16 LoadPreferenceStyles(SInt16 setID);

namespace lv {
extern UpwardCall<SInt16(SInt16 setID)> load_preference_styles;
}
