// The Process Manager's end of the program.
#pragma once

// Ends the process at once. The program calls it only after a fatal error was shown, so
// the process ends with status 1.
[[noreturn]] void ExitToShell();
