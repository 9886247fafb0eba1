// The Process Manager's end of the program.
#pragma once

#include "platform/core/MacTypes.h"

// A process; {0, kCurrentProcess} is the program itself, the only process events go to.
struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};
constexpr UInt32 kCurrentProcess = 2;

// Ends the process at once. The program calls it only after a fatal error was shown, so
// the process ends with status 1.
[[noreturn]] void ExitToShell();
