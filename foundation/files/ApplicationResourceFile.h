// The reference of the program's own resource file, saved at start-up before any other
// resource file is opened.
#pragma once

#include "platform/files/Resources.h"

extern SInt16 gAppResFile;
// The system version read at start-up (0x0700 and above have user interaction).
extern SInt32 gSystemVersion;
